// Product lists: the "Product List Reports" menu and the printed lists of a
// house's product file (in full or one category, every product or only those
// whose cost changed this period), and of a master file's records.
#pragma once

#include <string>
#include <vector>

namespace qv {

// What a list is printed from.
enum class ListFile { House, ProductMaster, DescriptionMaster };

// The print columns of a list (10 characters per inch, the left margin
// included; 0 for a column not printed): code, supplier, description, size,
// and three figures (old and new cost; or cost, yield and quantity per barrel).
struct ListColumns {
  int code = 0, supp = 0, desc = 0, size = 0, fifth = 0, sixth = 0, seventh = 0;
};
// `yields` and `barrels`: whether the file keeps those columns; `supplier`:
// whether the supplier column is printed.
ListColumns LISTCOLUMNS(bool newCost, int stockType, bool yields, bool barrels, bool longDesc, bool supplier);

// One printed line of a list.
struct ListLine {
  std::string code, group, keep, supplier, desc, size;
  double cost = 0, oldcost = 0, yield = 0, qtypb = 0;
};

// The menu over the product table open in area 2 (a master's when `file` says so).
void PRODLIST(ListFile file = ListFile::House, const std::string& masterName = "");

// Prints one list: every product (`full`) or one category asked first; with
// `newCost` only products whose cost differs from the period's opening cost.
// Nothing is printed when no product is in the list.
void PRIPRODU(bool newCost, bool full, ListFile file = ListFile::House, const std::string& masterName = "");

// The first heading rows of a house's list: the house block and `title`
// centred in the heading style, then the stock auditor.
void PRINTTOPLINE(const std::string& title, const std::string& bar = "");

}  // namespace qv
