// The corrections of the "YTD, History, etc" menu on key scripts: the
// year-to-date amend screen and resets, the takings excluding tax of a bar, the
// history records (amend, create, delete, delete all) and the report's start.
#include <gtest/gtest.h>

#include "app/jobs/JOBFILES.h"
#include "app/reports/audit/PRIHISTO.h"
#include "app/jobs/MAKEFILE.h"
#include "app/results/FINAMENU.h"
#include "app/results/GPALLOW.h"
#include "app/results/HISTMENU.h"
#include "app/results/UTILMENU.h"
#include "house_fixture.h"
#include "platform/screen/screen.h"

namespace qv::testing {
namespace {

// A test here typically writes its starting figures straight into the tables, loads a key script
// and then calls one menu routine, which takes its keys from that script. The script must be
// loaded before the call. The open tables, ODATE, CDATE and the tax factor are shared between test
// and routine.
class Utilities : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    screen::Options options;
    options.device = screen::Device::Headless;
    options.exitOnScriptEnd = false;
    screen::open(options);
    ASSERT_TRUE(FILEMAKE(kHouse, "HIST"));
    ODATE = Date::fromYMD(2024, 3, 3);
    CDATE = Date::fromYMD(2024, 3, 31);
    TAX(1.2);
  }
  void TearDown() override {
    screen::close();
    HouseTest::TearDown();
  }
  // A multi-bar liquor house with a mainstock and bars 01 and 02.
  void liquorHouse(int houseType = 2) {
    makeHouse(1, houseType);
    product("010001", {.cost = 50, .qtypb = 1});
    bar("00");
    bar("01");
    bar("02");
    // 120 including tax and 100 excluding it agree at the fixture's tax factor: 120 / 1.2 = 100.
    setBar("01", "TAKEINC", 120);
    setBar("01", "TAKEEXC", 100);
  }
  // The guard puts the caller's area back. A failed ASSERT leaves only this helper, so a test
  // naming an unknown bar carries on with the field unset.
  static void setBar(const std::string& code, const std::string& field, double value) {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    ASSERT_TRUE(tb::SEEK(code));
    tb::REPLACE(field, value);
  }
  static void history(Date open, Date close, double takings, double allowances = 0) {
    tb::AreaGuard keep;
    tb::SELECT(6);
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("OPENDATE", open);
    tb::REPLACE("CLOSDATE", close);
    // The difference of the two dates, so 1 January to 29 January is 28 days and one period's
    // closing date can be the next one's opening date.
    tb::REPLACE("NODAYS", close - open);
    tb::REPLACE("TAKEINCL", takings);
    tb::REPLACE("ALLOWANCES", allowances);
    tb::COMMIT();
  }
  // Counts by walking the area, so a record the current view leaves out, such as one marked
  // deleted while those are hidden, does not count.
  static int historyCount() {
    tb::AreaGuard keep;
    tb::SELECT(6);
    int n = 0;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) ++n;
    return n;
  }
  static Date day(int d, int m = 1, int y = 2024) { return Date::fromYMD(y, m, d); }
};

// ---------------------------------------------------------------- year to date

TEST_F(Utilities, AmendingWithoutAChangeDoesNotRecalculate) {
  liquorHouse();
  setBar("01", "FYTDTAKINC", 500);
  screen::loadScript("type 1\nEnter\nEsc\n");
  FINAUPDA();
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_FALSE(barCalculated("01"));
  EXPECT_EQ(barField("01", "FYTDTAKINC"), 500);
}

TEST_F(Utilities, AnAmendedFigureIsStoredAndTheBarRecalculated) {
  liquorHouse();
  // The date, then takings including tax.
  screen::loadScript("type 1\nEnter\nEnter\nCtrl+Y\ntype 750\nEnter\nEsc\n");
  FINAUPDA();
  EXPECT_EQ(barField("01", "FYTDTAKINC"), 750);
  EXPECT_TRUE(barCalculated("01"));
}

