// The stocktaker's letterhead at the top of a page, from the layouts table
// INVOICE.DAT of the settings folder: a scanned picture "LETTERHEAD - <name>" of
// the images folder, or the layout's text (the services, name, address and
// telephone numbers). Certificates of valuation print it; fee invoices print
// the same.
#pragma once

#include <string>

namespace qv {

enum class Letterhead { Drawn, Blank, Unreadable };

// Draws the letterhead of the layout named (trimmed INVNAME; the first layout
// when none is so named) on the 10-characters-per-inch grid from row 1: the
// picture from column 10 to 76, or the text. "BLANK" and a missing table draw
// nothing (Blank); a table that cannot be read draws nothing (Unreadable). A
// picture name that is not a bare file name of the images folder, or a picture
// that is not there, gives the text layout.
Letterhead PRINTLETTERHEAD(const std::string& layout);

// The picture file of a LETTERHEAD field ("" for "Text Only", blank, a name
// that could lead outside the images folder, or a file that is not there).
std::string LETTERHEADPICTURE(const std::string& letterhead);

}  // namespace qv
