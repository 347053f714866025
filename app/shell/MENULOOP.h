// The loop every numbered menu of the shell runs: the menu shown under its
// heading with the item last chosen highlighted, the chosen item's action, and
// the menu again, until Esc. Home only shows the menu again.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/toolkit/DISPMENU.h"

namespace qv {

struct MenuLoop {
  std::string heading;
  MenuItems items;
  std::function<void(int item)> choose;   // runs the chosen item
  std::function<bool()> mayLeave;         // asked on Esc (none: Esc leaves)
  std::function<void()> beforeShowing;    // runs each time before the menu is shown
  std::optional<int> centreRow;           // the row the menu box is centred on (DISPMENU's default)
};

void RUNMENU(const MenuLoop& menu);

}  // namespace qv
