// The Stocktaking Figures menu of the open house: the product-file panel and the
// transaction-file panel, with Alt+S (Start New Period), Alt+R (Delete Redundant
// Items) and Alt+N (bar notes).
#pragma once

#include <vector>

#include "app/toolkit/DISPMENU.h"

namespace qv {

void STOCMENU();

// The nine entries as the open house's settings offer them (hidden ones on row
// kHiddenRow), laid out for the current screen size.
std::vector<MenuEntry> STOCENTRIES(bool houseHasTills);

}  // namespace qv
