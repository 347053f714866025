/*
 * Works out what a house's stock was worth at close of business on a valuation date, lets the user
 * complete the certificate on a form, and prints it. Figures from the bar, takings and purchase
 * tables and the house record are gathered into one input, and a rule that touches no table turns
 * it into lines and an adjustment. Input and result stay in module state shared by the screen, the
 * field validations and the print. Printing takes its lines from that state, so the figures must
 * first be worked out for the open house.
 */
#include "app/reports/items/VALUCERT.h"

#include <cmath>
#include <cstdio>

#include "app/reports/audit/REPDRAW.h"
#include "app/reports/items/ITEMLINE.h"
#include "app/reports/items/ITEMPAGE.h"
#include "app/reports/items/LETTHEAD.h"
#include "app/results/BARCALC.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/takings/TAKEROWS.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "app/toolkit/STATUS.h"
#include "fields/BARSMSTR.h"
#include "fields/HOUSMSTR.h"
#include "fields/PURCMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace tb = qv::tables;
namespace bars = qv::fields::bars;
namespace hous = qv::fields::hous;
namespace purc = qv::fields::purc;

namespace qv {

namespace {

// Numbers beyond the category range, so that printing can tell adjustment lines from categories by
// comparing with kCategoryCount.
constexpr int kPurchAdjustment = 50;
constexpr int kSalesAdjustment = 51;
// Both count numbered fields of the house record (ADDGROUP1 onwards, CERTLINE01 onwards). The
// arrays are one longer, so an index equals its field number and element 0 stays unused.
constexpr int kAdditional = 5;
constexpr int kNotes = 10;

// ---------------------------------------------------------------- the rule

void spread(const CobInput& in, CobResult& r) {
  // Shares the sales figure out by cost of consumption. With sales of 100 and category costs of
  // 300 and 100, the shares are 75 and 25; a category holding 50 with 60 delivered since then
  // becomes 50 + 75 - 60 = 65.
  double sumCost = 0;
  std::array<bool, 21> takesPart{};
  for (int c = 1; c <= kCategoryCount; ++c) {
    const auto i = static_cast<std::size_t>(c);
    // A category with neither stock nor later deliveries stays out, and so does its cost. The
    // divisor then covers just the categories that receive a share, and the shares add up to the
    // sales figure apart from rounding.
    takesPart[i] = in.stockOnHand[i] > 0 || in.purchasesAfter[i] != 0;
    if (takesPart[i]) sumCost += in.categoryCost[i];
  }
  r.adjustment = 0;
  for (ValuationLine& l : r.lines) {
    const auto i = static_cast<std::size_t>(l.number);
    // A category left out keeps the stock on hand that COBADJUST put in its line. The lines hold
    // categories alone at this point, so each number is a valid index.
    if (!takesPart[i]) continue;
    l.share = ROUND(DIV(r.sales * in.categoryCost[i], sumCost), 2);
    l.value = ROUND(in.stockOnHand[i] + l.share - in.purchasesAfter[i], 2);
  }
  // A category cannot hold less than nothing: what it would lack is taken from
  // the others with a share, in proportion to their shares, until none is
  // negative (taking it once can make another negative in turn).
  for (int round = 0; round < kCategoryCount + 1; ++round) {
    // For example, values of -10, 60 and 40 with shares of 20, 30 and 10 give a deficit of -10.
    // The first line becomes 0, and the others lose 7.50 and 2.50, leaving 52.50 and 37.50; the
    // total stays 90.
    double deficit = 0;
    for (ValuationLine& l : r.lines)
      if (l.value < 0) {
        deficit += l.value;
        l.value = 0;
      }
    // Only negative values are added up, so exactly 0 means that no line was negative. A line set
    // to 0 is not drawn on again and cannot go negative later, so the number of categories limits
    // the rounds.
    if (deficit == 0) break;
    double shares = 0;
    for (const ValuationLine& l : r.lines)
      if (l.share != 0 && l.value != 0) shares += l.share;
    if (shares == 0) break;  // nothing left to take it from
    for (ValuationLine& l : r.lines)
      if (l.share != 0 && l.value != 0) l.value = ROUND(l.value + deficit * l.share / shares, 2);
  }
  // Measured from the final values and not from sales less purchases, since rounding, or a deficit
  // that nothing could cover, can make the two differ. Stock on hand plus the adjustment thus
  // agrees with the lines.
  for (const ValuationLine& l : r.lines)
    if (takesPart[static_cast<std::size_t>(l.number)])
      r.adjustment += l.value - in.stockOnHand[static_cast<std::size_t>(l.number)];
  r.adjustment = ROUND(r.adjustment, 2);
  // Tells showAdjustment that the lines carry adjusted values per category, which it then draws as
  // a column.
  r.spread = true;
}

// ---------------------------------------------------------------- module state

// The lines and the adjustment between the screen, its validations and the print.
struct State {
  CobInput input;
  CobResult result;
  // The date is the only key to the kept result. A change to anything else, such as a manual
  // figure or the open house, needs a forced computation.
  Date lastWorked;
  bool worked = false;
};
State& state() {
  static State s;
  return s;
}

// ---------------------------------------------------------------- reading

// The house record (area 7) of the open house.
struct HouseArea {
  // Declared before ok, so the guard is constructed before ok's initialiser selects another area,
  // and destroyed when the user of the record goes out of scope.
  tb::AreaGuard keep;
  // To be tested before any field is read or replaced: it is false when the area is missing,
  // cannot be selected or has no record.
  bool ok;
  HouseArea() : ok(tb::AREAOF("HOUS") && tb::SELECT("HOUS") && !tb::ISEOF()) {}
};

// Gives "03" for 3 and "10" for 10, as the CERTLINE field names need.
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The certificate's own details of the house record.
struct Details {
  Date valuation;
  std::string time;
  std::array<std::string, 6> names;  // 1..5
  std::array<double, 6> values{};    // 1..5
  std::array<std::string, 11> notes;  // 1..10
  // The layout and the two manual figures are read here but not written by storeDetails; the
  // manual figures reach the record through MANUALADJUST.
  std::string layout;
  double manualTakings = 0, manualPurchases = 0;
};

// Serves as the default valuation date and as the point against which a valuation date counts as
// earlier or later.
Date dayBeforeStock() { return CDATE - 1; }

Details readDetails() {
  Details d;
  const HouseArea h;
  // Without a house record the details come back blank, with an empty valuation date and zero
  // values.
  if (!h.ok) return d;
  d.valuation = tb::FIELDD(hous::VALUDATE);
  // The default goes into the details alone; the record receives it when storeDetails next runs.
  if (d.valuation.empty()) d.valuation = dayBeforeStock();
  d.time = trim(tb::FIELDC(hous::VALUTIME));
  for (int n = 1; n <= kAdditional; ++n) {
    d.names[static_cast<std::size_t>(n)] = tb::FIELDC("ADDGROUP" + std::to_string(n));
    d.values[static_cast<std::size_t>(n)] = tb::FIELDN("ADDVALUE" + std::to_string(n));
  }
  for (int n = 1; n <= kNotes; ++n) d.notes[static_cast<std::size_t>(n)] = tb::FIELDC("CERTLINE" + twoDigits(n));
  d.layout = trim(tb::FIELDC(hous::CERTLAYOUT));
  d.manualTakings = tb::FIELDN(hous::TAKEMANADJ);
  d.manualPurchases = tb::FIELDN(hous::PURCMANADJ);
  return d;
}

void storeDetails(const Details& d) {
  const HouseArea h;
  if (!h.ok) return;
  tb::REPLACE(hous::VALUDATE, d.valuation);
  tb::REPLACE(hous::VALUTIME, d.time);
  for (int n = 1; n <= kAdditional; ++n) {
    tb::REPLACE("ADDGROUP" + std::to_string(n), d.names[static_cast<std::size_t>(n)]);
    tb::REPLACE("ADDVALUE" + std::to_string(n), d.values[static_cast<std::size_t>(n)]);
  }
  for (int n = 1; n <= kNotes; ++n) tb::REPLACE("CERTLINE" + twoDigits(n), d.notes[static_cast<std::size_t>(n)]);
  tb::COMMIT();
}

// With auto-adjust off the certificate keeps no adjustment figures.
void clearAdjustmentFields() {
  const HouseArea h;
  if (!h.ok) return;
  // The flags go together with the figures. When auto-adjust is switched on again,
  // findAfterFigures meets a zero figure that is not automatic and searches afresh.
  tb::REPLACE(hous::TAKEAUTO, false);
  tb::REPLACE(hous::TAKEADJUST, 0.0);
  tb::REPLACE(hous::TAKEMANADJ, 0.0);
  tb::REPLACE(hous::PURCAUTO, false);
  tb::REPLACE(hous::PURCADJUST, 0.0);
  tb::REPLACE(hous::PURCMANADJ, 0.0);
  tb::COMMIT();
}

// The stock on hand per category and the cost-of-sales basis, over the bars.
void readBars(CobInput& in) {
  // The sums below are added onto what the input already holds, so it must arrive with zeros. If
  // the bars cannot be selected, they stay zero.
  tb::AreaGuard keep;
  if (!tb::SELECT("BARS")) return;
  const tb::ViewGuard view("BARS");
  tb::CLEARFILTER();
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string bar = tb::FIELDC(bars::BAR);
    // Stock is added before the test for bar "00", so that bar's stock counts although its takings
    // and consumption do not for stock type 1.
    for (int c = 1; c <= kCategoryCount; ++c) in.stockOnHand[static_cast<std::size_t>(c)] += tb::FIELDN(bars::STOCHAND[c]);
    if (in.stockType == 1) {
      if (bar == "00") continue;
      in.takingsBasis += tb::FIELDN(bars::TAKEEXC);
      in.costOfSales += tb::FIELDN(bars::CONSCOST.total());
      for (int c = 1; c <= kCategoryCount; ++c)
        in.categoryCost[static_cast<std::size_t>(c)] += tb::FIELDN(bars::CONSCOST[c]);
    } else {
      // Other stock types get their cost of sales from stock movement: opening 1000 plus purchases
      // 400, less credits 50 and closing stock 850, gives 500. No cost per category arises here,
      // and the adjustment is spread for stock type 1 alone.
      in.takingsBasis += tb::FIELDN(bars::TAKEEXC);
      double purchases = 0, credits = 0;
      for (int n = 1; n <= 5; ++n) purchases += tb::FIELDN("PURC" + std::to_string(n));
      for (int n = 1; n <= 3; ++n) credits += tb::FIELDN("CRED" + std::to_string(n));
      in.costOfSales += (tb::FIELDN(bars::OPENSTOCK) + purchases) - (credits + tb::FIELDN(bars::STOCHAND.total()));
    }
  }
}

// The takings after the valuation date from the takings rows: every row
// starting after it (daily methods); otherwise those ending after it, found
// only when a row ends exactly on it. nullopt: not found.
std::optional<double> takingsAfter(Date v, int method) {
  const std::vector<TakingsRow> rows = READTAKINGSROWS();
  const bool daily = method == 4 || method == 5;
  double sum = 0;
  bool endsOnV = false;
  for (const TakingsRow& row : rows) {
    // The first day counts as one of the days, so a row of 7 days from the 1st ends on the 7th.
    const Date last = row.from + (row.days - 1);
    if (!daily && last == v) endsOnV = true;
    // Rows that are not additions are taken off the sum.
    if (daily ? row.from > v : last > v) sum += row.addition ? row.take : -row.take;
  }
  // With a valuation date of the 10th, a row from the 4th to the 10th marks a clean break and the
  // row from the 11th is summed. If the only row runs from the 8th to the 14th, its takings cannot
  // be divided at the 10th, so nothing is found. Daily methods skip this test and may return 0.
  if (!daily && !endsOnV) return std::nullopt;
  return ROUND(sum, 2);
}

// The delivery lines dated after the valuation date at cost, per category of
// their item (stock type 1), and in all.
double purchasesAfter(Date v, std::array<double, 21>& perCategory) {
  // Cleared before the table is selected, so an early return leaves no figures from a previous
  // call.
  perCategory.fill(0);
  double sum = 0;
  tb::AreaGuard keep;
  if (!tb::SELECT("PURC")) return 0;
  const tb::ViewGuard view("PURC");
  tb::CLEARFILTER();
  tb::SETORDER(0);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    // A delivery on the valuation date itself is passed over: it belongs to the stock at close of
    // business that day.
    if (!(tb::FIELDD(purc::DATE) > v)) continue;
    const double value = tb::FIELDN(purc::QUANTITY) * tb::FIELDN(purc::COST);
    sum += value;
    const std::string code = tb::FIELDC(purc::BARCODE);
    // The category number is the third and fourth characters of the code, so "BW07123" gives 7. A
    // shorter code, or one without digits there, gives 0.
    const int c = code.size() >= 4 ? std::atoi(code.substr(2, 2).c_str()) : 0;
    // Lines without a valid category still count in the total, so the categories can add up to
    // less than the sum returned.
    if (STOCKTYPE() == 1 && c >= 1 && c <= kCategoryCount) perCategory[static_cast<std::size_t>(c)] += value;
  }
  for (double& p : perCategory) p = ROUND(p, 2);
  return ROUND(sum, 2);
}

