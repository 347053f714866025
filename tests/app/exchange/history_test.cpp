// The history built from a house's backups: archives made by the backup of a
// house over several periods give one record per stock reference (the latest
// archive's), its purchases and, for a full-results house, its sales; broken,
// hostile and oversized archives are named and passed over; a full disk or a
// killed process leaves the history empty and the next opening builds it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/jobs/CHECKVER.h"
#include "app/jobs/GETHIST.h"
#include "fields/HIDAMSTR.h"
#include "fields/HISAMSTR.h"
#include "fields/HOUSMSTR.h"
#include "fields/PURCMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/files/files.h"
#include "platform/zip/zip.h"
#include "tests/app/exchange/backup_fixture.h"
#include "tests/app/failing_tables.h"
#include "tests/platform/zip/zip_fixture.h"

namespace qv {
namespace {
namespace fs = std::filesystem;
namespace tb = qv::tables;
namespace hida = qv::fields::hida;
namespace hisa = qv::fields::hisa;
namespace hous = qv::fields::hous;
namespace purc = qv::fields::purc;
namespace tran = qv::fields::tran;

Date day(int d, int m, int y = 2024) { return Date::fromYMD(y, m, d); }

struct Line {
  const char* bar;
  const char* item;
  double sale;
};

class History : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    makeJob("012");
    HOUSE("012");
  }
  void TearDown() override {
    tb::detail::setFileSystem(nullptr);
    files::setFileSystem(nullptr);
    BackupTest::TearDown();
  }

  // One stocktake of the house, backed up: the house record's period, its
  // transaction lines and `purchases` purchase lines.
  void stocktake(int ref, Date opening, Date closing, int stockType, const std::vector<Line>& lines, int purchases) {
    ASSERT_TRUE(FILEOPEN("012", Area::Hous));
    tb::GOTOP();
    tb::REPLACE(hous::REF, ref);
    tb::REPLACE(hous::OPENDATE, opening);
    ASSERT_TRUE(WRITECLOSDATE(closing));
    tb::REPLACE(hous::DAYS, closing - opening);
    tb::REPLACE(hous::STYPE, stockType);
    tb::REPLACE(hous::HISTMADE, true);
    tb::CLOSEALL();
    ASSERT_TRUE(FILEOPEN("012", Area::Tran));
    ASSERT_TRUE(tb::ZAP());
    for (const auto& l : lines) {
      tb::APPENDBLANK();
      tb::REPLACE(tran::BAR, l.bar);
      tb::REPLACE(tran::ITEMCODE, l.item);
      tb::REPLACE(tran::BARCODE, std::string(l.bar) + l.item);
      tb::REPLACE(tran::SALE, l.sale);
      tb::REPLACE(tran::SELL, 2.5);
      tb::REPLACE(tran::SALESELL, l.sale * 2.5);
    }
    tb::CLOSEALL();
    ASSERT_TRUE(FILEOPEN("012", Area::Purc));
    ASSERT_TRUE(tb::ZAP());
    for (int i = 0; i < purchases; ++i) {
      tb::APPENDBLANK();
      tb::REPLACE(purc::BARCODE, "01" + std::to_string(100000 + ref * 10 + i));
    }
    tb::CLOSEALL();
    ASSERT_TRUE(BACKUPHOUSE("012"));
  }

  // The house as an older version leaves it: no history yet.
  void historyNotMade() {
    ASSERT_TRUE(FILEOPEN("012", Area::Hous));
    tb::GOTOP();
    tb::REPLACE(hous::HISTMADE, false);
    tb::CLOSEALL();
  }
  bool histMade() {
    tb::AreaGuard keep;
    EXPECT_TRUE(FILEOPEN("012", Area::Hous));
    tb::GOTOP();
    const bool made = tb::FIELDL(hous::HISTMADE);
    tb::CLOSEALL();
    return made;
  }

  // The history tables as text: "ref open close days" per period, "ref barcode
  // sale" per sales line, the purchase line codes.
  std::vector<std::string> periods() {
    std::vector<std::string> out;
    if (!open("HIDAFILE.012")) return out;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      out.push_back(std::to_string(std::lround(tb::FIELDN(hida::STOCKREF))) + " " + tb::FIELDD(hida::OPENDATE).dtos() +
                    " " + tb::FIELDD(hida::CLOSDATE).dtos() + " " + std::to_string(std::lround(tb::FIELDN(hida::DAYS))));
    tb::CLOSE();
    return out;
  }
  std::vector<std::string> sales() {
    std::vector<std::string> out;
    if (!open("HISAFILE.012")) return out;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      out.push_back(std::to_string(std::lround(tb::FIELDN(hisa::STOCKREF))) + " " + tb::FIELDC(hisa::BARCODE) + " " +
                    std::to_string(std::lround(tb::FIELDN(hisa::SALE))));
    tb::CLOSE();
    return out;
  }
  std::vector<std::string> purchases() { return column("HIPUFILE.012", "BARCODE"); }
  // Empty or not there at all.
  bool historyEmpty() { return rows("HIDAFILE.012") <= 0 && rows("HISAFILE.012") <= 0 && rows("HIPUFILE.012") <= 0; }

