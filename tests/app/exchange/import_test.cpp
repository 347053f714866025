// The start-up import of job attachments on real houses and real archives: the
// rules of which copy wins as a table, masters by the second, a long list paged,
// and every archive that must not be merged (cut short, damaged, hostile, a
// bomb, a newer version, a full disk, a killed process) leaving the local
// files byte for byte and no scratch folder behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/exchange/IMPORTATT.h"
#include "app/exchange/MAILMENU.h"
#include "app/jobs/FILESWAP.h"
#include "app/toolkit/USERDIRS.h"
#include "platform/files/files.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/zip/zip.h"
#include "tests/app/exchange/backup_fixture.h"
#include "tests/platform/zip/zip_fixture.h"

namespace qv {
namespace {
namespace fs = std::filesystem;
namespace tb = qv::tables;

// Ordered December, January, February, so a test can make either copy of a house the later one.
const Date kJan = Date::fromYMD(2024, 1, 31), kFeb = Date::fromYMD(2024, 2, 29), kDec = Date::fromYMD(2023, 12, 31);

// The tests make a house, send it as an attachment to the Desktop, change or delete the local
// files and then import. The result is compared byte for byte with snapshots taken on the way, so
// the order matters: the attachment must be made before the local house is changed.
class Import : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    // Attachments are made in the same folder that the import reads, so each test can hand over an
    // archive by its bare name. The current house is cleared so a test can see which one the
    // import selects.
    CDESKTOP(root() + "/Desktop/");
    fs::create_directories(CDESKTOP());
    ATTACHLOCATION(CDESKTOP());
    SENDERID("OTHER");
    HOUSE("");
  }
  // An attachment of the houses as they are now, on the Desktop; answers its name.
  std::string attach(const std::vector<std::string>& houses, int seconds = 100) {
    // EXPECT rather than ASSERT, because a GoogleTest ASSERT cannot be used in a function that
    // returns a value.
    const Attachment a = MAKEATTACHMENT("JB", houses, kJan, seconds);
    EXPECT_EQ(a.error, "");
    return a.name;
  }
  // House data is plain files, so any folder found in the data folder counts as scratch left
  // behind.
  std::vector<std::string> scratchLeft() const {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(data()))
      if (e.is_directory()) left.push_back(e.path().filename().string());
    return left;
  }
  // House 012 of February sent as an attachment (its tables `incoming`), then
  // the local house set back to January (`local`, every file).
  struct TwoCopies {
    // The archive is kept as bytes as well as by name, since a successful import removes it from
    // the Desktop and the next round has to write it again.
    std::string archive, bytes;
    std::map<std::string, std::string> incoming, local;
  };
  // Both copies come from the same files and differ through the closing date. With February coming
  // in over January, the import takes its default Yes and needs no queued answer.
  TwoCopies twoCopies() {
    TwoCopies two;
    makeJob("012", kFeb);
    two.archive = attach({"012"});
    two.bytes = readFile(CDESKTOP() + two.archive);
    two.incoming = tablesOf("012");
    setClosing("012", kJan);
    two.local = houseFiles("012");
    return two;
  }
  void putBack(const std::map<std::string, std::string>& files) const {
    // Clearing first matters: a file that only the import brought would otherwise survive and
    // spoil the next comparison.
    for (const auto& name : filesWith("012")) fs::remove(data() + name);
    for (const auto& [name, content] : files) std::ofstream(data() + name, std::ios::binary) << content;
  }
  // A house's files without its index files, which an attachment does not carry.
  std::map<std::string, std::string> tablesOf(const std::string& house) const {
    auto files = houseFiles(house);
    // Drops names such as PRODINDX.012 and anything ending in .NTX. erase already returns the next
    // entry, so the loop header has no increment.
    for (auto it = files.begin(); it != files.end();)
      it = zip::matches(it->first, "????INDX.*") || zip::matches(it->first, "*.NTX") ? files.erase(it) : std::next(it);
    return files;
  }
};

