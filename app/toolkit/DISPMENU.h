// The menu engine: numbered menus in a centred box (DISPMENU) and the driver
// under them (MENUCHOICE), which reads keys and clicks over item texts placed
// anywhere on the screen. Items 1-9 are chosen by their digit, 10-16 by the
// letters A B C H P Q X (or the characters ":" to "@"); arrows move the
// highlight, Enter or a click takes it, Esc, "0", a right click or the close mark
// leave with 0, Home or "~" answer 50.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qv {

// Results besides the item numbers.
inline constexpr int kMenuEsc = 0;
inline constexpr int kMenuHome = 50;
inline constexpr int kMenuArrowBase = 1000;  // + Left (1019), Right (1004), Space (1032)

// One entry of MENUCHOICE: the text as drawn and where. A row of -1 hides the
// entry: it is not drawn, cannot be chosen and the arrows pass over it. Every
// entry counts as wide as the first entry's text.
struct MenuEntry {
  std::string text;
  int row = -1;
  int col = 0;
};
inline constexpr int kHiddenRow = -1;

struct MenuChoiceOptions {
  bool altKeys = false;       // Alt+S, Alt+R and Alt+N answer their codes
  bool arrowsReturn = false;  // Left, Right and Space answer 1000 + their code
  int closeRow = 0;           // the close mark's row (above 0 to have one) ...
  int closeCol = 0;           // ... and column: the mark is drawn one to its left
  bool prompt = true;         // "Select an option number [1] to [n] or [Esc] to Exit"
};

// The item texts of a DISPMENU menu; an item without a text (an optional item
// not offered) is dropped, and the items after it move up one number.
using MenuItems = std::vector<std::optional<std::string>>;

// Draws the menu in a box centred on `centreRow` (default MAXROW() / 2 - 1),
// highlights `current` (1 when below 1 or past the last item), lets the user choose, puts the screen
// back and answers the item number, 0 or 50.
int DISPMENU(int current, const MenuItems& items, std::optional<int> centreRow = {});

// Lets the user choose among entries the caller has drawn (the current one
// highlighted) and answers as the header says.
int MENUCHOICE(int current, const std::vector<MenuEntry>& entries,
               const MenuChoiceOptions& options = {});

// Draws the entries that are not hidden for MENUCHOICE: `current` in slot 6,
// the others in slot 5 (what the menus that lay out their own panels need).
void drawMenuEntries(const std::vector<MenuEntry>& entries, int current);

// Where DISPMENU puts a menu: the box and the column of the items.
struct MenuBox {
  int top, left, bottom, right;
  int itemCol;
  int width;  // of the longest item text
};
MenuBox menuBox(int itemCount, int width, int centreRow);

// The key label of item n ("1".."9", then "A" "B" "C" "H" "P" "Q" "X").
std::string menuKeyLabel(int n);

}  // namespace qv
