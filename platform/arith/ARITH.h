// The arithmetic rules every calculation follows, kept in one place:
// a division by zero yields 0 (the formulas rely on it), and values are rounded
// half away from zero to a number of decimals, as the tables store them.
#pragma once

namespace qv {

// a / b, or 0 when b is 0.
double DIV(double a, double b);

// v rounded half away from zero to `decimals` places (0 to 9). A value whose
// binary form lies a hair below the half (1.005 held as 1.00499999...) rounds
// as its decimal text would: up.
double ROUND(double v, int decimals);

}  // namespace qv