TEST_F(Import, WhichCopyWins) {
  struct Case {
    const char* what;
    Date incoming, local;  // local empty: no local house
    // Answers queued for the questions of the import; with none queued the default is taken.
    std::vector<windows::Answer> answers;
    const char* says;
    bool replaced;
  };
  const std::vector<Case> cases = {
      {"a new house", kJan, Date(), {}, " - Extracted - Hard Disk Backup Done", true},
      {"a later period, Yes the default", kFeb, kJan, {}, " - Extracted", true},
      {"the same period, asked and Yes", kJan, kJan, {windows::Answer::Yes}, " - Extracted", true},
      {"the same period, No the default", kJan, kJan, {}, " - Not Replaced", false},
      {"an earlier period", kDec, kJan, {}, " - Newer Exists - Not Replaced", false},
  };
  for (const auto& c : cases) {
    for (const auto& name : filesWith("012")) fs::remove(data() + name);
    // The backups of the previous round go, so the archives checked below can only come from this
    // import.
    fs::remove_all(root() + "/hard");
    HOUSE("");
    makeJob("012", c.incoming);
    const std::string archive = attach({"012"});
    std::map<std::string, std::string> local;
    if (c.local.empty()) {
      for (const auto& name : filesWith("012")) fs::remove(data() + name);
    } else {
      setClosing("012", c.local);
      // Written after the attachment was made, so the archive does not hold it. It must vanish
      // when the house is replaced and stay when it is not.
      std::ofstream(data() + "NOTES.012") << "a file of the local house only";
      local = houseFiles("012");
    }
    jobui::QUEUEANSWERS(c.answers);
    HOUSE("");
    const ImportResult r = IMPORTATTACHMENTS({}, {archive});
    // Stops here on a wrong count, because the checks below index houses[0].
    ASSERT_EQ(r.houses.size(), 1u) << c.what;
    EXPECT_NE(r.houses[0].line.find(c.says), std::string::npos) << c.what << ": " << r.houses[0].line;
    EXPECT_EQ(r.houses[0].replaced, c.replaced) << c.what;
    EXPECT_EQ(trim(HOUSE()), c.replaced ? "012" : "") << c.what;
    if (!c.replaced) {
      EXPECT_TRUE(houseFiles("012") == local) << c.what;
    }
    if (c.replaced) {
      EXPECT_FALSE(fs::exists(data() + "NOTES.012")) << c.what;  // only the incoming files remain
      ASSERT_TRUE(FILEOPEN("012", 7));
      EXPECT_EQ(CLOSINGDATE(), c.incoming) << c.what;
      tb::CLOSEALL();
      EXPECT_TRUE(fs::exists(hard("012") + JOBARCHIVENAME("012", c.incoming))) << c.what;
      // The house that was replaced must have been backed up first. When both copies are of the
      // same period the two archive names are equal, and this looks at the same file as the check
      // above.
      if (!c.local.empty()) {
        EXPECT_TRUE(fs::exists(hard("012") + JOBARCHIVENAME("012", c.local))) << c.what;
      }
    }
    // A declined attachment is used up just like a merged one; only those that could not be merged
    // stay on the Desktop.
    EXPECT_FALSE(fs::exists(CDESKTOP() + archive)) << c.what;  // merged or declined
    EXPECT_TRUE(scratchLeft().empty()) << c.what;
  }
}

TEST_F(Import, AMasterComesInOnlyWhenNewer) {
  struct Case {
    const char* what;
    std::time_t incoming, local;
    bool wins;
  };
  const std::time_t t = 1706702400;
  // Zip's basic time field counts in steps of two seconds, so the second case passes only if the
  // import compares times finer than that. On equal times the local master stays.
  const std::vector<Case> cases = {{"the same time", t, t, false}, {"a second later", t + 1, t, true},
                                   {"older", t - 60, t, false}};
  makeJob("012");
  ASSERT_TRUE(FILEOPEN("012", 7));
  // Ties the house to the master ABC, so its attachment carries the three ABC files.
  ASSERT_TRUE(tb::REPLACE("PRODMAST", "ABC"));
  tb::CLOSEALL();
  for (const auto& c : cases) {
    for (const char* f : {"MASTFILE.ABC", "PRODFILE.ABC", "PRODINDX.ABC"}) {
      std::ofstream(data() + f) << "incoming " << f;
      // The time is set after the stream has closed, since writing the file would move it again.
      files::setFileTime(data() + f, c.incoming);
    }
    const std::string archive = attach({"012"});
    for (const char* f : {"MASTFILE.ABC", "PRODFILE.ABC", "PRODINDX.ABC"}) {
      std::ofstream(data() + f, std::ios::trunc) << "local " << f;
      files::setFileTime(data() + f, c.local);
    }
    // The house is of the same period on both sides, where the default is No; without this Yes the
    // import would decline it.
    jobui::QUEUEANSWERS({windows::Answer::Yes});
    IMPORTATTACHMENTS({}, {archive});
    EXPECT_EQ(readFile(data() + "PRODFILE.ABC"), std::string(c.wins ? "incoming" : "local") + " PRODFILE.ABC") << c.what;
    EXPECT_TRUE(scratchLeft().empty()) << c.what;
  }
}

