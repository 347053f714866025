// Loading a house's settings into the open-house settings and variables.
#include "app/jobs/HOUSEREC.h"
#include "app/jobs/SETFILES.h"
#include "app/settings/REPCODES.h"
#include "tests/app/jobs/jobs_fixture.h"

namespace qv {
namespace {

namespace tb = qv::tables;

// Tenths win over hundredths when both are on: 3 with dozens and 0 without. Hundredths alone give
// 4 with dozens and 1 without. With neither switch on the mode is 2, whatever dozens says.
TEST(QuantityModes, FromTheThreeSwitches) {
  struct Case {
    bool tenths, hundredths, dozens;
    int mode;
  };
  for (const Case& c : {Case{true, false, true, 3}, Case{false, true, true, 4}, Case{false, false, true, 2},
                        Case{false, false, false, 2}, Case{true, true, false, 0}, Case{true, true, true, 3},
                        Case{false, true, false, 1}, Case{true, false, false, 0}})
    EXPECT_EQ(QUANTITYMODE(c.tenths, c.hundredths, c.dozens), c.mode)
        << c.tenths << c.hundredths << c.dozens;
}

// Renewed strings are written whole: every code present, the title page,
// summary sheet and extended sheet of the default set on.
TEST(ReportCodes, RenewedOnLoading) {
  const std::string fallback = "TI1TA0CE0SY1TK0VC0VL0EX1HI0PL0SH0SC0ST0AS0TT0TG0ET0PB0FB0DS0DD0AR0CR0";
  // An empty or blank string, or one starting with TP instead of TI, is replaced by the whole
  // default set.
  EXPECT_EQ(RENEWREPORTCODES(""), fallback);
  EXPECT_EQ(RENEWREPORTCODES("   "), fallback);
  EXPECT_EQ(RENEWREPORTCODES("TP1TA0"), fallback);
  // Codes already present keep their digit and the missing ones are inserted as 0 in the fixed
  // order. SY therefore becomes 0 here, although the default set has it at 1.
  EXPECT_EQ(RENEWREPORTCODES("TI1VC0EX1AR0"), "TI1TA0CE0SY0TK0VC0VL0EX1HI0PL0SH0SC0ST0AS0TT0TG0ET0PB0FB0DS0DD0AR0CR0");
  // This string already holds TK, which the one above lacks, and comes back unchanged.
  EXPECT_EQ(RENEWREPORTCODES("TI1TK0VC0AR0"), "TI1TK0VC0AR0");
}

class SetFiles : public JobsTest {
 protected:
  void SetUp() override {
    JobsTest::SetUp();
    writeDefaultCategories();
  }
  // Changes fields of the house record of `house`.
  template <typename F>
  void editHouseRecord(const std::string& house, F change) {
    ASSERT_TRUE(FILEOPEN(house, 7));
    change();
    tb::CLOSEALL();
  }
};

TEST_F(SetFiles, LoadsTheHouseRecordAndOpensTheTables) {
  makeHouse("123", 1, 2, {}, Date::fromYMD(2026, 10, 4));
  editHouseRecord("123", [] {
    WRITECLOSDATE(Date::fromYMD(2026, 11, 29));
    tb::REPLACE("DAYS", 56);
    tb::REPLACE("VAT", 17.5);
    tb::REPLACE("TAXNAME", "GST");
    // Zero lines and an empty title layout stand for unset values. Loading must replace them with
    // 20 and "Text Only".
    tb::REPLACE("SFWDLINES", 0);
    tb::REPLACE("TITLLAYOUT", "");
    tb::REPLACE("PRODMAST", "ABC");
    tb::REPLACE("FULLRESUL2", "TP1XX");
    tb::REPLACE("FULLRESUL4", "TP1XX");
  });
  HOUSE("123");
  ASSERT_TRUE(SETFILES(false));

  EXPECT_EQ(STOCKTYPE(), 1);
  EXPECT_EQ(HOUSETYPE(), 2);
  EXPECT_EQ(ODATE, Date::fromYMD(2026, 10, 4));
  EXPECT_EQ(CDATE, Date::fromYMD(2026, 11, 29));
  EXPECT_EQ(NNODAYS, 56);
  // The rate is held as a multiplier: 1 + 17.5 / 100 = 1.175.
  EXPECT_DOUBLE_EQ(TAX(), 1.175);
  EXPECT_EQ(TAXNAME(), "GST");
  EXPECT_EQ(SFWDLINES(), 20);
  EXPECT_EQ(TITLEHEAD(), "Text Only");
  EXPECT_TRUE(MASTERPROD);
  EXPECT_EQ(MASTER, "ABC");
  EXPECT_FALSE(MASTERDESC);
  EXPECT_EQ(FULLRESULT(2).substr(0, 6), "TI1TA0");  // set 2 renewed
  EXPECT_EQ(FULLRESULT(4), "TP1XX");                // set 4 kept
  EXPECT_TRUE(FULLRESACTIVE(1));
  EXPECT_EQ(AGROUPNAME[1].substr(0, 9), "Liquor 01");
  EXPECT_DOUBLE_EQ(ATAX[1], 1.175);  // tax-rated by the creation of the categories
  // The default categories were written with TENTHS true, which loading turns into this fraction
  // setting.
  EXPECT_EQ(FRACTION[1], kTenths);
  EXPECT_EQ(BARTOTAL, 0);             // a multi-bar house without bars yet
  EXPECT_EQ(ABAR[1], "  ");
  EXPECT_EQ(tb::AREAOF("TRAN"), 1);
  EXPECT_EQ(tb::AREAOF("HOUS"), 7);
  EXPECT_EQ(tb::AREAOF("MAPR"), 0);  // PRODFILE.ABC does not exist

  tb::SELECT(7);
  EXPECT_EQ(tb::FIELDN("SFWDLINES"), 20);  // written back
}

class SetFilesOnScreen : public JobsScreenTest {};

// Loading a house once left the panel to whichever screen drew next.
TEST_F(SetFilesOnScreen, LoadingAHouseShowsItOnTheHousePanelUnlessQuiet) {
  writeDefaultCategories();
  makeHouse("123", 1, 1, {});
  ASSERT_TRUE(FILEOPEN("123", 7));
  tb::REPLACE("NAME", "THE CROWN");
  tb::REPLACE("LOCATION", "MARKET SQUARE");
  tb::CLOSEALL();
  HOUSE("123");
  // The quiet load has to come first: once the panel has been drawn, the name would stay on the
  // screen and the check for its absence would prove nothing.
  ASSERT_TRUE(SETFILES(false, true, true));
  EXPECT_EQ(screen::snapText().find("THE CROWN"), std::string::npos);
  ASSERT_TRUE(SETFILES(false));
  const std::string shown = screen::snapText();
  const std::string row0 = shown.substr(0, shown.find('\n'));
  EXPECT_NE(row0.find(" 123 THE CROWN"), std::string::npos) << row0;
  EXPECT_NE(shown.find("     MARKET SQUARE"), std::string::npos);
}

TEST_F(SetFiles, BarsOfAMultiBarHouseAndASingleBarHouseLeavesThemAlone) {
  makeHouse("100", 1, 1, {});
  addProducts("100", {{"010001", ""}});
  makeHouse("200", 1, 3, {ProductStart::CopyHouse, "100", LineStart::BlankForClosingStock, 3});
  HOUSE("200");
  ASSERT_TRUE(SETFILES(false, false));
  EXPECT_EQ(BARTOTAL, 3);
  EXPECT_EQ(ABAR[1], "01");
  EXPECT_EQ(ABAR[3], "03");
  EXPECT_EQ(ABAR[4], "  ");
  EXPECT_FALSE(tb::USED());  // openAll false leaves every table closed

  // 7 is a marker value. Loading a single-bar house must leave the bar count as it finds it, but
  // the bar numbers are cleared, so the 01 left by house 200 is gone.
  BARTOTAL = 7;
  HOUSE("100");
  ASSERT_TRUE(SETFILES(false));
  EXPECT_EQ(BARTOTAL, 7);
  EXPECT_EQ(ABAR[1], "  ");
}

TEST_F(SetFiles, CompanyLinesOfThePreviousUserNameAreRenewed) {
  // The company name is set before the house is made so that the new house record stores it. Only
  // then is it declared the previous name and a new one set, as happens when a user changes name.
  CNAME(1, 1, "OLD AUDITS LTD");
  CNAME(1, 2, "LEEDS");
  makeHouse("123", 1, 1, {});
  COLDNAME(1, "OLD AUDITS LTD");
  COLDNAME(2, "LEEDS");
  CNAME(1, 1, "NEW AUDITS LTD");
  CNAME(1, 2, "YORK");
  HOUSE("123");
  ASSERT_TRUE(SETFILES(false));
  EXPECT_EQ(AUDIT1(), "NEW AUDITS LTD");
  EXPECT_EQ(AUDIT2(), "YORK");
  tb::SELECT(7);
  // The house's line matched the previous name, so it was replaced, and the replaced text is kept
  // in the NAMELOLD field.
  EXPECT_EQ(READNAMELINE("NAMELINE1"), "NEW AUDITS LTD");
  EXPECT_EQ(READNAMELINE("NAMELOLD1"), "OLD AUDITS LTD");
  EXPECT_NE(tb::FIELDRAW("NAMELINE1").substr(0, 3), "NEW");  // stored enciphered

  // Lines of another company stay.
  tb::CLOSEALL();
  // The stored line no longer equals the previous name, so the change of current name must not
  // reach this house.
  COLDNAME(1, "SOMEONE ELSE");
  CNAME(1, 1, "THIRD LTD");
  ASSERT_TRUE(SETFILES(false));
  EXPECT_EQ(AUDIT1(), "NEW AUDITS LTD");
}

TEST_F(SetFiles, BlankLinesWithNoPreviousNameTakeTheCurrentName) {
  makeHouse("123", 1, 1, {});  // CNAME blank: the house's lines are blank
  // The previous name is blank after the settings reset, so the house's blank line counts as a
  // match and takes the current name.
  CNAME(1, 1, "ACME STOCKTAKERS");
  HOUSE("123");
  ASSERT_TRUE(SETFILES(false));
  EXPECT_EQ(AUDIT1(), "ACME STOCKTAKERS");
}

TEST_F(SetFiles, EmptyCashTableGetsItsRecordAndAMalformedHouseIsRefused) {
  makeHouse("123", 1, 1, {});
  // makeHouse already gave the cash table its one record. Making the table again leaves it empty,
  // which is the state SETFILES has to repair.
  ASSERT_TRUE(CASHMAKE("123"));
  HOUSE("123");
  ASSERT_TRUE(SETFILES(true));
  EXPECT_EQ(rows("CASHFILE.123"), 1);
  EXPECT_EQ(STARTDAY(), 1);
  HOUSE("../");
  EXPECT_FALSE(SETFILES(true));
}

}  // namespace
}  // namespace qv

