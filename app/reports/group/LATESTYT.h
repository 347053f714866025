// The latest results of a group beside each house's year to date (the year's
// earlier periods kept in its summary record plus the latest one): printed or
// written as a workbook, with an optional totals row.
#pragma once

#include <string>

#include "app/reports/group/GROUPS.h"

namespace qv {

// The group's house list is open in area 32.
void LATESTANDYTD(const std::string& code, const GroupSettings& settings, bool workbook);

}  // namespace qv