TEST_F(Import, ThirtyHousesArePagedAfterTwentyEight) {
  std::vector<std::string> houses;
  for (int i = 0; i < 30; ++i) {
    // Pads to three digits, giving 100 to 129.
    const std::string h = "1" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    makeHouse(h, 1, 1, {});
    setClosing(h, kJan);
    houses.push_back(h);
  }
  const std::string first = attach(std::vector<std::string>(houses.begin(), houses.begin() + 15), 1);
  const std::string second = attach(std::vector<std::string>(houses.begin() + 15, houses.end()), 2);
  // With no local houses left, each one comes in as new and no question interrupts the list.
  for (const auto& h : houses)
    for (const auto& name : filesWith(h)) fs::remove(data() + name);
  jobui::SETQUIET(false);
  keys({"snap page1", "Enter", "snap page2", "Enter"});
  const ImportResult r = IMPORTATTACHMENTS({}, {first, second});
  EXPECT_EQ(r.houses.size(), 30u);
  const std::string page1 = snapped("page1"), page2 = snapped("page2");
  EXPECT_NE(page1.find("Press any key to continue"), std::string::npos) << page1;
  // The first page holds 28 houses, 100 to 127, so 128 must open the second one.
  EXPECT_NE(page1.find("127 31/01/24"), std::string::npos) << page1;
  EXPECT_EQ(page1.find("128 31/01/24"), std::string::npos) << page1;
  EXPECT_NE(page2.find("Operation Complete - Press any key"), std::string::npos) << page2;
  const auto rows = [](const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  EXPECT_EQ(rows(page2).at(3).substr(1, 3), "128") << page2;
  // The last house of the last attachment becomes the current one.
  EXPECT_EQ(trim(HOUSE()), "129");
}

TEST_F(Import, ArchivesThatMustNotBeMergedStayOnTheDesktopAndChangeNothing) {
  makeJob("012", kFeb);
  const std::string good = attach({"012"});
  const std::string whole = readFile(CDESKTOP() + good);
  fs::remove(CDESKTOP() + good);
  // The local house is put back to January, so the good February archive would be accepted by its
  // date and only its damage can stop it.
  setClosing("012", kJan);
  const auto local = houseFiles("012");
  const std::string houseinf = readFile(data() + "HOUSEINF.012");
  std::string newer;  // the house record of a newer data-file version
  {
    // The version is changed in a copy outside the data folder, so the local house stays as the
    // snapshot has it. The table is closed before its bytes are read.
    const std::string copy = root() + "/HOUSEINF.012";
    fs::copy_file(data() + "HOUSEINF.012", copy);
    ASSERT_TRUE(tb::USE(copy, "NEWER"));
    ASSERT_TRUE(tb::REPLACE("VERSION", 99.0));
    tb::CLOSE();
    newer = readFile(copy);
  }
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  // The entries are captured by value, so each case keeps its own list after this call has
  // returned.
  const auto raw = [](std::vector<ziptest::RawEntry> entries) {
    return [entries](const std::string& path) { ziptest::makeRawArchive(path, entries); };
  };
  // The first two cases damage a real archive: losing its last 100 bytes cuts into the zip
  // directory, which is stored at the end. The others are built entry by entry around a readable
  // house record, so what is refused is the extra entry, the name or the version. The bomb unpacks
  // to 41943040 zero bytes.
  const std::vector<Case> cases = {
      {"cut short", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << whole.substr(0, whole.size() - 100); }},
      {"a flipped byte",
       [&](const std::string& p) {
         std::string bad = whole;
         bad[bad.size() / 3] ^= 0x20;
         std::ofstream(p, std::ios::binary) << bad;
       }},
      {"climbs out", raw({{"HOUSEINF.012", houseinf}, {"../x", "x"}})},
      {"absolute", raw({{"HOUSEINF.012", houseinf}, {"/x", "x"}})},
      {"backslashes", raw({{"HOUSEINF.012", houseinf}, {"a\\..\\x", "x"}})},
      {"a link", raw({{"HOUSEINF.012", houseinf}, {"TRANFILE.012", "/etc/passwd", true}})},
      {"HOUSEINF.DAT", raw({{"HOUSEINF.DAT", houseinf}})},
      {"HOUSEINF.*", raw({{"HOUSEINF.*", houseinf}})},
      {"another house's file", raw({{"HOUSEINF.012", houseinf}, {"TRANFILE.013", "x"}})},
      {"a bomb", raw({{"HOUSEINF.012", houseinf}, {"TRANFILE.012", std::string(40u << 20, '\0')}})},
      {"a newer version", raw({{"HOUSEINF.012", newer}})},
  };
  for (const auto& c : cases) {
    // Every case uses this one name, so a refusal comes from the content and not from how the file
    // is called.
    const std::string name = "QVSQ-OTHER-JB-20240131-1.QVB";
    c.make(CDESKTOP() + name);
    const std::string before = readFile(CDESKTOP() + name);
    const ImportResult r = IMPORTATTACHMENTS({}, {name});
    EXPECT_EQ(r.messages.size(), 1u) << c.what;
    EXPECT_TRUE(r.houses.empty()) << c.what;
    EXPECT_EQ(readFile(CDESKTOP() + name), before) << c.what;
    EXPECT_TRUE(houseFiles("012") == local) << c.what;
    // Where "../x" would land if it were unpacked from a scratch folder directly inside the data
    // folder.
    EXPECT_FALSE(fs::exists(data() + "x")) << c.what;
    EXPECT_FALSE(fs::exists(root() + "/x")) << c.what;
    EXPECT_TRUE(scratchLeft().empty()) << c.what;
    EXPECT_TRUE(filesWith("013").empty()) << c.what;
    fs::remove(CDESKTOP() + name);
  }
}

