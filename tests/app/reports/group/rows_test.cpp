// The figures of the group reports from summary records alone: a house's row,
// the totals and year-to-date rows, the days of stock, the listed name and the
// category columns kept, each as a table of cases.
#include <gtest/gtest.h>

#include <vector>

#include "app/reports/group/GRPROWS.h"

namespace qv {
namespace {

// The expected columns follow from the inputs: gross is takings excl. less consumption, gp is
// gross over takings excl., the result and allowance percentages are over takings incl., and net
// is allowances less adjustment. For the shortage that gives 1000 - 400 = 600, 60%, -30 / 1200 =
// -2.5% and 30 / 1200 = 2.5%. Where the takings a percentage divides by are 0 it comes out as 0,
// though the amount is still given: without takings the gross is -80 and the gp 0.
TEST(GroupRows, LatestFiguresOfAHouse) {
  struct Case {
    const char* what;
    double takeIncl, takeExcl, consumption, result, allowances, adjustment;
    double gross, gp, resultPc, yield, net, allowancePc;
  };
  const std::vector<Case> cases = {
      // yield = 1200 / ((1200 - -30) + (50 - 20)) x 100 = 1200 / 1260
      {"a shortage", 1200, 1000, 400, -30, 50, 20, 600, 60, -2.5, 1200.0 / 1260 * 100, 30, 2.5},
      {"a surplus, no allowances", 500, 400, 100, 10, 0, 0, 300, 75, 2, 500.0 / 490 * 100, 0, 0},
      {"no takings at all", 0, 0, 80, 0, 5, 0, -80, 0, 0, 0, 5, 0},
      {"takings excl. only", 0, 100, 40, 0, 0, 0, 60, 60, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Fresh figures for each case, so whatever a case does not set keeps its default and nothing
    // carries over from the case before.
    SummaryFigures f;
    f.takeIncl = c.takeIncl;
    f.takeExcl = c.takeExcl;
    f.consumption = c.consumption;
    f.result = c.result;
    f.allowances = c.allowances;
    f.adjustment = c.adjustment;
    const LatestFigures r = GROUPROW(f, true).latest;
    EXPECT_DOUBLE_EQ(r.grossProfit, c.gross) << c.what;
    EXPECT_DOUBLE_EQ(r.gpPercent, c.gp) << c.what;
    EXPECT_DOUBLE_EQ(r.resultPercent, c.resultPc) << c.what;
    EXPECT_DOUBLE_EQ(r.yieldPercent, c.yield) << c.what;
    EXPECT_DOUBLE_EQ(r.netAllowances, c.net) << c.what;
    EXPECT_DOUBLE_EQ(r.allowancePercent, c.allowancePc) << c.what;
  }
}

// Both functions divide the stock by a day's consumption, but treat the extremes differently. The
// total stops at 300, while the category figure runs on to 400 for 4000 / (280 / 28) and becomes
// 999999 when there is stock but no consumption. No stock or no days gives 0 from both, before any
// division by zero.
TEST(GroupRows, DaysOfStock) {
  struct Case {
    double stock, consumption;
    int days;
    double total, category;
  };
  const std::vector<Case> cases = {
      {0, 100, 28, 0, 0},             // no stock
      {500, 100, 0, 0, 0},            // no days
      {500, 0, 28, 300, 999999},      // stock but no consumption
      {100, 280, 28, 10, 10},         // 100 / (280 / 28)
      {4000, 280, 28, 300, 400},      // above the cap: the total stops at 300
      {3000, 280, 28, 300, 300},      // exactly at it
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(DAYSOFSTOCK(c.stock, c.consumption, c.days), c.total) << c.stock << " " << c.consumption;
    EXPECT_DOUBLE_EQ(CATEGORYDAYS(c.stock, c.consumption, c.days), c.category) << c.stock << " " << c.consumption;
  }
}

// A leading THE moves behind a comma in the case it was typed in, once the outer spaces are
// trimmed. It has to be a whole word with a name after it, so THEATRE BAR and a lone THE stay as
// they are.
TEST(GroupRows, TheComesLast) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"THE RED LION", "RED LION, THE"}, {"  The Crown  ", "Crown, The"}, {"the swan", "swan, the"},
      {"THEATRE BAR", "THEATRE BAR"},    {"THE", "THE"},                   {"Red Lion", "Red Lion"}};
  for (const auto& [name, listed] : cases) EXPECT_EQ(GROUPHOUSENAME(name), listed) << name;
}

