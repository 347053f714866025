// The eight allowances of a gross-profit-only bar and the GP% after them: the
// one rule for how each allowance is valued, shared by the group record, Start
// New Period (history and year to date), the history report and the food
// trading account.
#pragma once

namespace qv {

// An allowance of type 2 is valued at retail including tax; any other type (1,
// and 0 as older files leave it) at cost excluding tax.
bool ALLOWATRETAIL(int type);

struct GpAllowances {
  double cost = 0;    // allowances valued at cost
  double retail = 0;  // allowances valued at retail, tax included
  GpAllowances& operator+=(const GpAllowances& other) {
    cost += other.cost;
    retail += other.retail;
    return *this;
  }
};

// ALLO1..ALLO8 of the current record of the bar table, split by ALLO1TYPE..ALLO8TYPE.
GpAllowances BARALLOWANCES();

// The GP% stored fields hold.
inline constexpr double kLowestGpPercent = -999.99;
inline constexpr double kHighestGpPercent = 9999.99;

// ((takings excl. - consumption) + cost allowances + retail allowances / tax)
// x 100 / (takings excl. + retail allowances / tax): 0 on a zero divisor, and
// kept between -999.99 and 9999.99.
double GPAFTERALLOWANCES(double takeExcl, double consumption, const GpAllowances& allowances, double tax);

}  // namespace qv
