// The cellar-ledger import on a small mainstock house: the ledger arithmetic
// (a transfer from bar 2 to 3, cellar to bar, bar 12 dropped), the purchases
// replaced and bars, suppliers and products merged without duplicates on a
// second import, the house byte for byte as it was after every fault (an
// archive cut short or with a flipped byte, hostile entries, a zip bomb, a
// missing or retyped field, a full disk, a kill anywhere), and the support
// archive of the imported tables and the later backups.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/exchange/EMAILCL.h"
#include "app/exchange/IMPORTLEDGER.h"
#include "app/exchange/LEDGFILES.h"
#include "app/jobs/FILESWAP.h"
#include "app/jobs/OPENHOUS.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SENDERID.h"
#include "platform/text/TEXTUTIL.h"
#include "fields/LEDGMSTR.h"
#include "fields/TRANMSTR.h"
#include "tests/app/exchange/backup_fixture.h"
#include "tests/app/exchange/ledger_fixture.h"
#include "tests/app/failing_tables.h"

namespace qv {
namespace {
namespace fs = std::filesystem;
namespace tb = qv::tables;
using testing::Companion;
using windows::Answer;

const Date kOpening = Date::fromYMD(2026, 11, 1);
const Date kClosing = Date::fromYMD(2026, 11, 29);

// The companion's period: 010001 bought, credited, issued to bars 01, moved from
// bar 02 to 03 and sent to a bar 12 the ledger has no column for; 990001 is
// new to the house; 010002 did not move.
Companion period() {
  Companion c;
  c.bars = {{"00", "CELLAR"}, {"01", "LOUNGE"}, {"2", "PUBLIC"}, {"03", "GARDEN BAR"}, {"50", "DIFFERENCES"}};
  c.suppliers = {{"BRW", "THE BREWERY"}, {"WIN", "WINE MERCHANT"}};
  c.purchases = {{"BRW", "0001", Date::fromYMD(2026, 11, 5), "00010001", 24, 1.5},
                 {"BRW", "0002", Date::fromYMD(2026, 11, 12), "00010001", -2, 1.5},
                 {"WIN", "0003", Date::fromYMD(2026, 11, 12), "00990001", 12, 4.0}};
  c.products = {{"010001", "BEST BITTER", 10, 24, 2, 0, 10, 12},
                {"010002", "MILD", 0, 0, 0, 0, 0, 0},
                {"990001", "HOUSE RED", 0, 12, 0, 0, 0, 12}};
  c.transfers = {{"00", "01", "010001", 10}, {"02", "03", "010001", 3}, {"0", "12", "010001", 5}, {"00", "01", "555555", 4}};
  c.closing = kClosing;
  return c;
}

class LedgerImport : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    makeHouse("012", 1, 2, {.bars = 3}, kOpening);
    addProducts("012", {{"010001", ""}, {"010002", ""}});
    setClosing("012", kClosing);
    // Lines for every bar the ledger posts into, so that no price is asked.
    ASSERT_TRUE(FILEOPEN("012", Area::Tran));
    testing::appendItemLines({"00", "01", "02", "03", "50"});
    tb::CLOSEALL();
    ASSERT_TRUE(FILEOPEN("012", Area::Ledg));
    tb::APPENDBLANK();
    tb::REPLACE("ITEMCODE", "010001");
    tb::REPLACE("BARCODE", "00010001");
    tb::CLOSEALL();
  }
  void TearDown() override {
    tb::detail::setFileSystem(nullptr);
    BackupTest::TearDown();
  }

