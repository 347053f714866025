// Selling price projections, from the Selling Prices and PLU/Sales Reports
// menus: the bar prices a house would need to keep each item's previous margin
// after a cost change, or to reach its category's target gross profit, listed
// for all items, against the actual GP% or only for the items below target. The
// formulas are PRICERULE's; this module gathers the lines, builds the rows,
// lays them out in pages and prints them. The lists against the actual GP% also
// print inside a report set's document.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/reports/items/ITEMLINE.h"

namespace qv {

// ------------------------------------------------------------ the rows

// An item whose cost changed this period, with the bar price that keeps its margin.
struct CostProjectionRow {
  std::string code, supplier, desc, size;
  double oldCost = 0, latestCost = 0, barPrice = 0;
  double previousGP = 0;  // -1: the old price was below the old cost (a loss)
  double requiredPrice = 0;
};

// An item against its category's target GP% `target`.
struct TargetGPRow {
  std::string code, supplier, desc, size;
  double cost = 0, yield = 0;
  double target = 0, requiredPrice = 0, projectedGP = 0;
  double barPrice = 0, actualGP = 0;
};

// The rows of a bar's lines (in item order) whose cost changed, sorted by code.
// `latestCost` gives an item's latest cost from its code and the product's cost.
// Passed over: unchanged, zero cost, old cost or price, nothing moved, or a
// latest cost equal to the old cost.
using LatestCost = std::function<double(const std::string& code, double productCost)>;
std::vector<CostProjectionRow> COSTPROJECTIONROWS(const std::vector<ItemLine>& lines, double tax,
                                                  const LatestCost& latestCost);

// The rows of the target lists from lines in bar + item order: each item once
// (its first line listed), only categories with a target above 0 (`targets`
// indexed by category 1..20, index 0 unused), and with `belowOnly` only those
// whose actual GP% is below target. Lines with nothing moved, or with cost or
// price 0, are passed over. Sorted by code, or with `byActual` by category and
// then actual GP%, lowest first (equal ones in code order).
std::vector<TargetGPRow> TARGETGPROWS(const std::vector<ItemLine>& lines, const std::vector<double>& targets,
                                      double tax, bool belowOnly, bool byActual);

// ------------------------------------------------------------ page make-up

// One printed row of a list: a category heading or item number `item`, at
// `row` rows below the first of the page.
struct ListSlot {
  bool heading = false;
  int category = 0;
  std::size_t item = 0;
  int row = 0;
};
using ListPage = std::vector<ListSlot>;

// The pages of a list whose items belong to `categories` (in printing order),
// `rowsPerPage` rows a page: a heading before each category's first item, one
// empty row before it unless it starts a page, and a new page first when fewer
// than 3 rows are left.
std::vector<ListPage> PROJECTIONPAGES(const std::vector<int>& categories, int rowsPerPage);

// ------------------------------------------------------------ menu and reports

// "Selling Price Projections": on new cost items, on target GP%, existing
// against target GP%, products below target GP%; Esc commits and leaves.
void PROJECTIONMENU();

// The new-cost projections, bar by bar until Esc (one bar in a single-bar house).
void COSTPROJECTION();
// Prints one bar's new-cost rows in their own document (named with the bar in a
// multi-bar house).
void PRINPROJCOST(const std::vector<CostProjectionRow>& rows, const std::string& bar, const std::string& barName,
                  bool supplier);

// The target-GP lists. Outside a set the category (and, against the actual GP%
// in a multi-bar house, the bar) is asked. In a set (`inSet`) nothing is asked
// or shown: every category of bar `bar` (the whole house in a single-bar house)
// is listed from a new page of the set's open document, and nothing is printed
// when no category has a target or no item is listed.
void PROJECTEDGP(bool inSet, const std::string& bar, bool versusActual, bool belowOnly);
// Print the rows, standalone or into a set's open document; a list of one bar
// (`bar` not blank) names it in its page heading and, in a multi-bar house, in
// its document's name.
void PRINTPROJGP(bool inSet, const std::vector<TargetGPRow>& rows, bool supplier);
void PRINTPROJVACTUALGP(bool inSet, const std::vector<TargetGPRow>& rows, bool supplier, bool belowOnly,
                        const std::string& bar = "");

}  // namespace qv
