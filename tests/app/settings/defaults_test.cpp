/*
 * Runs the start-up upgrade, the load and the exit save of the settings against real tables in the
 * fixture's settings folder. A typical test writes or damages a table, calls DEFAULTUPDATE or
 * LOADDEFAULTS, then reopens the file through Look or asks the settings store what arrived. Tables
 * are opened in work area 1 almost throughout, so one has to be closed before the next is used.
 * Problems met on the way are queued as notices, which TAKESETTINGSNOTICES hands over and clears.
 * The window-fit and font tests at the end need no folder and check plain functions from tables of
 * cases.
 */
#include "app/settings/DEFAULTS.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/settings/CIPHER.h"
#include "app/settings/DEFUPDAT.h"
#include "app/settings/SETGET.h"
#include "fields/DEFAMSTR.h"
#include "settings_fixture.h"
#include "tests/app/restructure.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
namespace tb = qv::tables;

using F = tb::FieldType;

// Opens a settings table in area 1 for a look; closes on scope exit.
struct Look {
  // The result of USE is kept in open and not asserted here, because the fatal assertions of
  // GoogleTest return from a void function and do not compile in a constructor. A table that may
  // fail to open needs a check of open before its fields are read.
  explicit Look(const std::string& path) {
    tb::SELECT(1);
    open = tb::USE(path, "LOOK");
    tb::GOTOP();
  }
  // CLOSE names no area, so a test must not select another one while a Look is alive.
  ~Look() { tb::CLOSE(); }
  bool open;
};

// Writes a one-record table of an older layout.
void writeOldDefaults(const tb::Structure& fields,
                      const std::vector<std::pair<std::string, std::string>>& texts,
                      const std::vector<std::pair<std::string, double>>& numbers,
                      const std::vector<std::pair<std::string, bool>>& logicals) {
  // A failed assertion here returns from this helper only; the calling test runs on with the table
  // half written.
  ASSERT_TRUE(tb::CREATE(DEFAULTSFILE(), fields));
  tb::SELECT(1);
  ASSERT_TRUE(tb::USE(DEFAULTSFILE(), "OLD"));
  ASSERT_TRUE(tb::APPENDBLANK());
  // A field that is in the structure but in none of the three lists stays as the blank record left
  // it.
  for (auto& [f, v] : texts) ASSERT_TRUE(tb::REPLACE(f, v)) << f;
  for (auto& [f, v] : numbers) ASSERT_TRUE(tb::REPLACE(f, v)) << f;
  for (auto& [f, v] : logicals) ASSERT_TRUE(tb::REPLACE(f, v)) << f;
  tb::CLOSE();
}

class DefaultsTable : public SettingsFolderTest {};