  std::string archive() const { return root() + "/stick/QVSQ Backup Files/Ledger012/" + kOpening.dtos() + ".zip"; }
  void companion(const Companion& c) {
    fs::create_directories(fs::path(archive()).parent_path());
    ASSERT_TRUE(testing::writeCompanion(c, root() + "/companion", archive()));
    fs::remove_all(root() + "/companion");
  }
  // Opens the house as the Main Menu does and runs the import; the new-products
  // grid is left at once.
  // `seam` takes the table engine's writes of the import itself.
  bool import(std::vector<Answer> answers = {Answer::Yes}, testing::FailingTables* seam = nullptr) {
    if (!OPENHOUSE("012")) return false;
    keys({"Esc"});
    jobui::QUEUEANSWERS(std::move(answers));
    tb::SETDELETED(true);  // as the program runs
    if (seam) tb::detail::setFileSystem(seam);
    bool done = false;
    raised = false;
    try {
      done = RUNIMPORTLEDGER();
    } catch (const Error&) {
      raised = true;  // as the error screen would be shown
    }
    tb::CLOSEALL();
    tb::detail::setFileSystem(nullptr);
    // Deleted records are hidden again however the import ended.
    EXPECT_TRUE(tb::SETDELETED()) << "deleted records left visible";
    return done;
  }
  bool raised = false;  // the last import() ended on a table error
  static double field(const std::string& file, const std::string& key, const std::string& keyField, const std::string& f) {
    tb::AreaGuard keep;
    if (!open(file)) return -12345;
    double value = -12345;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      if (trim(tb::FIELDC(keyField)) == key && !tb::DELETED()) value = tb::FIELDN(f);
    tb::CLOSE();
    return value;
  }
  static double line(const std::string& barcode, const std::string& f) { return field("TRANFILE.012", barcode, "BARCODE", f); }
  static double ledger(const std::string& code, const std::string& f) { return field("LEDGFILE.012", code, "ITEMCODE", f); }
  std::vector<std::string> scratchLeft() const {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(data()))
      if (e.is_directory() && e.path().filename().string().rfind("QV", 0) == 0) left.push_back(e.path().filename().string());
    return left;
  }
};

