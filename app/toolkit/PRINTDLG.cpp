// The printer dialog over the screen layer (a pop-up box and its keys).
#include "app/toolkit/PRINTDLG.h"

#include <algorithm>
#include <cctype>

#include "app/settings/SETGET.h"
#include "app/toolkit/POPUP.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

using printing::Orientation;
using printing::PageSize;

// Outer width, edges included. Counted from the left edge, values start at column 16 and take 52 -
// 18 = 34 cells, so they end at column 49, clear of the right edge at 51.
constexpr int kWidth = 52;
constexpr int kListRows = 5;

// The order is the Tab order, and PartCount must stay last because move() uses it as the modulus.
enum Part { Printers, Paper, Turn, Copies, OkButton, CancelButton, PartCount };

struct Dialog {
  // Bound to the copy that PRINTERDIALOG makes, so edits here reach the caller only after a
  // confirmed run.
  printing::DialogChoice& choice;
  int top = 0, left = 0, bottom = 0, right = 0;
  int focus = Printers;
  int firstShown = 0;        // first printer of the visible list
  bool freshCopies = true;   // the next digit replaces the copies
  screen::Attr normal, focused;

  int listTop() const { return top + 2; }
  int okCol() const { return left + kWidth / 2 - 12; }
  int cancelCol() const { return left + kWidth / 2 + 3; }
  int buttonRow() const { return bottom - 1; }
  int printerCount() const { return static_cast<int>(choice.printers.size()); }

  void field(int row, const std::string& label, const std::string& value, bool hasFocus) {
    screen::say(row, left + 2, label, normal);
    screen::say(row, left + 16, padRight(value, kWidth - 18), hasFocus ? focused : normal);
  }

  void draw() {
    screen::say(top + 1, left + 2, "Printer:", normal);
    if (choice.printers.empty()) {
      screen::say(listTop(), left + 4, padRight("(no printer installed)", kWidth - 6),
                  focus == Printers ? focused : normal);
    }
    // The choice counts printers from 1, the list from 0; with no printer this is -1 and matches
    // no row.
    const int selected = choice.printer - 1;
    // Scrolls just far enough to keep the selected printer in view: with index 7 and firstShown 0
    // the bounds are 3 and 7, so the list starts at 3 and the selection is its bottom row. The max
    // with 0 keeps the bounds in order when selected is -1.
    firstShown = std::clamp(firstShown, std::max(0, selected - kListRows + 1), std::max(0, selected));
    for (int i = 0; i < kListRows && !choice.printers.empty(); ++i) {
      const int n = firstShown + i;
      const std::string line = n < printerCount() ? (n == selected ? "> " : "  ") + choice.printers[n] : "";
      screen::say(listTop() + i, left + 4, padRight(line, kWidth - 6),
                  n == selected && focus == Printers ? focused : normal);
    }
    const int row = listTop() + kListRows + 1;
    field(row, "Paper:", choice.pageSize == PageSize::Letter ? "Letter - 216 x 279 mm" : "A4 - 210 x 297 mm",
          focus == Paper);
    field(row + 1, "Orientation:", choice.orientation == Orientation::Landscape ? "Landscape" : "Portrait",
          focus == Turn);
    field(row + 2, "Copies:", std::to_string(choice.copies), focus == Copies);
    screen::say(buttonRow(), okCol(), "[  OK  ]", focus == OkButton ? focused : normal);
    screen::say(buttonRow(), cancelCol(), "[ Cancel ]", focus == CancelButton ? focused : normal);
  }

  void change(int step) {
    switch (focus) {
      case Printers:
        // std::clamp needs its low bound not above the high one, which 1 and a count of 0 would
        // break.
        if (printerCount() > 0)
          choice.printer = std::clamp(choice.printer + step, 1, printerCount());
        break;
      case Paper:
        choice.pageSize = choice.pageSize == PageSize::A4 ? PageSize::Letter : PageSize::A4;
        break;
      case Turn:
        choice.orientation =
            choice.orientation == Orientation::Portrait ? Orientation::Landscape : Orientation::Portrait;
        break;
      case Copies: choice.copies = std::clamp(choice.copies + step, 1, 99); break;
      default: break;
    }
  }