TEST_F(DefaultsTable, AFirstStartCreatesTheSettingsTablesAndLoadsThem) {
  // The fixture must start without a defaults table, or the run below would test an upgrade and
  // not a first start.
  ASSERT_FALSE(fs::exists(DEFAULTSFILE()));
  ASSERT_TRUE(DEFAULTUPDATE(1920, 1080));
  {
    // The braces close this table before the loop below opens the next one in the same area under
    // the same alias.
    Look t(DEFAULTSFILE());
    ASSERT_TRUE(t.open);
    EXPECT_EQ(tb::LASTREC(), 1);
    EXPECT_DOUBLE_EQ(tb::FIELDN("VERSION"), 2.97);
    EXPECT_EQ(tb::FIELDC("QVVERSION").substr(0, 7), "4.40.33");
    EXPECT_EQ(tb::FIELDC("DEVICE"), "PRE");
    EXPECT_EQ(tb::FIELDC("SUFFIX01").substr(0, 3), "NRB");
    EXPECT_DOUBLE_EQ(tb::FIELDN("SFWDGRIDCL"), -9);
    EXPECT_TRUE(tb::FIELDL("ONEDRIVE"));
    // The 1632 is 85 % of the 1920 pixels of desktop width; 100 columns then get 16 whole pixels
    // each.
    EXPECT_DOUBLE_EQ(tb::FIELDN("WINWIDTH"), 1600);  // INT(1632 / 100) x 100 at 38 x 100
  }
  for (const char* name : {"GROUMAST.NO1", "GROUMAST.NO2"}) {
    Look t(SETTINGS() + name);
    ASSERT_TRUE(t.open) << name;
    EXPECT_EQ(tb::LASTREC(), 20);
    tb::GOTO(16);
    EXPECT_EQ(tb::FIELDC("GROUPNAME").substr(0, 11), "Category 16");
  }
  EXPECT_TRUE(fs::exists(SETTINGS() + "YIELDS.DAT"));
  EXPECT_TRUE(fs::exists(SETTINGS() + "YIELDS.NTX"));
  EXPECT_TRUE(fs::exists(SETTINGS() + "SCREEN.COL"));
  // Creating tables that were never there is normal at a first start, so it must not produce a
  // notice.
  EXPECT_TRUE(TAKESETTINGSNOTICES().empty());

  ASSERT_TRUE(LOADDEFAULTS());
  EXPECT_EQ(DISCLAIMER(),
            "ALL FIGURES ARE BASED UPON INFORMATION PRESENTED WHICH SHOULD BE VERIFIED BEFORE "
            "ACCEPTING THIS RESULT AS CORRECT");
  EXPECT_EQ(DEFTAXNAME(), "VAT");
  EXPECT_EQ(DEFCURRENCY(), "\xA3");
  EXPECT_EQ(CSUFFIX(6), "W/BOX");
  EXPECT_EQ(CSUFFIX(20), "");
  EXPECT_EQ(DEFDET(), 2);
  EXPECT_EQ(DEFSCREEN(), "USER");
  EXPECT_EQ(PDFDELETE(), 7);
  EXPECT_TRUE(GROUPRESULTS());
  EXPECT_EQ(BACKDISK(), "A:/");  // no drive letter stored yet
}

// A first start left both warning limits at 0, so every selling price typed drew "exceeds preset limit of £0.00".
TEST_F(DefaultsTable, AFirstStartGivesThePriceWarningLimitsTheirUsualValues) {
  // Checked through the store after a load, so the test covers both the value written to the table
  // and the way it is read back.
  ASSERT_TRUE(DEFAULTUPDATE(1920, 1080));
  ASSERT_TRUE(LOADDEFAULTS());
  EXPECT_DOUBLE_EQ(PMAXSELL(), 100.0);
  EXPECT_DOUBLE_EQ(PMAXGP(), 90.0);
}

TEST_F(DefaultsTable, AnOlderVersionIsRebuiltKeepingItsValues) {
  // Most kept values differ from those of a first start, such as DET 5 against 2, PDFDELETE 28
  // against 7 and TAXNAME GST against VAT. A rebuild that reset the record and did not copy it
  // would therefore show.
  writeOldDefaults({{"VERSION", F::Numeric, 5, 2}, {"DEP", F::Logical, 1, 0},
                    {"DET", F::Numeric, 1, 0}, {"GROUPREPO", F::Logical, 1, 0},
                    {"PDFDELETE", F::Numeric, 3, 0}, {"DEVICE", F::Character, 3, 0},
                    {"SUFFIX01", F::Character, 8, 0}, {"WEEKLYCASH", F::Logical, 1, 0},
                    {"TAXNAME", F::Character, 3, 0}, {"CASHREC", F::Numeric, 1, 0}},
                   {{"DEVICE", "PDF"}, {"SUFFIX01", "MINE"}, {"TAXNAME", "GST"}},
                   {{"VERSION", 2.80}, {"DET", 5}, {"PDFDELETE", 28}, {"CASHREC", 2}},
                   {{"DEP", false}, {"GROUPREPO", false}, {"WEEKLYCASH", true}});
  ASSERT_TRUE(DEFAULTUPDATE());
  Look t(DEFAULTSFILE());
  EXPECT_TRUE(tb::FIELDL("ONEDRIVE"));
  // The stored 2 is not carried over: WEEKLYCASH decides and gives 3. The table in the next test
  // has neither field and ends with 1.
  EXPECT_DOUBLE_EQ(tb::FIELDN("CASHREC"), 3);  // weekly cash was on
  EXPECT_FALSE(tb::FIELDL("DEP"));
  EXPECT_DOUBLE_EQ(tb::FIELDN("DET"), 5);
  EXPECT_FALSE(tb::FIELDL("GROUPREPO"));
  EXPECT_DOUBLE_EQ(tb::FIELDN("PDFDELETE"), 28);
  EXPECT_EQ(tb::FIELDC("DEVICE"), "PDF");
  // Character fields come back padded to their width, here 8, which is why other checks compare
  // only a leading part.
  EXPECT_EQ(tb::FIELDC("SUFFIX01"), "MINE    ");
  EXPECT_EQ(tb::FIELDC("TAXNAME"), "GST");
  EXPECT_DOUBLE_EQ(tb::FIELDN("SFWDGRIDCL"), -9);  // the old table had no grid colour
  EXPECT_DOUBLE_EQ(tb::FIELDN("VERSION"), 2.97);
  EXPECT_FALSE(fs::exists(SETTINGS() + "TEMP.FIL"));
}