#include "app/jobs/OPENHOUS.h"

namespace qv {
namespace {

class OpenHouse : public JobsTest {};

TEST_F(OpenHouse, OpensACurrentHouseAndRefusesANewerOne) {
  makeHouse("123", 1, 1, {});
  ATAX[3] = 9;
  BARTOTAL = 5;
  EXPECT_TRUE(OPENHOUSE("123"));
  EXPECT_EQ(HOUSE(), "123");
  // ATAX2 holds the loaded multiplier times 100, so a rate of 1.175 would appear as 117.5. ATAX[3]
  // is read after the opening, so the 9 set above is not assumed.
  EXPECT_EQ(ATAX2[3], 100 * ATAX[3]);
  EXPECT_EQ(tables::AREAOF("TRAN"), 1);
  CLOSEHOUSE();
  EXPECT_FALSE(tables::USED());

  makeHouse("124", 1, 1, {});
  ASSERT_TRUE(FILEOPEN("124", 7));
  // Any version above the current 2.97 marks the house as made by a newer program.
  tables::REPLACE("VERSION", 3.10);
  tables::CLOSEALL();
  // The current house is set beforehand to show that a refused opening leaves it unchanged and
  // leaves no stock table open.
  HOUSE("123");
  EXPECT_FALSE(OPENHOUSE("124"));
  EXPECT_EQ(HOUSE(), "123");
  EXPECT_EQ(tables::AREAOF("TRAN"), 0);
  EXPECT_FALSE(OPENHOUSE("../"));
}

}  // namespace
}  // namespace qv
