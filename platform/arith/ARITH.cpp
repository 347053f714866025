#include "platform/arith/ARITH.h"

#include <cmath>

namespace qv {

double DIV(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

double ROUND(double v, int decimals) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  const double scale = kPowers[decimals];
  const double scaled = v * scale;
  // Nudge by a few units in the last place of the decimal text, not of the double.
  const double nudge = std::fabs(scaled) * 1e-12 + 1e-9;
  const double r = std::trunc(std::fabs(scaled) + 0.5 + nudge);
  const double result = std::copysign(r, scaled) / scale;
  return result == 0.0 ? 0.0 : result;  // never -0
}

}  // namespace qv
