// The stocktaker's letterhead at the top of a page, from the layouts table
// INVOICE.DAT of the settings folder: a scanned picture "LETTERHEAD - <name>" of
// the images folder, or the layout's text (the services, name, address and
// telephone numbers). Certificates of valuation and fee invoices print it, each
// in its own place on the page.
#pragma once

#include <array>
#include <string>

namespace qv {

enum class Letterhead { Drawn, Blank, Unreadable };

// One letterhead and invoice layout as it prints. The defaults are those of a
// layout with nothing entered.
struct LetterheadLayout {
  std::string name;         // INVNAME, trimmed
  std::string picture;      // the letterhead picture's file; "" for the text
  std::string company;      // NAME1
  std::array<std::string, 5> address, telHeader, telephone;
  std::array<std::string, 10> services;  // HEADING01..HEADING10
  std::string taxName = "VAT";
  std::string regNo;
  bool registered = false;  // VATREG
  double taxRate = 0;       // percent
  std::array<std::string, 2> notes;
  std::string mainHeader = "INVOICE";
  int border = 2;           // frame thickness, 1 to 3
};

enum class LayoutStatus { Found, None, Unreadable };
struct LayoutLookup {
  LayoutStatus status = LayoutStatus::None;  // None: no table, or no layout in it
  LetterheadLayout layout;                   // when Found
};

// The layout whose trimmed INVNAME is `name`, else the table's first; texts
// trimmed, a blank tax name "VAT" and a border outside 1 to 3 the default 2.
LayoutLookup FINDLAYOUT(const std::string& name);

// Where a letterhead goes: the certificate's from row 1 with a rule under the
// text; the invoice's framed from row 2 with the tax registration number.
enum class LetterheadUse { Certificate, Invoice };

// Draws the layout's letterhead on the 10-characters-per-inch grid. The
// certificate's: the picture from column 10 to 76, or the text and a rule on
// row 14. The invoice's: the picture from column 9 to 75 with the registration
// line on row 15; or, when the company name, an address line, an odd-numbered
// services line or an odd-numbered telephone label holds anything, the text in
// a frame from row 2 to 16 of the layout's border thickness, the registration
// line on row 14; else nothing.
void PRINTLETTERHEAD(const LetterheadLayout& layout, LetterheadUse use);

// The certificate's letterhead of the layout named (FINDLAYOUT): "BLANK" and a
// missing table draw nothing (Blank); a table that cannot be read draws nothing
// (Unreadable).
Letterhead PRINTLETTERHEAD(const std::string& layout);

// The picture file of a LETTERHEAD field ("" for "Text Only", blank, a name
// that could lead outside the images folder, or a file that is not there).
std::string LETTERHEADPICTURE(const std::string& letterhead);

}  // namespace qv
