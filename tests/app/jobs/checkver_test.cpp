// Bringing a house's files to the current data-file version.
#include <fstream>
#include <map>

#include "app/jobs/CHECKVER.h"
#include "app/jobs/HOUSEREC.h"
#include "platform/error/error.h"
#include "tests/app/jobs/jobs_fixture.h"
#include "tests/app/restructure.h"

namespace qv {
namespace {

namespace tb = qv::tables;
namespace fs = std::filesystem;

// Each test builds house 123 in the data folder, alters its files to look older, newer or damaged,
// selects it with HOUSE() and calls CHECKVER(), then compares the folder or single columns with
// what was there before.
class CheckVer : public JobsTest {
 protected:
  void SetUp() override {
    JobsTest::SetUp();
    writeDefaultCategories();
  }

  // Every file of the data folder with its bytes (folders too, by name).
  std::map<std::string, std::string> snapshot() const {
    // The map is keyed by file name, so two snapshots compare equal whatever order the directory
    // is walked in. A folder counts by its name alone, which is enough to show up a working folder
    // left behind.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(data()))
      files[entry.path().filename().string()] = entry.is_regular_file() ? readFile(entry.path().string()) : "<dir>";
    return files;
  }

  // Closing every table puts the new version on disk before a test takes its snapshot. A failed
  // ASSERT here leaves only this helper, so the calling test would run on.
  void setVersion(const std::string& house, double version) {
    ASSERT_TRUE(FILEOPEN(house, 7));
    tb::REPLACE("VERSION", version);
    tb::CLOSEALL();
  }

  // A liquor house with two bars, products and lines.
  void makeStockedHouse(const std::string& house) {
    // House 900 serves only as the source of the product copy. Its files are removed at the end,
    // so that snapshots and file counts are not mixed with a second house.
    makeHouse("900", 1, 1, {});
    addProducts("900", {{"010001", ""}, {"010002", ""}, {"020001", "K"}});
    makeHouse(house, 1, 2, {ProductStart::CopyHouse, "900", LineStart::BlankForClosingStock, 2});
    ASSERT_TRUE(FILEOPEN(house, 1));
    // The selling price of 3 is what later gives a bar price of 1.5 when divided by the yield of
    // 2.
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) tb::REPLACE("SELL", 3.0);
    tb::CLOSEALL();
    ASSERT_TRUE(FILEOPEN(house, 2));
    // The && only joins the two calls into one statement, and the second runs only if the first
    // succeeds. Both values are ones the upgrade changes or copies: 1.25 becomes the previous cost
    // and 42.0 becomes 41.96.
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) tb::REPLACE("OLDCOST", 1.25) && tb::REPLACE("QTYPB", 42.0);
    tb::CLOSEALL();
    // The list of names is complete before the first removal, so no directory is being walked
    // while its files are deleted.
    for (const auto& name : filesWithExt("900")) fs::remove(data() + name);
  }

  std::vector<std::string> filesWithExt(const std::string& ext) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data())) {
      const auto name = entry.path().filename().string();
      // Four characters are compared, the dot and the extension, so ext must be exactly three
      // characters long, as house numbers are.
      if (name.size() > 4 && name.substr(name.size() - 4) == "." + ext) names.push_back(name);
    }
    return names;
  }
};

// Comparing bytes rather than records also proves that no table was rewritten with the same
// contents and that no scratch file was left.
TEST_F(CheckVer, ACurrentHouseWithAllItsTablesIsLeftUntouched) {
  makeHouse("123", 1, 1, {});
  const auto before = snapshot();
  HOUSE("123");
  EXPECT_TRUE(CHECKVER());
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(tb::USED());
}