TEST_F(DefaultsTable, ATableWithoutAVersionGetsEveryChange) {
  // With no VERSION field the table counts as older than every change. DET 1 therefore becomes 2
  // and DEVICE PRN becomes PRE, while the 2.80 table of the test before kept its own DET and
  // DEVICE.
  writeOldDefaults({{"DET", F::Numeric, 1, 0}, {"DEVICE", F::Character, 3, 0},
                    {"SCREENFONT", F::Logical, 1, 0}},
                   {{"DEVICE", "PRN"}}, {{"DET", 1}}, {});
  {  // An old colour table whose menu borders differ from the borders.
    // The fixture's folder already has to hold SCREEN.COL, as nothing in this test creates it
    // before this point.
    tb::SELECT(2);
    ASSERT_TRUE(tb::USE(SETTINGS() + "SCREEN.COL", "SCRE"));
    tb::GOTOP();
    tb::REPLACE("COLOURCL12", "G");
    tb::CLOSE();
  }
  ASSERT_TRUE(DEFAULTUPDATE());
  {
    Look t(DEFAULTSFILE());
    EXPECT_DOUBLE_EQ(tb::FIELDN("DET"), 2);
    EXPECT_DOUBLE_EQ(tb::FIELDN("RATIO"), 2);
    EXPECT_TRUE(tb::FIELDL("GROUPREPO"));
    EXPECT_EQ(tb::FIELDC("DEVICE"), "PRE");
    EXPECT_EQ(tb::FIELDC("SUFFIX19").substr(0, 5), "7.5:1");
    EXPECT_DOUBLE_EQ(tb::FIELDN("CASHREC"), 1);
    // The old table had this field; the rebuild to the current layout drops it.
    EXPECT_FALSE(tb::FIELDEXISTS("SCREENFONT"));
  }
  Look colours(SETTINGS() + "SCREEN.COL");
  // Look stands on the first record, the one changed above. The G written there must have been
  // replaced by the colour of the borders.
  EXPECT_EQ(tb::FIELDC("COLOURCL12"), tb::FIELDC("COLOURCL1"));
}

