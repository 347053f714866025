// The takings screens driven by keys on the headless screen, through real
// tables: a week of daily takings and the allowances of a bar priced by the
// bar calculation into the surplus a hand calculation gives, total takings with
// and without tax, sundry takings, the till panel and refused amounts.
#include <gtest/gtest.h>

#include "../results/house_fixture.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/results/RESVIEW.h"
#include "app/settings/COLOUR.h"
#include "app/takings/SUNDRY.h"
#include "app/takings/TAKEALLO.h"
#include "app/takings/TAKEENTR.h"
#include "app/takings/TAKEROWS.h"
#include "app/takings/TILLS.h"
#include "platform/screen/screen.h"

namespace qv::testing {
namespace {

class TakingsScreenTest : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    NROWS(38);
    NCOLS(100);
    SETCOLOURSLOTS(BUILTINSCHEME(BuiltinScheme::DefaultColour));
    screen::Options options;
    options.device = screen::Device::Headless;
    options.exitOnScriptEnd = false;
    screen::open(options);
    ASSERT_TRUE(TAKEMAKE(kHouse));  // the creators close every table: before the house opens
    ASSERT_TRUE(XTAKMAKE(kHouse));
    makeHouse(1, 1);
    TAX(1.2);
    STARTDAY(2);
    // Monday 6 to Monday 13 March 2023: seven days.
    ODATE = Date::fromYMD(2023, 3, 6);
    CDATE = Date::fromYMD(2023, 3, 13);
    NNODAYS = 7;
    product("010001", {.cost = 0.85});
    bar("01");
    line("01", "010001", 24, 0, 0, 4, 3.20);  // 20 sold at 3.20: estimated receipts 64.00
  }
  void TearDown() override {
    screen::close();
    HouseTest::TearDown();
  }
  static void keys(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += item + "\n";
    screen::loadScript(text);
  }
  void method(int m) {
    DIRECTTAKE(m);
    ASSERT_TRUE(CREATETAKINGS({"01"}, true));
  }
};

TEST_F(TakingsScreenTest, AWeekOfDailyTakingsAndAllowancesGiveTheHandCalculatedSurplus) {
  method(4);  // daily, including tax
  keys({"type 10", "Enter", "type 12.5", "Enter", "type 8", "Enter", "type 9", "Enter", "type 11", "Enter",
        "type 14", "Enter", "type 15.5", "Enter",  // 80.00 over the week
        "snap daily", "Enter"});                   // "Press any key to Exit"
  TAKINGSENTRY("01");
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_NE(screen::lastSnap().find("TOTAL:      80.00"), std::string::npos) << screen::lastSnap();
  EXPECT_NE(screen::lastSnap().find("Mon 06/03"), std::string::npos);
  EXPECT_DOUBLE_EQ(barField("01", "TAKEINC"), 80.00);
  EXPECT_DOUBLE_EQ(barField("01", "TAKEEXC"), 66.67);

  // The allowances: description editing on, a wastage of 5.00 and 10% of the
  // estimated receipts of every category.
  keys({"Enter", "Enter", "Enter",  // the three adjustment amounts, unchanged
        "F3",                       // allowances: description edit on
        "type Wastage", "Enter", "type V", "Enter", "type 5", "Enter",
        "type Line cleaning", "Enter", "type P", "Enter", "type 10", "Enter", "type 00", "Enter",
        "snap allowances", "Esc"});
  TAKINGSALLOWANCES("01");
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_NE(screen::lastSnap().find("Wastage"), std::string::npos) << screen::lastSnap();
  EXPECT_FALSE(barCalculated("01"));

  // The result view: R = 64.00 estimated + (0 adjustments - (5.00 + 6.40 priced
  // at 10% of 64.00)) = 52.60; takings 80.00 - 52.60 = 27.40 surplus, 34.3% of 80.00.
  keys({"snap quick", "Enter"});
  DISRESUL();
  const std::string quick = screen::lastSnap();
  const auto rowOf = [&quick](int r) {
    std::size_t at = 0;
    for (int i = 0; i < r; ++i) at = quick.find('\n', at) + 1;
    return quick.substr(at, quick.find('\n', at) - at);
  };
  EXPECT_NE(rowOf(19).find("80.00"), std::string::npos) << rowOf(19);
  EXPECT_NE(rowOf(20).find("52.60"), std::string::npos) << rowOf(20);
  EXPECT_NE(rowOf(23).find("27.40"), std::string::npos) << rowOf(23);
  EXPECT_NE(rowOf(23).find("SURPLUS"), std::string::npos) << rowOf(23);
  EXPECT_NE(rowOf(23).find("34.3%"), std::string::npos) << rowOf(23);
  const std::vector<double> values = allowanceValues();
  ASSERT_EQ(values.size(), 11u);
  EXPECT_DOUBLE_EQ(values[4], 6.40);  // priced by the calculation
}

