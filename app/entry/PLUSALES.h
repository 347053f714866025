// Till PLU sales (the transaction menu's "Enter Till PLU Sales"): for each priced
// item of a bar the measures its tills' PLU keys counted on up to six tills and
// an allowance, beside the measures the stock figures say were sold. The counts
// live in the till PLU table, one record per transaction line, made on first use.
#pragma once

#include <array>

namespace qv {

void PLUSALES();

// One item's PLU counts and what they are compared with.
struct PluCounts {
  std::array<double, 6> till{};
  double allow = 0;
  double tills() const;                 // TILLTL
  double total() const { return tills() + allow; }
};
// The measures the stock figures sold: sales x yield, to whole measures.
double PLUACTUAL(double sale, double yield);

// The row totals a PLU entry may hold.
inline constexpr double kMaxPluTotal = 999999;
inline constexpr double kMinPluTotal = -99999;

}  // namespace qv