// The script types no figure: choosing the bar and leaving is enough for FINAUPDA to store the 0
// over 12.5.
TEST_F(Utilities, PurchaseBarrelageInAMainstockHouseZeroesABarsYearToDateBarrelage) {
  liquorHouse(2);
  CALCBARREL = 2;
  setBar("01", "FYTDBARREL", 12.5);
  screen::loadScript("type 1\nEnter\nEsc\n");
  FINAUPDA();
  EXPECT_EQ(barField("01", "FYTDBARREL"), 0);
}

TEST_F(Utilities, SalesBarrelageIsKeptAndOffered) {
  liquorHouse(2);
  CALCBARREL = 1;
  setBar("01", "FYTDBARREL", 12.5);
  screen::loadScript("type 1\nEnter\nsnap amend\nEsc\n");
  FINAUPDA();
  EXPECT_EQ(barField("01", "FYTDBARREL"), 12.5);
  EXPECT_NE(screen::lastSnap().find("Sales Barrelage"), std::string::npos);
}

TEST_F(Utilities, TheResultsResetStartsEveryBarAtTheOpeningDate) {
  liquorHouse();
  // The two figures sit in different bars and different fields, so a reset that stopped at one bar
  // or left out one of these fields would leave -40 or 3 behind.
  setBar("02", "FYTDRESULT", -40);
  setBar("01", "FYTDBARREL", 3);
  screen::loadScript("type Y\nEnter\n");
  FINARESET();
  for (const char* b : {"00", "01", "02"}) {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    ASSERT_TRUE(tb::SEEK(b));
    EXPECT_EQ(tb::FIELDD("FYTDDATE"), ODATE) << b;
    for (const char* f : {"FYTDTAKINC", "FYTDRESULT", "FYTDBARREL"}) EXPECT_EQ(tb::FIELDN(f), 0) << b << f;
  }
}

TEST_F(Utilities, TheResetsAskFirstAndNoIsTheDefault) {
  liquorHouse();
  setBar("02", "FYTDRESULT", -40);
  screen::loadScript("Enter\n");
  FINARESET();
  EXPECT_EQ(barField("02", "FYTDRESULT"), -40);
}

TEST_F(Utilities, TheSalesResetReachesHiddenLinesToo) {
  liquorHouse();
  line("01", "010001", 1, 0, 0, 1, 100);
  {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    tb::GOTOP();
    tb::REPLACE("FYTDSALE", 9.0);
    tb::REPLACE("FYTDPURC", 4.0);
    // The deleted mark is what hides the line: a reset that passed over marked records would leave
    // 9 and 4 in it.
    tb::DELETE();
  }
  screen::loadScript("type Y\nEnter\n");
  FINPURSALE();
  // With marked records hidden, GOTOP would pass over the line and the checks would not read it.
  tb::DeletedGuard show(false);
  tb::SELECT("TRAN");
  tb::GOTOP();
  EXPECT_EQ(tb::FIELDN("FYTDSALE"), 0);
  EXPECT_EQ(tb::FIELDN("FYTDPURC"), 0);
}

// ---------------------------------------------------------------- takings excluding tax

TEST_F(Utilities, TakingsExcludingTaxUpToTheTakingsIncludingTax) {
  // The limit is the bar's TAKEINC of 120: exactly 120 is accepted, 120.01 is not, and after the
  // cancelled box the old 100 must still stand.
  struct Case {
    const char* typed;
    double stored;
    bool asked;  // the invalid-figure box came up (and was cancelled)
  } cases[] = {
      {"120", 120, false},
      {"120.01", 100, true},
      {"90", 90, false},
  };
  liquorHouse(3);
  for (const auto& c : cases) {
    setBar("01", "TAKEEXC", 100);
    {
      tb::AreaGuard keep;
      tb::SELECT("BARS");
      ASSERT_TRUE(tb::SEEK("01"));
      // Set before each call so that the false expected afterwards comes from TAKEEXCL itself. It
      // is expected for the cancelled figure too, although nothing new is stored then.
      tb::REPLACE("CALCULATED", true);
    }
    // Yes to the warning, bar 1, the figure; Esc cancels the box when it comes;
    // then no bar.
    std::string script = "type Y\ntype 1\nEnter\nCtrl+Y\ntype " + std::string(c.typed) + "\nEnter\n";
    if (c.asked) script += "Esc\n";
    script += "Esc\n";
    screen::loadScript(script);
    TAKEEXCL();
    EXPECT_TRUE(screen::scriptDone()) << c.typed;
    EXPECT_EQ(barField("01", "TAKEEXC"), c.stored) << c.typed;
    EXPECT_FALSE(barCalculated("01")) << c.typed;
  }
}

