/*
 * Sums the category figures already stored in the bar records into the shared HOUSETOTALS, in one
 * pass over the table. The bars must therefore be calculated first, as nothing is worked out from
 * stock lines here. Each call starts from zero, so repeated calls do not pile up.
 */
#include "app/results/TOTCALC.h"

#include "app/results/CALCREAD.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "fields/BARSMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace qv {

namespace tb = qv::tables;
namespace bars = qv::fields::bars;

HouseTotals HOUSETOTALS;

namespace {

// With intoTotal false the category still grows but the total slot is left alone.
void add(FamilySlots& totals, int category, double value, bool intoTotal = true) {
  totals[category] += value;
  if (intoTotal) totals[kTotalSlot] += value;
}

}  // namespace

void TOTCALC() {
  // Progress on the last row: a bar of blocks, one pair wiped per category.
  const int row = screen::maxRow();
  const std::string colour = CCOLOUR(7);
  screen::say(row, 0, std::string(static_cast<std::size_t>(screen::cols()), ' '), colour);
  screen::say(row, 16, "Calculating Totals", colour);
  screen::say(row, 37, std::string(24, static_cast<char>(222)), colour);
  HOUSETOTALS = HouseTotals{};
  tb::SELECT("BARS");
  const bool liquor = STOCKTYPE() == 1;
  const bool salesBasis = CALCBARREL == 1;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string bar = tb::FIELDC(bars::BAR);
    const bool mainstock = bar == "00";
    const bool cellar = bar == "50";
    for (int c = 1; c <= kCategoryCount; ++c) {
      add(HOUSETOTALS.closingStock, c, STOREDNUMBER(BARFAMILY(kStocHand)[c]));
      if (!liquor) continue;
      add(HOUSETOTALS.openingStock, c, STOREDNUMBER(BARFAMILY(kOpenCost)[c]));
      if (mainstock) continue;
      const double consumption = STOREDNUMBER(BARFAMILY(kConsCost)[c]);
      add(HOUSETOTALS.receipts, c, STOREDNUMBER(BARFAMILY(kEstiRece)[c]));
      add(HOUSETOTALS.consumption, c, consumption);
      // With consumption of 100 in bar "01" and 40 in bar "50", consumption reaches 140 and
      // barConsumption 100.
      if (!cellar) add(HOUSETOTALS.barConsumption, c, consumption);
      add(HOUSETOTALS.salesBarrelage, c, STOREDNUMBER(BARFAMILY(kBarrelag)[c]), salesBasis);
    }
  }
  // Works from the right: category 1 blanks columns 59 and 60, the end of the bar.
  for (int c = 1; c <= kCategoryCount; ++c) screen::say(row, 61 - 2 * c, "  ", colour);
}

}  // namespace qv