  std::vector<std::string> leftInData() const {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(data()))
      if (e.is_directory()) left.push_back(e.path().filename().string());
    return left;
  }

  // Three stocktakes: reference 1 in January, reference 2 backed up twice (the
  // stock date moved on before the second backup), and a gross-profit-only
  // reference 3 at the end of March, the house's current period.
  void threePeriods() {
    stocktake(1, day(1, 1), day(31, 1), 1, {{"01", "010001", 4}, {"01", "010002", 0}, {"02", "020001", 6}}, 2);
    stocktake(2, day(1, 2), day(28, 2), 1, {{"01", "010001", 9}}, 5);
    stocktake(2, day(1, 2), day(6, 3), 1, {{"01", "010001", 7}, {"02", "020001", 8}}, 1);
    stocktake(3, day(7, 3), day(31, 3), 2, {{"01", "010001", 3}}, 3);
    historyNotMade();
  }
  const std::vector<std::string> kPeriods{"1 20240101 20240131 30", "2 20240201 20240306 34", "3 20240307 20240331 24"};
  const std::vector<std::string> kSales{"1 01010001 4", "1 02020001 6", "2 01010001 7", "2 02020001 8"};
  const std::vector<std::string> kPurchases{"01100010", "01100011", "01100020", "01100030", "01100031", "01100032"};
};

TEST_F(History, TheWindowTakesArchivesUpToTheClosingDateAndUnder550DaysBeforeIt) {
  const Date closing = day(30, 6);
  struct Case {
    std::string name;
    bool kept;
  };
  const Case cases[] = {
      {"012-" + closing.dtos() + ".QVB", true},
      {"012-" + (closing + 1).dtos() + ".QVB", false},
      {"012-" + (closing - 549).dtos() + ".QVB", true},
      {"012-" + (closing - 550).dtos() + ".QVB", false},
      {"012-" + Date::fromYMD(1924, 6, 30).dtos() + ".QVB", false},  // a century back: the same two digits
      {"013-" + closing.dtos() + ".QVB", false},
      {"012-2024063.QVB", false},
      {"012-" + closing.dtos() + ".ZIP", false},
  };
  const fs::path folder = root() + "/window";
  fs::create_directories(folder);
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    std::ofstream(folder / c.name) << "x";
    if (c.kept) expected.push_back((folder / c.name).string());
  }
  std::vector<std::string> got;
  for (const auto& a : HISTORYARCHIVES(folder, "012", closing)) got.push_back(a.path);
  std::sort(expected.begin(), expected.end());  // oldest first: the names sort by date
  EXPECT_EQ(got, expected);
}

TEST_F(History, ThreePeriodsOfOwnBackupsGiveOneRecordPerReferenceFromItsLatestArchive) {
  threePeriods();
  const auto backups = tree(hard("012"));
  ASSERT_TRUE(CHECKVER());
  EXPECT_EQ(periods(), kPeriods);
  EXPECT_EQ(sales(), kSales);  // none of the gross-profit-only period, none that sold nothing
  EXPECT_EQ(purchases(), kPurchases);
  EXPECT_TRUE(histMade());
  EXPECT_EQ(tree(hard("012")), backups);
  EXPECT_TRUE(leftInData().empty());
  for (const auto& shown : jobui::TAKESHOWN()) EXPECT_EQ(shown.find("backup file"), std::string::npos) << shown;
  // Once made, the history is not built again.
  ASSERT_TRUE(FILEOPEN("012", Area::Hida));
  ASSERT_TRUE(tb::ZAP());
  tb::CLOSEALL();
  ASSERT_TRUE(CHECKVER());
  EXPECT_EQ(rows("HIDAFILE.012"), 0);
}

TEST_F(History, NoBackupFolderOrNoArchiveInTheWindowLeavesItEmptyWithoutAMessage) {
  stocktake(1, day(1, 1), day(31, 1), 1, {{"01", "010001", 4}}, 2);
  historyNotMade();
  for (const Date closing : {day(1, 1), day(31, 1) + 600}) {
    SCOPED_TRACE(closing.dtos());
    jobui::TAKESHOWN();
    EXPECT_TRUE(GETHISTORY(closing));
    EXPECT_TRUE(historyEmpty());
    for (const auto& shown : jobui::TAKESHOWN()) EXPECT_EQ(shown.find("Error"), std::string::npos) << shown;
  }
  fs::remove_all(root() + "/hard");
  EXPECT_TRUE(GETHISTORY(day(31, 1)));
  EXPECT_TRUE(historyEmpty());
  HARDBACKDISK("");
  EXPECT_TRUE(GETHISTORY(day(31, 1)));
  EXPECT_TRUE(historyEmpty());
}