// Steps 3 and 4 of the adjustment: the takings and purchases after the valuation
// date, found or carried from the house record, which keeps the result.
void findAfterFigures(CobInput& in) {
  const HouseArea h;
  if (!h.ok) return;
  // True when the valuation date lies after the day before the stock date. The tables are then not
  // searched, and the figures must be typed.
  const bool later = in.valuation > in.dayBefore;
  in.manualTakings = tb::FIELDN(hous::TAKEMANADJ);
  if (in.takeMethod > 1) {
    bool isAuto = tb::FIELDL(hous::TAKEAUTO);
    // A figure marked automatic is searched for again each time, because rows may have changed.
    // One that is not automatic is kept as stored unless it is 0, which leads to a search.
    double figure = isAuto ? 0 : tb::FIELDN(hous::TAKEADJUST);
    if (isAuto || figure == 0) {
      if (later) {
        figure = 0;
        isAuto = false;
      } else if (const auto found = takingsAfter(in.valuation, in.takeMethod)) {
        // The condition tests whether a figure was found and not its size, so a found total of 0
        // is still automatic.
        figure = *found;
        isAuto = true;
      } else {
        figure = 0;
        isAuto = false;
      }
    }
    // Flag and figure are written together, since the next run reads the figure in the light of
    // the flag.
    tb::REPLACE(hous::TAKEAUTO, isAuto);
    tb::REPLACE(hous::TAKEADJUST, figure);
    in.takingsAfter = figure;
    in.takingsFoundAuto = isAuto;
  }
  in.manualPurchases = tb::FIELDN(hous::PURCMANADJ);
  if (in.directPurc) {
    bool isAuto = tb::FIELDL(hous::PURCAUTO);
    double figure = isAuto ? 0 : tb::FIELDN(hous::PURCADJUST);
    if (isAuto || figure == 0) {
      if (later) {
        figure = 0;
        isAuto = false;
      } else {
        // Also fills the amounts per category, which spread() takes off each line.
        figure = purchasesAfter(in.valuation, in.purchasesAfter);
        isAuto = true;
      }
    }
    // A carried or missing total has no breakdown, so the categories are held at zero.
    if (!isAuto) in.purchasesAfter.fill(0);
    tb::REPLACE(hous::PURCAUTO, isAuto);
    tb::REPLACE(hous::PURCADJUST, figure);
    if (isAuto) {
      // Found purchases replace typed ones. Clearing both the input and the record gives
      // MANUALADJUST the same starting figure to compare with.
      in.manualPurchases = 0;
      tb::REPLACE(hous::PURCMANADJ, 0.0);
    }
    in.purchasesFound = figure;
    in.purchasesAuto = isAuto;
  }
  tb::COMMIT();
}

