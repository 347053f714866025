// Start New Period on small houses of both stock types against a hand-worked
// roll: the house record, the lines, history, year to date, tills, takings and
// sundries, the histories of 450 days, the audit report and the next-stocktake
// purchases; then a write failing at every step of the roll and the process
// killed part-way: the house's files stay byte for byte as they were, and a
// run again gives the files of an unbroken roll.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "app/entry/PURCPOST.h"
#include "app/jobs/AREPFILE.h"
#include "app/jobs/FILESWAP.h"
#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/results/BARCALC.h"
#include "app/results/NEWPERIOD.h"
#include "app/results/STARTNEW.h"
#include "platform/text/TEXTUTIL.h"
#include "house_fixture.h"
#include "platform/screen/screen.h"
#include "platform/tables/tablesint.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;
namespace d = qv::tables::detail;

// Builds a small stocktaking house on disk, rolls it to its next period and checks the tables left
// behind. Most tests share one path: the liquor house is entered and calculated, a test may alter
// a table, roll() runs the job, and the readers reopen single files by name to look at the result.
// The calculation has to run before the roll, because the roll carries calculated figures into the
// history and the year to date. The last two tests put a counting file layer under the table
// engine, so that a roll can be stopped at a chosen write, and compare the whole data folder byte
// by byte.
Date day(int d, int m, int y = 2024) { return Date::fromYMD(y, m, d); }

// Adds to the shared house fixture what the roll needs: a screen without a display, the tables of
// a complete house, and readers that look at files after the roll rather than at the areas the
// house was opened in.
class NewPeriod : public HouseTest {
 protected:
  // The base set-up comes first because it resets the settings and house variables; a tax rate or
  // sale ratio set before it would be lost. With exitOnScriptEnd off, a prompt that finds no more
  // scripted keys does not end the test process.
  void SetUp() override {
    HouseTest::SetUp();
    screen::Options options;
    options.device = screen::Device::Headless;
    options.exitOnScriptEnd = false;
    screen::open(options);
    TAX(1.2);
    SALERATIO = 1;
  }
  // The real file system goes back before anything else. A test that stops on a failed assertion
  // can leave the engine pointing at a counting layer that was local to the test, and the base
  // tear-down still closes tables through the engine.
  void TearDown() override {
    d::setFileSystem(nullptr);
    screen::close();
    HouseTest::TearDown();
  }

  // Every table of a house, the house record of a period 3rd to 31st March
  // 2024 (reference 999), and the audit report.
  void makeTables(int stockType, int houseType) {
    // These tables are made before makeHouse, whose ALLOPEN then finds them on disk and opens them
    // with the rest. The house record in area 7 depends on that, as the USED check below shows.
    for (const auto& make : {HOUSMAKE, TAKEMAKE, XTAKMAKE, CASHMAKE, INVOMAKE, HIDAMAKE, HISAMAKE, HIPUMAKE})
      ASSERT_TRUE(make(kHouse));
    for (const char* kind : {"HIST", "PURC", "PLUS"}) ASSERT_TRUE(FILEMAKE(kHouse, kind));
    makeHouse(stockType, houseType);
    // The working dates are set to the same values as the house record written below: 3rd to 31st
    // March is 31 - 3 = 28 days.
    ODATE = day(3, 3);
    CDATE = day(31, 3);
    NNODAYS = 28;
    tb::SELECT(7);
    ASSERT_TRUE(tb::USED());
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("OPENDATE", ODATE);
    // The closing date goes through its own writer, and the tests read it back with READCLOSDATE
    // instead of as a plain date field.
    ASSERT_TRUE(WRITECLOSDATE(CDATE));
    tb::REPLACE("DAYS", 28);
    tb::REPLACE("REF", 999);
    tb::REPLACE("STOCKTAKER", "AB");
    tb::REPLACE("YEAREND", day(18, 5));
    tb::REPLACE("PLANDATE", day(30, 3));
    tb::REPLACE("SOHADJUST", 0);
    tb::REPLACE("NEXTNOTE01", "Check the optics");
    tb::REPLACE("LASTDAT2", day(4, 2));
    tb::COMMIT();
    // Two headings, each with text under it, so that a test can tell that the roll empties the
    // text and keeps the headings.
    ASSERT_TRUE(WRITEAREP(kHouse, "<h>RESULT\r\nA shortage of 28.00.\r\n\r\n  <h>GENERAL\r\nClean.\r\n"));
    ASSERT_TRUE(FILEOPEN(kHouse, 14));
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("MONEY01", 150.0);
    tb::REPLACE("CASHFLOAT", 50.0);
    ASSERT_TRUE(FILEOPEN(kHouse, 15));
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("TEXTLINE1", "Stocktake fee");
    tb::REPLACE("VALUE1", 90.0);
    tb::REPLACE("INVNUMBER", "A12");
    tb::COMMITALL();
  }

