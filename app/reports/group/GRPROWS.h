// The figures of the group reports, worked out from the houses' summary records
// alone: one row per house for the latest results, the year to date and the
// stock by category, the totals rows, and which category columns a report
// keeps. Pure rules over values; reading the records and laying the rows out
// belong to the frame (GRPFRAME) and the reports.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/date/date.h"

namespace qv {

inline constexpr int kGroupCategories = 20;
// A category's days of stock when it holds stock but had no consumption.
inline constexpr double kNoConsumptionDays = 999999;
// Days of stock above this print as "300+".
inline constexpr double kDaysCap = 300;

// One house's summary record as the group reports read it.
struct SummaryFigures {
  std::string house, name, location;
  Date closing;
  int days = 0;
  double takeIncl = 0, takeExcl = 0, consumption = 0, barrelage = 0, result = 0;
  double allowances = 0, adjustment = 0, gpAfterAllowances = 0, lineClean = 0, stockOnHand = 0;
  double retailAllowancesExcl = 0;
  Date ytdFrom;
  double ytdTakeIncl = 0, ytdTakeExcl = 0, ytdGrossProfit = 0, ytdResult = 0, ytdAllowances = 0,
         ytdAdjustment = 0;
  std::array<double, kGroupCategories + 1> stockByCategory{};        // [1]..[20]
  std::array<double, kGroupCategories + 1> consumptionByCategory{};  // [1]..[20]
};

// The listed form of a house name: trimmed, and one that begins "THE " (any
// case) put as the rest, ", " and those three letters ("RED LION, THE").
std::string GROUPHOUSENAME(const std::string& name);

// A house shows its latest results when the group excludes nothing (0 days) or
// its stock date is at most that many days before today.
bool CURRENTHOUSE(Date closing, Date today, int excludeDays);

// Days the stock would last at the period's rate of use: 0 without stock or
// days, the cap without consumption, else at most the cap.
double DAYSOFSTOCK(double stock, double consumption, int days);
// The same for one category, uncapped: 0 without stock or days, 999999 without
// consumption.
double CATEGORYDAYS(double stock, double consumption, int days);

// The latest-period figures of a row, for a house or for the totals.
struct LatestFigures {
  double takeIncl = 0, takeExcl = 0, grossProfit = 0, gpPercent = 0, barrelage = 0, result = 0,
         resultPercent = 0, yieldPercent = 0, allowances = 0, adjustment = 0, netAllowances = 0,
         allowancePercent = 0, lineClean = 0, gpAfterAllowances = 0, stockOnHand = 0, daysOfStock = 0;
};

// The year-to-date figures of a row.
struct YtdFigures {
  double takeIncl = 0, takeExcl = 0, grossProfit = 0, gpPercent = 0, result = 0, resultPercent = 0,
         netAllowances = 0, yieldPercent = 0, retailAllowancesExcl = 0, costAllowances = 0,
         gpAfterAllowances = 0;
  bool gpAfterShown = false;  // its divisor was not 0
};

// A house's row: who it is, whether it shows its latest period, and its figures.
struct GroupRow {
  std::string house, name, location;
  Date closing, ytdFrom;
  int days = 0;
  bool current = true;
  LatestFigures latest;
  YtdFigures ytd;
  // The stock reports' figures: per category [1]..[20] (stock on hand, or days
  // of stock) and the house's total days of stock, uncapped.
  std::array<double, kGroupCategories + 1> byCategory{};
  double totalDays = 0;
};

GroupRow GROUPROW(const SummaryFigures& record, bool current);

// The totals row of the latest results: sums over the current houses, stock on
// hand over all, the percentages of those sums; GP% after allowances and days
// of stock 0.
LatestFigures LATESTTOTALS(const std::vector<GroupRow>& rows);
// The year-to-date block of the totals row: sums over every house.
YtdFigures YTDTOTALS(const std::vector<GroupRow>& rows);

// GP% = gross profit x 100 / takings excl.; result %, yield % and allowance % of
// takings incl. (each 0 when its divisor is 0).
double GROUPYIELD(double takeIncl, double result, double netAllowances);

// The categories a stock report keeps, in order: those whose values over all
// rows do not sum to 0 and, when `shown` is given, whose switch is on.
std::vector<int> KEPTCATEGORIES(const std::vector<std::array<double, kGroupCategories + 1>>& values,
                                const std::array<bool, kGroupCategories + 1>* shown = nullptr);
// The printed width of a category column for k categories kept.
int CATEGORYWIDTH(int kept);

// The built-in category names of the stock reports, [1]..[20].
const std::array<std::string, kGroupCategories + 1>& DEFAULTGROUPCATEGORIES();

}  // namespace qv