CobInput gatherInput(Date valuation, Date dayBefore) {
  // Starts from a fresh input each time, because readBars adds to the sums it is given.
  CobInput in;
  in.valuation = valuation;
  in.dayBefore = dayBefore;
  in.autoAdjust = AUTOSOHADJ();
  in.stockType = STOCKTYPE();
  in.directPurc = DIRECTPURC();
  in.takeMethod = DIRECTTAKE();
  in.taxFactor = TAX();
  for (int c = 1; c <= kCategoryCount; ++c) in.names[static_cast<std::size_t>(c)] = AGROUPNAME[c];
  readBars(in);
  // Comes last: it needs the dates, methods and switches set above. With auto-adjust off, the
  // figures after the valuation date stay 0 and the house record is not touched.
  if (in.autoAdjust) findAfterFigures(in);
  return in;
}

// ---------------------------------------------------------------- the screen

std::string money(double value, const char* picture) { return forms::transform(value, picture); }

std::string dayMonth(Date d) { return d.dmy().substr(0, 5); }

double additionalSum(const std::array<double, 6>& additional) {
  double sum = 0;
  for (int n = 1; n <= kAdditional; ++n) sum += additional[static_cast<std::size_t>(n)];
  return sum;
}

// Adds up the module state and not the table, so it shows the stock as it was when last worked
// out.
double stockOnHandTotal() {
  double sum = 0;
  for (int c = 1; c <= kCategoryCount; ++c) sum += state().input.stockOnHand[static_cast<std::size_t>(c)];
  return sum;
}

