/*
 * Adds a bar's lines into per-category sums, then derives the receipts without tax and the totals.
 * Lines enter through add, which looks up a category's settings once per run of equal codes and
 * reuses them until the code changes. The first call to family closes the sums, so every line must
 * be added before it. STOREDFAMILY then rounds a family for storage.
 */
#include "app/results/BARSUMS.h"

#include <utility>

#include "platform/arith/ARITH.h"

namespace qv {

std::string FAMILYFIELD(ResultFamily family, int slot) {
  return std::string(kFamilyNames[family]) + (slot == kTotalSlot ? "TL" : CATEGORYCODE(slot));
}

double LINEBARRELAGE(int calcBarrel, const std::string& bar, int houseType, const LineFigures& line,
                     double qtypb) {
  if (qtypb <= 0) return 0;
  const bool mainstock = bar == "00";
  if (calcBarrel == 1) return mainstock ? 0 : DIV(line.sale, qtypb);
  if (calcBarrel == 2) {
    const bool counts = houseType == 2 ? mainstock : true;
    // Purchases of 10 less credits of 2, at 4 per barrel, add 2 barrels.
    return counts ? DIV(line.purc - line.cred, qtypb) : 0;
  }
  return 0;
}

BarSums::BarSums(BarSumRules rules, BarrelageSwitch barrelage)
    : rules_(std::move(rules)), barrelage_(std::move(barrelage)) {}

void BarSums::add(const SumLine& line) {
  if (!started_ || line.group != runGroup_) {
    // A new category run: one look-up of its switches.
    started_ = true;
    runGroup_ = line.group;
    runCategory_ = CATEGORYNO(line.group);
    runExcluded_ = ISCONSEXCLUDED(line.group);
    if (runCategory_ != 0 && barrelage_) {
      if (const std::optional<bool> on = barrelage_(runCategory_)) runBarrelage_ = *on;
    }
  }
  if (runCategory_ == 0) {
    ++skipped_;
    return;
  }
  const int c = runCategory_;
  const LineFigures& f = line.figures;
  if (rules_.fullResults) {
    sums_[kOpenCost][c] += f.opencost;
    if (!runExcluded_) {
      sums_[kConsCost][c] += f.salecost;
      sums_[kEstiRece][c] += f.salesell;
      sums_[kPurcCost][c] += f.purccost;
      sums_[kCredCost][c] += f.credcost;
      if (runBarrelage_)
        sums_[kBarrelag][c] +=
            LINEBARRELAGE(rules_.calcBarrel, rules_.bar, rules_.houseType, f, line.qtypb);
    }
  }
  // Outside both tests, so closing stock also counts the excluded category and houses without full
  // results.
  sums_[kStocHand][c] += f.closcost;
}

void BarSums::finish() {
  if (finished_) return;
  finished_ = true;
  for (int c = 1; c <= kCategoryCount; ++c) {
    sums_[kEstiExcl][c] = ISCONSEXCLUDED(CATEGORYCODE(c)) ? 0 : DIV(sums_[kEstiRece][c], ATAX[c]);
  }
  // Must follow the loop above, as the ESTIEXCL total adds the values it fills in.
  for (FamilySlots& slots : sums_) {
    double total = 0;
    for (int c = 1; c <= kCategoryCount; ++c) total += slots[c];
    slots[kTotalSlot] = total;
  }
}

const FamilySlots& BarSums::family(ResultFamily f) {
  finish();
  return sums_[f];
}

FamilySlots STOREDFAMILY(const FamilySlots& sums, int decimals) {
  FamilySlots stored;
  double total = 0;
  for (int c = 1; c <= kCategoryCount; ++c) {
    stored[c] = ROUND(sums[c], decimals);
    total += stored[c];
  }
  // The incoming total is ignored: at 2 decimals, 1.004 twice stores 1.00 twice and totals 2.00,
  // not 2.01. Rounding again clears binary residue from the addition.
  stored[kTotalSlot] = ROUND(total, decimals);
  return stored;
}

}  // namespace qv