TEST_F(DefaultsTable, ACurrentTableIsLeftAloneWhileTheCategoriesAreChecked) {
  ASSERT_TRUE(DEFAULTUPDATE());
  {
    tb::SELECT(1);
    ASSERT_TRUE(tb::USE(DEFAULTSFILE()));
    tb::REPLACE("DEVICE", "FAX");  // no upgrade would write this
    tb::CLOSE();
  }
  // Default liquor categories of an older layout: 15 records, no TARGETGP.
  ASSERT_TRUE(tb::CREATE(SETTINGS() + "GROUMAST.NO1",
                         {{"GROUP", F::Character, 2, 0}, {"GROUPNAME", F::Character, 20, 0},
                          {"GROUPVAT", F::Logical, 1, 0}, {"DOZENS", F::Logical, 1, 0},
                          {"HUNDREDTHS", F::Logical, 1, 0}, {"TENTHS", F::Logical, 1, 0}}));
  tb::SELECT(1);
  ASSERT_TRUE(tb::USE(SETTINGS() + "GROUMAST.NO1"));
  for (int n = 1; n <= 15; ++n) {
    tb::APPENDBLANK();
    // The codes are two characters with a leading zero, 01 to 15, in line with the 18 expected of
    // an added record below.
    tb::REPLACE("GROUP", (n < 10 ? "0" : "") + std::to_string(n));
    tb::REPLACE("GROUPNAME", n == 1 ? "Draught Beer" : "Old " + std::to_string(n));
    tb::REPLACE("DOZENS", n == 2);
  }
  tb::CLOSE();

  // The first call left the table at the current version, so FAX surviving shows that the upgrade
  // steps were skipped. The category table is checked regardless of that version: it goes from 15
  // to 20 records and gains TARGETGP.
  ASSERT_TRUE(DEFAULTUPDATE());
  {
    Look t(DEFAULTSFILE());
    EXPECT_EQ(tb::FIELDC("DEVICE"), "FAX");
  }
  Look t(SETTINGS() + "GROUMAST.NO1");
  ASSERT_TRUE(tb::FIELDEXISTS("TARGETGP"));
  EXPECT_EQ(tb::LASTREC(), 20);
  EXPECT_EQ(tb::FIELDC("GROUPNAME").substr(0, 12), "Draught Beer");
  EXPECT_FALSE(tb::FIELDL("TENTHS"));  // TENTHS existed: left as it was
  // Record 18 is one of the five added, 16 to 20. Unlike the old records it gets TENTHS switched
  // on.
  tb::GOTO(18);
  EXPECT_EQ(tb::FIELDC("GROUP"), "18");
  EXPECT_EQ(tb::FIELDC("GROUPNAME").substr(0, 11), "Category 18");
  EXPECT_TRUE(tb::FIELDL("GROUPVAT"));
  EXPECT_TRUE(tb::FIELDL("TENTHS"));
}

TEST_F(DefaultsTable, ADamagedTableIsRebuiltWithANoticeAndKeptAside) {
  ASSERT_TRUE(DEFAULTUPDATE());
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the load opens the file.
  std::ofstream(DEFAULTSFILE(), std::ios::binary | std::ios::trunc) << "not a table at all";
  // No DEFAULTUPDATE comes in between: loading has to find the damage and rebuild the table by
  // itself.
  ASSERT_TRUE(LOADDEFAULTS());
  const auto notices = TAKESETTINGSNOTICES();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].text.find("DEFAULTS.DAT"), std::string::npos);
  EXPECT_NE(notices[0].text.find("DEFAULTS.DAT.BAD"), std::string::npos);
  EXPECT_TRUE(fs::exists(DEFAULTSFILE() + ".BAD"));
  EXPECT_EQ(CSUFFIX(1), "NRB");  // the rebuilt table's first values
  Look t(DEFAULTSFILE());
  EXPECT_DOUBLE_EQ(tb::FIELDN("VERSION"), 2.97);
}