TEST_F(CheckVer, AnOlderHouseIsRebuiltWithEveryRecordKept) {
  makeStockedHouse("123");
  setVersion("123", 2.50);
  // The key columns are read before the upgrade and compared as whole lists, so a lost, doubled or
  // reordered record would fail the test.
  const auto lines = column("TRANFILE.123", "BARCODE");
  const auto items = column("PRODFILE.123", "ITEMCODE");
  const auto bars = column("BARSFILE.123", "BAR");
  ASSERT_EQ(lines.size(), 9u);  // bars 00, 01, 02 x three products

  HOUSE("123");
  ASSERT_TRUE(CHECKVER());
  EXPECT_EQ(column("TRANFILE.123", "BARCODE"), lines);
  EXPECT_EQ(column("PRODFILE.123", "ITEMCODE"), items);
  EXPECT_EQ(column("BARSFILE.123", "BAR"), bars);
  EXPECT_EQ(rows("ALLOFILE.123"), 22);
  EXPECT_EQ(rows("GROUFILE.123"), 20);
  // The upgraded tables are reopened through FILEOPEN, one at a time, and closed after each look,
  // so the values checked are those on disk.
  ASSERT_TRUE(FILEOPEN("123", 7));
  EXPECT_DOUBLE_EQ(tb::FIELDN("VERSION"), 2.97);
  tb::CLOSEALL();
  ASSERT_TRUE(FILEOPEN("123", 2));
  EXPECT_DOUBLE_EQ(tb::FIELDN("PREVCOST"), 1.25);  // below 2.61: the previous cost is the old cost
  EXPECT_DOUBLE_EQ(tb::FIELDN("QTYPB"), 41.96);    // below 2.78: one-decimal quantities per barrel mended
  tb::CLOSEALL();
  ASSERT_TRUE(FILEOPEN("123", 1));
  EXPECT_DOUBLE_EQ(tb::FIELDN("BARPRICE"), 1.5);  // selling price 3 over yield 2
  // The lines table must come back with its three indexes open, not only with its records.
  EXPECT_EQ(tb::INDEXCOUNT(), 3);
  tb::CLOSEALL();
  // A staging or set-aside folder that outlived the upgrade would be a directory entry that is not
  // a regular file.
  for (const auto& entry : fs::directory_iterator(data())) EXPECT_TRUE(entry.is_regular_file()) << entry.path();
  EXPECT_FALSE(DATAEXISTS("TEMP.FIL"));
}

TEST_F(CheckVer, AnOldLayoutHouseRecordIsConverted) {
  // A complete current house is made first, so that only the house record is of the old layout and
  // the other tables are there to be opened.
  makeHouse("123", 1, 1, {});
  // The house record as an old version wrote it: the closing date a plain date
  // field, the cash headings in the house record, no company lines.
  fs::remove(data() + "HOUSEINF.123");
  tb::Structure old = {{"HSE", tb::FieldType::Character, 3, 0},     {"NAME", tb::FieldType::Character, 25, 0},
                       {"STYPE", tb::FieldType::Numeric, 1, 0},     {"HTYPE", tb::FieldType::Numeric, 1, 0},
                       {"CLOSDATE", tb::FieldType::Date, 8, 0},     {"VERSION", tb::FieldType::Numeric, 5, 2},
                       {"ENTRYTAKE", tb::FieldType::Numeric, 1, 0}, {"WEEKLYCASH", tb::FieldType::Logical, 1, 0},
                       {"FULLRESULT", tb::FieldType::Character, 69, 0}, {"STARTDAY", tb::FieldType::Numeric, 1, 0},
                       {"TAKEDESC1", tb::FieldType::Character, 9, 0}, {"MONYDESC01", tb::FieldType::Character, 18, 0},
                       {"CURRENCY", tb::FieldType::Character, 1, 0}};
  // The table is created directly and not through the program's own maker, which would give it the
  // current fields.
  ASSERT_TRUE(tb::CREATE(data() + "HOUSEINF.123", old));
  tb::SELECT(1);
  ASSERT_TRUE(tb::USE(data() + "HOUSEINF.123"));
  tb::APPENDBLANK();
  tb::REPLACE("HSE", "123");
  tb::REPLACE("NAME", "THE PLOUGH");
  tb::REPLACE("STYPE", 1);
  tb::REPLACE("HTYPE", 1);
  tb::REPLACE("CLOSDATE", Date::fromYMD(2025, 3, 30));
  tb::REPLACE("VERSION", 2.10);
  tb::REPLACE("ENTRYTAKE", 1);
  tb::REPLACE("WEEKLYCASH", true);
  tb::REPLACE("FULLRESULT", "TI1VC0EX1AR0");
  tb::REPLACE("STARTDAY", 3);
  tb::REPLACE("TAKEDESC1", "Wet");
  // The literal is split because a hex escape takes in every hex digit that follows: written as
  // one string, the 5 and 0 of "50" would become part of the escape.
  tb::REPLACE("MONYDESC01", "\x9C" "50 notes");
  tb::CLOSEALL();
  // The old record has no company lines, so this name is the one that must turn up in NAMELINE1
  // after the conversion.
  CNAME(1, 1, "ACME AUDITS");

  HOUSE("123");
  ASSERT_TRUE(CHECKVER());
  ASSERT_TRUE(FILEOPEN("123", 7));
  EXPECT_EQ(tb::FIELDC("NAME").substr(0, 10), "THE PLOUGH");
  EXPECT_EQ(READCLOSDATE(), Date::fromYMD(2025, 3, 30));
  EXPECT_EQ(READNAMELINE("NAMELINE1"), "ACME AUDITS");
  EXPECT_EQ(tb::FIELDN("ENTRYTAKE"), 2);  // below 2.74 the methods moved up one
  EXPECT_EQ(tb::FIELDN("CASHREC"), 3);    // weekly cash before 2.84
  EXPECT_EQ(tb::FIELDN("SFWDLINES"), 20);
  EXPECT_TRUE(tb::FIELDL("AUTOADJUST"));
  // The settings are entries of two letters and a digit. TI1, VC0, EX1 and AR0 keep their digits,
  // while TK0, VL0, DS0 and DD0 are put in between them as 0, making eight entries or 24
  // characters.
  EXPECT_EQ(tb::FIELDC("FULLRESULT").substr(0, 24), "TI1TK0VC0VL0EX1DS0DD0AR0");
  // CURRENCY was left blank in the old record, so the pound sign here is a default and not a
  // converted value.
  EXPECT_EQ(tb::FIELDC("CURRENCY").substr(0, 1), "\xA3");
  EXPECT_EQ(tb::FIELDC("PLUMESSAGE").substr(0, 11), "Differences");
  EXPECT_DOUBLE_EQ(tb::FIELDN("VERSION"), 2.97);
  tb::CLOSEALL();
  // The start day and the cash headings were fields of the house record and must now be found in
  // table 14.
  ASSERT_TRUE(FILEOPEN("123", 14));
  EXPECT_EQ(tb::FIELDN("STARTDAY"), 3);
  EXPECT_EQ(tb::FIELDC("TAKEDESC1").substr(0, 3), "Wet");
  EXPECT_EQ(tb::FIELDC("MONYDESC01").substr(0, 9), "\xA3" "50 notes");  // the old pound sign mended
}