TEST_F(Import, AFullDiskLeavesTheLocalHouseOrTheImportedOneWhole) {
  const TwoCopies two = twoCopies();
  const std::string& archive = two.archive;
  const auto& bytes = two.bytes;
  const auto& incoming = two.incoming;
  const auto& local = two.local;
  // Fails at write 1, 3, 5, 7, 9 and 11, one import for each.
  for (int failAt = 1; failAt <= 12; failAt += 2) {
    std::ofstream(CDESKTOP() + archive, std::ios::binary) << bytes;
    ziptest::FailingFileSystem full(failAt);
    files::setFileSystem(&full);
    IMPORTATTACHMENTS({}, {archive});
    // The failing file system is local to this round, so it has to be unhooked before it goes out
    // of scope.
    files::setFileSystem(nullptr);
    const auto now = houseFiles("012");
    const auto nowTables = tablesOf("012");
    // The old house must match in every file. The imported one is compared without its indexes,
    // which the attachment does not carry.
    EXPECT_TRUE(now == local || nowTables == incoming) << failAt;
    EXPECT_TRUE(scratchLeft().empty()) << failAt;
    // If nothing was replaced, the attachment must still be there for another try.
    if (now == local) {
      EXPECT_TRUE(fs::exists(CDESKTOP() + archive)) << failAt;
    }
    // Back to the local house for the next round.
    putBack(local);
  }
}

TEST_F(Import, AKilledImportLeavesTheOldHouseOrTheImportedOne) {
  const TwoCopies two = twoCopies();
  const std::string& archive = two.archive;
  const auto& bytes = two.bytes;
  const auto& incoming = two.incoming;
  const auto& local = two.local;
  int oldSeen = 0, newSeen = 0;
  for (int round = 0; round < 10; ++round) {
    std::ofstream(CDESKTOP() + archive, std::ios::binary) << bytes;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child works on the same disk files but on its own copy of memory, so the answer queued
    // here does not reach the parent.
    if (child == 0) {
      jobui::QUEUEANSWERS({windows::Answer::Yes});
      IMPORTATTACHMENTS({}, {archive});
      ::_exit(0);
    }
    // The kill comes 5, 20, 35 and so on up to 140 ms after the fork, to hit different stages. A
    // child that has already finished is fine too.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 15));
    ::kill(child, SIGKILL);
    // Waiting makes sure the child is really gone before the parent touches the same files.
    int status = 0;
    ::waitpid(child, &status, 0);
    // The next start: its import settles what the killed one left.
    IMPORTATTACHMENTS({}, {"none-such.QVB"});
    // Must also succeed when the import above has already settled the swap and nothing is left to
    // recover.
    ASSERT_TRUE(recoverHouseSwap(fs::path(data()), "012", fs::path(data()) / "QVIMPORT_012"));
    const auto now = houseFiles("012");
    const auto nowTables = tablesOf("012");
    if (now == local) {
      ++oldSeen;
    } else if (nowTables == incoming) {
      ++newSeen;
    } else {
      ADD_FAILURE() << "a mixture of old and new files in round " << round;
    }
    putBack(local);
    // A scratch folder is not a failure in this test; it is cleared so that the next round starts
    // with house files only.
    for (const auto& e : fs::directory_iterator(data()))
      if (e.is_directory()) fs::remove_all(e.path());
  }
  // How many rounds end each way depends on the speed of the machine, so the counts go into the
  // test report and are not checked.
  RecordProperty("old", oldSeen);
  RecordProperty("imported", newSeen);
}

}  // namespace
}  // namespace qv
