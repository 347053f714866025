// The latest results of a group: every house's takings, gross profit, result,
// yield and allowances (or, for gross-profit-only groups, allowances at cost and
// retail and GP% after allowances), stock on hand and days of stock, with an
// optional totals row; printed or written as a workbook.
#pragma once

#include <string>

#include "app/reports/group/GROUPS.h"

namespace qv {

// The group's house list is open in area 32. `workbook`: written as a workbook,
// else printed.
void LATESTRESULT(const std::string& code, const GroupSettings& settings, bool workbook);

}  // namespace qv