  // The liquor house of the report tests: a mainstock and two bars.
  void liquorHouse() {
    // Stock type 1 values lines at selling price, so each bar's result is its takings against its
    // sales value. The figures are chosen to be worked by hand; several tests depend on them, so a
    // changed quantity, cost or price here changes expected values further down.
    makeTables(1, 2);
    category(1, true, 1.2);
    category(2, false, 1.2);
    product("010001", {.cost = 50, .qtypb = 1});
    product("020001", {.cost = 10});
    product("020002", {.cost = 10});   // its line is all zero: removed
    product("020003", {.cost = 10});   // kept by its status
    product("020004", {.cost = 10});   // sold two periods ago: hidden
    setProduct("020003", "KEEP", "K");
    bar("00");
    bar("01");
    bar("02");
    barText("00", "BARNAME", "MAINSTOCK");
    barN("01", "TAKEINC", 1440);
    barN("01", "TAKEEXC", 1200);
    barN("01", "FYTDTAKINC", 10000);
    barN("02", "TAKEINC", 500);
    barN("02", "TAKEEXC", 416.67);
    barN("01", "TILLTYPE", 1);
    barN("01", "TILLOPEN", 5000);   // no readings: keeps its grand total
    barN("02", "TILLTYPE", 1);
    barN("02", "TILL1", 6000);
    barN("02", "TILL2", 500);
    barN("02", "TILLADJUST", 7);
    barText("02", "NOTES1", "Optics checked");
    // Mainstock: 10 + 20 - 1 - 14 = 15 units went out, which equals the 10 and 5 received by the
    // two bars. The 14 left, at a cost of 50, become the 700 of opening cost after the roll.
    line("00", "010001", 10, 20, 1, 14, 0);
    // 2 + 10 - 2 = 10 sold at 120 makes 1200; the next line sells 5 + 5 = 10 at 30, another 300.
    // Bar 01 should therefore have taken 1500 and took 1440.
    line("01", "010001", 2, 10, 0, 2, 120);
    line("01", "020001", 5, 5, 0, 0, 30);
    line("01", "020002", 0, 0, 0, 0, 30);
    line("01", "020003", 0, 0, 0, 0, 30);
    line("01", "020004", 0, 0, 0, 0, 30);
    lineN("01", "020004", "OLDSAL2", 3);
    // 0 + 5 - 1 = 4 sold at 120 makes 480. The allowance of 12 lowers what bar 02 should have
    // taken to 468, against takings of 500.
    line("02", "010001", 0, 5, 0, 1, 120);
    allowance("02", true, "V", "STAFF DRINKS", "00", 0, 12);
    // This row is what makes the period count as having takings entered. The sales ladder of the
    // lines shifts because of it, and one test empties the table to see the ladder stay.
    takingsRow("01", 1440);
    // Fills the calculated fields of the bars and the house totals from the lines above. It runs
    // after the last entry, since the roll stores these figures as the closed period's.
    BARCALCALL();
    tb::COMMITALL();
  }

  static void barN(const std::string& b, const char* field, double v) {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    ASSERT_TRUE(tb::SEEK(b));
    ASSERT_TRUE(tb::REPLACE(field, v)) << field;
  }
  static void barText(const std::string& b, const char* field, const std::string& v) {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    ASSERT_TRUE(tb::SEEK(b));
    ASSERT_TRUE(tb::REPLACE(field, v)) << field;
  }
  static void setProduct(const std::string& item, const char* field, const std::string& v) {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    ASSERT_TRUE(tb::SEEK(item));
    tb::REPLACE(field, v);
  }
  static void lineN(const std::string& b, const std::string& item, const char* field, double v) {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    ASSERT_TRUE(tb::SEEK(b + item));
    tb::REPLACE(field, v);
  }
  // Opens the takings table just for this row and closes it again, with the guard restoring the
  // caller's area. The row is dated at the period's opening day.
  static void takingsRow(const std::string& b, double amount) {
    tb::AreaGuard keep;
    ASSERT_TRUE(FILEOPEN(kHouse, 16));
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("BAR", b);
    tb::REPLACE("DATEFROM", day(3, 3));
    tb::REPLACE("ADDITION", true);
    tb::REPLACE("TAKE1", amount);
    tb::COMMIT();
    tb::CLOSE();
  }

