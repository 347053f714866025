// Summing one bar's transaction lines into its result families: opening stock,
// consumption, estimated receipts with and without tax, purchases, credits,
// barrelage and stock on hand, per category 1..20 with the total in slot 21.
// Pure arithmetic over lines handed in; BARCALC reads the lines and stores the
// sums. The family names are the field-name stems of the bar table and of the
// group summary record.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/products/LINEVALS.h"
#include "app/settings/HOUSEVAR.h"
#include "fields/BARSMSTR.h"

namespace qv {

enum ResultFamily : int {
  kOpenCost, kConsCost, kEstiRece, kEstiExcl, kPurcCost, kCredCost, kBarrelag, kStocHand,
  kFamilyCount
};
inline constexpr const char* kFamilyNames[kFamilyCount] = {
    "OPENCOST", "CONSCOST", "ESTIRECE", "ESTIEXCL", "PURCCOST", "CREDCOST", "BARRELAG", "STOCHAND"};

inline constexpr int kTotalSlot = kCategoryCount + 1;  // slot 21: the total over all categories
using FamilySlots = OneBased<double, kTotalSlot>;

// The field of a family for a category 1..20, or its total for slot 21:
// FAMILYFIELD(kOpenCost, 5) is "OPENCOST05", FAMILYFIELD(kOpenCost, 21) "OPENCOSTTL".
std::string FAMILYFIELD(ResultFamily family, int slot);

// The same fields as handles of the bar table: BARFAMILY(kOpenCost)[5] is
// OPENCOST05, BARFAMILY(kOpenCost).total() OPENCOSTTL.
using BarFamily = tables::FieldFamily<tables::FieldType::Numeric>;
inline constexpr BarFamily kBarFamilies[kFamilyCount] = {
    fields::bars::OPENCOST, fields::bars::CONSCOST, fields::bars::ESTIRECE, fields::bars::ESTIEXCL,
    fields::bars::PURCCOST, fields::bars::CREDCOST, fields::bars::BARRELAG, fields::bars::STOCHAND};
constexpr const BarFamily& BARFAMILY(ResultFamily family) { return kBarFamilies[family]; }
// The field of a slot: 1..20 a category, kTotalSlot the family's total.
constexpr tables::NField BARFAMILYFIELD(ResultFamily family, int slot) {
  return slot == kTotalSlot ? BARFAMILY(family).total() : BARFAMILY(family)[slot];
}

// Barrels one line adds, when its category collects barrelage: on sales in every
// bar but the mainstock "00"; on purchases less credits in houses without a
// mainstock (types 1 and 3), and in the mainstock alone in a house of type 2.
// Nothing for a product without a quantity per barrel.
double LINEBARRELAGE(int calcBarrel, const std::string& bar, int houseType, const LineFigures& line,
                     double qtypb);

// What BARCALC passes in about the house and the bar being summed.
struct BarSumRules {
  std::string bar;
  int houseType = 1;        // HOUSETYPE()
  bool fullResults = true;  // STOCKTYPE() == 1
  int calcBarrel = 1;       // CALCBARREL: 1 sales, 2 purchases
};

// One transaction line as the sums need it: its category code, its figures and
// the quantity per barrel of its product.
struct SumLine {
  std::string group;
  LineFigures figures;
  double qtypb = 0;
};

// Answers a category's barrelage switch, or nothing when the category table has
// no such category (the sums then keep the switch of the category before).
using BarrelageSwitch = std::function<std::optional<bool>(int category)>;

// Adds lines in BARCODE order (the lines of one category come together, and the
// switch is asked once per category run). Lines whose category code is not 1..20
// are counted in `skippedLines` and left out of every sum.
class BarSums {
 public:
  BarSums(BarSumRules rules, BarrelageSwitch barrelage);
  void add(const SumLine& line);
  // The per-category sums, with ESTIEXCL worked out per category (ESTIRECE / ATAX,
  // 0 for the excluded category) and slot 21 the sum of the 20 category values.
  // Families a gross-profit-only house does not keep stay 0.
  const FamilySlots& family(ResultFamily f);
  int skippedLines() const { return skipped_; }

 private:
  void finish();
  BarSumRules rules_;
  BarrelageSwitch barrelage_;
  FamilySlots sums_[kFamilyCount];
  std::string runGroup_;
  bool runBarrelage_ = false;
  bool runExcluded_ = false;
  int runCategory_ = 0;
  bool started_ = false;
  bool finished_ = false;
  int skipped_ = 0;
};

// A family's values as the bar table holds them: each category value rounded to
// its field's decimals, and the total the sum of those rounded values, so that a
// total always agrees with the figures printed above it.
FamilySlots STOREDFAMILY(const FamilySlots& sums, int decimals);

}  // namespace qv
