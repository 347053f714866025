// Message boxes drawn in the text window, answered by keys and the mouse.
#include "platform/windows/windows.h"

#include "platform/screen/screen.h"

#include <algorithm>
#include <cctype>

namespace qv::windows {
namespace sc = qv::screen;

namespace {

// Fixed colours: a message box looks the same whatever the colour scheme.
const sc::Attr kBody = sc::parseColour("N/W");
const sc::Attr kFocus = sc::parseColour("W+/B");
const sc::Attr kShadow = sc::parseColour("N+/N");

// The glyph points to a string literal, so nothing has to be freed. It is empty when there is no
// icon.
struct IconLook {
  const char* glyph;
  sc::Attr attr;
};
IconLook iconLook(Icon icon) {
  switch (icon) {
    case Icon::Stop: return {"[X]", sc::parseColour("W+/R")};
    case Icon::Exclamation: return {"[!]", sc::parseColour("N/GR+")};
    case Icon::Information: return {"[i]", sc::parseColour("W+/B")};
    case Icon::Question: return {"[?]", sc::parseColour("W+/B")};
    default: return {"", kBody};
  }
}

// The order here is the order on the screen, left to right, and the one that the default button
// number counts in.
std::vector<Answer> buttonsOf(Buttons b) {
  switch (b) {
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    default: return {Answer::Ok};
  }
}

// The first letter also serves as the button's shortcut key, so within one set of buttons the
// first letters must differ.
std::string_view label(Answer a) {
  switch (a) {
    case Answer::Cancel: return "Cancel";
    case Answer::Retry: return "Retry";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    default: return "OK";
  }
}

// What Esc answers: Cancel, else No, else OK.
Answer escapeAnswer(const std::vector<Answer>& buttons) {
  // The order of the two matters: Yes/No/Cancel gives Cancel, while Yes/No gives No.
  for (Answer want : {Answer::Cancel, Answer::No})
    if (std::find(buttons.begin(), buttons.end(), want) != buttons.end()) return want;
  return buttons.front();
}

// Splits at line breaks, expands tabs and wraps lines wider than `width` at a blank.
std::vector<std::string> layoutText(std::string_view text, std::size_t width) {
  // Starting with one empty line means that even an empty text yields a row.
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else if (c == '\t') {
      // At least one blank is added, then more up to the next multiple of 8: a line of 3 grows to
      // 8, a line of 8 to 16.
      do lines.back() += ' ';
      while (lines.back().size() % 8 != 0);
    } else {
      lines.back() += c;
    }
  }
  std::vector<std::string> wrapped;
  for (std::string& line : lines) {
    while (line.size() > width) {
      // The search includes the position just past the width, so a word that ends exactly at the
      // edge stays whole. With width 10, "abcdefghij klm" is cut at 10 into "abcdefghij" and
      // "klm".
      std::size_t cut = line.rfind(' ', width);
      // Without a usable blank the word is cut hard. A cut of 0 would remove nothing from an
      // unbroken line and loop for ever.
      if (cut == std::string::npos || cut == 0) cut = width;
      wrapped.push_back(line.substr(0, cut));
      line.erase(0, cut);
      if (!line.empty() && line.front() == ' ') line.erase(0, 1);
    }
    wrapped.push_back(line);
  }
  return wrapped;
}

// Screen positions of the box; bottom and right are the frame's own cells, not one past them. The
// button columns run parallel to the list of answers.
struct Layout {
  int top, left, bottom, right;
  int buttonRow;
  std::vector<int> buttonCol;
  int buttonWidth;
};

}  // namespace

