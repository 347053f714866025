// The arithmetic rules every calculation follows, kept in one place:
// a division by zero yields 0 (the formulas rely on it), and values are rounded
// half away from zero to a number of decimals, as the tables store them (the
// table engine writes its numbers through ROUNDEDDIGITS, so ROUND and a stored
// field never disagree).
#pragma once

#include <string>

namespace qv {

// a / b, or 0 when b is 0.
double DIV(double a, double b);

// v rounded half away from zero to `decimals` places (0 to 15). The value is
// rounded as its decimal text of 15 significant digits would be: 1.005, held as
// 1.00499999..., rounds up to 1.01, and 123.454999999999 down to 123.45.
double ROUND(double v, int decimals);

// The digits of |v| x 10^decimals rounded by the same rule, as a whole number
// (leading zeros allowed): "12346" for 123.456 to 2 places. What a numeric
// field stores.
std::string ROUNDEDDIGITS(double v, int decimals);

}  // namespace qv
