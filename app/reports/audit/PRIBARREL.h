// The financial-year-to-date barrelage report of a liquor house: for every
// product sold by the barrel (a quantity per barrel above 0), the barrels sold
// (sales barrelage) or bought (purchase barrelage) in the current period and in
// the year to date, by category with category subtotals and grand totals.
//
// Lines that Start New Period has hidden as deleted keep their year-to-date
// figures, so the report reads deleted lines too; it reads them all before it
// draws, and the transaction table's deleted switch and order are put back on
// every way out.
#pragma once

#include <string>
#include <vector>

#include "platform/date/date.h"

namespace qv {

// Menu entry ("FYTD Sales Barrelage", "FYTD Purchase Barrelage"): the screen
// heading, the whole house recalculated, the report.
void BARRELAGEMENU(bool sales);

// Prints the sales (`sales`) or purchase barrelage from the transaction lines
// as they stand. Standalone: in its own print session and document; else into
// the document a report set has open, from the top of its current page.
void PRIBARREL(bool standalone, bool sales);

// One printed item: the barrels of all its lines.
struct BarrelItem {
  std::string code, group, supplier, description, size;
  double cost = 0, barPrice = 0, perBarrel = 0;
  double period = 0, yearToDate = 0;
  bool heading = false;  // a heading item ("H"): its description alone
};
struct Barrelage {
  std::vector<BarrelItem> items;  // in item-code order
  Date yearFrom;                  // the year to date starts here
  bool suppliers = false;         // some product has a supplier code
};
// The items of the report: lines of products without a quantity per barrel,
// and lines without figures of items that are no heading items, are left out;
// in a house with a mainstock the sales come from the bars and the purchases
// from the mainstock.
Barrelage BARRELAGEITEMS(bool sales);

}  // namespace qv
