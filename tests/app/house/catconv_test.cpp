// Category changes through the house's tables: the quantity-mode conversion and
// the category swap.
#include <gtest/gtest.h>

#include <cmath>

#include "app/house/CATCONV.h"
#include "house_fixture.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace {

namespace tb = tables;

TEST(ModeConversion, RuleOfEveryModePair) {
  using C = QtyChange;
  using L = LinesConverted;
  struct Case {
    int from, to;
    ModeConversion rule;
  };
  const Case cases[] = {
      {0, 2, {C::ToTwelfths, L::All, true}},           {1, 2, {C::ToTwelfths, L::All, true}},
      {3, 2, {C::ToTwelfths, L::YieldNotTwelve, true}}, {4, 2, {C::ToTwelfths, L::YieldNotTwelve, true}},
      {2, 0, {C::ToTenths, L::All, false}},            {3, 0, {C::ToTenths, L::All, false}},
      {4, 0, {C::ToTenths, L::All, false}},            {2, 1, {C::ToHundredths, L::All, false}},
      {3, 1, {C::ToHundredths, L::All, false}},        {4, 1, {C::ToHundredths, L::All, false}},
      {0, 3, {C::ToTwelfths, L::YieldTwelve, true}},   {1, 4, {C::ToTwelfths, L::YieldTwelve, true}},
      {0, 4, {C::ToTwelfths, L::YieldTwelve, true}},   {2, 3, {C::ToTenths, L::YieldNotTwelve, false}},
      {2, 4, {C::ToHundredths, L::YieldNotTwelve, false}},
      {0, 1, {}}, {1, 0, {}}, {3, 4, {}}, {4, 3, {}}, {2, 2, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(MODECONVERSION(c.from, c.to), c.rule) << c.from << " -> " << c.to;
}

TEST(ModeConversion, TextsAndSwitches) {
  for (int mode = 0; mode <= 4; ++mode) EXPECT_EQ(MODEOFTEXT(MODETEXT(mode)), mode);
  EXPECT_EQ(MODEOFTEXT("  "), 0);
  EXPECT_NEAR(NEARESTTWELFTH(2.3), 2 + 4.0 / 12, 1e-9);
  EXPECT_NEAR(NEARESTTWELFTH(-1.5), -1.5, 1e-9);
  EXPECT_NEAR(NEARESTTWELFTH(0.96), 1.0, 1e-9);
}

class CategoryChange : public HouseSetupTest {};

// Each case: one line of an item in category 03 with the given yield; the mode
// changes; what its closing stock and closing cost become.
TEST_F(CategoryChange, QuantitiesOfTheLinesFollowTheNewMode) {
  struct Case {
    int from, to;
    double yield, clos;
    double closAfter, closcostAfter;  // cost 2.000 a unit
  };
  const Case cases[] = {
      {0, 2, 4, 2.3, 2.33, 4.66},    // tenths to twelfths: 2 4/12 (held as 2.33), cost from the product
      {3, 2, 12, 2.3, 2.3, 0.5},     // yield 12 was twelfths already: left alone
      {3, 2, 6, 2.3, 2.33, 4.66},    // other yields become twelfths
      {2, 0, 6, 2.33, 2.3, 0.5},     // to tenths: rounded, cost kept
      {0, 1, 6, 2.37, 2.37, 0.5},    // tenths to hundredths: nothing converted
      {1, 3, 12, 2.45, 2.42, 4.84},  // yield-12 item goes to twelfths (2 5/12)
      {1, 3, 6, 2.37, 2.37, 0.5},
  };
  openHouse();
  product("031000", 2.0, 4);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    {
      tb::AreaGuard keep;
      tb::SELECT(2);
      ASSERT_TRUE(tb::SEEK("031000"));
      tb::REPLACE("YIELD", c.yield);
      tb::SELECT(1);
      tb::ZAP();
    }
    line("01", "031000", {4, 1, 0, c.clos, 3.0});
    {
      tb::AreaGuard keep;
      tb::SELECT(1);
      tb::GOTOP();
      tb::REPLACE("CLOSCOST", 0.5);  // a stale value: only a cost recomputation changes it
    }
    CONVERTCATEGORY("03", c.from, c.to);
    EXPECT_NEAR(number(1, "01031000", "CLOS"), c.closAfter, 1e-9);
    EXPECT_NEAR(number(1, "01031000", "CLOSCOST"), c.closcostAfter, 1e-9);
    // The sales are always worked out again.
    EXPECT_NEAR(number(1, "01031000", "SALE"), 5 - c.closAfter, 1e-9);
    EXPECT_NEAR(number(1, "01031000", "SALESELL"), std::round((5 - c.closAfter) * 3 * 100) / 100, 1e-9);
  }
}

TEST_F(CategoryChange, OtherCategoriesAndCreditLinesAreKeptApart) {
  openHouse();
  product("031000", 2.0, 4);
  product("041000", 2.0, 4);
  line("01", "031000", {0, 0, 0, 2.3, 1});
  line("01", "041000", {0, 0, 0, 2.3, 1});
  {
    tb::AreaGuard keep;
    tb::SELECT(8);
    tb::APPENDBLANK();
    tb::REPLACE("BAR", "01");
    tb::REPLACE("ITEMCODE", "031000");
    tb::REPLACE("BARCODE", "01031000");
    tb::REPLACE("CRED1", 1.3);
    tb::REPLACE("CRED2", 0.1);
  }
  CONVERTCATEGORY("03", 0, 2);
  EXPECT_NEAR(number(1, "01041000", "CLOS"), 2.3, 1e-9);
  EXPECT_NEAR(number(8, "01031000", "CRED1"), 1.33, 1e-9);
  EXPECT_NEAR(number(8, "01031000", "CRED2"), 0.08, 1e-9);
  EXPECT_NEAR(number(8, "01031000", "CREDTL"), 1.41, 1e-9);
}

TEST_F(CategoryChange, SwapRenumbersItemsAndMovesNamesButNotTargets) {
  openHouse();
  {
    tb::AreaGuard keep;
    tb::SELECT(4);
    ASSERT_TRUE(tb::SEEK("02"));
    tb::REPLACE("GROUPNAME", "BEERS");
    tb::REPLACE("TARGETGP", 55.0);
    ASSERT_TRUE(tb::SEEK("07"));
    tb::REPLACE("GROUPNAME", "WINES");
    tb::REPLACE("BARRELAGE", true);
    tb::REPLACE("TARGETGP", 60.0);
  }
  product("020415", 1, 1);
  product("070288", 1, 1);
  line("01", "020415", {1, 0, 0, 0, 1});
  line("02", "070288", {1, 0, 0, 0, 1});
  markBarsCalculated();
  SWAPCATEGORIES("02", "07");
  EXPECT_TRUE(found(2, "070415"));
  EXPECT_TRUE(found(2, "020288"));
  EXPECT_FALSE(found(2, "020415"));
  EXPECT_EQ(text(2, "070415", "GROUP"), "07");
  EXPECT_TRUE(found(1, "01070415"));
  EXPECT_TRUE(found(1, "02020288"));
  EXPECT_EQ(text(1, "01070415", "ITEMCODE"), "070415");
  EXPECT_EQ(trim(text(4, "07", "GROUPNAME")), "BEERS");
  EXPECT_EQ(trim(text(4, "02", "GROUPNAME")), "WINES");
  EXPECT_EQ(text(4, "02", "BARRELAGE"), "T");
  EXPECT_DOUBLE_EQ(number(4, "02", "TARGETGP"), 55.0);
  EXPECT_TRUE(allBarsCalculated(false));
}

}  // namespace
}  // namespace qv