void showAdjustment() {
  const State& s = state();
  const CobInput& in = s.input;
  const CobResult& r = s.result;
  const bool later = in.valuation > in.dayBefore;
  const std::string label = CCOLOUR(7), value = CCOLOUR(9);
  // Even takings methods hold takings including tax, which is why the same test picks this label
  // and the division by the tax factor below.
  const bool even = in.takeMethod % 2 == 0;
  screen::say(30, 19, "Takings " + std::string(even ? "Inc." : "Ex. ") + " " + trim(TAXNAME()), label);
  std::string days;
  // With a valuation date of the 10th and a day before stock of the 12th, this reads 11th to 12th.
  // When the two are equal the text is empty, and the padding wipes what stood there.
  if (in.valuation < in.dayBefore) days = dayMonth(in.valuation + 1) + " to " + dayMonth(in.dayBefore);
  if (later) days = dayMonth(in.dayBefore + 1) + " to " + dayMonth(in.valuation);
  screen::say(31, 20, padRight(days, 14), label);
  // A zero that was found automatically is shown as a figure; a zero with nothing found is left
  // blank.
  screen::say(32, 24, in.takingsAfter == 0 && !in.takingsFoundAuto ? std::string(13, ' ')
                                                                   : money(in.takingsAfter, "9999999999.99"),
              value);
  static const char* const found[] = {"     Optionally", "   enter + or -", "         figure", "      to adjust ......"};
  static const char* const notFound[] = {"      Unable to", "   auto-extract", "takings, please", " enter manually ......"};
  for (int i = 0; i < 4; ++i)
    screen::say(30 + i, 1, padRight(in.takingsFoundAuto ? found[i] : notFound[i], i < 3 ? 15 : 22), label);
  if (in.directPurc) {
    screen::say(30, 55, "     Purchases", label);
    std::string pdays;
    // Purchases run one day further than takings, up to the day after dayBefore, since
    // purchasesAfter() sets no upper limit on the delivery date.
    if (in.valuation <= in.dayBefore) pdays = dayMonth(in.valuation + 1) + " to " + dayMonth(in.dayBefore + 1);
    else pdays = dayMonth(in.dayBefore + 1) + " to " + dayMonth(in.valuation);
    screen::say(31, 55, padRight(pdays, 14), label);
    screen::say(32, 59, money(in.purchasesFound, "9999999999.99"), value);
    static const char* const unable[] = {"        Unable to", "     auto-extract", "purchases, please", "   enter manually ...."};
    for (int i = 0; i < 4; ++i)
      screen::say(30 + i, 36, padRight(in.purchasesAuto ? "" : unable[i], i < 3 ? 17 : 22), label);
  }
  // The heading stands above the category column where the adjustment can be spread, and otherwise
  // lower down beside the totals.
  const bool top = in.stockType == 1 && in.directPurc && !later;
  if (!(later && in.directPurc)) screen::say(top ? 3 : 18, 69, "COB " + dayMonth(in.valuation), label);
  if (r.spread)
    for (const ValuationLine& l : r.lines)
      if (l.number >= 1 && l.number <= 20)
        screen::say(3 + l.number, 68, money(l.value, "@Z 9999999.99"), value);
  // Repeats the first steps of COBADJUST for display, so a change to the tax or consumption rule
  // must be made in both places.
  const double t = in.takingsAfter + in.manualTakings;
  const double net = in.takeMethod % 2 == 0 ? DIV(t, in.taxFactor) : t;
  // A cost of sales of 400 on takings of 1000 gives 40 for CONS% and 60 for GP%.
  const double cons = DIV(in.costOfSales, in.takingsBasis);
  screen::say(21, 81, "Calculations:", label);
  screen::say(23, 81, "TakeEx " + money(net, "999999.99"), value);
  screen::say(24, 81, "   GP% " + money((1 - cons) * 100, "999999.99"), value);
  screen::say(25, 81, " CONS% " + money(cons * 100, "999999.99"), value);
  // The signs turn round with the direction. Going back to an earlier date, goods sold since are
  // added and deliveries taken off; going forward does the reverse.
  screen::say(28, 81, std::string(" Cons ") + (later ? "-" : "+") + money(r.sales, "999999.99"), value);
  screen::say(29, 81, std::string(" Purc ") + (later ? "+" : "-") + money(r.purchases, "999999.99"), value);
  screen::say(30, 81, "Adjust " + money(r.adjustment, "999999.99"), value);
}