// A field of another type once ended every start on the error screen: the table
// is kept as .BAD and rebuilt, with the values that can still be read. One
// narrower than its template (no room for the window width the exit saves) is
// rebuilt quietly, values kept.
TEST_F(DefaultsTable, AFieldOfAnotherTypeOrWidthIsPutRightKeepingTheValues) {
  ASSERT_TRUE(DEFAULTUPDATE());
  {
    Look t(DEFAULTSFILE());
    ASSERT_TRUE(tb::REPLACE(fields::defa::DEVICE, "PDF"));
    // A three-digit width is chosen because it still fits the field once that is cut to 3 digits
    // below. The 1600 written at the end needs four and succeeds only if the field was widened
    // again.
    ASSERT_TRUE(tb::REPLACE(fields::defa::WINWIDTH, 900));
  }
  // The table must be closed while its file is rewritten, hence the scope around the Look above.
  testing::restructure(DEFAULTSFILE(), testing::retype("PDFDELETE"));
  testing::restructure(DEFAULTSFILE(), [](tb::Structure& fields) {
    for (auto& f : fields)
      if (f.name == "WINWIDTH") f.width = 3;
  });
  // Drops whatever is queued so far, so that the count below covers the second update alone.
  TAKESETTINGSNOTICES();
  ASSERT_TRUE(DEFAULTUPDATE());
  const auto notices = TAKESETTINGSNOTICES();
  // One notice for two faults: the wrong type is reported, the narrow field is not.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].text.find("the field PDFDELETE is of type C, not N"), std::string::npos)
      << notices[0].text;
  EXPECT_NE(notices[0].text.find("with the records that could be read"), std::string::npos);
  EXPECT_TRUE(fs::exists(DEFAULTSFILE() + ".BAD"));
  Look t(DEFAULTSFILE());
  EXPECT_EQ(tb::FIELDTYPE(tb::FIELDPOS("PDFDELETE")), tb::FieldType::Numeric);
  EXPECT_EQ(tb::FIELDLEN(tb::FIELDPOS("WINWIDTH")), fields::defa::WINWIDTH.width());
  EXPECT_EQ(tb::FIELDC(fields::defa::DEVICE), "PDF");  // kept, not reset as in a first start
  EXPECT_DOUBLE_EQ(tb::FIELDN(fields::defa::WINWIDTH), 900);
  EXPECT_TRUE(tb::REPLACE(fields::defa::WINWIDTH, 1600));
}

TEST_F(DefaultsTable, DamagedLetterheadAndYieldTablesArePutAsideAtEveryStart) {
  // A cut-short INVOICE.DAT was found only by the new-job run, whose error screen ended the program halfway through the house.
  ASSERT_TRUE(DEFAULTUPDATE());
  ASSERT_TRUE(tb::CREATEFROM(SETTINGS() + "INVOICE.DAT", TEMPLATES() + "INVDMSTR.DBF"));
  // Lets go of the new table before its file is shortened on disk.
  tb::CLOSEALL();
  // Fifty bytes end inside the header: a DBF table with a single field already needs 32 + 32 + 1 =
  // 65.
  for (const char* name : {"INVOICE.DAT", "YIELDS.DAT"}) fs::resize_file(SETTINGS() + name, 50);
  ASSERT_TRUE(DEFAULTUPDATE());
  const auto notices = TAKESETTINGSNOTICES();
  ASSERT_EQ(notices.size(), 2u);
  for (const char* name : {"INVOICE.DAT", "YIELDS.DAT"}) {
    EXPECT_TRUE(fs::exists(SETTINGS() + name + ".BAD")) << name;
    // The order of the two notices is not part of the rule, so either may name the file.
    const bool named = notices[0].text.find(name) != std::string::npos ||
                       notices[1].text.find(name) != std::string::npos;
    EXPECT_TRUE(named) << name;
    Look t(SETTINGS() + name);
    EXPECT_TRUE(t.open) << name;
  }
}

TEST_F(DefaultsTable, AMissingTemplateLeavesTheTableAndTheDefaultsAlone) {
  writeOldDefaults({{"VERSION", F::Numeric, 5, 2}, {"DEVICE", F::Character, 3, 0}},
                   {{"DEVICE", "PDF"}}, {{"VERSION", 2.5}}, {});
  // Without its template the table cannot be rebuilt, so the update has to give up before it
  // changes the old one.
  fs::remove(TEMPLATES() + "DEFAMSTR.DBF");
  EXPECT_FALSE(DEFAULTUPDATE());
  auto notices = TAKESETTINGSNOTICES();
  ASSERT_FALSE(notices.empty());
  EXPECT_NE(notices[0].text.find("DEFAMSTR.DBF"), std::string::npos);
  {
    Look t(DEFAULTSFILE());
    EXPECT_EQ(tb::FIELDC("DEVICE"), "PDF");  // the old table untouched
  }
  fs::remove(DEFAULTSFILE());
  EXPECT_FALSE(LOADDEFAULTS());  // nothing to load from: the store keeps its defaults
  // The table held PDF until it was removed, so PRE shows that the failed load left the store at
  // its own default.
  EXPECT_EQ(PRINTDEVICE(), "PRE");
  EXPECT_FALSE(TAKESETTINGSNOTICES().empty());
}

