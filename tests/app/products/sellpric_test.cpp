// Selling-price checks and the price of a line, over a house with mainstock.
#include <gtest/gtest.h>

#include "app/products/SELLPRIC.h"
#include "app/settings/HOUSEVAR.h"
#include "platform/screen/screen.h"
#include "tests/app/house/house_fixture.h"

namespace qv {
namespace {

namespace tb = tables;

class SellingPrices : public HouseSetupTest {};

TEST_F(SellingPrices, LimitChecks) {
  struct Case {
    double sell, gp;
    std::string desc;
    double cost;
    bool warns;
  };
  const Case cases[] = {
      {100.00, 50, "LAGER", 1, true},  // at the price limit
      {99.99, 50, "LAGER", 1, false},
      {50, 90, "LAGER", 1, true},      // at the profit limit
      {50, 89.9, "LAGER", 1, false},
      {50, 100, "LAGER foc", 0, false},  // free of charge, any case: no profit check
      {50, 100, "LAGER FOC", 1, true},   // ... but only at zero cost
      {150, 100, "LAGER FOC", 0, true},  // the price limit still applies
  };
  for (const auto& c : cases) {
    if (c.warns) screen::loadScript("Enter\n");
    EXPECT_EQ(SELLCHECK(c.sell, c.gp, c.desc, c.cost), c.warns) << c.sell << " " << c.gp << " " << c.desc;
  }
  struct Length {
    double sell;
    bool refused;
  };
  for (const auto& c : {Length{9999.98, false}, Length{9999.99, true}, Length{12000, true}}) {
    if (c.refused) screen::loadScript("Enter\n");
    EXPECT_EQ(SELLLENGTH(c.sell), c.refused) << c.sell;
  }
}

TEST_F(SellingPrices, PriceOfALine) {
  openHouse();
  product("011000", 1.0, 3);
  line("01", "011000", {10, 0, 0, 4, 0});
  tb::SELECT(1);
  ASSERT_TRUE(tb::SEEK("01011000"));
  struct Case {
    bool barPrices;
    double typed, yield;
    double sell, barprice, salesell;
    std::string mark;
  };
  const Case cases[] = {
      {false, 10.00, 3, 10.00, 3.33, 60.00, "?"},
      {false, 10.00, 4, 10.00, 2.50, 60.00, " "},
      {true, 2.50, 4, 10.00, 2.50, 60.00, " "},
      {true, 1.25, 24, 30.00, 1.25, 180.00, " "},
  };
  for (const auto& c : cases) {
    PBARPRICE(c.barPrices);
    ASSERT_TRUE(PUTLINEPRICE(c.typed, c.yield));
    EXPECT_DOUBLE_EQ(tb::FIELDN("SELL"), c.sell);
    EXPECT_DOUBLE_EQ(tb::FIELDN("BARPRICE"), c.barprice);
    EXPECT_DOUBLE_EQ(tb::FIELDN("SALESELL"), c.salesell);
    EXPECT_EQ(BARPRICEMARK(c.sell, c.yield), c.mark);
  }
  // A bar price that would make the price 9999.99 or more writes nothing.
  screen::loadScript("Enter\n");
  EXPECT_FALSE(PUTLINEPRICE(500, 24));
  EXPECT_DOUBLE_EQ(tb::FIELDN("SELL"), 30.00);
}

TEST_F(SellingPrices, CellarDifferencesTakeTheLowestBarPrice) {
  openHouse(1, 2, 3);
  product("011000", 1.0, 4);
  line("01", "011000", {0, 0, 0, 0, 2.50});
  line("02", "011000", {0, 0, 0, 0, 2.40});
  line("03", "011000", {0, 0, 0, 0, 0});
  line("50", "011000", {0, 0, 0, 1, 9.99});
  {
    tb::AreaGuard keep;
    tb::SELECT(1);
    ASSERT_TRUE(tb::SEEK("02011000"));
    tb::REPLACE("BARPRICE", 0.6);
  }
  ASSERT_GE(BARTOTAL, 3);
  CELDIFSELL("01", "011000");
  EXPECT_DOUBLE_EQ(number(1, "50011000", "SELL"), 2.40);
  EXPECT_DOUBLE_EQ(number(1, "50011000", "BARPRICE"), 0.6);
  EXPECT_DOUBLE_EQ(number(1, "50011000", "SALESELL"), -2.40);

  // No bar has a price: the cellar line keeps its own.
  {
    tb::AreaGuard keep;
    tb::SELECT(1);
    tb::DBEVAL([] { tb::REPLACE("SELL", 0.0); }, [] { return tb::FIELDC("BAR") != "50"; });
  }
  CELDIFSELL("01", "011000");
  EXPECT_DOUBLE_EQ(number(1, "50011000", "SELL"), 2.40);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST_F(SellingPrices, ZeroPriceCheckListsUnpricedLinesOutsideTheMainstock) {
  openHouse(1, 2, 2);
  product("011000", 1.0, 4);
  product("012000", 1.0, 4);
  {
    tb::AreaGuard keep;
    tb::SELECT(2);
    ASSERT_TRUE(tb::SEEK("012000"));
    tb::REPLACE("KEEP", "H");  // a heading line carries no price
  }
  line("00", "011000", {0, 0, 0, 0, 0});
  line("01", "012000", {0, 0, 0, 0, 0});
  line("02", "011000", {0, 0, 0, 2, 0});
  line("01", "011000", {0, 0, 0, 0, 3.0});
  markBarsCalculated();
  // One line listed: bar 02's. A price typed for it, then the grid ends.
  screen::loadScript("type 2.5\nEnter\n");
  SELLMASS(true);
  EXPECT_DOUBLE_EQ(number(1, "02011000", "SELL"), 2.5);
  EXPECT_DOUBLE_EQ(number(1, "02011000", "SALESELL"), -5.0);
  EXPECT_TRUE(text(1, "02011000", "SELLNIL") == "T");
  EXPECT_FALSE(text(1, "00011000", "SELLNIL") == "T");
  EXPECT_FALSE(text(1, "01012000", "SELLNIL") == "T");
  EXPECT_TRUE(allBarsCalculated(false));

  // Nothing left to price: the message, and no grid.
  {
    tb::AreaGuard keep;
    tb::SELECT(1);
    ASSERT_TRUE(tb::SEEK("00011000"));
    tb::DELETE();
  }
  screen::loadScript("snap none\nEnter\n");
  SELLMASS(true);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST_F(SellingPrices, ItemByItemEntryWithAWarningConfirmed) {
  openHouse(1, 1, 0);
  product("011000", 1.0, 4);
  product("012000", 1.0, 4);
  line("01", "011000", {0, 0, 0, 0, 0});
  line("01", "012000", {0, 0, 0, 0, 0});
  markBarsCalculated();
  screen::loadScript(
      "type 11000\nEnter\ntype 2.5\nEnter\n"                      // a price
      "type 12000\nEnter\ntype 150\nEnter\nsnap warned\nEnter\nEnter\n"  // over the limit: warned, confirmed
      "type 13000\nEnter\nsnap missing\nEnter\n"                  // no line of that item
      "Esc\n");
  SELLINDI();
  EXPECT_DOUBLE_EQ(number(1, "01011000", "SELL"), 2.5);
  EXPECT_DOUBLE_EQ(number(1, "01011000", "BARPRICE"), 0.63);
  EXPECT_DOUBLE_EQ(number(1, "01012000", "SELL"), 150);
  EXPECT_TRUE(allBarsCalculated(false));
}

}  // namespace
}  // namespace qv

#include "app/jobs/MAKEFILE.h"
#include "app/settings/SETGET.h"

namespace qv {
namespace {

// The long layout was once kept for food houses: a 30-character description
// then ran over the size and cost of the other stock types.
class LongDescriptions : public SellingPrices, public ::testing::WithParamInterface<int> {};

TEST_P(LongDescriptions, TakeTheLongLayoutInEveryStockType) {
  openHouse(GetParam(), 1, 0);
  PLONGDESC(true);  // the empty product table made anew with 30-character descriptions
  tb::CLOSEALL();
  ASSERT_TRUE(PRODMAKE(kHouse));
  ASSERT_TRUE(SETFILES(false));
  PLONGDESC(true);
  const std::string desc = "DRY GIN-TONIC MIX WITH LEMON X";  // 30 characters
  product("011000", 1.0, 4);
  {
    tb::AreaGuard keep;
    tb::SELECT(2);
    ASSERT_TRUE(tb::SEEK("011000"));
    ASSERT_GE(tb::FIELDLEN(tb::FIELDPOS("DESC")), 30);
    tb::REPLACE("DESC", desc);
    tb::REPLACE("SIZE", " 1L");
  }
  line("01", "011000", {0, 0, 0, 0, 2.0});
  screen::loadScript("snap grid\nEsc\n");
  SELLMASS(false);
  const std::string shown = screen::lastSnap();
  // The whole description from column 8, the code at column 1, the size at 39.
  EXPECT_NE(shown.find(" 11000 " + desc + "  1L"), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(StockTypes, LongDescriptions, ::testing::Values(1, 2, 3));

// Esc after a price warning once left the warned price on the line, and the
// cellar-differences line with the price it had been given on the way.
TEST_F(SellingPrices, EscAfterAWarningPutsBackEveryPriceOfTheLine) {
  openHouse(1, 2, 2);
  product("011000", 1.0, 4);
  line("01", "011000", {0, 0, 0, 0, 0});
  line("02", "011000", {0, 0, 0, 0, 2.60});
  line("50", "011000", {0, 0, 0, 1, 2.60});
  const double cellarSales = number(1, "50011000", "SALESELL");
  screen::loadScript(
      "type 1\nEnter\n"                        // bar 01
      "type 11000\nEnter\ntype 2\nUp\n"          // 2.00 taken: the cellar line follows it
      "type 150\nEnter\nsnap warned\nEnter\n"   // over the limit: warned
      "Esc\n"                                   // and taken back
      "Esc\nEsc\n");
  SELLINDI();
  EXPECT_NE(screen::lastSnap().find("Selling Price exceeds preset limit"), std::string::npos);
  EXPECT_DOUBLE_EQ(number(1, "01011000", "SELL"), 0);
  EXPECT_DOUBLE_EQ(number(1, "01011000", "BARPRICE"), 0);
  EXPECT_DOUBLE_EQ(number(1, "50011000", "SELL"), 2.60);
  EXPECT_DOUBLE_EQ(number(1, "50011000", "SALESELL"), cellarSales);

  // In the grid the same: Esc after the warning leaves the line as it was.
  screen::loadScript("type 1\nEnter\ntype 150\nEnter\nEnter\nEsc\nEsc\n");
  SELLMASS(false);
  EXPECT_DOUBLE_EQ(number(1, "01011000", "SELL"), 0);
  EXPECT_DOUBLE_EQ(number(1, "50011000", "SELL"), 2.60);
}

}  // namespace
}  // namespace qv