// Works the lines and the adjustment out into the module state.
void work(bool show, Date valuation, Date dayBefore, bool force) {
  State& s = state();
  // Form fields run their validation repeatedly, and this spares a full pass over the tables while
  // the date stays the same. The figures are still redrawn when asked.
  if (!force && s.worked && s.lastWorked == valuation) {
    if (show && s.input.autoAdjust) showAdjustment();
    return;
  }
  s.input = gatherInput(valuation, dayBefore);
  s.result = COBADJUST(s.input);
  s.lastWorked = valuation;
  s.worked = true;
  if (show && s.input.autoAdjust) showAdjustment();
}

}  // namespace

// ---------------------------------------------------------------- public

CobResult COBADJUST(const CobInput& in) {
  CobResult r;
  for (int c = 1; c <= kCategoryCount; ++c) {
    const auto i = static_cast<std::size_t>(c);
    // The category lines come first and in number order, with the stock on hand as their starting
    // value.
    r.lines.push_back({in.names[i], in.stockOnHand[i], c, 0});
  }
  // With auto-adjust off, the categories stand as counted and the adjustment is 0.
  if (!in.autoAdjust) return r;
  const bool later = in.valuation > in.dayBefore;
  // Typed takings add to the found figure, so they may be a plus or minus correction; typed
  // purchases, below, count only when none were found automatically.
  const double takings = in.takingsAfter + in.manualTakings;
  const double taxed = in.takeMethod % 2 == 0 ? DIV(takings, in.taxFactor) : takings;
  // Turns takings into cost. With takings of 1200 including tax and a factor of 1.2, 1000 remains;
  // at a cost of sales of 400 per 1000, the sales figure is 400.
  r.sales = ROUND(DIV(in.costOfSales, in.takingsBasis) * taxed, 2);
  r.purchases = in.purchasesAuto ? in.purchasesFound : in.manualPurchases;
  // Spreading needs costs and deliveries per category, which exist only for stock type 1 with
  // purchases found automatically and a valuation date that is not later.
  if (in.directPurc && in.purchasesAuto && in.stockType == 1 && !later) {
    spread(in, r);
    return r;
  }
  // Goods sold after an earlier valuation date were still in stock, and goods delivered after it
  // were not. Sales of 400 and purchases of 150 give +250; for a later date the same figures give
  // -250.
  r.adjustment = ROUND(later ? r.purchases - r.sales : r.sales - r.purchases, 2);
  // The two lines carry opposite signs and add up to the adjustment, so the printed total includes
  // it without a separate step.
  r.lines.push_back({"PURCH ADJUSTMENT", later ? r.purchases : -r.purchases, kPurchAdjustment, 0});
  r.lines.push_back({"SALES ADJUSTMENT", later ? -r.sales : r.sales, kSalesAdjustment, 0});
  return r;
}

