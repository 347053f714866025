// Loading the open house: SETFILES reads the house record of HOUSE() into the
// open-house settings (SETGET.h) and variables (HOUSEVAR.h), renews the house's
// company lines when the installation's user name has changed, takes the first
// day of the week from the cash table, fills the per-category arrays and the bar
// list, and opens the house's tables.
//
// Callers opening a house for work first set ATAX to 1 and ATAX2 to 100 in
// every element and BARTOTAL to 0, and have the house's files upgraded
// (CHECKVER). The house record must exist.
#pragma once

#include <string>

namespace qv {

// skipTables: leave the category arrays and the bar list as they are (those
//   tables may not exist yet: a job being created, Start New Period).
// openAll: false leaves every table closed at the end (file recovery).
// quiet: true draws no house panel (start-up import).
// Answers false, with nothing loaded, when HOUSE() is no valid house number or
// its house record cannot be opened.
bool SETFILES(bool skipTables, bool openAll = true, bool quiet = false);

// Quantity mode of a category from its three switches (QuantityMode).
int QUANTITYMODE(bool tenths, bool hundredths, bool dozens);

}  // namespace qv