  // Rolls the open house to the 28th April.
  static bool roll(bool newYear = false, Date closing = day(28, 4)) {
    NewPeriodChoice choice;
    choice.newClosing = closing;
    choice.initials = "JB";
    choice.newYear = newYear;
    // TAKINGSENTERED() is evaluated before the job starts, so it judges the takings of the period
    // being closed, not the emptied tables of the new one.
    return RUNNEWPERIOD(choice, TAKINGSENTERED());
  }

  // Opens one table of the house in a free area for a look.
  struct Look {
    // The table stays open as long as the object lives and is the current area meanwhile, so the
    // field reads that follow a Look in a test refer to its file.
    explicit Look(const std::string& file) : use(DATAPATH(file)) {}
    tb::ScopedUse use;
  };
  static int count(const std::string& file, const std::function<bool()>& which = {}) {
    // Deleted records are counted too, against the fixture's usual setting. A count of 0 therefore
    // means that no such record is left in the file, not merely that it is hidden.
    const tb::DeletedGuard show(false);
    Look look(file);
    int n = 0;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      if (!which || which()) ++n;
    return n;
  }
  // Walks the current table record by record, so it needs no index. On success the table is left
  // standing on the line found, and the callers read from that position.
  static bool seekLine(const std::string& barcode) {
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      if (tb::FIELDC("BARCODE") == barcode) return true;
    return false;
  }
  static double lineAfter(const std::string& barcode, const char* field) {
    // Hidden lines have to be visible here, because a hidden line still carries its sales ladder.
    // The answer -12345 then means the line is gone from the file, and cannot be confused with a
    // field that is 0.
    const tb::DeletedGuard show(false);
    Look look("TRANFILE.001");
    return seekLine(barcode) ? tb::FIELDN(field) : -12345;
  }
  static bool lineHidden(const std::string& barcode) {
    const tb::DeletedGuard show(false);
    Look look("TRANFILE.001");
    // False covers two cases: the line is present and not hidden, or it is not in the file at all.
    return seekLine(barcode) && tb::DELETED();
  }
  static double barAfter(const std::string& b, const char* field) {
    Look look("BARSFILE.001");
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      if (tb::FIELDC("BAR") == b) return tb::FIELDN(field);
    return -12345;
  }

  // Every file of the data folder, by name, with its bytes.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::directory_iterator(root_ / "data")) {
      std::ifstream in(entry.path(), std::ios::binary);
      all[entry.path().filename().string()] =
          entry.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "<folder>";
    }
    return all;
  }
};

TEST_F(NewPeriod, TheHouseRecordMovesOnAPeriod) {
  liquorHouse();
  ASSERT_TRUE(roll(true));
  Look look("HOUSEINF.001");
  // The new period opens on the old closing date, with no day between them; 31st March to 28th
  // April gives the 28 days checked below.
  EXPECT_EQ(tb::FIELDD("OPENDATE"), day(31, 3));
  EXPECT_EQ(READCLOSDATE(), day(28, 4));
  EXPECT_EQ(tb::FIELDN("DAYS"), 28);
  EXPECT_EQ(tb::FIELDN("REF"), 1);  // 999 is followed by 1
  // The date ladder moves one step: the old opening date, 3rd March, enters LASTDAT2, and the 4th
  // February that stood there moves to LASTDAT3.
  EXPECT_EQ(tb::FIELDD("LASTDAT2"), day(3, 3));
  EXPECT_EQ(tb::FIELDD("LASTDAT3"), day(4, 2));
  EXPECT_EQ(tb::FIELDD("VALUDATE"), day(27, 4));
  EXPECT_EQ(tb::FIELDD("PLANDATE"), day(29, 4));
  EXPECT_EQ(tb::FIELDD("YEAREND"), day(18, 5, 2025));  // 20 days away, a 28-day period
  EXPECT_EQ(trim(tb::FIELDC("LASTNOTE01")), "Check the optics");
  EXPECT_EQ(trim(tb::FIELDC("NEXTNOTE01")), "");
  EXPECT_EQ(trim(tb::FIELDC("STOCKTAKER")), "JB");
}

