// The liquor trading account of a multi-bar house with a mainstock: the house's
// trading account per category, the result of every bar, the cellar
// differences, the final totals and net result, the mainstock's notes and the
// year to date, on one portrait page.
#pragma once

namespace qv {

// Menu entry: the screen heading, the whole house recalculated, the report.
void PRITRADI();

// Prints the report from the house totals of the last whole-house calculation
// and the bar table. Standalone: in its own print session and document; else
// into the document a report set has open, from the top of its current page.
void PRINTTRA(bool standalone);

}  // namespace qv
