// The title page that opens a set of audit reports: the house, its location
// and the stock period in large print, a "STOCK AUDIT by" block with the stock
// auditor's company lines or title-page image, optionally a signature box, and
// a QR code image. The house's title-page style (TITLESHEET, 1 to 9 without 4)
// chooses the layout; 0 means the house has no title page.
#pragma once

#include <string>

#include "platform/date/date.h"

namespace qv {

// Prints the title page of the open house; nothing at all with style 0.
// Standalone: under the screen heading "Title Page", in its own print session
// and document; else into the document a report set has open, on its current
// page.
void PRINTTITLE(bool standalone);

// "28 days", "1 day", or "" when the closing date is not after the opening.
std::string TITLEDAYS(Date opening, Date closing);
// The period line: the two dates (dd/mm/yy; with close-of-business dates each
// "COB " and the day before) joined by " to ", then two blanks and the days.
std::string TITLEPERIOD(Date opening, Date closing, bool closeOfBusiness);

// The images the page draws, found in the images folder in any case; "" when
// there is none or it cannot be drawn (the page then prints the text form):
// "TITLEPAGE - " + TITLEHEAD() unless it is "Text Only", and "QR - " + the
// first company line + ".jpg" (else ".bmp").
std::string TITLEIMAGE();
std::string QRIMAGE();

}  // namespace qv
