// The letterhead and invoice layouts editor (System Setup "Letterhead & Invoice
// Layouts"): up to ten named layouts in INVOICE.DAT of the settings folder, each
// either text (name, address, telephones, description of services) or a
// letterhead picture, with the sales-tax details and footer comments that head
// the fee invoices and certificates of valuation.
#pragma once

#include "platform/forms/forms.h"

namespace qv {

void INVOICESETUP();

// Validations of the editor's fields; each answers whether the value is taken.
// The tax name shown again as typed at (row + 1, 23); a border of 1 to 3; a
// change of the letterhead choice ends the read so the screen is drawn again.
bool DISPVATNAME(forms::Field& field, int row);
bool ISUPDATED(forms::Field& field);
bool BORDERWIDTH(forms::Field& field);

}  // namespace qv