TEST(LedgerRules, TransfersMoveBetweenTheBarColumnsAndTheCellarIsNotCounted) {
  const std::vector<LedgerTransfer> transfers = {
      {"00", "01", "010001", 10}, {"02", "03", "010001", 3}, {"00", "12", "010001", 5}, {"01", "00", "010001", 1},
      {"00", "02", "020001", 7},  {"00", "01", "999999", 4}};
  const auto columns = LEDGERTRANSFERS(transfers, [](const std::string& code) { return code != "999999"; });
  ASSERT_EQ(columns.size(), 2u);
  const LedgerColumns want1 = {9, -3, 3, 0, 0, 0, 0, 0, 0}, want2 = {0, 7, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(columns.at("010001"), want1);
  EXPECT_EQ(columns.at("020001"), want2);
  EXPECT_DOUBLE_EQ(MAINSTOCKSALE(10, 24, 2, 12), 20);
  EXPECT_DOUBLE_EQ(CELLARDIFFERENCE(20, want1), 11);
}

TEST(LedgerRules, TheWarningNamesWhatTheHouseHolds) {
  struct Case {
    bool purchases, ledger, mainstock;
    const char* text;
  };
  for (const Case& c : {Case{false, false, false, ""}, Case{true, false, false, "Existing Purchase Records found."},
                        Case{false, true, false, "Existing Ledger Records found."},
                        Case{true, true, false, "Existing Purchase and Ledger Records found."},
                        Case{false, false, true, "Existing Mainstock Records found."},
                        Case{true, true, true, "Existing Purchase, Ledger and Mainstock Records found."}})
    EXPECT_EQ(EXISTINGRECORDSTEXT(c.purchases, c.ledger, c.mainstock), c.text);
}

TEST_F(LedgerImport, TheLedgerArithmeticAndTheMergedTables) {
  companion(period());
  ASSERT_TRUE(import());
  // Mainstock: the companion's figures, sale = opening + purchases - credits - closing.
  EXPECT_DOUBLE_EQ(line("00010001", "PURC"), 24);
  EXPECT_DOUBLE_EQ(line("00010001", "CRED"), 2);
  EXPECT_DOUBLE_EQ(line("00010001", "CLOS"), 12);
  EXPECT_DOUBLE_EQ(line("00010001", "SALE"), 20);
  // Ledger: 10 to bar 01, 3 from bar 02 to bar 03, the 5 for bar 12 not counted.
  EXPECT_DOUBLE_EQ(ledger("010001", "SALE"), 20);
  EXPECT_DOUBLE_EQ(ledger("010001", "BAR1"), 10);
  EXPECT_DOUBLE_EQ(ledger("010001", "BAR2"), -3);
  EXPECT_DOUBLE_EQ(ledger("010001", "BAR3"), 3);
  EXPECT_DOUBLE_EQ(ledger("010001", "CELDIF"), 10);
  // Posted: bar 01 received 10, bar 02 returned 3, bar 03 received 3, bar 50 the 10 missing.
  EXPECT_DOUBLE_EQ(line("01010001", "PURC"), 10);
  EXPECT_DOUBLE_EQ(line("02010001", "CRED"), 3);
  EXPECT_DOUBLE_EQ(line("03010001", "PURC"), 3);
  EXPECT_DOUBLE_EQ(line("50010001", "PURC"), 10);
  // The new product came in flagged, with its mainstock line and ledger record.
  EXPECT_EQ(column("PRODFILE.012", "LEDGERNEW"), (std::vector<std::string>{" ", " ", "T"}));
  EXPECT_DOUBLE_EQ(line("00990001", "PURC"), 12);
  EXPECT_DOUBLE_EQ(line("00990001", "SALE"), 0);
  EXPECT_EQ(rows("PURCFILE.012"), 3);
  EXPECT_EQ(column("SUPPFILE.012", "SUPPLIER").size(), 2u);
  // The tables stay in the ledger folder; the house was backed up first.
  for (const auto& table : LEDGERTABLES()) EXPECT_TRUE(fs::exists(data() + "Ledger012/" + table)) << table;
  EXPECT_TRUE(fs::exists(hard("012") + "012-" + kClosing.dtos() + ".QVB"));
  EXPECT_TRUE(scratchLeft().empty()) << ::testing::PrintToString(scratchLeft());
}

TEST_F(LedgerImport, ASecondImportReplacesThePurchasesAndAddsNoDuplicates) {
  companion(period());
  ASSERT_TRUE(import());
  const auto bars = column("BARSFILE.012", "BAR");
  const auto suppliers = column("SUPPFILE.012", "SUPPLIER");
  const auto products = column("PRODFILE.012", "ITEMCODE");
  const auto purchases = column("PURCFILE.012", "BARCODE");
  ASSERT_TRUE(import({Answer::Yes}));  // asked: the purchases exist now
  EXPECT_EQ(column("BARSFILE.012", "BAR"), bars);
  EXPECT_EQ(column("SUPPFILE.012", "SUPPLIER"), suppliers);
  EXPECT_EQ(column("PRODFILE.012", "ITEMCODE"), products);
  EXPECT_EQ(column("PURCFILE.012", "BARCODE"), purchases);
  EXPECT_DOUBLE_EQ(ledger("010001", "BAR3"), 3);
  EXPECT_DOUBLE_EQ(line("00010001", "SALE"), 20);
  EXPECT_NE(std::find(bars.begin(), bars.end(), "03"), bars.end());
  EXPECT_EQ(std::count(bars.begin(), bars.end(), "02"), 1);
}

TEST_F(LedgerImport, NoAnswerYesOrNoArchiveChangesNothing) {
  companion(period());
  ASSERT_TRUE(import());
  const auto files = houseFiles("012");
  EXPECT_FALSE(import({Answer::No}));  // the warning answered No
  EXPECT_TRUE(houseFiles("012") == files);
  fs::remove(archive());
  jobui::TAKESHOWN();
  EXPECT_FALSE(import({Answer::Yes}));
  EXPECT_TRUE(houseFiles("012") == files);
  EXPECT_TRUE(shownContains(jobui::TAKESHOWN(), "Ledger Files for House 012dated 01/11/26\r\nnot found on backup media drive"));
}

// Every fault of the archive: a message, and the house and its ledger folder as they were.
TEST_F(LedgerImport, ABadArchiveIsToldAndTheHouseIsByteIdentical) {
  struct Fault {
    const char* name;
    std::function<void()> make;
    const char* told;
  };
  const auto zipWith = [this](const std::vector<std::pair<std::string, std::string>>& entries) {
    const std::string dir = root() + "/hostile";
    fs::create_directories(dir);
    // python3's zipfile writes names as given, "../x" and "/x" included.
    // A name "link:X" is a symbolic link X holding the text as its target.
    std::string script = "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n";
    for (const auto& [name, text] : entries) {
      if (name.rfind("link:", 0) == 0) {
        script += "i=zipfile.ZipInfo(" + ::testing::PrintToString(name.substr(5)) + ")\ni.external_attr=0o120777<<16\n";
        script += "z.writestr(i," + text + ")\n";
      } else {
        script += "z.writestr(" + ::testing::PrintToString(name) + "," + text + ")\n";
      }
    }
    std::ofstream(dir + "/make.py") << script;
    ASSERT_EQ(run("python3 " + quoted(dir + "/make.py") + " " + quoted(archive())), 0);
  };
  const std::vector<Fault> faults = {
      {"cut short",
       [this] {
         companion(period());
         fs::resize_file(archive(), fs::file_size(archive()) / 2);
       },
       "Unable to open backup file"},
      {"a flipped byte",
       [this] {
         companion(period());
         std::fstream f(archive(), std::ios::in | std::ios::out | std::ios::binary);
         char c = 0;  // inside the first entry's compressed data
         f.seekg(50);
         f.get(c);
         f.seekp(50);
         f.put(static_cast<char>(c ^ 0x5A));
       },
       "Try restore procedure again or contact"},  // told as unreadable or unextractable, as the byte falls
      {"../x", [&] { zipWith({{"../BARSFILE.DBF", "'x'"}}); }, "Could not extract compressed files"},
      {"/x", [&] { zipWith({{"/tmp/BARSFILE.DBF", "'x'"}}); }, "Could not extract compressed files"},
      {"a link", [&] { zipWith({{"link:BARSFILE.DBF", "'/etc/passwd'"}}); },
       "Could not extract compressed files"},
      {"a zip bomb", [&] { zipWith({{"PRODFILE.DBF", "b'\\0' * (50 << 20)"}}); },
       "Could not extract compressed files"},
      {"a missing field",
       [this] {
         Companion c = period();
         c.dropField = "PRODFILE.DBF:CLOS";
         companion(c);
       },
       "the field CLOS is missing from PRODFILE.DBF"},
      {"a retyped field",
       [this] {
         Companion c = period();
         c.retypeField = "PURCFILE.DBF:QUANTITY";
         companion(c);
       },
       "the field QUANTITY of PURCFILE.DBF is not of type N"},
      {"a missing table", [&] { zipWith({{"README.TXT", "'companion'"}}); }, "BARSFILE.DBF is missing"},
      {"a closing date that is no date",
       [this] {
         Companion c = period();
         c.closingText = "NODATE!!";
         companion(c);
       },
       "the closing date in HOUSFILE.DBF is no date"},
  };
  // An earlier import's tables in the ledger folder must survive every fault.
  companion(period());
  ASSERT_TRUE(import());
  const auto ledgerFolder = tree(data() + "Ledger012");
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    fs::remove(archive());
    fault.make();
    const auto files = houseFiles("012");
    jobui::TAKESHOWN();
    EXPECT_FALSE(import({Answer::Yes}));
    EXPECT_TRUE(houseFiles("012") == files);
    EXPECT_TRUE(tree(data() + "Ledger012") == ledgerFolder);
    const auto shown = jobui::TAKESHOWN();
    EXPECT_TRUE(shownContains(shown, fault.told)) << ::testing::PrintToString(shown);
    EXPECT_TRUE(scratchLeft().empty()) << ::testing::PrintToString(scratchLeft());
  }
}