TEST_F(CheckVer, AHouseOfANewerVersionIsRefusedAndKeptAsItIs) {
  makeStockedHouse("123");
  // This is one hundredth above the 2.97 that an upgrade writes, the smallest step that counts as
  // newer.
  setVersion("123", 2.98);
  const auto before = snapshot();
  HOUSE("123");
  EXPECT_FALSE(CHECKVER());
  EXPECT_EQ(snapshot(), before);
  const auto shown = jobui::TAKESHOWN();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("newer than this program"), std::string::npos) << shown.back();
}

TEST_F(CheckVer, AnUpgradeThatFailsPartWayLeavesTheOldFiles) {
  makeStockedHouse("123");
  setVersion("123", 2.50);
  // The snapshot covers the data folder only, so taking a template away afterwards does not
  // disturb the comparison.
  const auto before = snapshot();
  fs::remove(templates() + "TRANMSTR.DBF");  // the transaction lines come late in the upgrade
  HOUSE("123");
  EXPECT_FALSE(CHECKVER());
  EXPECT_EQ(snapshot(), before);
  const auto shown = jobui::TAKESHOWN();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("left as they were"), std::string::npos) << shown.back();
  // After a failure the data path must name the real folder again, or whatever the program opens
  // next would be looked for elsewhere.
  EXPECT_EQ(DATADISK(), data());
}

// A damaged table met by the upgrade once went to the program's error screen,
// which ended the run: the upgrade's own answer now holds in the program too.
TEST_F(CheckVer, ADamagedTableNeverReachesTheProgramsErrorHandler) {
  makeStockedHouse("123");
  setVersion("123", 2.50);
  {
    // Opening for both input and output keeps the rest of the file. Output alone would empty it,
    // and the table would then be damaged in another way.
    std::fstream damage(data() + "TRANFILE.123", std::ios::in | std::ios::out | std::ios::binary);
    damage.seekp(8);
    damage.write("\xff\xff\xff\xff", 4);  // a header length past the end of the file
  }
  const auto before = snapshot();
  int reached = 0;
  // This handler stands in for the program's own and counts its calls. The one it replaces is
  // kept, to be put back afterwards.
  ErrorHandler program = setErrorHandler([&reached](ErrorInfo&) {
    ++reached;
    return ErrorAction::Fail;
  });
  HOUSE("123");
  const bool opened = CHECKVER();
  // The handler is put back before the checks because it refers to the local counter, and a failed
  // ASSERT below would end the test with it still installed.
  setErrorHandler(std::move(program));
  EXPECT_FALSE(opened);
  EXPECT_EQ(reached, 0);
  EXPECT_EQ(snapshot(), before);
  const auto shown = jobui::TAKESHOWN();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("left as they were"), std::string::npos) << shown.back();
}

