// Main Menu item 9 "QV Cellar Ledger": the menu of the cellar-ledger
// companion's operations on the open house.
#pragma once

namespace qv {

void LEDGERMENU();

}  // namespace qv
