// The valuation list: every item held at the stocktake with its cost and value
// at cost, by category with category totals and the total stock on hand, for
// one bar or the whole house ("90", consolidated: one row per item over all
// bars); and the Reports menu's valuation menu.
//
// Inside a document (report sets, the certificate and valuation list):
// PRIINVEN(false, bar) draws from the top of the current page of the open
// document; an empty bar means consolidated. It recalculates what it prints.
#pragma once

#include <string>

namespace qv {

// "Valuation List", "Certificate of Valuation", "Certificate & Valuation List".
void VALUATIONMENU();

// The list. Standalone: asks consolidated or a bar (multi-bar house) and prints
// in its own print session and document "Valuation" (+ the bar, "90" for
// consolidated, in a multi-bar house). `bar` is used inside a document only.
void PRIINVEN(bool standalone, const std::string& bar = "");

}  // namespace qv