TEST_F(CheckVer, ASwapCutShortIsUndoneBeforeTheHouseIsChecked) {
  makeStockedHouse("123");
  setVersion("123", 2.50);
  const auto lines = column("TRANFILE.123", "BARCODE");
  const auto before = snapshot();
  // As a machine stopped in the middle of a swap leaves it: every original set
  // aside, one upgraded table and one new table already moved in.
  const fs::path aside = data() + "QVPREVIOUS_123";
  fs::create_directory(aside);
  for (const auto& name : filesWith("123")) fs::rename(data() + name, aside / name);
  // ALL.ASIDE without ALL.IN means that the originals are complete in the aside folder but the new
  // set is not known to be, so recovery must go back and not forward.
  std::ofstream(aside / "ALL.ASIDE") << "\n";
  // This text is no readable table. If recovery left it in place, the upgrade that follows would
  // fail on it.
  std::ofstream(data() + "TRANFILE.123") << "half-upgraded";
  // No original has this name, so putting the originals back would not overwrite it and recovery
  // has to delete it.
  std::ofstream(data() + "NEWTFILE.123") << "new";

  HOUSE("123");
  ASSERT_TRUE(CHECKVER());
  EXPECT_FALSE(fs::exists(aside));
  EXPECT_FALSE(DATAEXISTS("NEWTFILE.123"));
  EXPECT_EQ(column("TRANFILE.123", "BARCODE"), lines);  // the original lines, upgraded again
  // Only the number of files is compared, since the upgrade that follows the recovery rightly
  // changes their bytes.
  EXPECT_EQ(snapshot().size(), before.size());
}

TEST_F(CheckVer, AMissingSundryTableIsRebuiltFromTheTakingsRowsOfNoDays) {
  makeStockedHouse("123");
  ASSERT_TRUE(FILEOPEN("123", 16));
  // Each entry is bar, days, addition and amount. The two rows of 0 days belong in the sundry
  // table, the addition as 12.5 and the other as 7.25, while the row of 7 days is ordinary takings
  // and must stay.
  const std::tuple<const char*, int, bool, double> takings[] = {
      {"01", 0, true, 12.5}, {"01", 0, false, 7.25}, {"01", 7, true, 100.0}};
  for (const auto& [bar, days, addition, amount] : takings) {
    tb::APPENDBLANK();
    tb::REPLACE("BAR", bar);
    tb::REPLACE("DAYS", days);
    tb::REPLACE("ADDITION", addition);
    tb::REPLACE("TAKE1", amount);
  }
  tb::CLOSEALL();
  fs::remove(data() + "XTAKFILE.123");
  fs::remove(data() + "XTAKINDX.123");

  HOUSE("123");
  ASSERT_TRUE(CHECKVER());
  // Bar 02 had no takings at all and still gets its row.
  EXPECT_EQ(column("XTAKFILE.123", "BAR"), (std::vector<std::string>{"01", "02"}));
  ASSERT_TRUE(FILEOPEN("123", 17));
  ASSERT_TRUE(tb::SEEK("01"));
  EXPECT_EQ(tb::FIELDC("ADD1DESC").substr(0, 8), "Part Day");
  EXPECT_DOUBLE_EQ(tb::FIELDN("ADD1AMNT"), 12.5);
  EXPECT_DOUBLE_EQ(tb::FIELDN("ADD1LAST"), 7.25);
  EXPECT_TRUE(tb::FIELDL("ADD1NEXT"));
  tb::CLOSEALL();
  // The rows of no days have moved out of the takings. The remaining value is right-aligned in
  // three characters, hence the two spaces.
  EXPECT_EQ(column("TAKEFILE.123", "DAYS"), std::vector<std::string>{"  7"});
}

TEST_F(CheckVer, TotalTakingsOfAnOldHouseBecomeOneRowPerBar) {
  makeStockedHouse("123");
  ASSERT_TRUE(FILEOPEN("123", 3));
  ASSERT_TRUE(tb::SEEK("01"));
  // This total of bar 01 must become the TAKE1 of its single takings row. The row of no days added
  // below must not remain as a third one.
  tb::REPLACE("TAKEINC", 500.0);
  tb::CLOSEALL();
  ASSERT_TRUE(FILEOPEN("123", 16));
  tb::APPENDBLANK();
  tb::REPLACE("BAR", "01");
  tb::REPLACE("DAYS", 0);
  tb::REPLACE("ADDITION", true);
  tb::REPLACE("TAKE1", 12.5);
  tb::CLOSEALL();
  ASSERT_TRUE(FILEOPEN("123", 7));
  tb::REPLACE("ENTRYTAKE", 1);  // becomes 2 below 2.74 ...
  tb::REPLACE("VERSION", 2.75);  // ... so start above it
  tb::CLOSEALL();

  HOUSE("123");
  ASSERT_TRUE(CHECKVER());
  EXPECT_EQ(column("TAKEFILE.123", "BAR"), (std::vector<std::string>{"01", "02"}));
  // The amount is right-aligned in twelve characters: six spaces and then 500.00.
  EXPECT_EQ(column("TAKEFILE.123", "TAKE1")[0], "      500.00");
  EXPECT_EQ(column("TAKEFILE.123", "ADDITION"), (std::vector<std::string>{"T", "T"}));
}

