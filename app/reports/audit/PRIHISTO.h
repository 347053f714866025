// The stock audit history: one portrait page of the closed periods kept in the
// history table from a chosen date, then the current period, with totals and
// weekly averages. Liquor houses show barrelage and the result; gross-profit-
// only houses the GP% after allowances.
#pragma once

#include <optional>

#include "platform/date/date.h"

namespace qv {

// Prints the report for stock type 1 (liquor), 2 (food) or 3 (non-food) from
// the first history record opened on or after `from` (without it: the whole
// table) to the last. `to` is accepted for the report sets' calls and not used.
// Standalone: recalculates the house first and prints in its own print
// session and document; else into the document a report set has open (which
// has recalculated the house).
void PRIHISTO(bool standalone, int stockType, std::optional<Date> from, std::optional<Date> to);

// "Historical Results": asks the starting date (within the history's first and
// last opening dates) and prints the report from it.
void HISTDATE(int stockType);

}  // namespace qv
