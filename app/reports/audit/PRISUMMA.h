// The summary sheet of a liquor house, for one bar or consolidated over the
// house: per category the consumption, estimated receipts, barrelage, stock on
// hand, purchases and credits; the adjustments and allowances; the estimated
// and actual gross profit; the result with its share of sales; the analysis of
// purchases by supplier or of credits by credit type (on a second page when
// there are eight entries or more); notes, till reconciliation, yield and the
// year to date.
#pragma once

#include <string>

namespace qv {

// Menu entry: asks bar after bar ("0" for the consolidated sheet) until Esc;
// each is recalculated and printed. A single-bar house prints bar "01" once.
void PRISUMMA();

// Prints the sheet of `bar` ("00": consolidated) from the calculated bar table.
// Standalone: in its own print session and document; else into the document a
// report set has open, from the top of its current page.
void PRINTSUM(bool standalone, const std::string& bar);

}  // namespace qv