#include "app/house/CATEGORY.h"
#include "platform/screen/screen.h"

namespace qv {
namespace {

// The details grid: a name changed in category 1, the tax switch of category 5
// changed and then not confirmed.
TEST_F(CategoryChange, NoToTheTaxQuestionKeepsThatSwitchAndTheOtherChanges) {
  openHouse();
  markBarsCalculated();
  screen::loadScript(
      "Ctrl+Y\ntype ALES\nDown\nDown\nDown\nDown\n"  // category 5, name
      "Enter\nEnter\nEnter\nEnter\nn\nEnter\n"       // across to its tax switch: No
      "PgDn\nsnap question\nn\n");
  CATEGORYNAME(false);
  EXPECT_EQ(trim(text(4, "01", "GROUPNAME")), "ALES");
  EXPECT_EQ(text(4, "05", "GROUPVAT"), "T");
  EXPECT_TRUE(allBarsCalculated(true));
  EXPECT_EQ(trim(AGROUPNAME[1]), "ALES");  // the house's settings were loaded again

  // The same change confirmed: stored, and every bar to be calculated again.
  screen::loadScript("Down\nDown\nDown\nDown\nEnter\nEnter\nEnter\nEnter\nn\nEnter\nPgDn\ny\n");
  CATEGORYNAME(false);
  EXPECT_EQ(text(4, "05", "GROUPVAT"), "F");
  EXPECT_TRUE(allBarsCalculated(false));
}

}  // namespace
}  // namespace qv
