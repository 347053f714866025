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

}  // namespace qv
