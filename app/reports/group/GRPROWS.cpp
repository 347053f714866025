/*
 * Turns each house's summary record into a row of figures and adds rows up into totals, without
 * any input or output of its own. GROUPROW fills the latest block first, because the year to date
 * adds that block to the record's earlier figures. Percentages are worked out after the amounts
 * they divide, so a totals row shows the ratio of its sums and not an average of the houses'
 * percentages. The category helpers stand apart from the rows and work on arrays indexed from 1.
 */
#include "app/reports/group/GRPROWS.h"

#include <algorithm>
#include <cctype>

#include "platform/arith/ARITH.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

std::string GROUPHOUSENAME(const std::string& name) {
  const std::string t = trim(name);
  if (t.size() < 4) return t;
  std::string first = t.substr(0, 4);
  for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The fourth character must be the blank, so "Theale Arms" stays as it is. The three letters
  // keep the case they were typed in: "The Red Lion" becomes "Red Lion, The".
  if (first != "THE ") return t;
  return trim(t.substr(4)) + ", " + t.substr(0, 3);
}

bool CURRENTHOUSE(Date closing, Date today, int excludeDays) {
  // A closing date after today gives a negative difference and so counts as current.
  return excludeDays == 0 || today - closing <= excludeDays;
}

double DAYSOFSTOCK(double stock, double consumption, int days) {
  if (stock == 0 || days == 0) return 0;
  if (consumption == 0) return kDaysCap;
  // Stock of 500 with 1400 used in 28 days goes at 50 a day, so it lasts 10 days; only the upper
  // end is capped.
  return std::min(kDaysCap, stock / (consumption / days));
}

double CATEGORYDAYS(double stock, double consumption, int days) {
  if (stock == 0 || days == 0) return 0;
  if (consumption == 0) return kNoConsumptionDays;
  return stock / (consumption / days);
}

double GROUPYIELD(double takeIncl, double result, double netAllowances) {
  if (takeIncl == 0) return 0;
  // Takings of 1000, a result of -50 and net allowances of 20 give 1000 / 1070, a yield of 93.5%.
  return DIV(takeIncl, (takeIncl - result) + netAllowances) * 100;
}

namespace {

// The percentages of a latest-period block from its sums.
void latestPercentages(LatestFigures& f) {
  f.gpPercent = DIV(f.grossProfit * 100, f.takeExcl);
  f.resultPercent = DIV(f.result * 100, f.takeIncl);
  f.yieldPercent = GROUPYIELD(f.takeIncl, f.result, f.netAllowances);
  f.allowancePercent = DIV(f.netAllowances * 100, f.takeIncl);
}

void ytdPercentages(YtdFigures& y) {
  y.gpPercent = DIV(y.grossProfit * 100, y.takeExcl);
  y.resultPercent = DIV(y.result * 100, y.takeIncl);
  y.yieldPercent = GROUPYIELD(y.takeIncl, y.result, y.netAllowances);
}

}  // namespace

GroupRow GROUPROW(const SummaryFigures& r, bool current) {
  GroupRow row;
  row.house = r.house;
  row.name = GROUPHOUSENAME(r.name);
  row.location = trim(r.location);
  row.closing = r.closing;
  row.ytdFrom = r.ytdFrom;
  row.days = r.days;
  row.current = current;

  LatestFigures& f = row.latest;
  f.takeIncl = r.takeIncl;
  f.takeExcl = r.takeExcl;
  f.grossProfit = r.takeExcl - r.consumption;
  f.barrelage = r.barrelage;
  f.result = r.result;
  f.allowances = r.allowances;
  f.adjustment = r.adjustment;
  f.netAllowances = r.allowances - r.adjustment;
  f.lineClean = r.lineClean;
  f.gpAfterAllowances = r.gpAfterAllowances;
  f.stockOnHand = r.stockOnHand;
  f.daysOfStock = DAYSOFSTOCK(r.stockOnHand, r.consumption, r.days);
  latestPercentages(f);

  YtdFigures& y = row.ytd;
  y.takeIncl = r.ytdTakeIncl + r.takeIncl;
  y.takeExcl = r.ytdTakeExcl + r.takeExcl;
  y.grossProfit = r.ytdGrossProfit + f.grossProfit;
  y.result = r.ytdResult + r.result;
  y.netAllowances = (r.ytdAllowances + r.allowances) - (r.ytdAdjustment + r.adjustment);
  y.retailAllowancesExcl = r.ytdAllowances + r.retailAllowancesExcl;
  y.costAllowances = r.ytdAdjustment + r.adjustment;
  ytdPercentages(y);
  // Takings of 1000, retail allowances of 50, gross profit of 600 and cost allowances of 20 leave
  // a cost of 380 against 1050, so 63.8%. gpAfterShown tells a real 0 from a divisor of 0.
  const double divisor = y.takeExcl + y.retailAllowancesExcl;
  y.gpAfterShown = divisor != 0;
  y.gpAfterAllowances =
      DIV((divisor - ((y.takeExcl - y.grossProfit) - y.costAllowances)), divisor) * 100;
  return row;
}

