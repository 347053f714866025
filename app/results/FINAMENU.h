// The year-to-date figures of the bars and the transaction lines: amending a
// bar's figures by hand, and resetting the results of every bar or the sales
// and purchases of every line. Start New Period is what normally adds to them.
#pragma once

namespace qv {

// The menu of the three below; Esc returns.
void FINAMENU();
// A bar's year-to-date figures in a box, recalculating the bar when changed.
void FINAUPDA();
// Every bar's year to date starts again at the current opening date.
void FINARESET();
// Every transaction line's year-to-date sales, credits and purchases become 0.
void FINPURSALE();

}  // namespace qv
