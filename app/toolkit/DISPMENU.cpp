/*
 * Builds numbered menus in a box and runs the key and mouse loop that chooses from them. DISPMENU
 * drops absent items, lays out and draws the rest, then hands the entries to MENUCHOICE, which can
 * also be called directly over entries drawn elsewhere. MENUCHOICE turns clicks, letters and
 * alternative keys into a few common codes before acting on them, so the order of its tests
 * matters. The highlight and the search for choosable entries live in Menu, which passes over
 * hidden ones.
 */
#include "app/toolkit/DISPMENU.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

namespace key = screen::key;

// Items 10 to 16 are chosen by these letters, which stand for the codes ":" to
// "@" (key code - 48 is the item number).
constexpr std::string_view kLetterKeys = "ABCHPQX";

// Gives the code whose distance from "0" is the item number, or 0 for any other key. For example
// "c" becomes "C", found at index 2, and answers 48 + 12, item 12. The range test rejects key
// codes outside 1 to 127, which could otherwise look like a letter once narrowed to a char.
int letterItemCode(int code) {
  if (code == '#') code = 'H';
  if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
  const auto at = kLetterKeys.find(static_cast<char>(code));
  return code > 0 && code < 128 && at != std::string_view::npos ? '0' + 10 + static_cast<int>(at) : 0;
}

// ROUND() of the menu box: halves rounded up.
int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Keeps a reference to the caller's entries, which must outlive it and must not be empty, as the
// width comes from the first one.
class Menu {
 public:
  Menu(const std::vector<MenuEntry>& entries, int current)
      : entries_(entries), width_(static_cast<int>(entries.front().text.size())) {
    // A hidden or out-of-range start moves on to the next choosable entry.
    current_ = isChoosable(current) ? current : next(0, +1);
  }

  int size() const { return static_cast<int>(entries_.size()); }
  int current() const { return current_; }
  bool isChoosable(int n) const { return n >= 1 && n <= size() && entries_[n - 1].row != kHiddenRow; }

  void draw(int n, bool highlighted) const {
    if (!isChoosable(n)) return;
    const MenuEntry& e = entries_[n - 1];
    screen::say(e.row, e.col, e.text, CCOLOUR(highlighted ? 6 : 5));
  }

  void moveTo(int n) {
    if (!isChoosable(n) || n == current_) return;
    draw(current_, false);
    current_ = n;
    draw(current_, true);
  }

  // The next choosable entry from n in a direction, wrapping; n itself when none.
  int next(int n, int step) const {
    for (int i = 1; i <= size(); ++i) {
      // The size is added because the remainder of a negative number is negative: from entry 1 of
      // 5, one step back gives -1, then 4, then entry 5.
      const int candidate = ((n - 1 + step * i) % size() + size()) % size() + 1;
      if (isChoosable(candidate)) return candidate;
    }
    return n;
  }

  // The entry under a click, or 0.
  int at(int row, int col) const {
    for (int n = 1; n <= size(); ++n) {
      const MenuEntry& e = entries_[n - 1];
      if (isChoosable(n) && e.row == row && col >= e.col && col < e.col + width_) return n;
    }
    return 0;
  }

 private:
  const std::vector<MenuEntry>& entries_;
  int width_;
  int current_ = 1;
};

}  // namespace

std::string menuKeyLabel(int n) {
  if (n >= 1 && n <= 9) return std::string(1, static_cast<char>('0' + n));
  if (n >= 10 && n <= 16) return std::string(1, kLetterKeys[static_cast<size_t>(n - 10)]);
  return " ";  // beyond 16 an item is chosen with the arrows or the mouse only
}

void drawMenuEntries(const std::vector<MenuEntry>& entries, int current) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& e = entries[i];
    if (e.row != kHiddenRow)
      screen::say(e.row, e.col, e.text, CCOLOUR(static_cast<int>(i) + 1 == current ? 6 : 5));
  }
}

// Items take every second row. Five items 12 wide, centred on row 11 of an 80-column screen, give
// rows 6 to 18 and columns 27 to 51, with the items on rows 8 to 16 from column 31.
MenuBox menuBox(int itemCount, int width, int centreRow) {
  MenuBox b{};
  b.width = width;
  b.top = centreRow - itemCount;
  b.bottom = centreRow + 2 + itemCount;
  b.left = static_cast<int>(std::floor(NCOLS() / 2.0 - 7)) - width / 2;
  b.right = roundHalfUp(NCOLS() / 2.0 + 5) + roundHalfUp(width / 2.0);
  b.itemCol = b.left + 4;
  return b;
}