TEST_F(CheckVer, CategoriesAreMatchedByNumberAndMadeTwenty) {
  makeStockedHouse("123");
  ASSERT_TRUE(FILEOPEN("123", 4));
  // The default categories are emptied out, so every name found later was either written here or
  // added by the upgrade.
  tb::ZAP();
  for (int n = 1; n <= 18; ++n) {
    tb::APPENDBLANK();
    // The same kind of number is written in three ways, "1", " 2" and "03" onwards, so matching by
    // text alone would miss the first two.
    tb::REPLACE("GROUP", n == 1 ? "1" : n == 2 ? " 2" : (n < 10 ? "0" : "") + std::to_string(n));
    tb::REPLACE("GROUPNAME", "Mine " + std::to_string(n));
    tb::REPLACE("DOZENS", true);
  }
  tb::CLOSEALL();
  setVersion("123", 2.80);
  HOUSE("123");
  ASSERT_TRUE(CHECKVER());
  const auto groups = column("GROUFILE.123", "GROUP");
  ASSERT_EQ(groups.size(), 20u);
  EXPECT_EQ(groups[0], "01");
  EXPECT_EQ(groups[1], "02");
  const auto names = column("GROUFILE.123", "GROUPNAME");
  // The name stayed with its number although " 2" was rewritten as "02".
  EXPECT_EQ(names[1].substr(0, 6), "Mine 2");
  // Eighteen rows went in, so 19 and 20 are new ones with default names.
  EXPECT_EQ(names[19].substr(0, 11), "Category 20");
  EXPECT_EQ(column("GROUFILE.123", "DOZENS")[0], "T");
  EXPECT_EQ(column("GROUFILE.123", "TENTHS")[19], "T");
}

// A house record that opens but cannot be worked with once ended every opening
// on the error screen: it is refused, naming the table and the field, and left as
// it is, whether or not it is of the current version.
struct UnusableRecord {
  // One way of spoiling the house record, with the words the refusal must contain.
  const char* field;
  bool dropped;  // else made a text field
  double version;  // 0: the current one
  const char* says;
};

// The test library finds this by its name and prints the field and version of a failing case
// instead of the raw bytes of the struct.
void PrintTo(const UnusableRecord& c, std::ostream* out) { *out << c.field << " of " << c.version; }

class UnusableHouseRecord : public CheckVer, public ::testing::WithParamInterface<UnusableRecord> {};

TEST_P(UnusableHouseRecord, IsRefusedWithTheTableAndTheField) {
  const UnusableRecord& c = GetParam();
  makeStockedHouse("123");
  // The version is written while the record still has its full layout, and the field is spoiled
  // only after that.
  setVersion("123", c.version == 0 ? FILEVER() : c.version);
  testing::restructure(data() + "HOUSEINF.123", c.dropped ? testing::drop(c.field) : testing::retype(c.field));
  const auto before = snapshot();
  HOUSE("123");
  // Messages shown while the house was being made are thrown away, so the single message expected
  // below comes from CHECKVER() alone.
  jobui::TAKESHOWN();
  EXPECT_FALSE(CHECKVER());
  EXPECT_EQ(snapshot(), before);
  const auto shown = jobui::TAKESHOWN();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("HOUSEINF.123"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find(c.says), std::string::npos) << shown[0];
}

// PLUMESSAGE is tried at the current version only: the 2.10 record converted further up has no
// such field and is accepted.
INSTANTIATE_TEST_SUITE_P(Cases, UnusableHouseRecord,
                         ::testing::Values(UnusableRecord{"NAME", true, 0, "the field NAME is missing"},
                                           UnusableRecord{"NAME", true, 2.50, "the field NAME is missing"},
                                           UnusableRecord{"HTYPE", false, 0, "the field HTYPE is of type C, not N"},
                                           UnusableRecord{"HTYPE", false, 2.50, "the field HTYPE is of type C, not N"},
                                           UnusableRecord{"PLUMESSAGE", true, 0, "the field PLUMESSAGE is missing"}));

}  // namespace
}  // namespace qv