// A full disk at writes spread over the import: the house is byte for byte as it was.
TEST_F(LedgerImport, AFullDiskAnywhereLeavesTheHouseAsItWas) {
  companion(period());
  int total = 0;
  {
    testing::FailingTables counting(0);
    ASSERT_TRUE(import({Answer::Yes}, &counting));
    total = counting.steps();
  }
  ASSERT_GT(total, 20);
  int refused = 0;
  for (int failAt = 1; failAt <= total; failAt += std::max(1, total / 12)) {
    SCOPED_TRACE("write " + std::to_string(failAt) + " of " + std::to_string(total));
    TearDown();
    SetUp();
    companion(period());
    const auto files = houseFiles("012");
    testing::FailingTables failing(failAt);
    if (import({Answer::Yes}, &failing)) continue;  // the write fell to the reopening after the swap
    if (raised) {
      // Only the opening after the swap may stop on the error: the house is imported.
      EXPECT_DOUBLE_EQ(line("00010001", "SALE"), 20);
      continue;
    }
    ++refused;
    EXPECT_TRUE(houseFiles("012") == files);
    EXPECT_TRUE(scratchLeft().empty()) << ::testing::PrintToString(scratchLeft());
  }
  EXPECT_GT(refused, 5);
}

// Killed at points spread over the import, the next opening finds the house
// as it was or fully imported.
TEST_F(LedgerImport, KilledAnywhereTheHouseIsAsItWasOrImported) {
  companion(period());
  int total = 0;
  {
    testing::FailingTables counting(0);
    ASSERT_TRUE(import({Answer::Yes}, &counting));
    total = counting.steps();
  }
  const auto imported = column("TRANFILE.012", "SALE");
  for (int killAt : {1, total / 4, total / 2, 3 * total / 4, total - 1}) {
    SCOPED_TRACE(killAt);
    TearDown();
    SetUp();
    companion(period());
    const auto original = column("TRANFILE.012", "SALE");
    const pid_t child = ::fork();
    if (child == 0) {
      testing::FailingTables killing(killAt, true);
      import({Answer::Yes}, &killing);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(OPENHOUSE("012"));  // the next opening settles a swap cut short
    tb::CLOSEALL();
    const auto now = column("TRANFILE.012", "SALE");
    EXPECT_TRUE(now == original || now == imported) << ::testing::PrintToString(now);
  }
}

TEST_F(LedgerImport, TheSupportArchiveHoldsTheTablesAndTheBackupsFromTheClosingDate) {
  companion(period());
  ASSERT_TRUE(import());
  ATTACHLOCATION(root() + "/attach/");
  fs::create_directories(root() + "/attach");
  std::ofstream(hard("012") + "012-20261001.QVB") << "older";
  const LedgerSupport s = MAKELEDGERSUPPORT("012", 3723);
  ASSERT_TRUE(s.error.empty()) << s.error;
  EXPECT_EQ(s.name, "QVSQ-" + OWNSENDERID() + "-LedgerFiles-012-20261129-3723.zip");
  EXPECT_EQ(s.backups, std::vector<std::string>{"012-" + kClosing.dtos() + ".QVB"});
  std::string listing;
  ASSERT_EQ(run("unzip -Z1 " + quoted(s.folder + s.name), &listing), 0);
  for (const auto& table : LEDGERTABLES()) EXPECT_NE(listing.find(table), std::string::npos) << listing;
  EXPECT_EQ(listing.find("20261001"), std::string::npos);

  // No attachments folder, no tables, a closing date that is no date: told, nothing written.
  ATTACHLOCATION("");
  EXPECT_NE(MAKELEDGERSUPPORT("012", 1).error.find("UNABLE TO LOCATE DEDICATED FOLDER"), std::string::npos);
  ATTACHLOCATION(root() + "/attach/");
  EXPECT_NE(MAKELEDGERSUPPORT("013", 1).error.find("Imported Ledger Files Not Found"), std::string::npos);
  {
    Companion c = period();
    c.closingText = "12345678";
    testing::writeCompanion(c, root() + "/bad", root() + "/bad.zip");
    fs::copy_file(root() + "/bad/HOUSFILE.DBF", data() + "Ledger012/HOUSFILE.DBF", fs::copy_options::overwrite_existing);
  }
  EXPECT_NE(MAKELEDGERSUPPORT("012", 2).error.find("closing date cannot be read"), std::string::npos);
  std::size_t archives = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(root() + "/attach")) ++archives;
  EXPECT_EQ(archives, 1u);
}

}  // namespace
}  // namespace qv