TEST_F(NewPeriod, AYearEndFarAwayStaysAndWeekdayValuationDates) {
  liquorHouse();
  tb::SELECT(7);
  tb::REPLACE("YEAREND", day(27, 6));  // 60 days after the new closing date
  tb::REPLACE("SOHADJUST", 2);          // the last Sunday before the closing date
  tb::COMMIT();
  // A new year is asked for here as well, so the choice alone does not move the year end: 20 days
  // after the new closing date it moves on a year, 60 days after it stays.
  ASSERT_TRUE(roll(true));
  Look look("HOUSEINF.001");
  EXPECT_EQ(tb::FIELDD("YEAREND"), day(27, 6));
  EXPECT_EQ(tb::FIELDD("VALUDATE"), day(21, 4));  // 28th April 2024 is itself a Sunday
}

TEST_F(NewPeriod, LinesRollTheirClosingStockIntoOpeningStock) {
  liquorHouse();
  ASSERT_TRUE(roll());
  EXPECT_EQ(lineAfter("00010001", "OPEN"), 14);
  EXPECT_EQ(lineAfter("00010001", "SALE"), 14);
  EXPECT_EQ(lineAfter("00010001", "OPENCOST"), 700);
  EXPECT_EQ(lineAfter("00010001", "PURC"), 0);
  EXPECT_EQ(lineAfter("00010001", "CLOS"), 0);
  EXPECT_EQ(lineAfter("00010001", "FYTDPURC"), 20);
  EXPECT_EQ(lineAfter("00010001", "FYTDCRED"), 1);
  EXPECT_EQ(lineAfter("01010001", "OLDSALE"), 10);   // takings were entered: the ladder shifts
  EXPECT_EQ(lineAfter("01010001", "FYTDSALE"), 10);
  EXPECT_EQ(lineAfter("01010001", "OLDSELL"), 120);
  EXPECT_EQ(lineAfter("01020002", "OPEN"), -12345);   // nothing at all: removed for good
  EXPECT_FALSE(lineHidden("01020003"));                // kept by its product's status
  EXPECT_TRUE(lineHidden("01020004"));                 // hidden, with its ladder
  EXPECT_EQ(lineAfter("01020004", "OLDSAL3"), 3);
  EXPECT_FALSE(lineHidden("01020001"));                // sold out this period: its sales stay
}

TEST_F(NewPeriod, WithoutTakingsTheSalesLadderStays) {
  liquorHouse();
  {
    ASSERT_TRUE(FILEOPEN(kHouse, 16));
    tb::ZAP();
    tb::COMMIT();
    tb::CLOSE();
  }
  ASSERT_TRUE(roll());
  // The same line shows 10 here when takings were entered. Without them the sale is not pushed
  // onto the ladder, and the previous dates of the house record stay in step with it.
  EXPECT_EQ(lineAfter("01010001", "OLDSALE"), 0);
  Look look("HOUSEINF.001");
  EXPECT_EQ(tb::FIELDD("LASTDAT2"), day(4, 2));
  EXPECT_EQ(barAfter("01", "LASTTAKINC"), 1440);  // the takings ladder shifts in any case
}

TEST_F(NewPeriod, TheClosedPeriodGoesIntoTheHistory) {
  liquorHouse();
  // Read before the roll, while the bar still holds the closed period's calculated figure; the
  // history has to receive exactly this value.
  const double barrelage = barField("00", "BARRELAGTL");
  ASSERT_TRUE(roll());
  Look look("HISTFILE.001");
  ASSERT_EQ(tb::LASTREC(), 1);
  tb::GOTOP();
  EXPECT_EQ(tb::FIELDD("OPENDATE"), day(3, 3));
  EXPECT_EQ(tb::FIELDD("CLOSDATE"), day(31, 3));
  EXPECT_EQ(tb::FIELDN("NODAYS"), 28);
  // House totals over both bars: 1440 + 500 = 1940 including tax, and 1200 + 416.67 = 1616.67
  // without.
  EXPECT_EQ(tb::FIELDN("TAKEINCL"), 1940);
  EXPECT_NEAR(tb::FIELDN("TAKEEXCL"), 1616.67, 0.001);
  // Cost of what the bars sold: bar 01 used 10 x 50 + 10 x 10 = 600 and bar 02 used 4 x 50 = 200.
  // The mainstock's transfers are not counted again.
  EXPECT_EQ(tb::FIELDN("CONSCOST"), 800);
  // Bar 01 is 1440 - 1500 = -60 and bar 02 is 500 - 468 = 32, together -28.
  EXPECT_EQ(tb::FIELDN("RESULT"), -28);
  EXPECT_EQ(tb::FIELDN("ALLOWANCES"), 12);
  EXPECT_EQ(tb::FIELDN("BARRELAGE"), barrelage);
  // Stock left in the whole house at cost: 14, 2 and 1 units of the first product, so 17 x 50 =
  // 850.
  EXPECT_EQ(tb::FIELDN("CLOSCOST"), 850);
}

