/*
 * Builds the PLU comparison from the transaction table in one ordered walk. READPLUS first scans
 * the till PLU table for keyed items and allowances, then joins each transaction line to its PLU
 * and product records and adds it to the current item through ADDPLULINE. Only after all lines are
 * added does PLUFILTERED judge the items, and those left are grouped by the first two characters
 * of their code. Both the adding up and the grouping compare only with the last entry, so they
 * rely on the index bringing equal codes together.
 */
#include "app/reports/items/PLUSDATA.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/reports/items/ITEMPAGE.h"
#include "fields/BARSMSTR.h"
#include "fields/PLUSMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace tb = qv::tables;
namespace tran = qv::fields::tran;
namespace prod = qv::fields::prod;
namespace plus = qv::fields::plus;
namespace bars = qv::fields::bars;

namespace qv {

namespace {

// Field names in the PLU table, read one by one.
const char* const kTills[] = {"TILL1", "TILL2", "TILL3", "TILL4", "TILL5", "TILL6"};

// What the till PLU table says before any line is read: the items keyed on any
// till or with an allowance in any bar, and the bars with an allowance.
struct PluKeys {
  std::set<std::string> keyedItems, barsWithAllowances;
};
// With the PLU table not open both sets come back empty: no allowance column is shown, and a
// report limited to keyed items has none.
PluKeys readKeys() {
  PluKeys keys;
  tb::AreaGuard keep;
  tb::SELECT(Area::Plus);
  if (!tb::USED()) return keys;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const bool allowance = tb::FIELDN(plus::ALLOW) != 0;
    bool keyed = allowance;
    // Each till is tested by itself, so 5 on one till and -5 on another still count as keyed
    // although they add up to 0.
    for (const char* till : kTills) keyed = keyed || tb::FIELDN(till) != 0;
    if (keyed) keys.keyedItems.insert(tb::FIELDC(plus::ITEMCODE));
    if (allowance) keys.barsWithAllowances.insert(tb::FIELDC(plus::BAR));
  }
  return keys;
}

std::string formatPrice(double price) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ROUND(price, 2));
  return text;
}

}  // namespace

std::string PluItem::priceRangeText() const { return formatPrice(lowPrice) + "-" + formatPrice(highPrice); }

// With a yield of 28, a sale of 1.5, tills of 40, an allowance of 1, a bar price of 2.00 and a
// cost of 14, actual is 42, the difference -1, atPrice -2.00 and atCost -0.50. Because rounding
// comes first, two lines of 0.4 measures add 0, not 1.
void ADDPLULINE(PluItem& item, const PluLine& line) {
  const double actual = ROUND(line.yield * line.sale, 0);
  const double plu = ROUND(line.tills, 0), allow = ROUND(line.allow, 0);
  const double difference = plu + allow - actual;
  item.actual += actual;
  item.plu += plu;
  item.allow += allow;
  item.difference += difference;
  item.atPrice += difference * line.barPrice;
  item.atCost += DIV(difference, line.yield) * line.cost;
  // Both prices at 0 stand for no price so far, so the first priced line sets both and does not
  // create a range starting at 0.
  const bool first = item.lowPrice == 0 && item.highPrice == 0;
  item.lowPrice = first ? line.barPrice : std::min(item.lowPrice, line.barPrice);
  item.highPrice = first ? line.barPrice : std::max(item.highPrice, line.barPrice);
}

// The comparisons are strict, so an item exactly on the limit stays. At 5 percent, a difference of
// 2 on 40 stays and 1 on 40 goes. An item without consumption is judged by amount even when a
// percentage is set, and an amount of 0 leaves nothing out.
bool PLUFILTERED(const PluItem& item, const PluLimits& limits) {
  if (limits.percent > 0 && item.actual != 0)
    return std::abs(item.difference / item.actual * 100) < limits.percent;
  return std::abs(item.atPrice) < limits.amount;
}

double PluCategory::over() const {
  double sum = 0;
  for (const PluItem& i : items) sum += i.atPrice > 0 ? i.atPrice : 0;
  return sum;
}
double PluCategory::shortage() const {
  double sum = 0;
  for (const PluItem& i : items) sum += i.atPrice < 0 ? -i.atPrice : 0;
  return sum;
}
// Keeps the sign, so shortages reduce the sum, unlike over() and shortage(), which each collect
// one side as a positive figure.
double PluCategory::atCost() const {
  double sum = 0;
  for (const PluItem& i : items) sum += i.atCost;
  return sum;
}

