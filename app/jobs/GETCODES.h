// The shared inputs of the codes that key the system's data: bar, house,
// category and item codes, container codes, the stock auditor's initials and
// company lines, and the small text rules that go with them.
#pragma once

#include <string>

#include "platform/forms/forms.h"

namespace qv {

enum class HouseMode { Existing = 0, New = 1, Any = 2 };

// Asks a house number in a box (with the new house's name and location into
// HNAME and LOCTN in New mode) until VALIDHOUSE accepts it. Answers the number,
// or "NIL" when cancelled or left blank.
std::string GETHOUSE(HouseMode mode = HouseMode::Existing);

// Whether a house number is acceptable in `mode` (-1: like Existing, but a
// blank number passes), after a message when it is not. A malformed number is
// refused before it is looked up, so it never becomes part of a file name.
bool VALIDHOUSE(const std::string& house, int mode);

// A master, asked in a box: a master product file's three letters (product),
// or a master description file's number 1 to 9, answered as "MA" + the digit.
// "" when cancelled or left blank; a product code that is not three letters A
// to Z is asked again.
std::string GETMASTER(bool product);

// A bar: "01" at once in a single-bar house, else asked in a box. mode 0 any
// bar 00-49, 1 bars 01-49, 9 also "00" as the consolidated result, 50 also
// "50" (cellar differences). Unless noLookup, a bar other than 00 and 50 must
// be in the bars table (area 3), which is left on the bar. "99": none.
std::string GETBAR(int mode = 0, bool noLookup = false);

// The chosen bar on the house panel's second row: " -00  MAINSTOCK" (or the
// consolidated result for "00" in mode 9), " -50  CELLAR DIFFERENCES", or
// " -" + bar + "  " + `name` for any other bar. A screen that takes its bar
// without asking (the mainstock's credits) shows it the same way.
void SHOWBAR(const std::string& bar, const std::string& name = "", int mode = 0);

// A category "01".."20", or "99" for none.
std::string GETCATEGORY();
// Validation of a category entry field: blank or 0 is "00"; 0 to 20 only.
bool CATEGORYFORMAT(forms::Field& field);

// The six-digit item code of a typed number from 10000 to 209999 ("10000"
// gives "010000"); "" for anything else.
std::string ITEMCODEOF(const std::string& typed);

// An item code entered at (row, col) after `label`: six digits, 10000 to
// 209999, stored with its leading "0"; its category must exist (area 4) unless
// noCategoryCheck. Six blanks when cancelled.
std::string GETCODE(const std::string& label, int row, int col, bool noCategoryCheck = false);

// A container code entered at (row, col), starting from `code`; with
// caseRange also cc0000-cc9999 of the house's case code, and the code must
// exist in the current area's index when changed.
std::string GETCONTCODE(const std::string& code, int row, int col, bool caseRange = true);
bool VALIDCONTC(forms::Field& field, bool caseRange);

// The stock auditor's initials and (with company) the company lines of the house
// record open in area 7, at (row, col). Without read the fields are placed and
// shown and left in the entry-field list; with read they are read and stored.
void GETINITCOMP(bool read, int row, int col, bool company = true);

// True, after a message, when a group code is not two letters A-Z; blank is valid.
bool INVALGROUP(const std::string& code);

// Blanks of `width` for 0, else the number right-aligned with its decimals.
std::string BLANKNIL(double number, int width, int decimals = 0);
// An item code as shown: below 100000 its leading "0" is a blank.
std::string SAYCODE(const std::string& code);
// Seeks `key` padded to the current index's key length in the current area.
bool SEEKEXACT(const std::string& key);

}  // namespace qv
