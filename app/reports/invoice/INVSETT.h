// A house's invoice settings (the Information menu's "Invoice Settings"): whom
// to invoice, the letterhead layout, the default first line and the fee, kept
// in the house's INVOFILE.
#pragma once

#include <string>
#include <vector>

namespace qv {

void INVSETTINGS();

// The names of the letterhead and invoice layouts (INVOICE.DAT, converted when
// needed), in their order; empty when the table cannot be read.
std::vector<std::string> LAYOUTNAMES();

// Brings INVOICE.DAT to the current layout when it is of an older one (a
// missing table is left missing); false when it cannot be read or converted.
bool CONVERTLAYOUTS();

// Gives the house's INVOFILE, open in the current area, its record when it has
// none: the layout named, client and office 1 and the default first line
// "Stock Audit DD/MM/YY".
void FIRSTINVOICERECORD(const std::string& layout);

}  // namespace qv