  void typeDigit(int digit) {
    // From a fresh field, 2 then 5 gives 2 * 10 + 5 = 25; a further 0 makes 250, held at 99.
    const int copies = freshCopies ? digit : choice.copies * 10 + digit;
    choice.copies = std::clamp(copies, 1, 99);
    freshCopies = false;
  }

  void move(int step) {
    // Adding PartCount keeps the remainder from going negative: Shift+Tab on part 0 gives (0 - 1 +
    // 6) % 6 = 5, the Cancel button.
    focus = (focus + step + PartCount) % PartCount;
    freshCopies = true;
  }

  // A left click: a printer of the list, or a button. True when it decides the box.
  std::optional<bool> click(int row, int col) {
    if (row >= listTop() && row < listTop() + kListRows && col > left && col < right) {
      const int n = firstShown + row - listTop();
      if (n < printerCount()) {
        choice.printer = n + 1;
        focus = Printers;
      }
    } else if (row == buttonRow() && col >= okCol() && col < okCol() + 8) {
      // The 8 and 10 cells tested for the buttons are the lengths of the labels draw() writes.
      return true;
    } else if (row == buttonRow() && col >= cancelCol() && col < cancelCol() + 10) {
      return false;
    }
    return std::nullopt;
  }

  bool run() {
    for (;;) {
      draw();
      const int k = screen::inkey(0);
      switch (k) {
        case screen::key::Esc:
        case screen::key::RightDown: return false;
        case screen::key::Enter: return focus != CancelButton;
        case screen::key::Tab: move(1); continue;
        case screen::key::ShiftTab: move(-1); continue;
        case screen::key::Up:
        case screen::key::Left: change(focus == Printers || focus == Copies ? -1 : 1); continue;
        case screen::key::Down:
        case screen::key::Right:
        case screen::key::Space: change(1); continue;
        case screen::key::Backspace:
          // 25 becomes 2, and a single digit becomes 1, as 0 copies is outside the range.
          if (focus == Copies) choice.copies = std::max(1, choice.copies / 10);
          continue;
        case screen::key::LeftDown:
          // The test is for an answer being present, not for its value, so the false of a Cancel
          // click also ends the loop.
          if (auto decided = click(screen::mouseRow(), screen::mouseCol())) return *decided;
          continue;
        default: break;
      }
      // Only keys without a case of their own get here; digits count just with Copies in focus,
      // the letters whatever the focus.
      if (focus == Copies && k >= '0' && k <= '9') typeDigit(k - '0');
      else if (k == 'o' || k == 'O') return true;
      else if (k == 'c' || k == 'C') return false;
    }
  }
};

}  // namespace

bool PRINTERDIALOG(printing::DialogChoice& choice) {
  printing::DialogChoice edited = choice;
  // A printer number outside the list falls back to the first printer, or to 0 when the list is
  // empty.
  if (edited.printer < 1 || edited.printer > static_cast<int>(edited.printers.size()))
    edited.printer = edited.printers.empty() ? 0 : 1;
  Dialog d{edited};
  // 13 rows: the list's 5, the top and bottom edges, the printer label, a gap, three fields and
  // the buttons.
  const int height = kListRows + 8;
  d.top = std::max(0, (screen::rows() - height) / 2);
  d.left = std::max(0, (screen::cols() - kWidth) / 2);
  d.bottom = d.top + height - 1;
  d.right = d.left + kWidth - 1;
  d.normal = screen::parseColour(CCOLOUR(15), screen::Standard);
  d.focused = screen::parseColour(CCOLOUR(15), screen::Enhanced);

  screen::CursorGuard cursor;
  screen::setCursor(screen::Cursor::Hidden);
  PopupBox box(d.top, d.left, d.bottom, d.right);
  const std::string title = " Print ";
  screen::say(d.top, d.left + (kWidth - static_cast<int>(title.size())) / 2, title, d.normal);
  const bool confirmed = d.run();
  if (confirmed) choice = edited;
  return confirmed;
}

}  // namespace qv