TEST_F(DefaultsTable, ATableOfTheRightVersionButCutShortIsRebuiltOnLoading) {
  // The version is current but nearly all fields are absent, so a check of the version alone would
  // accept this table.
  writeOldDefaults({{"VERSION", F::Numeric, 5, 2}, {"DEVICE", F::Character, 3, 0}},
                   {{"DEVICE", "PDF"}}, {{"VERSION", 2.97}}, {});
  // The result is held back so that the text of any notice is printed before the assertion can end
  // the test.
  const bool loaded = LOADDEFAULTS();
  for (auto& n : TAKESETTINGSNOTICES()) ADD_FAILURE() << n.text;
  ASSERT_TRUE(loaded);
  EXPECT_EQ(PRINTDEVICE(), "PDF");  // kept through the rebuild
  EXPECT_EQ(DEFTAXNAME(), "VAT");   // the new fields filled
  Look t(DEFAULTSFILE());
  EXPECT_TRUE(tb::FIELDEXISTS("NAM4LINE2"));
}

TEST_F(DefaultsTable, LoadingReadsDrivePrinterAndEncipheredNames) {
  // Printers are numbered from 1 in this order, which makes the default, Inkjet, number 2 and
  // Label number 3.
  usePrinters({"Laser", "Inkjet", "Label"}, "Inkjet");
  ASSERT_TRUE(DEFAULTUPDATE());
  {
    tb::SELECT(1);
    ASSERT_TRUE(tb::USE(DEFAULTSFILE()));
    tb::REPLACE("BACKDRVE", "E");
    // Zero names no printer; loading puts the default printer's number in its place, both in the
    // store and in the table.
    tb::REPLACE("PRINTERREP", 0);
    tb::REPLACE("PRINTERSTK", 3);
    // The name lines lie enciphered in the table. Text, width 28 and key have to agree with what
    // the loader uses, or the names come back unreadable.
    tb::REPLACE("NAMELINE1", ENCIPHERFIELD("Ann Smith Audits", 28, KEYDEFNAMES()));
    tb::REPLACE("NAMELINE2", ENCIPHERFIELD("Leeds", 28, KEYDEFNAMES()));
    tb::REPLACE("NAM2LINE1", ENCIPHERFIELD("Second Co", 28, KEYDEFNAMES()));
    tb::REPLACE("NAM3LINE2", ENCIPHERFIELD("Third, line two", 28, KEYDEFNAMES()));
    tb::REPLACE("NAMELOLD1", ENCIPHERFIELD("Ann Smith", 28, KEYDEFNAMES()));
    tb::REPLACE("USER1", "secret");
    tb::CLOSE();
  }
  // A leftover value in the store, to show that loading overwrites a line even when its field is
  // blank.
  CNAME(3, 1, "kept");
  ASSERT_TRUE(LOADDEFAULTS());
  EXPECT_EQ(BACKDISK(), "E:/QVSQ Backup Files/");
  EXPECT_EQ(PRINTER(1), 2);  // the default printer, written back
  EXPECT_EQ(PRINTER(2), 3);
  EXPECT_EQ(CNAME(1, 1), "Ann Smith Audits");
  EXPECT_EQ(CNAME(1, 2), "Leeds");
  EXPECT_EQ(CNAME(2, 1), "Second Co");
  EXPECT_EQ(CNAME(3, 1), "");  // a blank field clears the line
  EXPECT_EQ(CNAME(3, 2), "Third, line two");
  EXPECT_EQ(COLDNAME(1), "Ann Smith");
  EXPECT_EQ(COLDNAME(2), "");
  EXPECT_EQ(PPASSWORD(), "SECRET");
  Look t(DEFAULTSFILE());
  EXPECT_DOUBLE_EQ(tb::FIELDN("PRINTERREP"), 2);
}

