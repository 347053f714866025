// The figures of the PLU comparison: for each item, the actual consumption in
// whole measures against the measures rung on the tills' PLU keys plus the
// allowances, and the difference in measures, at the bar price and at cost.
// Each transaction line is rounded to whole measures before it is added up.
#pragma once

#include <string>
#include <vector>

namespace qv {

// One transaction line's figures as read.
struct PluLine {
  double sale = 0, yield = 0, cost = 0, barPrice = 0;
  double tills = 0, allow = 0;  // TILLTL and ALLOW of its PLU record
};

// One item: a bar's line, or every bar's lines of the item added together.
struct PluItem {
  std::string itemCode, description, size;
  double cost = 0, oldCost = 0, yield = 0, sell = 0, oldSell = 0;
  double actual = 0, plu = 0, allow = 0;  // A, P and W
  double difference = 0;                  // D = P + W - A, line by line
  double atPrice = 0;                     // V: each line's difference at its bar price
  double atCost = 0;                      // K: each line's difference at cost (nothing for yield 0)
  double lowPrice = 0, highPrice = 0;     // the lines' bar prices
  bool priceRange() const { return lowPrice != highPrice; }
  // "1.80-2.00": the lowest and highest bar price, each with two decimals.
  std::string priceRangeText() const;
};

// Adds one line to an item, rounded to whole measures first.
void ADDPLULINE(PluItem& item, const PluLine& line);

// The limits a report is run with: 0 means none.
struct PluLimits {
  double percent = 0, amount = 0;
  bool keyedOnly = false;
};
// Whether an item is left out by the limits: by percentage when it has actual
// consumption, else (and with an amount limit) by its value at selling price.
bool PLUFILTERED(const PluItem& item, const PluLimits& limits);

struct PluCategory {
  std::string code, name;
  std::vector<PluItem> items;
  double over() const;    // the positive V
  double shortage() const;  // the negated negative V
  double atCost() const;  // K over the items
};

struct PluReport {
  std::string bar, barName;
  bool consolidated = false;
  bool allowances = false;  // the allowance column is shown
  std::vector<PluCategory> categories;  // those with items left after the limits
  bool hasLines = false;  // the bar has transaction lines at all
};

// Reads the report of a bar ("00" consolidated: every bar but "00" and "50") from
// the transaction lines, their products and the till PLU table. The table's
// relations, filter, order and deleted-record visibility are as before after.
// The consolidated report rebuilds the transaction indexes first unless
// `rebuildIndexes` is false: a report set rebuilds them once for all its
// comparisons.
PluReport READPLUS(const std::string& bar, const PluLimits& limits, bool rebuildIndexes = true);

}  // namespace qv