bool DATEAUTOADJUST(bool show, Date valuation, Date dayBefore, const std::array<double, 6>& additional, bool force) {
  // The totals are drawn even when the kept result is reused, because the additional values may
  // have changed.
  work(show, valuation, dayBefore, force);
  if (show) VALUESHOW(additional);
  return true;
}

bool MANUALADJUST(Date valuation, Date dayBefore, const std::array<double, 6>& additional, double takings,
                  double purchases) {
  const State& s = state();
  // Compared with the figures last worked out, so leaving the field unchanged costs no new pass
  // over the tables.
  if (takings != s.input.manualTakings || purchases != s.input.manualPurchases) {
    {
      // Held in a block of its own, so the guard on the house area has ended before work() selects
      // other tables.
      const HouseArea h;
      if (h.ok) {
        tb::REPLACE(hous::TAKEMANADJ, takings);
        tb::REPLACE(hous::PURCMANADJ, s.input.purchasesAuto ? 0.0 : purchases);
        tb::COMMIT();
      }
    }
    // Forced because the date is the same, and work() would otherwise keep the old result.
    work(true, valuation, dayBefore, true);
  }
  VALUESHOW(additional);
  return true;
}

bool VALUESHOW(const std::array<double, 6>& additional) {
  const State& s = state();
  const std::string value = CCOLOUR(9);
  const double extra = additionalSum(additional), soh = stockOnHandTotal();
  screen::say(22, 21, money(extra, "9999999.99"), value);
  screen::say(27, 55, money(soh + extra, "9999999.99"), value);
  if (s.input.autoAdjust) {
    // Holds for both forms of adjustment, since r.adjustment equals what the lines gain over the
    // stock on hand.
    screen::say(25, 68, money(soh + s.result.adjustment, "9999999.99"), value);
    screen::say(27, 68, money(soh + extra + s.result.adjustment, "9999999.99"), value);
  }
  return true;
}

int ACOL(int panel) {
  static const int cols[] = {1, 34, 68, 81};
  // A panel number outside 1 to 4 falls back to the first column.
  return panel >= 1 && panel <= 4 ? cols[panel - 1] : 1;
}

