// The letterhead and invoice layouts table (INVOICE.DAT in the settings folder)
// brought to the current template's layout.
#pragma once

#include <string>

namespace qv {

// Converts the table open in area 15 when it is of an older layout (field 1 not
// INVNAME, field 31 not VATNAME, field 34 not LETTERHEAD or field 37 not
// BORDER): re-created from the template with its records taken back by field
// name, a table without INVNAME naming each layout after its company name, and
// blank tax names, letterheads and borders given their defaults. The table is
// left open in area 15 at its first record; no other open table is touched.
// False when the conversion failed: INVOICE.DAT is then as it was.
bool INVOICECONVERT();

// The layout name an older table gives a record: the first four characters of
// its company name without blanks, in upper case, and "1".
std::string LAYOUTNAMEFROM(const std::string& companyName);

}  // namespace qv