// ---------------------------------------------------------------- history

TEST_F(Utilities, AmendingKeepsEachPeriodsAllowancesWithItsDates) {
  liquorHouse();
  // Physical order differs from the date order, as after an overwrite.
  history(day(29, 1), day(26, 2), 2000, 22);
  history(day(1, 1), day(29, 1), 1000, 11);
  // Amend the first row in date order (January): its takings.
  screen::loadScript("Enter\nEnter\nCtrl+Y\ntype 1500\nEnter\nEsc\n");
  HISTAMEN();
  tb::SELECT(6);
  // Record order, so GOTO(1) is the period appended first, opening 29 January, and GOTO(2) the one
  // opening 1 January. The amended row came first in date order yet is record 2, so writing back
  // by position would put 1500 on the wrong period.
  tb::SETORDER(0);
  tb::GOTO(1);
  EXPECT_EQ(tb::FIELDD("OPENDATE"), day(29, 1));
  EXPECT_EQ(tb::FIELDN("TAKEINCL"), 2000);
  EXPECT_EQ(tb::FIELDN("ALLOWANCES"), 22);
  tb::GOTO(2);
  EXPECT_EQ(tb::FIELDD("OPENDATE"), day(1, 1));
  EXPECT_EQ(tb::FIELDN("TAKEINCL"), 1500);
  EXPECT_EQ(tb::FIELDN("ALLOWANCES"), 11);
  EXPECT_EQ(tb::FIELDN("NODAYS"), 28);
}

TEST_F(Utilities, AnAmendedRowWithTheDatesTheWrongWayRoundIsAskedAgain) {
  liquorHouse();
  history(day(1, 1), day(29, 1), 1000);
  // The closing date before the opening date: refused (OK), then put right.
  screen::loadScript("Enter\ntype 311223\nPgDn\nsnap refused\nEnter\nEnter\ntype 050224\nPgDn\n");
  HISTAMEN();
  EXPECT_NE(screen::lastSnap().find("Opening Date must be before Closing Date"), std::string::npos);
  tb::SELECT(6);
  tb::GOTOP();
  EXPECT_EQ(tb::FIELDD("CLOSDATE"), day(5, 2));
  // Worked out again from the new closing date: 30 days to 31 January and 5 more make 35, not the
  // 28 stored at first.
  EXPECT_EQ(tb::FIELDN("NODAYS"), 35);
}

TEST_F(Utilities, AFortySixthRecordCannotBeCreatedByHand) {
  liquorHouse();
  // 44 periods of 28 days laid end to end from 1 January 1980, 1232 days in all, so none comes
  // near the 2024 dates typed below. The script's row becomes the 45th and is accepted; the
  // refusal comes after it.
  for (int i = 0; i < 44; ++i) history(day(1, 1, 1980) + 28 * i, day(1, 1, 1980) + 28 * (i + 1), 10);
  screen::loadScript("type 010124\nEnter\ntype 290124\nPgDn\nsnap full\nEnter\n");
  HISTCREA();
  EXPECT_EQ(historyCount(), 45);
  EXPECT_NE(screen::lastSnap().find("Maximum number of History Records has been reached"), std::string::npos);
  EXPECT_TRUE(screen::scriptDone());
}

TEST_F(Utilities, ACreatedRowNeedsItsDates) {
  liquorHouse();
  screen::loadScript("PgDn\nsnap blank\nEnter\nEsc\n");
  HISTCREA();
  EXPECT_EQ(historyCount(), 0);
  EXPECT_NE(screen::lastSnap().find("Dates cannot be blank"), std::string::npos);
}

