// The takings screens driven by keys on the headless screen, through real
// tables: a week of daily takings and the allowances of a bar priced by the
// bar calculation into the surplus a hand calculation gives, total takings with
// and without tax, sundry takings, the till panel and refused amounts.
#include <gtest/gtest.h>

#include "../entry/entry_fixture.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/results/RESVIEW.h"
#include "app/takings/SUNDRY.h"
#include "app/takings/TAKEALLO.h"
#include "app/takings/TAKEENTR.h"
#include "app/takings/TAKERULE.h"
#include "app/takings/TAKEROWS.h"
#include "app/takings/TILLS.h"
#include "platform/screen/screen.h"

namespace qv::testing {
namespace {

class TakingsScreenTest : public EntryScreenTest {
 protected:
  void SetUp() override {
    EntryScreenTest::SetUp();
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
  const std::vector<std::string> quick = rows(screen::lastSnap());
  ASSERT_GT(quick.size(), 23u);
  const auto rowOf = [&quick](std::size_t r) { return quick[r]; };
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

TEST_F(TakingsScreenTest, WeeklyScreenShowsTheDeductedDaysAndTheFirstWeeksNet) {
  ODATE = Date::fromYMD(2023, 3, 1);  // a Wednesday; weeks from Monday
  CDATE = Date::fromYMD(2023, 3, 29);
  NNODAYS = 28;
  method(2);
  {
    tb::AreaGuard keep;  // the Monday and Tuesday taken last period: 30.00
    tb::SELECT(16);
    ASSERT_TRUE(FILEOPEN(kHouse, 16));
    ASSERT_TRUE(tb::SEEK("01"));
    ASSERT_FALSE(tb::FIELDL("ADDITION"));
    tb::REPLACE("TAKE1", 30.0);
    tb::CLOSE();
  }
  keys({"type 100", "Enter", "type 200", "Enter", "type 200", "Enter", "type 200", "Enter", "type 50", "Enter",
        "snap weekly", "Enter"});
  TAKINGSENTRY("01");
  EXPECT_TRUE(screen::scriptDone());
  const std::string all = screen::lastSnap();
  EXPECT_NE(all.find("Weekly Takings Inc. VAT"), std::string::npos) << all;
  EXPECT_NE(all.find("W/C"), std::string::npos);
  EXPECT_NE(all.find("27/02 7    100.00"), std::string::npos) << all;
  EXPECT_NE(all.find("-     2     30.00"), std::string::npos) << all;
  EXPECT_NE(all.find("      5     70.00"), std::string::npos) << all;  // the first week's net
  EXPECT_NE(all.find("+     2     50.00"), std::string::npos) << all;
  EXPECT_NE(all.find("     28    720.00"), std::string::npos) << all;  // 750.00 less 30.00
  EXPECT_DOUBLE_EQ(barField("01", "TAKEINC"), 720.00);
}

TEST_F(TakingsScreenTest, LeavingATotalMethodWarnsBeforeTheTotalsGo) {
  method(0);
  {
    tb::AreaGuard keep;
    tb::SELECT(16);
    ASSERT_TRUE(FILEOPEN(kHouse, 16));
    ASSERT_TRUE(tb::SEEK("01"));
    tb::REPLACE("TAKE1", 500.0);
    tb::CLOSE();
  }
  keys({"snap warning", "Enter"});
  EXPECT_EQ(TAKINGSMETHOD(0, 4, false, {"01"}), MethodChange::Rebuilt);
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_NE(screen::lastSnap().find("Changing this setting may erase any"), std::string::npos) << screen::lastSnap();
}

TEST_F(TakingsScreenTest, TillReconciliationOfAGrossProfitHouse) {
  {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    ASSERT_TRUE(tb::SEEK("01"));
    tb::REPLACE("TILLTYPE", 1);
    tb::REPLACE("TILLOPEN", 10000.0);
    tb::REPLACE("TAKEINC", 1470.0);
  }
  keys({"type 10500", "Enter", "type 1000", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter",
        "Enter", "type 20", "Enter",  // over-rings
        "snap tills", "Esc"});
  FOODTILL();
  EXPECT_TRUE(screen::scriptDone());
  const std::string all = screen::lastSnap();
  EXPECT_NE(all.find("Opening NRGT"), std::string::npos) << all;
  EXPECT_NE(all.find("11500.00"), std::string::npos) << all;
  const std::vector<std::string> r = rows(all);
  EXPECT_NE(r[18].find("10.00"), std::string::npos) << r[18];  // 11500.00 - 10020.00 against 1470.00
  EXPECT_NE(r[19].find("Short"), std::string::npos) << r[19];
  EXPECT_DOUBLE_EQ(barField("01", "TILLADJUST"), 20.0);

  {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    ASSERT_TRUE(tb::SEEK("01"));
    tb::REPLACE("TILLTYPE", 0);
  }
  keys({"snap none", "Enter"});
  FOODTILL();  // a single-bar house ends after the message
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_NE(screen::lastSnap().find("is currently set to 'No Reconciliation'"), std::string::npos)
      << screen::lastSnap();
}

TEST_F(TakingsScreenTest, ADailyPeriodBeyondSevenColumnsGoesOnToAnotherPage) {
  ODATE = Date::fromYMD(2023, 1, 1);
  CDATE = ODATE + 200;  // 200 days: 175 on the first page, 25 on the second
  NNODAYS = 200;
  method(4);
  keys({"type 5", "Enter", "snap first", "PgDn", "type 7", "Enter", "snap second", "Esc"});
  TAKINGSENTRY("01");
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_NE(screen::lastSnap().find((ODATE + 175).dmy().substr(0, 5)), std::string::npos) << screen::lastSnap();
  EXPECT_DOUBLE_EQ(barField("01", "TAKEINC"), 12.00);  // both pages' amounts
}

TEST_F(TakingsScreenTest, ANewPeriodCarriesTheFlaggedSundries) {
  method(0);
  {
    tb::AreaGuard keep;
    tb::SELECT(17);
    ASSERT_TRUE(FILEOPEN(kHouse, 17));
    SundryRow row = SUNDRYROW("01");
    row.additions[0] = {"Part Day", 50, true, 12};  // carried: taken off next period
    row.additions[1] = {"Function", 80, false, 0};  // not carried
    row.deductions[0] = {"Float", 30, true, 0};     // carried: added back next period
    PUTSUNDRYROW(row);
    tb::CLOSE();
  }
  ASSERT_TRUE(SUNDRYNEWPERIOD());
  tb::AreaGuard keep;
  tb::SELECT(17);
  ASSERT_TRUE(FILEOPEN(kHouse, 17));
  const SundryRow row = SUNDRYROW("01");
  EXPECT_EQ(row.additions[0], (SundryItem{row.additions[0].desc, 0, true, 50}));
  EXPECT_DOUBLE_EQ(row.additions[1].amount, 0);
  EXPECT_DOUBLE_EQ(row.additions[1].last, 0);
  EXPECT_DOUBLE_EQ(row.deductions[0].last, 30);
  tb::CLOSE();
  // The new period opens at 30.00 - 50.00 including tax.
  EXPECT_DOUBLE_EQ(barField("01", "TAKEINC"), -20.00);
  EXPECT_DOUBLE_EQ(barField("01", "TAKEEXC"), -16.67);
}

}  // namespace
}  // namespace qv::testing
