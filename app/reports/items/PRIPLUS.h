// The PLU comparison: each item's actual consumption against the measures rung
// on the tills' PLU keys plus the allowances, every difference valued at the bar
// price as OVER or SHORT; printed per bar or consolidated, or as a workbook.
#pragma once

#include <string>

namespace qv {

// Menu entry: asks bars ("0" consolidated) and a filter, and prints (or with
// `workbook` writes) each report until Esc; a single-bar house runs it once.
void PRIPLUS(bool workbook = false);

// The report of a bar ("00" consolidated) with its limits (0: none). Printed
// standalone in its own document, or into the one a report set has open.
void PRINTPLUS(bool workbook, bool standalone, const std::string& bar, double amountLimit = 0,
               double percentLimit = 0, bool keyedOnly = false);

// The limit below which differences are not listed, asked in a box: a
// percentage or an amount; 0 on Esc.
double GETVALUE(bool percentage);

// The printed page footer: the reference, what the listing leaves out and the
// house's PLU message, and the page number.
void PLUSFOOTER(int page, double percentLimit, double amountLimit, bool keyedOnly);

}  // namespace qv