// Each bad archive, dated between two good ones and holding reference 9, is
// named and passed over; the good ones still count, nothing is written outside
// the scratch folder and the backup folder is as it was.
TEST_F(History, BrokenHostileAndOversizedArchivesArePassedOverWhileTheOthersCount) {
  stocktake(1, day(1, 1), day(31, 1), 1, {{"01", "010001", 4}}, 1);
  const std::string good = readFile(hard("012") + "012-20240131.QVB");
  ASSERT_TRUE(FILEOPEN("012", Area::Hous));
  tb::GOTOP();
  tb::REPLACE(hous::REF, 9);
  tb::CLOSEALL();
  const std::string record9 = readFile(data() + "HOUSEINF.012");
  const std::string purchases9 = readFile(data() + "PURCFILE.012");
  stocktake(3, day(1, 3), day(31, 3), 1, {{"01", "010001", 5}}, 1);
  historyNotMade();
  std::string flipped = good;  // inside the stored lines, which the history reads
  flipped[good.find("TRANFILE.012") + 40] ^= 0x01;
  using ziptest::RawEntry;
  struct Case {
    const char* what;
    std::vector<RawEntry> entries;  // empty: `bytes` is the archive
    std::string bytes;
  };
  const Case cases[] = {
      {"cut short", {}, good.substr(0, good.size() / 2)},
      {"a flipped byte", {}, flipped},
      {"a parent folder", {{"HOUSEINF.012", record9}, {"PURCFILE.012", purchases9}, {"../x", "evil"}}, ""},
      {"an absolute name", {{"HOUSEINF.012", record9}, {"/x", "evil"}}, ""},
      {"a link", {{"HOUSEINF.012", record9}, {"TRANFILE.012", "/etc/passwd", true}}, ""},
      {"another house's record", {{"HOUSEINF.012", record9}, {"HOUSEINF.013", record9}}, ""},
      {"a zip bomb", {{"HOUSEINF.012", record9}, {"PURCFILE.012", purchases9}, {"TRANFILE.012", std::string(80 << 20, ' ')}}, ""},
  };
  const std::string badName = "012-20240215.QVB";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bad = hard("012") + badName;
    if (c.entries.empty()) std::ofstream(bad, std::ios::binary | std::ios::trunc) << c.bytes;
    else ziptest::makeRawArchive(bad, c.entries);
    const auto backups = tree(root() + "/hard");
    jobui::TAKESHOWN();
    EXPECT_TRUE(GETHISTORY(day(31, 3)));
    EXPECT_EQ(periods(), (std::vector<std::string>{"1 20240101 20240131 30", "3 20240301 20240331 30"}));
    EXPECT_EQ(sales(), (std::vector<std::string>{"1 01010001 4", "3 01010001 5"}));
    EXPECT_TRUE(BackupTest::shownContains(jobui::TAKESHOWN(), badName));
    EXPECT_EQ(tree(root() + "/hard"), backups);
    EXPECT_TRUE(leftInData().empty());
    EXPECT_FALSE(fs::exists(root() + "/x"));
    EXPECT_FALSE(fs::exists("/x"));
    EXPECT_FALSE(fs::exists(data() + "HOUSEINF.013"));
    fs::remove(bad);
  }
}

TEST_F(History, AnArchiveOfANewerDataFileVersionIsReadByFieldName) {
  stocktake(1, day(1, 1), day(31, 1), 1, {{"01", "010001", 4}}, 2);
  // The lines and the house record with a field this version does not know,
  // placed first so that no field sits where the current layout has it.
  for (const std::string file : {"TRANFILE.012", "HOUSEINF.012"}) {
    const std::string path = data() + file, wider = root() + "/wider.dbf";
    tb::SELECT(0);
    ASSERT_TRUE(tb::USE(path, "OLD"));
    tb::Structure layout = tb::DBSTRUCT();
    tb::CLOSE();
    layout.insert(layout.begin(), tb::FieldDef{"FUTURE", tb::FieldType::Character, 20, 0});
    tb::SELECT(0);
    ASSERT_TRUE(tb::CREATE(wider, layout));
    ASSERT_TRUE(tb::USE(wider, "WIDE"));
    ASSERT_TRUE(tb::APPENDFROM(path));
    tb::CLOSE();
    fs::rename(wider, path);
  }
  ASSERT_TRUE(FILEOPEN("012", Area::Hous));
  tb::GOTOP();
  tb::REPLACE(hous::VERSION, 9.99);
  tb::CLOSEALL();
  using ziptest::RawEntry;
  ziptest::makeRawArchive(hard("012") + "012-20240131.QVB", {{"HOUSEINF.012", readFile(data() + "HOUSEINF.012")},
                                                              {"TRANFILE.012", readFile(data() + "TRANFILE.012")},
                                                              {"PURCFILE.012", readFile(data() + "PURCFILE.012")}});
  EXPECT_TRUE(GETHISTORY(day(31, 1)));
  EXPECT_EQ(periods(), (std::vector<std::string>{"1 20240101 20240131 30"}));
  EXPECT_EQ(sales(), (std::vector<std::string>{"1 01010001 4"}));
  EXPECT_EQ(purchases().size(), 2u);
}