// Lays out the box from the screen size and the wrapped text, draws the fixed parts once, then
// reads keys and clicks until one of them gives an answer. Only the button row is redrawn while it
// waits. The result is one of the answers in the chosen button set.
Answer messageBox(std::string_view text, std::string_view title, Buttons buttonSet, Icon icon, int defaultButton) {
  const std::vector<Answer> buttons = buttonsOf(buttonSet);
  const IconLook look = iconLook(icon);
  // Three cells of glyph and two blanks before the text.
  const int iconWidth = icon == Icon::None ? 0 : 5;
  const int screenRows = sc::rows(), screenCols = sc::cols();

  // Geometry: frame, a blank column on each side, the icon, the text.
  const int maxText = std::max(10, screenCols - 10 - iconWidth);
  std::vector<std::string> lines = layoutText(text, static_cast<std::size_t>(maxText));
  const int maxLines = std::max(1, screenRows - 8);
  // Lines that do not fit are dropped from the end, so that the buttons keep their place: 25 rows
  // leave 17 lines and a box 22 rows high.
  if (static_cast<int>(lines.size()) > maxLines) lines.resize(static_cast<std::size_t>(maxLines));
  int textWidth = 0;
  for (const auto& l : lines) textWidth = std::max(textWidth, static_cast<int>(l.size()));
  int buttonWidth = 6;
  for (Answer a : buttons) buttonWidth = std::max(buttonWidth, static_cast<int>(label(a).size()) + 2);
  buttonWidth += 2;  // the brackets
  const int n = static_cast<int>(buttons.size());
  // Three blanks separate the buttons. Yes, No and Cancel are 10 cells each with brackets, so 3*10
  // + 2*3 = 36.
  const int buttonsWidth = n * buttonWidth + (n - 1) * 3;
  int inner = std::max({iconWidth + textWidth + 4, buttonsWidth + 4, static_cast<int>(title.size()) + 6, 24});
  inner = std::min(inner, screenCols - 4);
  const int height = static_cast<int>(lines.size()) + 5;  // frame, blank, text, blank, buttons, frame

  Layout lay;
  lay.top = std::max(0, (screenRows - height) / 2);
  lay.bottom = lay.top + height - 1;
  lay.left = std::max(0, (screenCols - inner - 2) / 2);
  // The inner width excludes the two frame columns, hence the extra 1 here and the 2 taken off
  // when centring.
  lay.right = lay.left + inner + 1;
  lay.buttonRow = lay.bottom - 1;
  lay.buttonWidth = buttonWidth;
  int bx = lay.left + 1 + (inner - buttonsWidth) / 2;
  for (int i = 0; i < n; ++i) lay.buttonCol.push_back(bx + i * (buttonWidth + 3));

  // Saved before anything is drawn, and larger than the frame by one row below and two columns on
  // the right. Like the cursor guard, it lives until the function returns, whichever way that
  // happens.
  sc::SavedRegion under(lay.top, lay.left, lay.bottom + 1, lay.right + 2);
  sc::CursorGuard cursorGuard;
  sc::setCursor(sc::Cursor::Hidden);

  {
    sc::Batch batch;
    sc::box(lay.top, lay.left, lay.bottom, lay.right, sc::Frame::Double, kBody);
    sc::shadow(lay.top, lay.left, lay.bottom, lay.right, kShadow);
    if (!title.empty()) {
      // Cut to four less than the inner width, so that with its two blanks the title still leaves
      // some of the frame visible on both sides.
      std::string t = " " + std::string(title.substr(0, static_cast<std::size_t>(inner - 4))) + " ";
      sc::say(lay.top, lay.left + 1 + (inner - static_cast<int>(t.size())) / 2, t, kBody);
    }
    if (iconWidth) sc::say(lay.top + 2, lay.left + 3, look.glyph, look.attr);
    for (std::size_t i = 0; i < lines.size(); ++i)
      sc::say(lay.top + 2 + static_cast<int>(i), lay.left + 3 + iconWidth, lines[i], kBody);
  }

  // The default button counts from 1; a number outside the set falls back to the first button.
  int focus = defaultButton >= 1 && defaultButton <= n ? defaultButton - 1 : 0;
  auto drawButtons = [&] {
    sc::Batch batch;
    for (int i = 0; i < n; ++i) {
      std::string_view l = label(buttons[static_cast<std::size_t>(i)]);
      // An odd blank goes to the right: "Yes" in a 10-cell button has 5 to share, 2 before and 3
      // after.
      int pad = buttonWidth - 2 - static_cast<int>(l.size());
      std::string face = std::string(static_cast<std::size_t>(pad / 2), ' ') + std::string(l) +
                         std::string(static_cast<std::size_t>(pad - pad / 2), ' ');
      // The focus changes the brackets as well as the colour, and both forms take the same number
      // of cells.
      face = (i == focus ? "<" : "[") + face + (i == focus ? ">" : "]");
      sc::say(lay.buttonRow, lay.buttonCol[static_cast<std::size_t>(i)], face, i == focus ? kFocus : kBody);
    }
  };
  drawButtons();

  for (;;) {
    int k = sc::inkey(0, sc::mask::Keyboard | sc::mask::LeftDown | sc::mask::RightDown);
    if (k == sc::key::Esc || k == sc::key::RightDown) return escapeAnswer(buttons);
    if (k == sc::key::Enter || k == sc::key::Space) return buttons[static_cast<std::size_t>(focus)];
    if (k == sc::key::Left || k == sc::key::ShiftTab || k == sc::key::Up) {
      // Adding n first keeps the remainder from going negative: with three buttons, 0 moves to 2.
      focus = (focus + n - 1) % n;
      drawButtons();
    } else if (k == sc::key::Right || k == sc::key::Tab || k == sc::key::Down) {
      focus = (focus + 1) % n;
      drawButtons();
    } else if (k == sc::key::LeftDown || k == sc::key::LeftDouble) {
      if (sc::mouseRow() != lay.buttonRow) continue;
      for (int i = 0; i < n; ++i) {
        int c = lay.buttonCol[static_cast<std::size_t>(i)];
        // The brackets count as part of the button; a click in the gap between two buttons answers
        // nothing and the wait goes on.
        if (sc::mouseCol() >= c && sc::mouseCol() < c + buttonWidth) return buttons[static_cast<std::size_t>(i)];
      }
    } else if (k > 0 && k < 256) {
      // A letter answers at once in either case, without moving the focus first. The range test
      // keeps the value within what toupper accepts.
      char letter = static_cast<char>(std::toupper(k));
      for (Answer a : buttons)
        if (label(a).front() == letter) return a;
    }
  }
}

void beep() { sc::beep(sc::Beep::Attention); }
void errorBeep() { sc::beep(sc::Beep::Error); }

}  // namespace qv::windows