TEST_F(DefaultsTable, WindowSizeInWholeCellsAndTheExitSave) {
  NROWS(38);
  NCOLS(100);
  // Called without a desktop size, the update stores no window size, so the next call still
  // reports a first run.
  ASSERT_TRUE(DEFAULTUPDATE());
  StoredWindow w = SETTLEWINDOWSIZE(1920, 1080);
  EXPECT_TRUE(w.firstRun);
  EXPECT_EQ(w.width, 1600);
  EXPECT_EQ(w.height, 912);  // INT(918 / 38) x 38
  EXPECT_EQ(w.font, "Courier New");

  PRINTDEVICE("PDF");
  // 1013 pixels hold 10 whole pixels for each of 100 columns, so the width comes back as 1000; 950
  // is exactly 25 x 38 and stays.
  ASSERT_TRUE(SAVEDEFAULTS(1013, 950));
  w = SETTLEWINDOWSIZE(1920, 1080);
  EXPECT_FALSE(w.firstRun);
  EXPECT_EQ(w.width, 1000);
  EXPECT_EQ(w.height, 950);  // 25 x 38

  ALREADYRUNNING(true);  // a second copy saves nothing
  PRINTDEVICE("PRN");
  EXPECT_FALSE(SAVEDEFAULTS(500, 380));
  // The flag outlives the call, so it is cleared before the load. PDF then proves that the refused
  // save wrote nothing.
  ALREADYRUNNING(false);
  ASSERT_TRUE(LOADDEFAULTS());
  EXPECT_EQ(PRINTDEVICE(), "PDF");
}

// A size saved on a larger screen once opened the window partly off this one.
TEST(WindowFit, TheStoredSizeFitsTheDesktopInWholeCells) {
  // A size larger than the desktop either way is scaled by one factor to fit 85 % of it, then each
  // side is cut to whole cells. For 2000 x 760 on 1920 x 1080 the limit is 1632 x 918 and the
  // factor 0.816, giving 1632 x 620; cells of 16 x 16 pixels make 1600 x 608.
  struct Case {
    PixelArea stored, desktop;
    int rows, cols;
    PixelArea fitted;
  } cases[] = {
      {{0, 0}, {1920, 1080}, 38, 100, {1600, 912}},         // first run: 85 % of the desktop
      {{1200, 0}, {1920, 1080}, 38, 100, {1600, 912}},      // half a size counts as none
      {{1000, 950}, {1920, 1080}, 38, 100, {1000, 950}},    // fits: kept
      {{1013, 950}, {1920, 1080}, 38, 100, {1000, 950}},    // whole cells
      {{1920, 1080}, {1920, 1080}, 38, 100, {1900, 1064}},  // exactly the desktop: kept, in whole cells
      {{3000, 1710}, {1920, 1080}, 38, 100, {1600, 912}},   // larger both ways: shrunk by one factor
      {{2000, 760}, {1920, 1080}, 38, 100, {1600, 608}},    // wider only: the cells keep their shape
      {{1000, 1900}, {1366, 768}, 38, 100, {300, 646}},     // taller only
      {{3000, 1710}, {1280, 720}, 30, 80, {1040, 600}},     // the 80-column screen
      {{800, 600}, {0, 0}, 38, 100, {800, 570}},            // no desktop known: kept
      {{5000, 5000}, {50, 20}, 38, 100, {100, 38}},         // a tiny desktop: one pixel a cell
  };
  for (const auto& c : cases) {
    const PixelArea got = FITWINDOWSIZE(c.stored, c.desktop, c.rows, c.cols);
    EXPECT_EQ(got, c.fitted) << c.stored.width << "x" << c.stored.height << " on " << c.desktop.width << "x"
                             << c.desktop.height << " gives " << got.width << "x" << got.height;
  }
}