// A full disk at each write of the build, in the table engine and in the
// extraction: the history is empty, never partial, HISTMADE stays false, and
// the build that gets past its last write is whole.
TEST_F(History, AFullDiskAtAnyWriteLeavesTheHistoryEmptyAndTriedAgain) {
  threePeriods();
  for (const bool inExtraction : {false, true}) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE((inExtraction ? "extraction write " : "table write ") + std::to_string(n));
      historyNotMade();
      testing::FailingTables tables(inExtraction ? 0 : n);
      ziptest::FailingFileSystem extraction(inExtraction ? n : 0);
      tb::detail::setFileSystem(&tables);
      files::setFileSystem(&extraction);
      jobui::TAKESHOWN();
      const bool opened = CHECKVER();
      tb::detail::setFileSystem(nullptr);
      files::setFileSystem(nullptr);
      const bool failed = inExtraction ? extraction.writes() >= n : tables.tripped();
      if (!failed) {
        EXPECT_TRUE(opened);
        EXPECT_EQ(periods(), kPeriods);
        EXPECT_EQ(sales(), kSales);
        EXPECT_TRUE(histMade());
        break;
      }
      EXPECT_TRUE(historyEmpty() || periods() == kPeriods) << "partial";
      if (!historyEmpty()) {
        EXPECT_EQ(sales(), kSales) << "partial";
      }
      EXPECT_TRUE(leftInData().empty());
      ASSERT_LT(n, 400);
    }
  }
}

// Killed anywhere in the build, the house opens with an empty history (or a
// whole one) and the next opening builds it.
TEST_F(History, KilledMidBuildTheNextOpeningBuildsIt) {
  threePeriods();
  int total = 0;
  {
    testing::FailingTables counting(0);
    tb::detail::setFileSystem(&counting);
    ASSERT_TRUE(GETHISTORY(day(31, 3)));
    tb::detail::setFileSystem(nullptr);
    total = counting.steps();
  }
  ASSERT_GT(total, 10);
  for (int killAt : {1, total / 3, total / 2, total - 1}) {
    SCOPED_TRACE(killAt);
    historyNotMade();
    const pid_t child = ::fork();
    if (child == 0) {
      testing::FailingTables killing(killAt, true);
      tb::detail::setFileSystem(&killing);
      CHECKVER();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(histMade());
    ASSERT_TRUE(CHECKVER());
    EXPECT_EQ(periods(), kPeriods);
    EXPECT_EQ(sales(), kSales);
    EXPECT_EQ(purchases(), kPurchases);
    EXPECT_TRUE(histMade());
    EXPECT_TRUE(leftInData().empty());
  }
}

// The data folder on a small file system that the build fills.
TEST_F(History, ADataFolderThatFillsUpLeavesTheHistoryEmpty) {
  threePeriods();
  const std::string small = root() + "/small";
  fs::create_directories(small);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "no tmpfs mount here";
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{small};
  for (const auto& name : filesWith("012")) {
    if (name.rfind("HOUSEINF", 0) == 0 || name.rfind("HI", 0) == 0) fs::copy_file(data() + name, small + "/" + name);
  }
  DATADISK(small + "/");
  // Ballast fills what is left, less a little.
  {
    std::ofstream ballast(small + "/ballast", std::ios::binary);
    const std::string block(1024, 'b');
    while (ballast.write(block.data(), block.size())) {
    }
  }
  fs::resize_file(small + "/ballast", fs::file_size(small + "/ballast") - 4096);
  jobui::TAKESHOWN();
  EXPECT_FALSE(GETHISTORY(day(31, 3)));
  EXPECT_TRUE(BackupTest::shownContains(jobui::TAKESHOWN(), "could not be written"));
  EXPECT_TRUE(historyEmpty());
  for (const auto& e : fs::directory_iterator(small)) EXPECT_FALSE(e.is_directory()) << e.path();
}

}  // namespace
}  // namespace qv
