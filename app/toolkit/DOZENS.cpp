/*
 * Converts decimal quantities to whole units and twelfths and back, formats them for screen and
 * print, and reads them from the keyboard. A quantity mode, given by the caller or looked up from
 * the item code's category, decides between twelfths and a plain decimal. Reading twelfths takes
 * up to two reads, one for the whole units and, after a ".", one for the twelfths. POSTDOZENS
 * feeds a result into the first of these while it is active, sharing the GETDOZEN flag and
 * postedWhole with it. Since an integer zero has no sign, quantities between -1 and 0 carry theirs
 * separately as "-0".
 */
#include "app/toolkit/DOZENS.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PROMPT.h"
#include "platform/arith/ARITH.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace qv {

namespace {

// Below this a quantity under one unit counts as negative on screen ("-0:n");
// print uses a coarser threshold.
constexpr double kScreenNegative = -0.009;
constexpr double kPrintNegative = -0.05;

// Text already as wide as the field or wider comes back whole, not cut.
std::string rightAligned(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

std::string wholeText(double quantity, const Dozens& d, double negativeBelow) {
  if (d.whole == 0 && quantity < negativeBelow) return "-0";
  return std::to_string(d.whole);
}

}  // namespace

// The sign stays on the whole part only, so -1.5 gives -1 and 6, but -0.5 gives 0 and 6 and the
// caller has to look at the quantity for its sign.
Dozens DECTODOZ(double quantity) {
  const double r = ROUND(quantity, 2);
  Dozens d;
  d.whole = static_cast<int>(std::trunc(r));
  d.twelfths = static_cast<int>(ROUND((std::fabs(r) - std::abs(d.whole)) * 12, 0));
  // Rounding can reach a full unit: 2.99 leaves 0.99 * 12 = 11.88, which rounds to 12 and carries
  // to 3 and 0; -2.99 carries to -3.
  if (d.twelfths == 12) {
    d.twelfths = 0;
    d.whole += r < 0 ? -1 : 1;
  }
  return d;
}

// The twelfths extend the whole part away from zero: -2 and 3 give -2.25. With a whole part of 0
// only the flag can make the result negative, so 0 and 6 with it give -0.5.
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

// The first two characters are the category, so a code starting "07" uses FRACTION[7]. A short
// code, a non-digit or a category out of range falls back to tenths.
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

// The result fills width + 3 cells, so one decimal gets a blank after it and single-digit twelfths
// are padded: 2.5 at width 4 gives "   2:6 ". A longer whole part widens it.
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

// Twelfths are printed unpadded and a blank result becomes an empty string, but a decimal keeps
// the leading blanks of its picture.
std::string PRINTDOZENTEXT(double quantity, int width, int mode, double yield) {
  if (!ISDOZENFORM(mode, yield)) {
    const std::string text = forms::transform(quantity, DOZENPICTURE(mode, width));
    return text.find_first_not_of(' ') == std::string::npos ? std::string() : text;
  }
  const Dozens d = DECTODOZ(quantity);
  if (d.whole == 0 && d.twelfths == 0) return std::string();
  return wholeText(quantity, d, kPrintNegative) + ":" + std::to_string(d.twelfths);
}

namespace {

// The item code of whichever table of lines is current (the mode is asked of any).
constexpr std::string_view kItemCode = "ITEMCODE";

// The mode a caller gives, else that of the current record's item.
int modeOrItems(std::optional<int> mode) {
  if (mode) return *mode;
  if (tables::FIELDPOS(kItemCode) != 0) return ITEMQTYMODE(tables::FIELDC(kItemCode));
  return kTenths;
}

constexpr int kEsc = 27;

// Set when the calculator posted into the whole units being read: the part
// counts as changed even when the posted units are those it held.
bool postedWhole = false;
constexpr int kEnter = 13;

// The field edits a copy, so Esc can answer the quantity as it was.
double readDecimal(double quantity, int row, int col, int width, int mode) {
  double value = quantity;
  forms::add(forms::Field(row, col, forms::bind(value), DOZENPICTURE(mode, width)));
  if (DOZENDECIMALS(mode) == 1) screen::say(row, col + width + 2, " ", CCOLOUR(9));
  READPROMPT("");
  return forms::exitKey() == kEsc ? quantity : value;
}

// Reads the whole units, then the twelfths if "." was typed. Esc in either part gives back the
// original quantity, even when the whole units were already changed.
double readDozens(double quantity, int row, int col, int width) {
  const Dozens old = DECTODOZ(quantity);
  screen::say(row, col + width, ":", CCOLOUR(11));
  const std::string shown = old.whole == 0 && quantity < kScreenNegative ? "-0" : std::to_string(old.whole);
  const std::string before = rightAligned(shown, width);
  std::string text = before;

  // The whole units; "." ends them at once and the twelfths follow.
  bool dot = false;
  {
    forms::Field whole(row, col, forms::bind(text), "@K " + std::string(width, '#'));
    whole.onKey = [&dot](forms::Field&, int key) {
      if (key != '.') return false;
      dot = true;
      screen::stuffFront(kEnter);  // keys typed after the "." stay queued behind it
      return true;
    };
    forms::add(std::move(whole));
    // Posting is accepted only between the two GETDOZEN calls, and the mark is cleared first so
    // that it tells of this read alone.
    postedWhole = false;
    GETDOZEN(true);
    READPROMPT("");
    GETDOZEN(false);
  }
  const bool posted = std::exchange(postedWhole, false);
  if (forms::exitKey() == kEsc) return quantity;

  const auto first = text.find_first_not_of(' ');
  const std::string trimmed =
      first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
  // A lone "-" counts as minus zero, since atoi makes 0 of it.
  const bool negativeZero = trimmed == "-" || text.find("-0") != std::string::npos;
  GETDOZNEG(negativeZero);
  const bool changed = text != before || posted;
  int wholeUnits = std::atoi(trimmed.c_str());
  // From 5:6, Enter alone keeps 5:6, "7" gives 7:0, "7.4" gives 7:4 and ".4" gives 0:4. A posted 5
  // must count as a change, or its "." would be taken for the ".4" case and the 5 lost.
  int twelfths = old.twelfths;
  if (dot && !changed) wholeUnits = 0;
  if (changed || dot) twelfths = 0;
  screen::say(row, col, rightAligned(negativeZero ? "-0" : std::to_string(wholeUnits), width),
              CCOLOUR(12));

  if (dot) {
    double entered = twelfths;
    forms::Field part(row, col + width + 1, forms::bind(entered, 2, 0), "@B 99");
    part.valid = [](forms::Field& f) {
      const double v = std::get<double>(f.value());
      return v >= 0 && v <= 11;
    };
    forms::add(std::move(part));
    READPROMPT("");
    if (forms::exitKey() == kEsc) return quantity;
    twelfths = static_cast<int>(entered);
    // The whole units changed in the earlier read, so the form counts as updated even if the
    // twelfths were left alone.
    if (changed) forms::setUpdated(true);
  }
  return DOZTODEC(wholeUnits, twelfths, negativeZero);
}

}  // namespace

// Does nothing unless the whole units of a twelfths entry are being read. Posting 7 and 4 sets the
// field to 7 and queues "." and "4"; the field's key handler answers the "." by putting Enter
// ahead of the "4", which is then left for the twelfths field.
void POSTDOZENS(int whole, int twelfths, bool negativeZero) {
  forms::Field* field = forms::activeField();
  if (!field || !GETDOZEN()) return;
  const std::string units = negativeZero ? "-0" : std::to_string(whole);
  // The value itself, not the edit buffer: the read takes the value again
  // after a hot key's action.
  field->setValue(rightAligned(units, static_cast<int>(field->buffer().size())));
  postedWhole = true;
  screen::stuff('.');
  screen::stuff(std::to_string(twelfths));
}

double READDOZEN(double quantity, int row, int col, int width, std::optional<int> mode,
                 bool keepColour, double yield) {
  const int m = modeOrItems(mode);
  if (!ISDOZENFORM(m, yield)) return readDecimal(quantity, row, col, width, m);
  const double value = readDozens(quantity, row, col, width);
  // Redraws both parts as one text in the current colour or in slot 11; the decimal form returns
  // above without this.
  SAYDOZEN(value, row, col, width, m, yield,
           keepColour ? std::optional<std::string>() : std::optional<std::string>(CCOLOUR(11)));
  return value;
}

void SAYDOZEN(double quantity, int row, int col, int width, std::optional<int> mode, double yield,
              std::optional<std::string> colour) {
  const int m = modeOrItems(mode);
  std::string text = SAYDOZENTEXT(quantity, width, m, yield);
  const std::string spec = colour ? *colour : screen::colour();
  const bool tenths = !ISDOZENFORM(m, yield) && DOZENDECIMALS(m) == 1;
  // Takes off the blank SAYDOZENTEXT added under the same condition, so that this cell is drawn in
  // slot 1 and not in the quantity's colour.
  if (tenths) text.pop_back();
  screen::say(row, col, text, spec);
  if (tenths) screen::say(row, col + width + 2, " ", CCOLOUR(1));
}

}  // namespace qv
