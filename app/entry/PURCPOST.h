// Posting of a house's delivery and uplift notes. In houses that enter
// deliveries by supplier note the purchase table is the only source of the
// period's purchases and credits: every posting rebuilds each transaction line's
// purchases and credits from it as a whole, and each product's cost becomes the
// weighted average cost of its delivery lines. Because a posting rebuilds
// everything from the purchase lines, a posting that was cut short is mended by
// the next one. Also the purchase-line format the purchase, next-stocktake
// purchase and purchase-history tables share.
#pragma once

#include <optional>
#include <string>

#include "platform/date/date.h"

namespace qv {

// One purchase line: an item delivered (positive quantity) or uplifted
// (negative) on a note. Gross-profit-only houses keep one line per note, with
// item "000000", quantity 1 and the note's value (negative for a credit) as cost.
// A transfer between bars names supplier "/" + the other bar.
struct PurchaseLine {
  std::string supplier;  // 3 characters
  std::string delnote;   // 4 characters, upper case
  Date date;
  std::string barcode;   // receiving bar + item code
  double quantity = 0;
  double cost = 0;       // per unit, tax excluded
};

// The purchase line of the current record of the current table, and appending
// one to the current table.
PurchaseLine PURCHASELINE();
bool APPENDPURCHASE(const PurchaseLine& line);

// The sums of one item's purchase lines from which its cost is worked out.
struct CostSums {
  double q = 0;  // sum of quantities
  double v = 0;  // sum of quantity x cost
  double a = 0;  // sum of |quantity|
  double b = 0;  // sum of |quantity| x cost
  void add(double quantity, double cost);
};

// The weighted average cost of an item from its sums: V / Q; where Q is 0, or
// V / Q would be below 0 (uplifts outweigh deliveries), B / A; nothing (the cost
// stays as it is) when that too is 0 or cannot be had. Sums below 0.0001 count as 0.
std::optional<double> WEIGHTEDCOST(const CostSums& sums);

// The calculation posting hands the house to once its lines are rewritten. It
// lives above the entry screens, so start-up hands it in; without it (a program
// that never sets it) posting leaves the bars marked not calculated, and the next
// result screen or report works them out.
struct Recalculation {
  void (*bar)(const std::string& bar) = nullptr;  // one bar, when not calculated
  void (*all)() = nullptr;                        // every bar that needs it
};
void RECALCULATEWITH(Recalculation recalculation);

// Rebuilds the transaction lines of the whole house from the purchase table
// (the posting runs for `bar`: it decides the cellar-ledger step), revalues
// every line at the new costs and calculates the house. True when a line was
// created or recalled in a bar other than "00".
bool UPDATEPURCHASES(const std::string& bar);

// The posting when delivery notes are left. Full results with `post`:
// UPDATEPURCHASES, then the zero-price entry when it created lines. Gross profit
// only (whatever `post` says): each bar's first purchase and credit lines are
// the sums of its note values, and the bar is calculated.
void PROCESSPURCHASES(const std::string& bar, bool post);

}  // namespace qv
