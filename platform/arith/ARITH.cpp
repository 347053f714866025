#include "platform/arith/ARITH.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qv {

namespace {

constexpr int kMaxDecimals = 15;
constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

int clampDecimals(int decimals) { return decimals < 0 ? 0 : decimals > kMaxDecimals ? kMaxDecimals : decimals; }

// The rounding of the value's decimal text, 15 significant digits, to
// `decimals` places: what the value was written as, not its binary form.
std::string roundedText(double magnitude, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", magnitude);
  const std::string digits = buf[0] + std::string(buf + 2, 14);  // d0.d1...d14 x 10^exponent
  const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  const int keep = exponent + 1 + decimals;  // digits kept before rounding
  if (keep < 0) return "0";
  if (keep >= static_cast<int>(digits.size()))
    return digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
  std::string kept = "0" + digits.substr(0, static_cast<std::size_t>(keep));  // room for a carry
  if (digits[static_cast<std::size_t>(keep)] >= '5') {
    std::size_t i = kept.size() - 1;
    while (kept[i] == '9') kept[i--] = '0';
    ++kept[i];
  }
  return kept;
}

// |v| x 10^decimals rounded, when v lies clearly away from a half there: then
// rounding the binary value gives the digits of rounding its decimal text, at a
// fraction of the cost. False near a half (or for large or many-place values).
bool roundedAwayFromHalf(double magnitude, int decimals, double* rounded) {
  if (decimals < 0 || decimals > 9) return false;
  const double scaled = magnitude * kPowers[decimals];
  const double whole = std::floor(scaled);
  const double frac = scaled - whole;
  if (!(scaled < 1e12) || std::fabs(frac - 0.5) <= 1e-3) return false;
  *rounded = whole + (frac > 0.5 ? 1 : 0);
  return true;
}

}  // namespace

double DIV(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

std::string ROUNDEDDIGITS(double v, int decimals) {
  const double magnitude = std::fabs(v);
  if (!std::isfinite(magnitude)) return "0";
  double rounded = 0;
  if (roundedAwayFromHalf(magnitude, decimals, &rounded))
    return std::to_string(static_cast<unsigned long long>(rounded));
  return roundedText(magnitude, decimals < 0 ? 0 : decimals);
}

double ROUND(double v, int decimals) {
  if (!std::isfinite(v)) return v;
  decimals = clampDecimals(decimals);
  const double magnitude = std::fabs(v);
  double scaled = 0;
  if (!roundedAwayFromHalf(magnitude, decimals, &scaled))
    scaled = std::strtod(roundedText(magnitude, decimals).c_str(), nullptr);
  const double result = std::copysign(scaled, v) / kPowers[decimals];
  return result == 0.0 ? 0.0 : result;  // never -0
}

}  // namespace qv