int DISPMENU(int current, const MenuItems& items, std::optional<int> centreRow) {
  std::vector<std::string> texts;
  for (const auto& item : items)
    if (item) texts.push_back(*item);
  if (texts.empty()) return kMenuEsc;
  const screen::ColourGuard keepColour;
  screen::setCursor(screen::Cursor::Hidden);

  int width = 0;
  for (const auto& t : texts) width = std::max(width, static_cast<int>(t.size()));
  const int n = static_cast<int>(texts.size());
  const MenuBox b = menuBox(n, width, centreRow.value_or(MAXROW() / 2 - 1));
  if (current < 1 || current > n) current = 1;

  std::vector<MenuEntry> entries;
  // Declared outside the drawing block so that the box stays up while MENUCHOICE runs.
  std::optional<PopupBox> box;
  {
    const screen::Batch batch;
    box.emplace(b.top, b.left, b.bottom, b.right, CCOLOUR(15), std::nullopt, false);
    for (int i = 1; i <= n; ++i) {
      // All texts are padded to one length because clicks are measured by the first entry's.
      const std::string text =
          padRight(" " + menuKeyLabel(i) + "  " + centre(texts[i - 1], width), width + 5);
      entries.push_back({text, b.top + 2 * i, b.itemCol});
    }
    drawMenuEntries(entries, current);
  }
  MenuChoiceOptions options;
  options.closeRow = b.top;
  options.closeCol = b.right;
  return MENUCHOICE(current, entries, options);  // the box closes as it goes out of scope
}

int MENUCHOICE(int current, const std::vector<MenuEntry>& entries, const MenuChoiceOptions& options) {
  if (entries.empty()) return kMenuEsc;
  Menu menu(entries, current);
  const int n = menu.size();
  if (options.closeRow > 0) screen::say(options.closeRow, options.closeCol - 1, "\xB7", CCOLOUR(2));
  if (options.prompt && !options.arrowsReturn)
    PROMPTTHIS("Select an option number [1] to [" + std::to_string(n) + "] or [Esc] to Exit");
  screen::setCursor(screen::Cursor::Hidden);

  for (;;) {
    int code = TRAPKEY(kMaskKeysButtons);
    const int row = screen::mouseRow(), col = screen::mouseCol();
    // A click on an item moves the highlight there and goes on as Enter; a click anywhere else but
    // the close mark is ignored.
    if (code == key::LeftDown) {
      if (options.closeRow > 0 && row == options.closeRow && std::abs(col - options.closeCol) <= 1)
        return kMenuEsc;
      const int clicked = menu.at(row, col);
      if (clicked == 0) continue;
      menu.moveTo(clicked);
      code = key::Enter;
    }
    if (code == key::RightDown) code = key::Esc;
    if (const int item = letterItemCode(code)) code = item;
    if (code == '~') code = key::Home;
    // Tested before the switch below, so with this option Left and Right never move the highlight,
    // while Up and Down still do.
    if (options.arrowsReturn && (code == key::Left || code == key::Right || code == key::Space))
      return kMenuArrowBase + code;
    if (options.altKeys && (code == key::AltS || code == key::AltR || code == key::AltN)) return code;
    if (code == '0' || code == key::Esc) return kMenuEsc;
    if (code == key::Home) return kMenuHome;
    // A letter for an item past the last one fails this test and is ignored: "C" means item 12, so
    // it does nothing in a menu of 11.
    if (code >= '1' && code <= '0' + n) {
      const int item = code - '0';
      if (!menu.isChoosable(item)) continue;
      // A number key leaves no entry highlighted, whereas Enter or a click leaves the chosen one
      // lit.
      menu.draw(menu.current(), false);
      return item;
    }
    switch (code) {
      case key::Enter: return menu.current();
      case key::Up:
      case key::Left: menu.moveTo(menu.next(menu.current(), -1)); break;
      case key::Down:
      case key::Right: menu.moveTo(menu.next(menu.current(), +1)); break;
      // Starting one past the end makes the search try the last entry first, then go back over
      // hidden ones.
      case key::End: menu.moveTo(menu.next(n + 1, -1)); break;
      default: break;
    }
  }
}

}  // namespace qv
