// The printed trading account of a gross-profit-only house, for one bar or
// consolidated over the house: the account worked out by FOODRULE, the grey
// target lines, stockholding, the till reconciliation and the year to date,
// with the analysis of purchases, credits and allowances beside it (or on a
// page of its own when it is long). With delivery-note purchases the analysis
// lists the notes by supplier, transfers between bars as "Ex" and "To" entries.
#pragma once

#include <string>

namespace qv {

// Reports item 2 of a gross-profit-only house: one account per call.
void PRIFOODT();

// The account of `bar` ("00" consolidated): standalone in its own session and
// document, else into the report set's open document.
void PRINTFOO(bool standalone, const std::string& bar);

}  // namespace qv