TEST(GroupRows, AHouseOlderThanTheExcludeDaysCountsOnlyItsStockInTheTotals) {
  const Date today = Date::fromYMD(2024, 4, 30);
  // The limit is inclusive: a stock date exactly 90 days back is still current.
  EXPECT_TRUE(CURRENTHOUSE(today - 90, today, 90));
  EXPECT_FALSE(CURRENTHOUSE(today - 120, today, 90));
  EXPECT_TRUE(CURRENTHOUSE(today - 120, today, 0));  // 0 excludes nothing

  SummaryFigures recent, old;
  recent.takeIncl = 1200, recent.takeExcl = 1000, recent.consumption = 400, recent.result = -30;
  recent.allowances = 50, recent.adjustment = 20, recent.lineClean = 7, recent.barrelage = 2.5;
  recent.stockOnHand = 800;
  // The old house keeps the same takings and result as the recent one, so counting it by mistake
  // would show at once: takings of 2400 instead of 1200.
  old = recent;
  old.stockOnHand = 200;
  const std::vector<GroupRow> rows = {GROUPROW(recent, CURRENTHOUSE(today - 10, today, 90)),
                                      GROUPROW(old, CURRENTHOUSE(today - 120, today, 90))};
  const LatestFigures t = LATESTTOTALS(rows);
  EXPECT_DOUBLE_EQ(t.takeIncl, 1200);
  EXPECT_DOUBLE_EQ(t.takeExcl, 1000);
  EXPECT_DOUBLE_EQ(t.grossProfit, 600);
  EXPECT_DOUBLE_EQ(t.result, -30);
  EXPECT_DOUBLE_EQ(t.netAllowances, 30);
  EXPECT_DOUBLE_EQ(t.lineClean, 7);
  EXPECT_DOUBLE_EQ(t.barrelage, 2.5);
  EXPECT_DOUBLE_EQ(t.stockOnHand, 1000);  // every house's stock
  // The percentages are worked out again from the summed amounts, not added or averaged over the
  // rows: 600 / 1000 is 60%.
  EXPECT_DOUBLE_EQ(t.gpPercent, 60);
  EXPECT_DOUBLE_EQ(t.resultPercent, -2.5);
  EXPECT_DOUBLE_EQ(t.yieldPercent, 1200.0 / 1260 * 100);
  EXPECT_DOUBLE_EQ(t.allowancePercent, 2.5);
  EXPECT_DOUBLE_EQ(t.daysOfStock, 0);
  EXPECT_DOUBLE_EQ(t.gpAfterAllowances, 0);
}