TEST_F(DefaultsTable, OutsideTheWindowNoWindowSizeIsStored) {
  NROWS(38);
  NCOLS(100);
  ASSERT_TRUE(DEFAULTUPDATE());
  // The last argument says that there is no window: a size is still worked out and returned, but
  // not stored.
  const StoredWindow w = SETTLEWINDOWSIZE(1920, 1080, false);
  EXPECT_TRUE(w.firstRun);
  EXPECT_EQ(w.width, 1600);
  // Saving 0 x 0 succeeds and keeps the fields at zero, which a later start in a window treats as
  // no stored size.
  ASSERT_TRUE(SAVEDEFAULTS(0, 0));
  Look t(DEFAULTSFILE());
  EXPECT_DOUBLE_EQ(tb::FIELDN("WINWIDTH"), 0);
  EXPECT_DOUBLE_EQ(tb::FIELDN("WINHEIGHT"), 0);
}

// Last means last in the list passed in, not a fixed ranking: swapping Consolas and Lucida Console
// swaps the choice. A list without a known face gives the fallback in the second argument.
TEST(FixedFont, TheLastKnownFaceWinsUnlessLucidaSansTypewriterIsThere) {
  struct Case {
    std::vector<std::string> fonts;
    const char* chosen;
  } cases[] = {
      {{"Consolas", "DejaVu Sans", "Lucida Console"}, "Lucida Console"},
      {{"Lucida Console", "Consolas"}, "Consolas"},
      {{"Consolas", "Lucida Sans Typewriter", "Lucida Console"}, "Lucida Sans Typewriter"},
      {{"DejaVu Sans Mono", "Liberation Mono"}, "Courier New"},
      {{}, "Courier New"},
  };
  for (const Case& c : cases) EXPECT_EQ(CHOOSEFIXEDFONT(c.fonts, "Courier New"), c.chosen);
}

class Yields : public SettingsFolderTest {};

TEST_F(Yields, QuantitiesPerBarrelAreCorrectedAndTheNarrowLayoutWidened) {
  // Rounded quantities are replaced by their exact ones, 42.0 by 41.96; values already exact, or
  // with no correction such as 24.8, pass through.
  for (auto [from, to] : {std::pair{42.0, 41.96}, {41.96, 41.96}, {4.5, 4.55}, {45.4, 45.46},
                          {136.4, 136.38}, {24.8, 24.8}, {88.0, 88.0}})
    EXPECT_DOUBLE_EQ(CORRECTEDQTYPB(from), to) << from;

  // A version 2.50 installation with yields of the old narrow layout.
  writeOldDefaults({{"VERSION", F::Numeric, 5, 2}}, {}, {{"VERSION", 2.5}}, {});
  const std::string yields = SETTINGS() + "YIELDS.DAT";
  // QTYPB has one decimal here and could not hold 41.96, so the correction depends on the field
  // being widened as well.
  ASSERT_TRUE(tb::CREATE(yields, {{"GROUP", F::Character, 2, 0}, {"SIZE", F::Character, 3, 0},
                                  {"YIELD", F::Numeric, 5, 1}, {"QTYPB", F::Numeric, 5, 1}}));
  tb::SELECT(1);
  ASSERT_TRUE(tb::USE(yields));
  for (auto [group, qtypb] : {std::pair{"01", 42.0}, {"02", 13.6}, {"03", 88.0}}) {
    tb::APPENDBLANK();
    tb::REPLACE("GROUP", group);
    tb::REPLACE("SIZE", "  1");
    tb::REPLACE("QTYPB", qtypb);
  }
  tb::CLOSE();

  ASSERT_TRUE(DEFAULTUPDATE());
  Look t(yields);
  // Fields are numbered from 1, so 4 is QTYPB.
  EXPECT_EQ(tb::FIELDLEN(4), 7);
  EXPECT_EQ(tb::FIELDDEC(4), 2);
  std::vector<double> values;
  // Look has already gone to the first record, so the loop needs no GOTOP.
  for (; !tb::ISEOF(); tb::SKIP()) values.push_back(tb::FIELDN("QTYPB"));
  EXPECT_EQ(values, (std::vector<double>{41.96, 13.64, 88.0}));
}

}  // namespace
}  // namespace qv
