#include "app/toolkit/DOZENS.h"

#include <cmath>
#include <cstdlib>

#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/ARITH.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace qv {

namespace {

// Below this a quantity under one unit counts as negative on screen ("-0:n");
// print uses a coarser threshold.
constexpr double kScreenNegative = -0.009;
constexpr double kPrintNegative = -0.05;

std::string rightAligned(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

std::string wholeText(double quantity, const Dozens& d, double negativeBelow) {
  if (d.whole == 0 && quantity < negativeBelow) return "-0";
  return std::to_string(d.whole);
}

}  // namespace

Dozens DECTODOZ(double quantity) {
  const double r = ROUND(quantity, 2);
  Dozens d;
  d.whole = static_cast<int>(std::trunc(r));
  d.twelfths = static_cast<int>(ROUND((std::fabs(r) - std::abs(d.whole)) * 12, 0));
  if (d.twelfths == 12) {
    d.twelfths = 0;
    d.whole += r < 0 ? -1 : 1;
  }
  return d;
}

double DOZTODEC(int whole, int twelfths, bool negativeZero) {
  const double fraction = twelfths / 12.0;
  double value = whole < 0 ? whole - fraction : whole + fraction;
  if (negativeZero) value = -value;
  return value;
}

bool ISDOZENFORM(int mode, double yield) {
  return mode == kTwelfths ||
         ((mode == kTwelfthsIfDozenElseTenths || mode == kTwelfthsIfDozenElseHundredths) &&
          yield == 12);
}

int DOZENDECIMALS(int mode) {
  return (mode == kHundredths || mode == kTwelfthsIfDozenElseHundredths) ? 2 : 1;
}

int ITEMQTYMODE(const std::string& itemcode) {
  if (itemcode.size() < 2) return kTenths;
  const char a = itemcode[0], b = itemcode[1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return kTenths;
  const int category = (a - '0') * 10 + (b - '0');
  if (category < 1 || category > kCategoryCount) return kTenths;
  return static_cast<int>(FRACTION[category]);
}

std::string DOZENPICTURE(int mode, int width) {
  return "@Z " + std::string(width, '9') + (DOZENDECIMALS(mode) == 2 ? ".99" : ".9");
}

std::string SAYDOZENTEXT(double quantity, int width, int mode, double yield) {
  const int cells = width + 3;
  if (!ISDOZENFORM(mode, yield)) {
    std::string text = forms::transform(quantity, DOZENPICTURE(mode, width));
    if (DOZENDECIMALS(mode) == 1) text += ' ';
    return text;
  }
  if (quantity == 0) return std::string(cells, ' ');
  const Dozens d = DECTODOZ(quantity);
  if (d.whole == 0 && d.twelfths == 0) {
    // Rounds to nothing: only the mark of a negative quantity stays.
    const std::string mark = quantity < kScreenNegative ? "-0" : "";
    return rightAligned(mark, width) + std::string(3, ' ');
  }
  std::string twelfths = std::to_string(d.twelfths);
  twelfths.resize(2, ' ');
  return rightAligned(wholeText(quantity, d, kScreenNegative), width) + ":" + twelfths;
}

std::string PRINTDOZENTEXT(double quantity, int width, int mode, double yield) {
  if (!ISDOZENFORM(mode, yield)) {
    const std::string text = forms::transform(quantity, DOZENPICTURE(mode, width));
    return text.find_first_not_of(' ') == std::string::npos ? std::string() : text;
  }
  const Dozens d = DECTODOZ(quantity);
  if (d.whole == 0 && d.twelfths == 0) return std::string();
  return wholeText(quantity, d, kPrintNegative) + ":" + std::to_string(d.twelfths);
}

void SAYDOZEN(double quantity, int row, int col, int width, std::optional<int> mode, double yield,
              std::optional<std::string> colour) {
  const int m = mode                           ? *mode
                : tables::FIELDPOS("ITEMCODE") != 0 ? ITEMQTYMODE(tables::FIELDC("ITEMCODE"))
                                                  : static_cast<int>(kTenths);
  std::string text = SAYDOZENTEXT(quantity, width, m, yield);
  const std::string spec = colour ? *colour : screen::colour();
  const bool tenths = !ISDOZENFORM(m, yield) && DOZENDECIMALS(m) == 1;
  if (tenths) text.pop_back();
  screen::say(row, col, text, spec);
  if (tenths) screen::say(row, col + width + 2, " ", CCOLOUR(1));
}

}  // namespace qv