PluReport READPLUS(const std::string& bar, const PluLimits& limits, bool rebuildIndexes) {
  PluReport r;
  r.bar = bar;
  r.consolidated = bar == "00";
  const PluKeys keys = readKeys();
  r.allowances = r.consolidated ? !keys.barsWithAllowances.empty() : keys.barsWithAllowances.count(bar) > 0;

  tb::AreaGuard keep;
  tb::SELECT(Area::Bars);
  r.barName = r.consolidated ? "CONSOLIDATED REPORT" : tb::USED() && SEEKEXACT(bar) ? tb::FIELDC(bars::BARNAME) : "";
  tb::SELECT(Area::Tran);
  if (!tb::USED()) return r;
  if (r.consolidated && rebuildIndexes) tb::REINDEX();
  const tb::OrderGuard order(r.consolidated ? "TRCOINDX" : "TRANINDX");
  std::vector<PluItem> items;  // in item-code order
  const auto take = [&] {
    // Set before any line is skipped, so a caller can tell a bar without lines from one whose
    // items were all left out.
    r.hasLines = true;
    PluLine line;
    const std::string item = tb::FIELDC(tran::ITEMCODE);
    line.sale = tb::FIELDN(tran::SALE);
    line.barPrice = tb::FIELDN(tran::BARPRICE);
    const double sell = tb::FIELDN(tran::SELL), oldSell = tb::FIELDN(tran::OLDSELL);
    const std::string barcode = tb::FIELDC(tran::BARCODE);
    {
      // The inner block ends the guard here, so the transaction area is selected again before the
      // walk goes on to the next line.
      tb::AreaGuard plu;
      tb::SELECT(Area::Plus);
      if (tb::USED() && SEEKEXACT(barcode)) {
        line.tills = tb::FIELDN(plus::TILLTL);
        line.allow = tb::FIELDN(plus::ALLOW);
      }
    }
    if ((line.tills == 0 && line.allow == 0 && line.sale == 0) || sell == 0) return;
    if (limits.keyedOnly && !keys.keyedItems.count(item)) return;
    // A new item takes its selling prices from its first line that passes the tests above. Without
    // a product record the yield stays 0, and the actual consumption then comes to 0.
    if (items.empty() || items.back().itemCode != item) {
      PluItem fresh;
      fresh.itemCode = item;
      fresh.sell = sell;
      fresh.oldSell = oldSell;
      tb::AreaGuard product;
      tb::SELECT(Area::Prod);
      if (tb::USED() && SEEKEXACT(item)) {
        fresh.description = tb::FIELDC(prod::DESC);
        fresh.size = tb::FIELDC(prod::SIZE);
        fresh.cost = tb::FIELDN(prod::COST);
        fresh.oldCost = tb::FIELDN(prod::OLDCOST);
        fresh.yield = tb::FIELDN(prod::YIELD);
      }
      items.push_back(fresh);
    }
    line.yield = items.back().yield;
    line.cost = items.back().cost;
    ADDPLULINE(items.back(), line);
  };
  if (r.consolidated) {
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      const std::string lineBar = tb::FIELDC(tran::BAR);
      if (lineBar != "00" && lineBar != "50") take();
    }
  } else {
    // Starts at the bar's first line and stops at the first line of another bar, which needs the
    // index to keep a bar's lines together.
    for (tb::SEEK(bar); !tb::ISEOF() && tb::FIELDC(tran::BAR) == bar; tb::SKIP()) take();
  }
  // Every item is filtered alike, the last of the table too.
  for (PluItem& item : items) {
    if (PLUFILTERED(item, limits)) continue;
    const std::string code = item.itemCode.substr(0, 2);
    // The category is created only once an item has passed the limits, so none is empty. The name
    // is looked up before the item is moved from.
    if (r.categories.empty() || r.categories.back().code != code)
      r.categories.push_back({code, ITEMCATEGORY(item.itemCode), {}});
    r.categories.back().items.push_back(std::move(item));
  }
  return r;
}

}  // namespace qv