TEST_F(NewPeriod, YearToDateTillsAndTheBarsNewTakings) {
  liquorHouse();
  ASSERT_TRUE(roll());
  // The 10000 already in the year to date plus the 1440 of the closed period.
  EXPECT_EQ(barAfter("01", "FYTDTAKINC"), 11440);
  EXPECT_EQ(barAfter("01", "FYTDRESULT"), 1440 - 1500);
  EXPECT_EQ(barAfter("02", "FYTDRESULT"), 500 - (480 - 12));
  EXPECT_EQ(barAfter("02", "FYTDALLOWA"), 12);
  EXPECT_EQ(barAfter("01", "TILLOPEN"), 5000);   // a grand-total till without readings keeps its total
  // The closing readings 6000 and 500 are added to make the new opening total. The adjustment of 7
  // is not part of it and is cleared.
  EXPECT_EQ(barAfter("02", "TILLOPEN"), 6500);
  EXPECT_EQ(barAfter("02", "TILL1"), 0);
  EXPECT_EQ(barAfter("02", "TILLADJUST"), 0);
  EXPECT_EQ(barAfter("01", "TAKEINC"), 0);
  Look look("BARSFILE.001");
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (tb::FIELDC("BAR") == "02") {
      EXPECT_EQ(trim(tb::FIELDC("NOTES1")), "");
    }
}

TEST_F(NewPeriod, ANewFinancialYearStartsTheYearToDateAtTheNewOpeningDate) {
  liquorHouse();
  ASSERT_TRUE(roll(true));
  // Neither the earlier 10000 nor the 1440 of the period just closed is carried into the new year.
  EXPECT_EQ(barAfter("01", "FYTDTAKINC"), 0);
  EXPECT_EQ(barAfter("01", "FYTDRESULT"), 0);
  Look look("BARSFILE.001");
  tb::GOTOP();
  EXPECT_EQ(tb::FIELDD("FYTDDATE"), day(31, 3));
}

TEST_F(NewPeriod, CarriedSundriesOpenTheNewTakings) {
  liquorHouse();
  {
    ASSERT_TRUE(FILEOPEN(kHouse, 17));
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("BAR", "02");
    tb::REPLACE("ADD1AMNT", 50.0);
    tb::REPLACE("ADD1NEXT", true);
    tb::COMMIT();
    tb::CLOSE();
  }
  DIRECTTAKE(0);  // amounts including tax
  ASSERT_TRUE(roll());
  // An addition of 50 marked for the next period is remembered as last period's amount and taken
  // off the new takings, which therefore start at -50 instead of 0.
  EXPECT_EQ(barAfter("02", "TAKEINC"), -50);
  Look look("XTAKFILE.001");
  tb::GOTOP();
  EXPECT_EQ(tb::FIELDN("ADD1LAST"), 50);
  EXPECT_EQ(tb::FIELDN("ADD1AMNT"), 0);
}

TEST_F(NewPeriod, TheOtherTablesOfThePeriod) {
  liquorHouse();
  CASHREC(3);
  ASSERT_TRUE(roll());
  // makeTables created this table, so its absence shows that the roll removed it, along with its
  // index.
  EXPECT_FALSE(fs::exists(root_ / "data" / "PLUSFILE.001"));
  EXPECT_FALSE(fs::exists(root_ / "data" / "PLUSINDX.001"));
  {
    Look look("CASHFILE.001");
    // Money of 150 is brought forward and the entry fields start again at 0; the float of 50 does
    // not appear in the amount brought forward.
    EXPECT_EQ(tb::FIELDN("CASHBFWD"), 150);
    EXPECT_EQ(tb::FIELDN("MONEY01"), 0);
    EXPECT_EQ(tb::FIELDN("CASHFLOAT"), 0);
  }
  {
    Look look("INVOFILE.001");
    EXPECT_EQ(trim(tb::FIELDC("TEXTLINE1")), "");
    EXPECT_EQ(tb::FIELDN("VALUE1"), 0);
    EXPECT_EQ(trim(tb::FIELDC("INVNUMBER")), "");
  }
  EXPECT_EQ(READAREP(kHouse).value_or(""), "<h>RESULT\r\n\r\n\r\n  <h>GENERAL\r\n\r\n\r\n");
  EXPECT_EQ(count("LEDGFILE.001"), 1);  // the mainstock's line
  EXPECT_GE(count("TAKEFILE.001"), 1);
}

