// The Reports menu of the open house and its sub-menus: PLU/Sales Reports,
// Average Weekly Sales, XML Reports, Stock Worksheets and History / Barrelage.
#pragma once

#include <vector>

#include "app/toolkit/DISPMENU.h"

namespace qv {

void REPOMENU();
void MENUPRINSALE();
void PRINTAVWEEKLYMENU();
void XMLMENU();
void WORKSHEETMENU();
void MENUHISTBARR();

// The sixteen entries as the open house's settings offer them (hidden ones on
// row kHiddenRow), laid out for the current screen size.
std::vector<MenuEntry> REPOENTRIES();

}  // namespace qv