TEST_F(Utilities, DeletingByASharedOpeningDateRemovesOneEachTime) {
  liquorHouse();
  history(day(1, 1), day(29, 1), 1000);
  history(day(1, 1), day(26, 2), 2000);
  history(day(29, 1), day(26, 2), 3000);
  screen::loadScript("type 010124\nEnter\nEsc\n");
  HISTDELE();
  EXPECT_EQ(historyCount(), 2);
  // The first date removes the second row that shares it. Typing it again finds none left and
  // brings the message, and the row opening 29 January must remain.
  screen::loadScript("type 010124\nEnter\ntype 010124\nEnter\nsnap missing\nEnter\nEsc\n");
  HISTDELE();
  EXPECT_EQ(historyCount(), 1);
  EXPECT_NE(screen::lastSnap().find("date 01/01/24 not found"), std::string::npos);
  tb::SELECT(6);
  tb::GOTOP();
  EXPECT_EQ(tb::FIELDN("TAKEINCL"), 3000);
}

TEST_F(Utilities, DeletingAllHistoryTakesAYes) {
  liquorHouse();
  history(day(1, 1), day(29, 1), 1000);
  screen::loadScript("Enter\n");  // the default answer is No
  HISTALLDEL();
  EXPECT_EQ(historyCount(), 1);
  screen::loadScript("type Y\nEnter\n");
  HISTALLDEL();
  EXPECT_EQ(historyCount(), 0);
}

TEST_F(Utilities, GoFirstFindsTheFirstPeriodOpeningOnOrAfterTheDate) {
  liquorHouse();
  history(day(29, 1), day(26, 2), 2000);
  history(day(1, 1), day(29, 1), 1000);
  EXPECT_EQ(GOFIRST(day(1, 1)), day(1, 1));
  EXPECT_EQ(GOFIRST(day(2, 1)), day(29, 1));
  EXPECT_EQ(GOFIRST(day(1, 6)), day(1, 6));  // after every record: the date itself
}

TEST_F(Utilities, TheReportsStartingDateMustLieInTheHistory) {
  liquorHouse();
  history(day(1, 1), day(29, 1), 1000);
  // A date out of range: Cancel returns without printing.
  screen::loadScript("Ctrl+Y\ntype 010623\nEnter\nsnap range\nEsc\n");
  HISTDATE(1);
  EXPECT_NE(screen::lastSnap().find("Date (01/06/23) Out of Range"), std::string::npos);
  // Both ends of the range are opening dates: the one record closes on 29/01/24, yet the message
  // ends at 01/01/24.
  EXPECT_NE(screen::lastSnap().find("History files for this house are dated from 01/01/24 to 01/01/24"),
            std::string::npos);
}

// ---------------------------------------------------------------- allowances split

TEST(GpAllowances, TypeTwoAtRetailAnyOtherAtCost) {
  EXPECT_TRUE(ALLOWATRETAIL(2));
  for (int type : {0, 1, 3}) EXPECT_FALSE(ALLOWATRETAIL(type)) << type;
}

TEST(GpAllowances, GpAfterAllowancesIsKeptInTheStoredRange) {
  // (1000 - 600 + 20 + 120 / 1.2) x 100 / (1000 + 100) = 47.27...
  EXPECT_NEAR(GPAFTERALLOWANCES(1000, 600, {20, 120}, 1.2), 520.0 * 100 / 1100, 1e-9);
  // (1 + 500) x 100 / 1 is 50100, cut to the upper limit; the next line gives (1 - 50) x 100 / 1 =
  // -4900, cut to the lower. With no takings the divisor would be 0, and the result is 0 instead.
  EXPECT_EQ(GPAFTERALLOWANCES(1, -500, {0, 0}, 1.2), 9999.99);
  EXPECT_EQ(GPAFTERALLOWANCES(1, 50, {0, 0}, 1.2), -999.99);
  EXPECT_EQ(GPAFTERALLOWANCES(0, 50, {0, 0}, 1.2), 0);
}

}  // namespace
}  // namespace qv::testing
