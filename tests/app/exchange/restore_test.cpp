// The job restore: a house put back exactly from its archive; a broken,
// foreign, hostile or newer archive named and the house left byte for byte as
// it was; a restore killed at any point leaves the old house or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/exchange/RESTJOB.h"
#include "app/jobs/FILESWAP.h"
#include "platform/files/files.h"
#include "platform/zip/zip.h"
#include "tests/app/exchange/backup_fixture.h"
#include "tests/platform/zip/zip_fixture.h"

namespace qv {
namespace {
namespace fs = std::filesystem;
namespace tb = qv::tables;

class Restore : public BackupTest {
 protected:
  std::string archive() const { return hard("012") + "012-20240131.QVB"; }
  // A backed-up house; answers its files as they were backed up.
  std::map<std::string, std::string> backedUp() {
    makeJob("012");
    setField("012", 2, "OLDCOST", 4.75);
    EXPECT_TRUE(BACKUPHOUSE("012"));
    return houseFiles("012");
  }
  // The house record with one field changed, as a file of its own.
  std::string houseRecordWith(const std::string& field, const std::string& text, double number = -1) {
    const std::string copy = root() + "/HOUSEINF.copy";
    fs::copy_file(data() + "HOUSEINF.012", copy, fs::copy_options::overwrite_existing);
    tb::SELECT(0);
    EXPECT_TRUE(tb::USE(copy, "COPY"));
    if (number >= 0) tb::REPLACE(field, number);
    else tb::REPLACE(field, text);
    tb::CLOSE();
    return readFile(copy);
  }
  std::vector<std::string> scratchLeft() const {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(data()))
      if (e.is_directory()) left.push_back(e.path().filename().string());
    return left;
  }
};

TEST_F(Restore, ADamagedHouseComesBackFromItsArchive) {
  const auto good = backedUp();
  std::ofstream(data() + "TRANFILE.012", std::ios::binary | std::ios::trunc) << "damaged";
  fs::remove(data() + "PRODFILE.012");
  std::ofstream(data() + "STRAFILE.012") << "a table the backup never had";
  keys({"Enter"});  // the stock date offered: the only one
  RESTOREHOUSE("012", false, true);
  EXPECT_EQ(readFile(data() + "TRANFILE.012"), good.at("TRANFILE.012"));
  EXPECT_EQ(readFile(data() + "PRODFILE.012"), good.at("PRODFILE.012"));
  EXPECT_FALSE(fs::exists(data() + "STRAFILE.012"));
  EXPECT_TRUE(fs::exists(data() + "PRODINDX.012"));  // indexes rebuilt
  EXPECT_TRUE(scratchLeft().empty());
  ASSERT_TRUE(FILEOPEN("012", 2));
  EXPECT_DOUBLE_EQ(tb::FIELDN("OLDCOST"), 4.75);
  tb::CLOSEALL();
}

TEST_F(Restore, AnArchiveOfTheZipToolRestores) {
  const auto good = backedUp();
  const std::string made = root() + "/tool.zip";
  std::string out;
  ASSERT_EQ(run("cd " + quoted(data()) + " && zip -q -j " + quoted(made) + " HOUSEINF.012 *FILE.012 PRODINDX.012", &out), 0)
      << out;
  std::ofstream(data() + "TRANFILE.012", std::ios::binary | std::ios::trunc) << "damaged";
  EXPECT_EQ(RESTOREARCHIVE(made, "012", false), "");
  EXPECT_EQ(readFile(data() + "TRANFILE.012"), good.at("TRANFILE.012"));
  EXPECT_FALSE(fs::exists(data() + "PRODINDX.012"));  // passed over: the restore rebuilds it
}

// Every archive that must not be restored: the reason is named and the house,
// byte for byte, is as it was; nothing is left behind or written outside.
TEST_F(Restore, ABrokenForeignOrHostileArchiveChangesNothing) {
  backedUp();
  setField("012", 2, "OLDCOST", 9.5);  // work done since the backup
  const auto house = houseFiles("012");
  const std::string good = readFile(archive());
  const std::string record = readFile(data() + "HOUSEINF.012");
  std::string flipped = good;
  flipped[good.size() / 3] ^= 0x01;
  using ziptest::RawEntry;
  struct Case {
    const char* what;
    std::vector<RawEntry> entries;  // empty: `bytes` is the archive
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"cut short", {}, good.substr(0, good.size() / 2), ""},
      {"a flipped byte", {}, flipped, ""},
      {"not an archive", {}, "just text", ""},
      {"a parent folder", {{"HOUSEINF.012", record}, {"../x", "evil"}}, "", "plain file name"},
      {"an absolute name", {{"HOUSEINF.012", record}, {"/x", "evil"}}, "", "plain file name"},
      {"backslashes", {{"HOUSEINF.012", record}, {"a\\..\\x", "evil"}}, "", "plain file name"},
      {"a sub-folder", {{"sub/HOUSEINF.012", record}}, "", "plain file name"},
      {"another house's file", {{"HOUSEINF.012", record}, {"HOUSEINF.013", record}}, "", "does not belong"},
      {"a link", {{"HOUSEINF.012", record}, {"TRANFILE.012", "/etc/passwd", true}}, "", "does not belong"},
      {"a zip bomb", {{"HOUSEINF.012", record}, {"TRANFILE.012", std::string(80 << 20, ' ')}}, "", "larger"},
      {"no house record", {{"TRANFILE.012", "lines"}}, "", "no house record"},
      {"another house's record", {{"HOUSEINF.012", houseRecordWith("HSE", "013")}}, "", "that of House 013"},
      {"a newer version", {{"HOUSEINF.012", houseRecordWith("VERSION", "", 3.10)}}, "", "newer than this program"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bad = root() + "/bad.QVB";
    if (c.entries.empty()) {
      std::ofstream(bad, std::ios::binary | std::ios::trunc) << c.bytes;
    } else {
      ziptest::makeRawArchive(bad, c.entries);
    }
    const std::string why = RESTOREARCHIVE(bad, "012", false);
    EXPECT_NE(why, "");
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_TRUE(houseFiles("012") == house);
    EXPECT_TRUE(scratchLeft().empty());
    EXPECT_FALSE(fs::exists(root() + "/x"));
    EXPECT_FALSE(fs::exists(data() + "HOUSEINF.013"));
  }
}

// A full disk at each write of a restore: the house is as it was until the
// restore that gets past its last write, which puts the archive's house back.
TEST_F(Restore, AFullDiskAtAnyWriteLeavesTheHouseAsItWas) {
  const auto good = backedUp();
  setField("012", 2, "OLDCOST", 9.5);
  const auto house = houseFiles("012");
  for (int n = 1;; ++n) {
    SCOPED_TRACE("write " + std::to_string(n));
    ziptest::FailingFileSystem failing(n);
    files::setFileSystem(&failing);
    const std::string why = RESTOREARCHIVE(archive(), "012", false);
    files::setFileSystem(nullptr);
    EXPECT_TRUE(scratchLeft().empty());
    if (failing.writes() < n) {
      EXPECT_EQ(why, "");
      EXPECT_EQ(readFile(data() + "PRODFILE.012"), good.at("PRODFILE.012"));
      break;
    }
    EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;
    EXPECT_TRUE(houseFiles("012") == house);
    ASSERT_LT(n, 200);
  }
}

TEST_F(Restore, ARestoreFromTheDriveNamesABrokenArchiveAndChangesNothing) {
  backedUp();
  const auto house = houseFiles("012");
  const std::string onStick = external("012") + "012-20240131.QVB";
  std::string bytes = readFile(onStick);
  bytes[bytes.size() / 2] ^= 0x40;
  std::ofstream(onStick, std::ios::binary | std::ios::trunc) << bytes;
  keys({"Enter"});
  RESTOREHOUSE("012", false, false);
  EXPECT_TRUE(houseFiles("012") == house);
  EXPECT_TRUE(shownContains(jobui::TAKESHOWN(), "Unable to open backup file"));
}

TEST_F(Restore, AnOlderStockDateOverNewerWorkIsAskedAndNoKeepsTheHouse) {
  backedUp();
  setClosing("012", Date::fromYMD(2024, 4, 30));
  const auto house = houseFiles("012");
  keys({"Enter"});
  RESTOREHOUSE("012", false, true);  // the question's default is No
  EXPECT_TRUE(houseFiles("012") == house);
  const auto shown = jobui::TAKESHOWN();
  EXPECT_TRUE(shownContains(shown, "30/04/24"));
  EXPECT_TRUE(shownContains(shown, "31/01/24"));

  // Yes: the older backup replaces the house.
  keys({"Enter"});
  jobui::QUEUEANSWERS({windows::Answer::Ok, windows::Answer::Yes});
  RESTOREHOUSE("012", false, true);
  ASSERT_TRUE(FILEOPEN("012", 7));
  EXPECT_EQ(CLOSINGDATE(), Date::fromYMD(2024, 1, 31));
  tb::CLOSEALL();
}

TEST_F(Restore, ThePickListOffersTheDatesOldestFirstAndMapsBackByPosition) {
  makeJob("012", Date::fromYMD(2024, 1, 31));
  ASSERT_TRUE(BACKUPHOUSE("012"));
  setClosing("012", Date::fromYMD(2024, 4, 30));
  setField("012", 2, "OLDCOST", 7.0);
  ASSERT_TRUE(BACKUPHOUSE("012"));
  // Back to January: the list opened, Up from the preset newest date. (Its closing date is
  // earlier than the house's now, which the default No would refuse: the
  // house is first put back to January's date.)
  setClosing("012", Date::fromYMD(2024, 1, 1));
  keys({"Down", "snap pick", "Up", "Enter", "Enter"});
  RESTOREHOUSE("012", false, true);
  const std::string pick = snapped("pick");
  EXPECT_NE(pick.find("Select Stock Date to Restore"), std::string::npos) << pick;
  ASSERT_NE(pick.find("31/01/24"), std::string::npos) << pick;
  EXPECT_LT(pick.rfind("31/01/24"), pick.rfind("30/04/24")) << pick;  // the list below the field
  ASSERT_TRUE(FILEOPEN("012", 7));
  EXPECT_EQ(CLOSINGDATE(), Date::fromYMD(2024, 1, 31));
  tb::CLOSEALL();
}

// A large restore killed at many points: afterwards (once the next open has
// recovered the swap) the house is exactly as it was, or exactly the archive's.
TEST_F(Restore, ARestoreKilledAnywhereLeavesTheOldHouseOrTheRestoredOne) {
  makeJob("012");
  std::string big(12 << 20, 'b');
  for (std::size_t i = 0; i < big.size(); i += 4096) big[i] = static_cast<char>('A' + (i / 4096) % 26);
  std::ofstream(data() + "BIGGFILE.012", std::ios::binary) << big;
  ASSERT_TRUE(BACKUPHOUSE("012"));
  const auto restored = houseFiles("012");
  setField("012", 2, "OLDCOST", 9.5);
  std::ofstream(data() + "BIGGFILE.012", std::ios::binary | std::ios::trunc) << std::string(3 << 20, 'o');
  const auto old = houseFiles("012");
  const auto withoutIndexes = [](std::map<std::string, std::string> files) {
    for (auto it = files.begin(); it != files.end();)
      it = it->first.find("INDX") != std::string::npos ? files.erase(it) : std::next(it);
    return files;
  };

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int oldSeen = 0, newSeen = 0;
  for (int round = 0; round < 12 && std::chrono::steady_clock::now() < deadline; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(RESTOREARCHIVE(archive(), "012", false).empty() ? 0 : 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + round * 40));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    ASSERT_TRUE(recoverHouseSwap(fs::path(data()), "012", fs::path(data()) / "QVRESTORE_012"));
    const auto now = houseFiles("012");
    if (now == old) {
      ++oldSeen;
    } else {
      ASSERT_TRUE(withoutIndexes(now) == withoutIndexes(restored)) << "round " << round;
      ++newSeen;
      // Back to the old house for the next round.
      for (const auto& [name, bytes] : old) std::ofstream(data() + name, std::ios::binary | std::ios::trunc) << bytes;
      for (const auto& [name, bytes] : now)
        if (!old.count(name)) fs::remove(data() + name);
    }
    EXPECT_TRUE(scratchLeft().empty() || scratchLeft() == std::vector<std::string>{"QVRESTORE_012"});
    fs::remove_all(fs::path(data()) / "QVRESTORE_012");
  }
  RecordProperty("old", oldSeen);
  RecordProperty("restored", newSeen);
  EXPECT_GT(oldSeen + newSeen, 0);
}

}  // namespace
}  // namespace qv
