/*
 * Splits a bar's eight allowances into cost and retail sums and works out the gross profit
 * percentage after them.
 */
#include "app/results/GPALLOW.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/arith/ARITH.h"
#include "platform/tables/tables.h"

namespace qv {

bool ALLOWATRETAIL(int type) { return type == 2; }

// Reads the current bar record, which the caller must have selected.
GpAllowances BARALLOWANCES() {
  namespace tb = qv::tables;
  GpAllowances a;
  for (int i = 1; i <= 8; ++i) {
    const std::string n = std::to_string(i);
    const double value = tb::FIELDN("ALLO" + n);
    if (ALLOWATRETAIL(static_cast<int>(std::lround(tb::FIELDN("ALLO" + n + "TYPE")))))
      a.retail += value;
    else
      a.cost += value;
  }
  return a;
}

double GPAFTERALLOWANCES(double takeExcl, double consumption, const GpAllowances& allowances, double tax) {
  const double retail = DIV(allowances.retail, tax);
  const double gp = DIV(((takeExcl - consumption) + allowances.cost + retail) * 100, takeExcl + retail);
  return std::clamp(gp, kLowestGpPercent, kHighestGpPercent);
}

}  // namespace qv
