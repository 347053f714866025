// What every report prints the same way: the house block and the period at the
// top of the page, the stock auditor's name lines or logo, a signature picture, a
// description with its size suffix on the right, dates in words and the
// disclaimer. Columns are those of the 17-characters-per-inch grid, rows from 1.
#pragma once

#include <string>
#include <vector>

#include "platform/date/date.h"

namespace qv {

// House number and name on row 1, location on row 2; with a bar, "/" + bar and the
// bar name at column 34 (nothing of the bar in a single-bar house).
void PRINTHOUSENAME(const std::string& bar, const std::string& barName, bool portrait = true);
// The house block, "Period from" the opening to the closing date with the days
// between (or the closing date marked "(NEXT STOCKTAKE)"), and the stock auditor.
void PRINTHEADING(const std::string& bar, const std::string& barName, bool nextStocktake = false);
// The house block, the title centred in the heading style, and the stock auditor.
void PRINTTITLEHEADING(const std::string& bar, const std::string& barName, const std::string& title,
                       bool portrait = true);

// "STOCK AUDIT by" and the first company line (or the logo picture), and the
// second line when there is no logo.
void SAYNAME1(bool portrait = true);
void SAYNAME2(bool portrait = true);
// The stock auditor's logo file in the images folder: ".jpg" first, else ".bmp";
// empty when there is none.
std::string LOGOFILE();

// Pictures of the images folder (IMAGEDISK()), found by listing it so that a
// name matches in any case: the names of the files that begin with `head` and
// end with `tail`, sorted, as the disk holds them (text::shownName gives the
// program's text); and the path of the file named `name`, or "" when there is
// none. A name built from data must be a plain file name (no "/", "\"
// or NUL, not "." or ".."): anything else finds nothing, so data never leads
// out of the folder.
std::vector<std::string> IMAGESLIKE(const std::string& head, const std::string& tail);
std::string IMAGEFILE(const std::string& name);
bool PLAINIMAGENAME(const std::string& name);

// Draws the stocktaker's signature picture at the row from the column over
// `width` columns and answers the signer's name ("J_ Smith" in the file name
// signs as "J. Smith"); nothing drawn and "" answered without a signature file.
std::string SIGNATURE(double row, double col, double width = 25);

// main part + "^" + size suffix: split at a "^" typed in the description, else
// at the first configured suffix the description ends in (after a blank).
std::string SPLITDESC(const std::string& description);
// The main part from the column and the suffix ending at the description width
// (32 long, 23 short, plus `extraWidth`).
void PRINTDESC(const std::string& description, double row, double col, double extraWidth = 0);
// The screen form: main part padded to the width with the suffix at its right
// edge; width 0 means 30 long, 19 short.
std::string SAYDESC(const std::string& description, int width = 0);

// "21st March 2020"; empty for the empty date.
std::string TEXTDATE(Date date);

// DISCLAIMER() from the defaults record's two disclaimer fields: the first
// without leading blanks run on into the second without trailing blanks.
void SETDISCLAIMER(const std::string& disclaim1, const std::string& disclaim2);
// The disclaimer centred on column 71 of the row.
void PRINTDISCLAIMER(double row = 70);

}  // namespace qv