TEST_F(NewPeriod, StockDatesAndTheSalesAndPurchaseHistories) {
  liquorHouse();
  // A period of long ago, whose sales go now.
  tb::SELECT(18);
  tb::APPENDBLANK();
  tb::REPLACE("STOCKREF", 500);
  // 1st January 2022 is 820 days before the old closing date, well beyond the 450 days that sales
  // are kept. The date stands in area 18 and the sales in area 19, linked by STOCKREF.
  tb::REPLACE("OPENDATE", day(1, 1, 2022));
  tb::SELECT(19);
  tb::APPENDBLANK();
  tb::REPLACE("STOCKREF", 500);
  tb::COMMITALL();
  ASSERT_TRUE(roll());
  EXPECT_EQ(count("HIDAFILE.001", [] { return tb::FIELDN("STOCKREF") == 999; }), 1);
  EXPECT_EQ(count("HISAFILE.001", [] { return tb::FIELDN("STOCKREF") == 500; }), 0);
  // The four are the mainstock line, two lines of bar 01 and the line of bar 02; the lines with no
  // movement add nothing.
  EXPECT_EQ(count("HISAFILE.001", [] { return tb::FIELDN("STOCKREF") == 999; }), 4);  // lines that sold
}

TEST_F(NewPeriod, APeriodOfMoreThan450DaysKeepsItsOwnSalesHistory) {
  liquorHouse();
  tb::SELECT(7);
  // The period now being closed is itself 820 days long. Judged by its opening date alone, its
  // sales would be dropped as too old in the same run that writes them.
  tb::REPLACE("OPENDATE", day(1, 1, 2022));
  tb::COMMIT();
  ASSERT_TRUE(roll());
  EXPECT_EQ(count("HISAFILE.001", [] { return tb::FIELDN("STOCKREF") == 999; }), 4);
}

TEST_F(NewPeriod, TheFirstPeriodOfANewJobWritesNoHistory) {
  liquorHouse();
  tb::SELECT(7);
  // An empty opening date marks a job that has had no period yet. No history record is written,
  // but the bars are still cleared for the new period, as the notes show.
  tb::REPLACE("OPENDATE", Date());
  tb::COMMIT();
  ASSERT_TRUE(roll());
  EXPECT_EQ(count("HISTFILE.001"), 0);
  Look look("BARSFILE.001");
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) EXPECT_EQ(trim(tb::FIELDC("NOTES1")), "");
}

TEST_F(NewPeriod, TheFortySixthPeriodOverwritesTheOldest) {
  liquorHouse();
  tb::SELECT(6);
  // Fills the history to its 45 records with 28-day periods end to end, each closing on the day
  // the next one opens. The first, of 1st January 2000, is the one to be replaced.
  for (int i = 0; i < 45; ++i) {
    tb::APPENDBLANK();
    tb::REPLACE("OPENDATE", day(1, 1, 2000) + 28 * i);
    tb::REPLACE("CLOSDATE", day(1, 1, 2000) + 28 * (i + 1));
  }
  tb::COMMIT();
  ASSERT_TRUE(roll());
  EXPECT_EQ(count("HISTFILE.001"), 45);
  EXPECT_EQ(count("HISTFILE.001", [] { return tb::FIELDD("OPENDATE") == day(1, 1, 2000); }), 0);
  EXPECT_EQ(count("HISTFILE.001", [] { return tb::FIELDD("OPENDATE") == day(3, 3); }), 1);
}