LatestFigures LATESTTOTALS(const std::vector<GroupRow>& rows) {
  LatestFigures t;
  for (const GroupRow& row : rows) {
    const LatestFigures& f = row.latest;
    // Added before the test, since a house that is not current still shows its stock.
    t.stockOnHand += f.stockOnHand;
    if (!row.current) continue;
    t.takeIncl += f.takeIncl;
    t.takeExcl += f.takeExcl;
    t.grossProfit += f.grossProfit;
    t.barrelage += f.barrelage;
    t.result += f.result;
    t.allowances += f.allowances;
    t.adjustment += f.adjustment;
    t.netAllowances += f.netAllowances;
    t.lineClean += f.lineClean;
  }
  // Gross profits of 600 on 1000 and 30 on 100 give 57.3% here, not the 45% mean.
  latestPercentages(t);
  return t;
}

YtdFigures YTDTOTALS(const std::vector<GroupRow>& rows) {
  YtdFigures t;
  for (const GroupRow& row : rows) {
    const YtdFigures& y = row.ytd;
    t.takeIncl += y.takeIncl;
    t.takeExcl += y.takeExcl;
    t.grossProfit += y.grossProfit;
    t.result += y.result;
    t.retailAllowancesExcl += y.retailAllowancesExcl;
    t.costAllowances += y.costAllowances;
    t.netAllowances += y.netAllowances;
  }
  ytdPercentages(t);
  return t;
}

std::vector<int> KEPTCATEGORIES(const std::vector<std::array<double, kGroupCategories + 1>>& values,
                                const std::array<bool, kGroupCategories + 1>* shown) {
  std::vector<int> kept;
  for (int n = 1; n <= kGroupCategories; ++n) {
    if (shown && !(*shown)[static_cast<std::size_t>(n)]) continue;
    double sum = 0;
    for (const auto& row : values) sum += row[static_cast<std::size_t>(n)];
    if (sum != 0) kept.push_back(n);
  }
  return kept;
}

int CATEGORYWIDTH(int kept) {
  if (kept <= 10) return 10;
  if (kept >= 19) return 5;
  // Integer division takes one off for every second category, so the kept columns together are at
  // most 112 wide (14 at 8, or 16 at 7).
  return 10 - (kept - 9) / 2;  // 11-12: 9, 13-14: 8, 15-16: 7, 17-18: 6
}

const std::array<std::string, kGroupCategories + 1>& DEFAULTGROUPCATEGORIES() {
  // Index 0 is blank so that a category's number is its index; 16 to 20 have no built-in name.
  static const std::array<std::string, kGroupCategories + 1> names = {
      "",         "SPIRITS",          "FORTIFIED WINES",   "TABLE WINES", "KEG BEER",
      "CASK BEER", "GUEST BEER",      "PACKAGED BEER",     "ALCOPOPS",    "CIDER & PERRIES",
      "PACKAGED MINERALS", "POSTMIX", "TOBACCO",           "CRISPS,NUTS,ETC.", "SUNDRIES",
      "CONTAINER DEPOSITS", "",       "",                  "",            "",
      ""};
  return names;
}

}  // namespace qv
