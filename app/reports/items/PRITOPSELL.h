// The top 30 items of a period by sales at selling price or by estimated gross
// profit, for one bar or consolidated, with each item's share of the totals of
// every item sold (not only the 30).
#pragma once

#include <string>
#include <vector>

namespace qv {

// Menu entry: in a multi-bar house asks bars ("0" consolidated) and prints each
// until Esc; a single-bar house prints bar "01" once.
void PRITOPSELL(bool byProfit = false);

// Prints the report of a bar ("00" consolidated). Standalone: in its own print
// session and document; else into the document a report set has open.
void PRINTTOPSEL(const std::string& bar, bool standalone, bool byProfit = false);

// One item's sales over the selected lines.
struct TopSeller {
  std::string itemCode, description, supplier, size;
  double sale = 0, saleCost = 0, saleSell = 0, profit = 0;
};
struct TopSellers {
  std::vector<TopSeller> ranked;  // the first 30, highest first
  double totalSell = 0, totalProfit = 0;  // over every item sold
};
// Ranks the items by profit or by sales at selling price, highest first; equal
// values keep item-code order. `items` come in item-code order.
TopSellers RANKTOPSELLERS(std::vector<TopSeller> items, bool byProfit);

}  // namespace qv