TEST_F(NewPeriod, NextStocktakeDeliveriesBecomeThePeriodsPurchases) {
  liquorHouse();
  ASSERT_TRUE(FILEMAKE(kHouse, "NPUR"));
  // The next-stocktake table was made after the house was opened, so the house is opened again to
  // bring it into area 21.
  ALLOPEN();
  {
    tb::SELECT(21);
    ASSERT_TRUE(tb::USED());
    PurchaseLine p;
    p.supplier = "ABC";
    p.delnote = "N1";
    // Two days after the old closing date, so the delivery belongs to the period that the roll
    // opens.
    p.date = day(2, 4);
    p.barcode = "00010001";
    p.quantity = 6;
    p.cost = 50;
    ASSERT_TRUE(APPENDPURCHASE(p));
    tb::COMMIT();
  }
  // The posting may offer the selling prices of lines it made: left with Esc.
  screen::loadScript("Esc\nEsc\nEsc\nEsc\n");
  ASSERT_TRUE(roll());
  // The delivery has moved rather than been copied: it leaves this table, appears once among the
  // purchases, and its 6 units are posted to the line that the roll had reset to 0.
  EXPECT_EQ(count("NPURFILE.001"), 0);
  EXPECT_EQ(count("PURCFILE.001"), 1);
  EXPECT_EQ(lineAfter("00010001", "PURC"), 6);
}

TEST_F(NewPeriod, AGrossProfitHouseCarriesItsStockAsOpeningStock) {
  // Stock type 2 works from values at cost: the bar's opening stock and purchases are amounts of
  // money, and the line serves to value the closing stock, 50 x 2 = 100.
  makeTables(2, 1);
  product("010001", {.cost = 2});
  bar("01");
  barN("01", "OPENSTOCK", 300);
  barN("01", "PURC1", 200);
  barN("01", "TAKEINC", 600);
  barN("01", "TAKEEXC", 500);
  barN("01", "ALLO1", 10);
  barN("01", "ALLO1TYPE", 1);
  barN("01", "ALLO2", 24);
  barN("01", "ALLO2TYPE", 2);
  line("01", "010001", 0, 0, 0, 50, 0);  // 100.00 in stock
  takingsRow("01", 600);
  BARCALCALL();
  tb::COMMITALL();
  ASSERT_TRUE(roll());
  EXPECT_EQ(barAfter("01", "OPENSTOCK"), 100);
  EXPECT_EQ(barAfter("01", "PURC1"), 0);
  EXPECT_EQ(barAfter("01", "ALLO2"), 0);
  // Consumption 300 + 200 - 100 = 400: gross profit 100; allowances 10 at cost, 20 at retail excl.
  EXPECT_EQ(barAfter("01", "FYTDGROSPR"), 100);
  EXPECT_EQ(barAfter("01", "FYTDADJUST"), 10);
  EXPECT_EQ(barAfter("01", "FYTDALLOWA"), 20);
  Look look("HISTFILE.001");
  tb::GOTOP();
  EXPECT_EQ(tb::FIELDN("CONSCOST"), 400);
  EXPECT_EQ(tb::FIELDN("CLOSCOST"), 100);
  // The allowance of 24 is 24 / 1.2 = 20 without tax, and it is added to the takings too: 500 + 20
  // = 520.
  EXPECT_NEAR(tb::FIELDN("GPAFTERALL"), 25.0, 0.005);  // (100 + 10 + 20) x 100 / 520
}

// ---------------------------------------------------------------- failures

// The table engine's file seam counting writes and syncs, failing from the
// Nth on (0: never), or ending the process there.
class FailingFiles : public d::FileSystem {
 public:
  // The kill flag chooses between the two ways of stopping: an error returned to the engine, which
  // can then clean up, or the end of the process, after which nothing more runs.
  FailingFiles(int failAt, bool kill) : failAt_(failAt), kill_(kill) {}
  int steps() const { return steps_; }

  class FailingFile : public d::File {
   public:
    FailingFile(std::unique_ptr<d::File> real, FailingFiles* fs) : real_(std::move(real)), fs_(fs) {}
    int read(std::uint64_t o, void* b, std::size_t n, std::size_t* got) override { return real_->read(o, b, n, got); }
    // A failing write returns its error without touching the real file, so no part of the data
    // arrives. Reads, truncation and size requests pass through uncounted.
    int write(std::uint64_t o, const void* b, std::size_t n) override {
      return fs_->fails() ? ENOSPC : real_->write(o, b, n);
    }
    int sync() override { return fs_->fails() ? EIO : real_->sync(); }
    int truncate(std::uint64_t s) override { return real_->truncate(s); }
    int size(std::uint64_t* s) override { return real_->size(s); }

   private:
    std::unique_ptr<d::File> real_;
    FailingFiles* fs_;
  };

