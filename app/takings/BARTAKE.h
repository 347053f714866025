// What a bar owns in the takings tables, made when the bar is created and
// removed when it is deleted: its 3 adjustment and 8 allowance rows (ALLOFILE),
// its takings rows for the period (TAKEFILE) and its sundry-takings row
// (XTAKFILE). For the bar screens; the house must be open.
#pragma once

#include <string>

namespace qv {

// A new bar: the 11 adjustment and allowance rows, the takings rows of the
// current period and, when it has none, a sundry row with a carried "Part Day"
// addition. False when a table could not be used.
bool NEWBARTAKINGS(const std::string& bar);

// A deleted bar: its rows in the three tables go (each table packed).
bool DELETEBARTAKINGS(const std::string& bar);

}  // namespace qv
