// The suppliers of a house that enters its deliveries by supplier note: listing,
// adding, amending and deleting them, changing a supplier's code and merging two
// suppliers into one. A code lives in the supplier table and in the products,
// purchases, next-stocktake purchases and purchase history; every change here
// keeps all of them in step, and a supplier is never deleted while any of them
// names it.
#pragma once

#include <string>
#include <vector>

#include "app/toolkit/FRAME.h"
#include "app/toolkit/SCRDISP.h"

namespace qv {

// The "Suppliers" item of the Information menu: the menu "Supplier Details"
// until Esc.
void SUPPMENU();
void SUPPDISPLAY();
void SUPPADD();
void SUPPAMEND();
// change true: "Change Supplier Code"; false: "Merge Suppliers".
void SUPPCHANGE(bool change);
// The F7 action of the amend screen: deletes the supplier of the line being
// entered unless something names it, and then ends the line's entry.
void SUPPDELETE();

// Whether F7 removed a supplier since the flag was last cleared.
bool SUPPDEL();
void SUPPDEL(bool deleted);

// The column table of the supplier screens for the stock type (1 liquor, else
// gross profit only); with `draw` the headings are written.
std::vector<ScreenColumn> SUPPSCREEN(int stockType, bool draw = true);

// The check of a typed supplier code: false after its message when the code is
// shorter than three characters, or exists although it must be new, or is
// missing although it must exist.
bool VALIDSUP(const std::string& code, bool mustBeNew);

// ---- what the screens do to the tables (areas 2, 12, 13, 20 and 21, those open)

// The text that refuses deleting `code`, or "" when nothing names it.
std::string SUPPINUSE(const std::string& code);
// Every SUPPLIER `from` becomes `to` in the products, purchases, next-stocktake
// purchases and purchase history; the supplier record is renamed (change) or
// deleted (merge). Refused (false, nothing written) when the codes are equal,
// `from` is not a supplier, or (change) `to` already is one, or (merge) it is not.
bool SUPPRECODE(const std::string& from, const std::string& to, bool merge);
// The display lines: each supplier in code order, then in a house of type 3 each
// bar but "00" and "50" as an inter-bar transfer.
std::vector<DisplayRow> SUPPLIERROWS();

// "1  External Supplier" or "2  Internal Transfer".
const std::string& SUPPTYPETEXT(int type);

}  // namespace qv