// The stored year-to-date amounts stop before the latest period, so GROUPROW adds that period to
// them before working out a percentage. The latest takings are 0 here, which shows that the year's
// percentages depend on the year's takings: -60 / 6000 is -1% while the latest result % stays 0.
TEST(GroupRows, YearToDateAddsTheLatestPeriod) {
  SummaryFigures f;
  f.takeIncl = 0, f.takeExcl = 0, f.consumption = 50, f.result = 0, f.allowances = 4, f.adjustment = 1;
  f.retailAllowancesExcl = 3;
  f.ytdTakeIncl = 6000, f.ytdTakeExcl = 5000, f.ytdGrossProfit = 2500, f.ytdResult = -60;
  f.ytdAllowances = 40, f.ytdAdjustment = 10;
  const GroupRow row = GROUPROW(f, true);
  const YtdFigures& y = row.ytd;
  EXPECT_DOUBLE_EQ(y.takeIncl, 6000);
  EXPECT_DOUBLE_EQ(y.takeExcl, 5000);
  EXPECT_DOUBLE_EQ(y.grossProfit, 2450);  // 2500 + (0 - 50)
  EXPECT_DOUBLE_EQ(y.gpPercent, 49);
  EXPECT_DOUBLE_EQ(y.result, -60);
  EXPECT_DOUBLE_EQ(y.resultPercent, -1);  // shown although the latest takings are 0
  EXPECT_DOUBLE_EQ(y.netAllowances, 33);  // (40 + 4) - (10 + 1)
  EXPECT_DOUBLE_EQ(y.yieldPercent, 6000.0 / 6093 * 100);
  // The year's allowances plus the latest retail allowances excl., 40 + 3; the cost side below is
  // the two adjustments, 10 + 1.
  EXPECT_DOUBLE_EQ(y.retailAllowancesExcl, 43);
  EXPECT_DOUBLE_EQ(y.costAllowances, 11);
  // ((5000 + 43) - ((5000 - 2450) - 11)) / (5000 + 43) x 100
  EXPECT_TRUE(y.gpAfterShown);
  EXPECT_DOUBLE_EQ(y.gpAfterAllowances, (5043.0 - 2539) / 5043 * 100);
  EXPECT_DOUBLE_EQ(row.latest.resultPercent, 0);
  EXPECT_DOUBLE_EQ(row.latest.yieldPercent, 0);

  // With no takings and no retail allowances the divisor of the percentage after allowances is 0,
  // so the flag is off.
  SummaryFigures nothing;
  EXPECT_FALSE(GROUPROW(nothing, true).ytd.gpAfterShown);

  // This house is passed as not current, yet its latest consumption still goes into the year: 1000
  // - 50 = 950 gross profit.
  SummaryFigures second = f;
  second.ytdTakeIncl = 4000, second.ytdTakeExcl = 3000, second.ytdGrossProfit = 1000, second.ytdResult = 40;
  const YtdFigures t = YTDTOTALS({row, GROUPROW(second, false)});  // every house counts
  EXPECT_DOUBLE_EQ(t.takeIncl, 10000);
  EXPECT_DOUBLE_EQ(t.takeExcl, 8000);
  EXPECT_DOUBLE_EQ(t.grossProfit, 2450 + 950);
  EXPECT_DOUBLE_EQ(t.gpPercent, 3400.0 * 100 / 8000);
  EXPECT_DOUBLE_EQ(t.result, -20);
  EXPECT_DOUBLE_EQ(t.resultPercent, -0.2);
  EXPECT_DOUBLE_EQ(t.netAllowances, 66);
  EXPECT_DOUBLE_EQ(t.yieldPercent, 10000.0 / (10000 + 20 + 66) * 100);
}

// Categories count from 1 and slot 0 is unused, hence arrays one longer than kGroupCategories. A
// category is kept when its sum over the houses is not 0, and the kept numbers come back in
// ascending order.
TEST(GroupRows, CategoryColumnsKeptAndTheirWidth) {
  using Values = std::array<double, kGroupCategories + 1>;
  Values a{}, b{};
  a[1] = 100, b[1] = 50;  // spirits in both houses
  a[4] = 20;              // keg beer in one
  b[7] = 0;               // packaged beer nowhere
  a[12] = 5, b[12] = -5;  // sums to 0: dropped
  a[20] = 1;
  EXPECT_EQ(KEPTCATEGORIES({a, b}), (std::vector<int>{1, 4, 20}));
  std::array<bool, kGroupCategories + 1> shown{};
  // The switches are an optional second argument; without it, as above, the sums alone decide.
  shown.fill(true);
  shown[4] = false;  // days of stock switched off for keg beer
  EXPECT_EQ(KEPTCATEGORIES({a, b}, &shown), (std::vector<int>{1, 20}));

  // Up to ten columns are 10 wide; from the eleventh on, two more columns cost one character of
  // width, down to 5 at twenty.
  const std::vector<std::pair<int, int>> widths = {{0, 10},  {1, 10}, {10, 10}, {11, 9}, {12, 9}, {13, 8}, {14, 8},
                                                   {15, 7},  {16, 7}, {17, 6},  {18, 6}, {19, 5}, {20, 5}};
  for (const auto& [k, w] : widths) EXPECT_EQ(CATEGORYWIDTH(k), w) << k;
  EXPECT_EQ(DEFAULTGROUPCATEGORIES()[1], "SPIRITS");
  EXPECT_EQ(DEFAULTGROUPCATEGORIES()[15], "CONTAINER DEPOSITS");
  EXPECT_EQ(DEFAULTGROUPCATEGORIES()[16], "");
}

}  // namespace
}  // namespace qv
