// The latest stock of every house of a group broken down by category: the stock
// on hand at cost (printed or as a workbook) and the days each category's stock
// would last at the period's rate of use (printed, full-results groups only).
// Every house is listed whatever its stock date; there is no totals row.
#pragma once

#include <string>

#include "app/reports/group/GROUPS.h"

namespace qv {

// The group's house list is open in area 32.
void LATESTSOH(const std::string& code, const GroupSettings& settings, bool workbook);
// Always printed.
void LATESTDSTOCK(const std::string& code, const GroupSettings& settings, bool workbook = false);

}  // namespace qv