void PRINTCERTIFICATE(bool standalone, const std::array<std::string, 6>& names, const std::array<double, 6>& values,
                      Date valuation, const std::string& time, const std::string& layout,
                      const std::array<std::string, 11>& notes) {
  if (!BEGINREPORT(standalone, "Valuation Certificate", "Certificate")) return;
  QVSQSETLPICPI(6, 10);
  const Letterhead head = PRINTLETTERHEAD(layout);
  // An unreadable layout file brings a warning only; the certificate is still printed.
  if (head == Letterhead::Unreadable)
    windows::messageBox("The letterhead layouts (INVOICE.DAT) could not be read.\r\nThe certificate is printed without a letterhead.",
                        "Valuation Certificate", windows::Buttons::Ok, windows::Icon::Exclamation);
  LABEL(16, 43, "CERTIFICATE OF VALUATION", 2, 4);
  LABEL(18, 25, "Stock Date", 1);
  LABEL(20, 25, "Our Ref", 1);
  LABEL(22, 25, "In the matter of", 1);
  for (int row : {18, 20, 22}) LABEL(row, 27, ":");
  LABEL(18, 30, TEXTDATE(CDATE));
  LABEL(20, 30, HOUSE() + "/" + STOCKREF());
  LABEL(22, 30, trim(HNAME) + (trim(LOCTN).empty() ? "" : ", " + trim(LOCTN)));
  LABEL(24, 11, "According to instructions received we, the undersigned, having made a valuation of");
  LABEL(25, 11, "the stock-in-trade in and upon the above premises are of the opinion that the value");
  // dayOfWeek counts from 1 for Sunday, so a blank fills position 0.
  static const char* const weekdays[] = {"", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  LABEL(26, 11, "of said stock as at close of business " + (trim(time).empty() ? "" : trim(time) + " on "));
  AFTER(std::string(weekdays[valuation.dayOfWeek()]) + " " + TEXTDATE(valuation), 1);
  AFTER(" was :");

  int lastNote = 0;
  // Finds the last note with text. Blank notes before it keep their row, so notes 1 and 3 print
  // with a gap between them.
  for (int n = 1; n <= kNotes; ++n)
    if (!trim(notes[static_cast<std::size_t>(n)]).empty()) lastNote = n;
  // With notes the figures move right, from column 30 to 39, to leave the left side to the notes.
  const int nameCol = lastNote ? 39 : 30, valueCol = nameCol + 27;
  double row = 29, total = 0;
  auto entry = [&](const std::string& name, double value) {
    // An entry of 0 takes no row, so the list closes up. A negative one, such as an adjustment
    // line, is printed and reduces the total.
    if (value == 0) return;
    LABEL(row, nameCol, trim(name));
    FIGURE(row, valueCol, value, "9999999.99");
    total += value;
    ++row;
  };
  // Taken from the module state and not from the arguments, so work() must have run for this house
  // and date.
  const CobResult& r = state().result;
  for (const ValuationLine& l : r.lines)
    if (l.number <= kCategoryCount) entry(l.name, l.value);
  for (int n = 1; n <= kAdditional; ++n) entry(names[static_cast<std::size_t>(n)], values[static_cast<std::size_t>(n)]);
  // The adjustment lines follow the additional entries. When the adjustment was spread there are
  // none, as the categories already contain it.
  for (const ValuationLine& l : r.lines)
    if (l.number > kCategoryCount) entry(l.name, l.value);
  RULEACROSS(row + 1, valueCol - 7, valueCol + 3);
  LABEL(row + 2, nameCol, "TOTAL STOCK VALUE", 0, 1);
  FIGURE(row + 2, valueCol, total, "9999999.99", 1);
  RULEACROSS(row + 4, valueCol - 7, valueCol + 3);
  LABEL(row + 5, nameCol, "(At cost value and excluding " + trim(DEFTAXNAME()) + ")");

  const std::string signer = SIGNATURE(63, 46);
  RULEACROSS(67, 46, 74);
  LABEL(68, 46, signer);
  for (int n = 1; n <= lastNote; ++n) LABEL(46 + n, 10, notes[static_cast<std::size_t>(n)]);
  ENDPRINT(standalone);
}

namespace {

// The entry screen: fixed texts, the categories' stock on hand, the fields.
void drawScreen(bool autoAdjust) {
  const std::string label = CCOLOUR(7), fixed = CCOLOUR(8), value = CCOLOUR(9);
  const char* const intro[] = {"Optionally enter below any   ", "additional categories and    ",
                               "values you wish to include on", "the valuation certificate:"};
  for (int i = 0; i < 4; ++i) screen::say(10 + i, 1, intro[i], label);
  screen::say(5, 1, " (Enter time, e.g. \"1430 hrs\"", label);
  screen::say(6, 1, "  or \"2.30pm\", or leave blank)", label);
  screen::say(7, 13, "(Enter COB date)", label);
  const char* const notes[] = {"Enter below any", "additional notes,", "meter readings,", "etc. to show on",
                               "the certificate:"};
  for (int i = 0; i < 5; ++i) screen::say(4 + i, 81, notes[i], label);
  screen::say(15, 1, "Category Name    Value at Cost", fixed);
  const std::string dash(12, '\x97');
  screen::say(21, 19, dash, fixed);
  screen::say(22, 1, "Sub Total", fixed);
  // With auto-adjust on, the amounts stand further left, which leaves room for the adjusted column
  // at 68.
  const int ruleCol = 34 + (autoAdjust ? 13 : 19);
  screen::say(24, ruleCol, dash, fixed);
  screen::say(26, ruleCol, dash, fixed);
  screen::say(25, 34, "Sub Total", fixed);
  screen::say(27, 34, "TOTAL AT COST", fixed);
  if (!autoAdjust) {
    const int mid = NCOLS() / 2;
    const std::string off = "Auto-adjustment to Close of Business is currently switched off in 'House Settings'.";
    const std::string manual = "Relevant manual adjustments should be entered in the additional categories section.";
    screen::say(31, mid - static_cast<int>(off.size()) / 2, off, fixed);
    screen::say(32, mid - static_cast<int>(manual.size()) / 2, manual, fixed);
  } else {
    const std::string dash11(11, '\x97');
    screen::say(24, 67, dash11, fixed);
    screen::say(26, 67, dash11, fixed);
  }
  // Shows figures already worked out, so work() must run before the screen is drawn.
  const CobInput& in = state().input;
  for (int c = 1; c <= kCategoryCount; ++c) {
    const double soh = in.stockOnHand[static_cast<std::size_t>(c)];
    const int nameWidth = autoAdjust ? 20 : 21;
    screen::say(3 + c, 34, padRight(AGROUPNAME[c], static_cast<std::size_t>(nameWidth)) +
                               (soh == 0 ? std::string(10, ' ') : money(soh, "9999999.99")),
                value);
  }
  screen::say(25, 54, money(stockOnHandTotal(), "99999999.99"), value);
}

// Reads the certificate screen; false after Esc.
bool readScreen(Details& d, Date dayBefore) {
  for (;;) {
    const bool autoAdjust = AUTOSOHADJ();
    // Noted before the form runs, because a new valuation date can change whether purchases are
    // found automatically, and with it the fields the form needs.
    const bool purchasesAuto = state().input.purchasesAuto;
    drawScreen(autoAdjust);
    std::array<double, 6>& extra = d.values;
    forms::clearPending();
    screen::say(4, 1, "Close of Business", CCOLOUR(7));
    forms::add(forms::Field(4, 19, forms::bind(d.time), "XXXXX"));
    screen::say(7, 1, "on", CCOLOUR(7));
    forms::Field date(7, 4, forms::bind(d.valuation));
    // The validations hold references to the details and to dayBefore, which remain alive while
    // readPending() runs the form.
    date.valid = [&](forms::Field&) { return DATEAUTOADJUST(true, d.valuation, dayBefore, extra); };
    forms::add(std::move(date));
    for (int n = 1; n <= kAdditional; ++n) {
      const auto i = static_cast<std::size_t>(n);
      forms::add(forms::Field(15 + n, 1, forms::bind(d.names[i]), "@!"));
      forms::Field v(15 + n, 22, forms::bind(d.values[i], 12, 2), "@Z 999999.99");
      v.valid = [&](forms::Field&) { return VALUESHOW(extra); };
      forms::add(std::move(v));
    }
    if (autoAdjust) {
      auto manual = [&](forms::Field&) {
        return MANUALADJUST(d.valuation, dayBefore, extra, d.manualTakings, d.manualPurchases);
      };
      forms::Field takings(33, 24, forms::bind(d.manualTakings, 12, 2), "@Z 9999999.99");
      takings.valid = manual;
      forms::add(std::move(takings));
      // Typed purchases are ignored while they are found automatically, so the field is offered
      // only when they are not.
      if (!state().input.purchasesAuto) {
        forms::Field purchases(33, 59, forms::bind(d.manualPurchases, 12, 2), "@Z 9999999.99");
        purchases.valid = manual;
        forms::add(std::move(purchases));
      }
    }
    for (int n = 1; n <= kNotes; ++n)
      forms::add(forms::Field(9 + n, 81, forms::bind(d.notes[static_cast<std::size_t>(n)]), "@S19"));
    // Draws the adjustment and totals before the first key press; with an unchanged date the kept
    // result is used.
    DATEAUTOADJUST(true, d.valuation, dayBefore, extra);
    PROMPTTHIS("Enter additional details  or  [Esc] to Cancel");
    forms::readPending();
    const bool escaped = forms::exitKey() == screen::key::Esc;
    // Runs before Esc is acted on, so what the details then hold is stored whether or not the
    // certificate is accepted.
    storeDetails(d);
    if (escaped) return false;
    // If the source of the purchases changed, the form is built again with or without the manual
    // field, keeping the details entered so far.
    if (state().input.purchasesAuto == purchasesAuto) return true;
  }
}

}  // namespace

void VALUATIONCERT(bool screen, bool print) {
  state().worked = false;  // the first computation always runs
  const Date dayBefore = dayBeforeStock();
  if (!screen) {
    // Rebuilt for the open house: in a run over many houses the module's last
    // lines may be another house's.
    const Details d = readDetails();
    if (!AUTOSOHADJ()) clearAdjustmentFields();
    // Must come before the print, which reads its lines from the state this fills.
    work(false, d.valuation, dayBefore, true);
    if (print) PRINTCERTIFICATE(false, d.names, d.values, d.valuation, d.time, d.layout, d.notes);
    return;
  }
  HEADING("Valuation Certificate");
  // Cleared before the details are read, so the manual figures start at 0 on the form when
  // auto-adjust is off.
  if (!AUTOSOHADJ()) clearAdjustmentFields();
  Details d = readDetails();
  BARCALCALL();
  PROMPTTHIS("Please wait a moment");
  work(false, d.valuation, dayBefore, true);
  const bool accepted = readScreen(d, dayBefore);
  HOUSELOC();
  if (!accepted) return;
  // Forced once more, so the print rests on the stored records and the date finally accepted,
  // whatever the validations last worked out.
  work(false, d.valuation, dayBefore, true);
  if (print) PRINTCERTIFICATE(true, d.names, d.values, d.valuation, d.time, d.layout, d.notes);
}

}  // namespace qv