  // Wrapping happens at opening, so files opened before this layer was installed keep their plain
  // form and their writes are not counted.
  int open(const std::string& path, bool create, bool lock, std::unique_ptr<d::File>* out) override {
    std::unique_ptr<d::File> real;
    const int rc = d::posixFileSystem().open(path, create, lock, &real);
    if (rc == 0) *out = std::make_unique<FailingFile>(std::move(real), this);
    return rc;
  }
  // Renames, removals and folder syncs go straight to the real file system, so the chosen step
  // number counts file writes and file syncs alone.
  int rename(const std::string& f, const std::string& t) override { return d::posixFileSystem().rename(f, t); }
  int remove(const std::string& p) override { return d::posixFileSystem().remove(p); }
  bool exists(const std::string& p) override { return d::posixFileSystem().exists(p); }
  int syncDir(const std::string& p) override { return d::posixFileSystem().syncDir(p); }

 private:
  // The step is counted before it is tested: with failAt 5, four steps succeed and the fifth
  // fails, as does each one after it. A kill does not return from raise.
  bool fails() {
    ++steps_;
    if (failAt_ == 0 || steps_ < failAt_) return false;
    if (kill_) ::raise(SIGKILL);
    return true;
  }
  int failAt_;
  bool kill_;
  int steps_ = 0;
};

TEST_F(NewPeriod, AWriteFailingAtAnyStepLeavesTheFilesAsTheyWere) {
  // How many writes an unbroken roll makes.
  liquorHouse();
  int total = 0;
  {
    FailingFiles counting(0, false);
    d::setFileSystem(&counting);
    ASSERT_TRUE(roll());
    d::setFileSystem(nullptr);
    total = counting.steps();
  }
  ASSERT_GT(total, 40);
  // With 100 writes the stride is 5 and the roll is broken at 1, 6, 11 and so on to 96. A short
  // roll is kept at a stride of at least 1, so the loop always advances.
  const int stride = std::max(1, total / 20);  // about twenty points spread over the roll
  for (int failAt = 1; failAt <= total; failAt += stride) {
    // The fixture is taken down and set up by hand so that each round starts from a fresh house in
    // a new folder.
    TearDown();
    SetUp();
    liquorHouse();
    // Closing the tables first puts their data into the files, so the bytes taken as the reference
    // are complete. They are opened again for the roll before the failing layer goes in.
    tb::CLOSEALL();
    const auto before = files();
    ALLOPEN();
    FailingFiles failing(failAt, false);
    d::setFileSystem(&failing);
    const bool rolled = roll();
    d::setFileSystem(nullptr);
    EXPECT_FALSE(rolled) << "write " << failAt << " of " << total;
    EXPECT_EQ(files(), before) << "write " << failAt << " of " << total;
  }
}

TEST_F(NewPeriod, KilledPartWayTheHouseOpensAsBeforeAndARunAgainRollsIt) {
  // The files of an unbroken roll, for comparison.
  liquorHouse();
  ASSERT_TRUE(roll());
  const auto unbroken = files();
  TearDown();
  SetUp();
  liquorHouse();
  // The tables are closed before the fork, so the child opens its own and shares no open table
  // with the parent.
  tb::CLOSEALL();
  const auto before = files();
  // One early and one later point in the roll. The roll has to make at least 60 counted steps;
  // otherwise the child ends normally and the signal check below fails.
  for (int killAt : {5, 60}) {
    const pid_t child = ::fork();
    if (child == 0) {
      ALLOPEN();
      FailingFiles killing(killAt, true);
      d::setFileSystem(&killing);
      // Expected not to return. If it does, the child leaves by _exit, which skips the fixture's
      // tear-down and so keeps it from removing the folder the parent still uses.
      roll();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << killAt;
    // Opening the house puts right what the run left behind.
    ASSERT_TRUE(recoverHouseSwap(root_ / "data", kHouse, root_ / "data" / "QVNEWPERIOD_001"));
    // The second kill starts from this recovered house, so the comparison also establishes the
    // starting point of the next round.
    EXPECT_EQ(files(), before) << killAt;
  }
  ALLOPEN();
  ASSERT_TRUE(roll());
  const auto again = files();
  ASSERT_EQ(again.size(), unbroken.size());
  // The two rolls ran in different temporary folders, so equal bytes also mean that the tables
  // hold nothing that depends on the folder.
  for (const auto& [name, bytes] : unbroken) EXPECT_EQ(again.at(name), bytes) << name;
}

}  // namespace
}  // namespace qv::testing
