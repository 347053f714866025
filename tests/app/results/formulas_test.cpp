/*
 * Checks the small arithmetic rules behind the stored results at their edges, from gross profit
 * and days of stock to barrelage, family totals and percentage allowances. Each rule is called
 * directly with plain values and no house tables are set up, so a failure points at the rule
 * itself. The gross profit test also sets two screen colours and reads back the cells it drew.
 */
#include <gtest/gtest.h>

#include "app/results/BARCALC.h"
#include "app/results/BARSUMS.h"
#include "app/settings/SETGET.h"
#include "platform/screen/screen.h"

namespace qv {
namespace {

TEST(GrossProfitPercent, Boundaries) {
  struct Case { double sales, cost; bool loss; double gp; };
  // With no sales there is nothing to divide by: a cost of zero or less gives 0, a positive cost
  // -99999, or -1 when the loss flag is set. With sales, the flag turns a negative answer into -1,
  // while without it 100 against 120 gives -20. Breaking even is not a loss.
  const Case cases[] = {
      {0, 0, false, 0},       {0, -3, false, 0},     {0, 5, false, -99999}, {0, 5, true, -1},
      {100, 60, false, 40},   {100, 120, true, -1},  {100, 120, false, -20},
      {100, 100, true, 0},    {-50, -20, false, 60}, {3, 1, false, 200.0 / 3},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(GPPERCENT(c.sales, c.cost, c.loss), c.gp) << c.sales << " " << c.cost;
  EXPECT_EQ(GPPERCENTTEXT(40), " 40.0");
  EXPECT_EQ(GPPERCENTTEXT(-0.1), " LOSS");
  EXPECT_EQ(GPPERCENTTEXT(66.66), " 66.7");
  CCOLOUR(9, "W/B");
  CCOLOUR(10, "R+/B");
  SAYGPPERCENT(-20, 4, 0);
  SAYGPPERCENT(40, 4, 10);
  // The text is five wide with a leading blank, so its first visible character falls one column
  // after the one asked for.
  EXPECT_EQ(screen::cell(4, 1).ch, 'L');
  EXPECT_EQ(screen::cell(4, 1).attr, screen::parseColour("R+/B"));
  EXPECT_EQ(screen::cell(4, 11).ch, '4');
  EXPECT_EQ(screen::cell(4, 11).attr, screen::parseColour("W/B"));
}

TEST(DaysOfStock, Boundaries) {
  struct Case { double days, show, consumption, closing, expected; };
  // Days are closing / consumption x days, so 50 / 100 x 28 = 14, held at 300. Stock with zero or
  // negative consumption gives 300, and no stock gives 0.
  const Case cases[] = {
      {28, 1, 100, 50, 14},    {28, 1, 0, 50, 300},   {28, 1, 1, 50, 300},
      {28, 0, 100, 50, 0},     {0, 1, 100, 50, 0},    {28, 1, 0, 0, 0},
      {28, 1, -5, 50, 300},    {28, 1, -5, 0, 0},     {30, 1, 10, 100, 300},   // exactly 300
      {31, 1, 10, 96.9, 300},  {31, 1, 10, 96.6, 299}, {7, 1, 20, 5, 2},        // 1.75 -> 2
      {7, 1, 28, 10, 3},       // 2.5 rounds up
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(DAYSSTOCK(c.days, c.show, c.consumption, c.closing), c.expected)
        << c.days << " " << c.show << " " << c.consumption << " " << c.closing;
}

TEST(Barrelage, RuleByBasisBarAndHouseType) {
  LineFigures line;
  line.sale = 88;
  line.purc = 176;
  line.cred = 8;
  struct Case { int basis; const char* bar; int houseType; double qtypb; double barrels; };
  // Basis 1 divides the sales, 88 / 88; basis 2 divides purchases less credits, 176 - 8 = 168. In
  // a mainstock house purchases count in bar 00 alone and sales in the other bars, so nothing is
  // counted twice. A quantity of zero or less gives 0.
  const Case cases[] = {
      {1, "01", 1, 88, 1},   {1, "00", 2, 88, 0},   {1, "50", 2, 88, 1},
      {2, "01", 1, 88, 168.0 / 88}, {2, "03", 3, 88, 168.0 / 88},
      {2, "00", 2, 88, 168.0 / 88}, {2, "01", 2, 88, 0},
      {1, "01", 1, 0, 0},    {2, "00", 2, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(LINEBARRELAGE(c.basis, c.bar, c.houseType, line, c.qtypb), c.barrels)
        << c.basis << " " << c.bar << " " << c.houseType;
}

TEST(ResultFamilies, FieldNamesAndStoredTotals) {
  EXPECT_EQ(FAMILYFIELD(kOpenCost, 1), "OPENCOST01");
  EXPECT_EQ(FAMILYFIELD(kBarrelag, 20), "BARRELAG20");
  EXPECT_EQ(FAMILYFIELD(kStocHand, kTotalSlot), "STOCHANDTL");
  EXPECT_EQ(CATEGORYNO("05"), 5);
  EXPECT_EQ(CATEGORYNO("21"), 0);
  EXPECT_EQ(CATEGORYNO("  "), 0);

  // Receipts of 5.00 in two categories at 1.175 are 4.26 each without tax: the
  // total is what the two printed figures add up to (8.52), not the exact 8.51.
  FamilySlots sums;
  sums[1] = 5 / 1.175;
  sums[2] = 5 / 1.175;
  sums[kTotalSlot] = sums[1] + sums[2];
  const FamilySlots stored = STOREDFAMILY(sums, 2);
  EXPECT_DOUBLE_EQ(stored[1], 4.26);
  EXPECT_DOUBLE_EQ(stored[kTotalSlot], 8.52);
  // As a double 1.005 lies just under the half penny, yet it must round up to 1.01 in each slot.
  sums[1] = sums[2] = 1.005;
  EXPECT_DOUBLE_EQ(STOREDFAMILY(sums, 2)[kTotalSlot], 2.02);
}

TEST(PercentAllowance, PricedToThePenny) {
  EXPECT_DOUBLE_EQ(PERCENTALLOWANCE(1234.56, 2.5), 30.86);
  EXPECT_DOUBLE_EQ(PERCENTALLOWANCE(0, 5), 0);
  EXPECT_DOUBLE_EQ(PERCENTALLOWANCE(10.1, 5), 0.51);  // 0.505 rounds up
}

}  // namespace
}  // namespace qv
