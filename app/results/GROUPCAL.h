// The open house's summary record in the group result table: its latest stored
// results summed over its bars, takings, allowances and year to date, rewritten
// after every calculation when group results are switched on. Takes the bar
// results as they are stored; it never calculates a bar.
#pragma once

namespace qv {

// Rewrites the open house's record in GRRESULT.DAT (appending it the first time).
// Does nothing unless GROUPRESULTS(). Precondition: the house's tables are open
// and its open-house variables loaded. On return every table is committed, the
// group result table closed and the bar table selected.
void GROUPCALCULATE();

}  // namespace qv