TEST_F(TakingsScreenTest, TotalExcludingTaxStoresBothSidesAndTheTillCheck) {
  method(1);
  {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    ASSERT_TRUE(tb::SEEK("01"));
    tb::REPLACE("TILLTYPE", 2);
  }
  keys({"type 100", "Enter",                                 // main takings excluding tax
        "type 100", "Enter", "type 30", "Enter",             // tills 1 and 2
        "snap tills", "Esc"});
  TAKINGSALLOWANCES("01");
  EXPECT_DOUBLE_EQ(barField("01", "TAKEEXC"), 100.00);
  EXPECT_DOUBLE_EQ(barField("01", "TAKEINC"), 120.00);
  EXPECT_DOUBLE_EQ(barField("01", "TILL2"), 30.00);
  // 120.00 taken against tills of 130.00: 10.00 short.
  const std::string snap = screen::lastSnap();
  EXPECT_NE(snap.find("Short"), std::string::npos) << snap;
  EXPECT_NE(snap.find("10.00"), std::string::npos);
  EXPECT_NE(snap.find("Average Daily"), std::string::npos);
  {
    tb::AreaGuard keep;
    tb::SELECT(16);
    ASSERT_TRUE(FILEOPEN(kHouse, 16));
    ASSERT_TRUE(tb::SEEK("01"));
    EXPECT_DOUBLE_EQ(tb::FIELDN("TAKE1"), 100.00);
    tb::CLOSE();
  }
}

TEST_F(TakingsScreenTest, SundryTakingsEnterTheTotalAndShowTheNet) {
  method(0);
  keys({"type 20", "Enter", "Down", "Down", "Down", "Down",  // addition 1, then to the deductions
        "type 30", "Enter",                                  // deduction 1
        "snap sundry", "Esc"});
  SUNDRYTAKINGS("01");
  EXPECT_TRUE(screen::scriptDone());
  const std::string snap = screen::lastSnap();
  EXPECT_NE(snap.find("-10.00"), std::string::npos) << snap;  // net under the minus column
  EXPECT_DOUBLE_EQ(barField("01", "TAKEINC"), -10.00);
  EXPECT_DOUBLE_EQ(barField("01", "TAKEEXC"), -8.33);

  // F4 from the main-takings field: the sundry screen and back to the same field.
  keys({"F4", "type 40", "Enter", "Esc",  // addition 1 becomes 40: net 10.00
        "type 90", "Enter",               // the main takings field again
        "Esc", "Esc"});
  TAKINGSALLOWANCES("01");
  EXPECT_DOUBLE_EQ(barField("01", "TAKEINC"), 100.00);  // 90.00 + 40.00 - 30.00
}

TEST_F(TakingsScreenTest, AmountsBeyondThePictureAreRefused) {
  method(4);
  const int beeps = screen::beepCount();
  // "999999.99": six whole digits, then the pence; a ninth digit is refused.
  keys({"type 123456789", "Enter", "Esc"});
  TAKINGSENTRY("01");
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_GT(screen::beepCount(), beeps);
  EXPECT_DOUBLE_EQ(barField("01", "TAKEINC"), 123456.78);  // accepted before Esc: kept and stored
  tb::AreaGuard keep;
  tb::SELECT(16);
  ASSERT_TRUE(FILEOPEN(kHouse, 16));
  ASSERT_TRUE(tb::SEEK("01"));
  EXPECT_DOUBLE_EQ(tb::FIELDN("TAKE1"), 123456.78);
  tb::CLOSE();
}

}  // namespace
}  // namespace qv::testing
