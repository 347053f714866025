// The house's print configuration and the "House Print Settings" menu that
// leads to it and to the full-report sets (FULLSET.h). The configuration says
// how the house's reports look: the title page style and its "Stock Audit by"
// design, the letterhead layout of certificates, close-of-business report
// dates, the PLU report's totals and bottom line, the audit report's font and
// signatures, and the stock-forward sheets. It is kept in the house record
// (area 7) and mirrored in the settings TITLESHEET, TITLEHEAD, COB,
// PLUTOTALOFF, PLUMESSAGE, AREPFONT, AREPMANAGR, AREPSIGN, SFWDLINES,
// STKFWDGAPS and NEWITEMSHEET, which the reports read.
#pragma once

#include <string>
#include <vector>

namespace qv {

// "House Print Settings": "Print Configuration" and "Full Reports Setup",
// until Esc.
void PRINTSETMENU();

// The print configuration screen of the open house.
void PRINTCONF();

// The title page styles offered, "1  Full Details" to "9  Sample Reports"
// (there is no 4): a style is stored as the digit its text begins with.
const std::vector<std::string>& TITLESTYLES();

// The title-page designs offered: "Text Only", then the images folder's
// "TITLEPAGE - *.jpg" and then "TITLEPAGE - *.bmp" files (in any case), each
// named without the prefix and with its extension.
std::vector<std::string> TITLEDESIGNS();

// The letterhead layouts offered: "BLANK", then the trimmed INVNAME of every
// record of INVOICE.DAT in the settings folder (only "BLANK" when the table is
// missing or cannot be read).
std::vector<std::string> LETTERHEADLAYOUTS();

}  // namespace qv
