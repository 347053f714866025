// The synchronisation of the backup folders on real folders: a small tree of
// both sides against a golden log, a second run that finds everything the same,
// master copies kept in two house folders, FAT times, a full disk through the
// seam and a run killed in the middle.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/exchange/COMBHARD.h"
#include "platform/files/files.h"
#include "tests/app/exchange/backup_fixture.h"
#include "tests/platform/zip/zip_fixture.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

// Runs COMBINEHARD over two real trees, the outside drive's under stick() and the hard disk's
// under hardRoot(), then checks the files, the log and the boxes shown. Files are laid out with
// fixed times counted from this one, because the newer time decides which copy wins. Failures come
// from substitute file systems handed to files::setFileSystem; these live on the test's stack, so
// the tests that go on afterwards take them out again before checking anything. The log prints
// times, so the fixture holds the time zone at UTC.
constexpr std::time_t kJan31 = 1706702400;  // 2024-01-31 12:00:00 UTC

class Sync : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    const char* tz = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer getenv gave. The optional keeps an
    // unset TZ apart from an empty one, so TearDown can put back either.
    oldTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    fs::create_directories(stick());
    fs::create_directories(hardRoot());
  }
  // The environment belongs to the whole process: without this, tests run later would see UTC.
  void TearDown() override {
    BackupTest::TearDown();
    if (oldTz_) ::setenv("TZ", oldTz_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  std::optional<std::string> oldTz_;
  std::string stick() const { return root() + "/stick/QVSQ Backup Files/"; }
  std::string hardRoot() const { return root() + "/hard/"; }
  // The stream is a temporary and closes at the end of its statement. The time must be set after
  // that, or the closing write would replace it with the present. A failed ASSERT leaves only this
  // function, not the test calling it.
  static void put(const std::string& path, const std::string& bytes, std::time_t when) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(files::setFileTime(path, when), 0);
  }
  std::string log() const {
    std::string text = readFile(hardRoot() + "log.txt");
    // The test's folder may differ from run to run, so its path is replaced to let the log match a
    // stored one. The loop ends once no occurrence is left.
    for (std::size_t at; (at = text.find(root())) != std::string::npos;) text.replace(at, root().size(), "<root>");
    return text;
  }
  // The files of a side, without the log.
  std::map<std::string, std::string> side(const std::string& folder) const {
    auto files = tree(folder);
    // Only the hard disk's side has a log at its top. Erasing a name that isn't there does
    // nothing, so the same function serves both sides.
    files.erase("log.txt");
    return files;
  }
};

TEST_F(Sync, ASmallTreeEndsIdenticalWithTheGoldenLogAndASecondRunFindsAllTheSame) {
  // Both copies hold the same bytes, so the contents can't tell whether the one-second gap caused
  // a copy; the log does.
  put(stick() + "012/012-20240131.QVB", "same", kJan31);
  put(hardRoot() + "012/012-20240131.QVB", "same", kJan31 + 1);  // FAT times a second apart
  put(stick() + "012/HOUSE012.DBF", "newer outside", kJan31 + 3600);
  put(hardRoot() + "012/house012.dbf", "older here", kJan31);  // pairs without case
  put(stick() + "012/012-20231231.QVB", "older outside", kJan31 - 86400);
  put(hardRoot() + "012/012-20231231.QVB", "newer here", kJan31);
  put(stick() + "013/013-20240229.QVB", "only outside", kJan31);
  put(hardRoot() + "014/014-20240115.QVB", "only here", kJan31);
  put(stick() + "PRODFILE.ABC", "master", kJan31);
  put(stick() + "SHORT.TX", "root names of 8 or less stay out", kJan31);
  put(stick() + "12/012-20240131.QVB", "two-letter folder", kJan31);
  put(stick() + "Settings/ConfigBackup 20240131.zip", "configuration", kJan31);
  put(stick() + "HOU/stray.txt", "stray", kJan31);
  fs::create_directories(stick() + "HOU/inner");
  put(hardRoot() + "DES/stray.txt", "stray", kJan31);
  put(hardRoot() + "log.txt", "last run", kJan31);

  COMBINEHARD();
  const std::string goldenPath = std::string(QV_FIXTURES_DIR) + "/exchange/sync-log.txt";
  // With the variable set, the golden file is rewritten from this run and the comparison below
  // passes by itself, so the new file has to be read through by hand.
  if (std::getenv("QV_UPDATE_GOLDEN")) std::ofstream(goldenPath, std::ios::binary) << log();
  const std::string golden = readFile(goldenPath);
  EXPECT_EQ(log(), golden);

  // What each side now holds: every backup file on both, newest copy winning.
  EXPECT_EQ(readFile(hardRoot() + "012/house012.dbf"), "newer outside");
  EXPECT_EQ(readFile(stick() + "012/012-20231231.QVB"), "newer here");
  EXPECT_EQ(readFile(hardRoot() + "013/013-20240229.QVB"), "only outside");
  EXPECT_EQ(readFile(stick() + "014/014-20240115.QVB"), "only here");
  EXPECT_EQ(readFile(hardRoot() + "PRODFILE.ABC"), "master");
  EXPECT_EQ(files::fileTime(hardRoot() + "012/house012.dbf").seconds, kJan31 + 3600);  // the copy keeps its time
  EXPECT_FALSE(fs::exists(hardRoot() + "SHORT.TX"));
  EXPECT_FALSE(fs::exists(hardRoot() + "12"));
  EXPECT_FALSE(fs::exists(hardRoot() + "Settings"));
  EXPECT_FALSE(fs::exists(stick() + "HOU/stray.txt"));
  EXPECT_TRUE(fs::exists(stick() + "HOU/inner"));  // only regular files go
  EXPECT_FALSE(fs::exists(hardRoot() + "DES"));

  const auto before = side(hardRoot());
  COMBINEHARD();
  // The first run copied in both directions, so these checks also need the log to be started
  // afresh by each run.
  const std::string again = log();
  EXPECT_EQ(again.find("Ext to HD"), std::string::npos) << again;
  EXPECT_EQ(again.find("HD to Ext"), std::string::npos) << again;
  // kJan31 printed in UTC. The file was only outside before the first run, so equal times here
  // mean that its copy took over the time of the source.
  EXPECT_NE(again.find("PRODFILE.ABC Ext: 20240131 12:00:00 HD: 20240131 12:00:00 Same    \r\n"), std::string::npos);
  EXPECT_TRUE(side(hardRoot()) == before);
}

TEST_F(Sync, MasterCopiesInSeveralHouseFoldersEndIdentical) {
  put(stick() + "012/PRODFILE.ABC", "newest", kJan31 + 60);
  put(hardRoot() + "012/PRODFILE.ABC", "old", kJan31);
  // The newest of the three, at 120 seconds against 60, yet it must not replace the copy in 012:
  // files pair within their own folder only.
  put(hardRoot() + "013/PRODFILE.ABC", "another house's copy", kJan31 + 120);
  COMBINEHARD();
  EXPECT_EQ(readFile(hardRoot() + "012/PRODFILE.ABC"), "newest");
  EXPECT_EQ(readFile(stick() + "013/PRODFILE.ABC"), "another house's copy");
  auto outside = side(stick()), here = side(hardRoot());
  EXPECT_TRUE(outside == here);
}

TEST_F(Sync, LinksAreNeitherListedNorFollowed) {
  put(root() + "/elsewhere/secret.QVB", "not a backup", kJan31);
  fs::create_directories(stick() + "012");
  fs::create_symlink(root() + "/elsewhere/secret.QVB", stick() + "012/012-20240131.QVB");
  fs::create_directory_symlink(root() + "/elsewhere", stick() + "015");
  fs::create_directory_symlink(root() + "/elsewhere", hardRoot() + "HOU");
  COMBINEHARD();
  // The folder outside holds nothing but a link, so there is nothing to copy and not even the
  // folder is made here.
  EXPECT_FALSE(fs::exists(hardRoot() + "012"));
  EXPECT_FALSE(fs::exists(hardRoot() + "015"));
  EXPECT_TRUE(fs::is_symlink(hardRoot() + "HOU"));  // a link named as a stray folder is no folder
  // Clearing a stray folder through the HOU link would have deleted this file.
  EXPECT_TRUE(fs::exists(root() + "/elsewhere/secret.QVB"));
}

TEST_F(Sync, AFullDiskStopsWithAMessageAndLeavesTheOlderCopyWhole) {
  put(stick() + "012/012-20240131.QVB", std::string(100000, 'n'), kJan31 + 3600);
  put(hardRoot() + "012/012-20240131.QVB", "older", kJan31);
  // The first write fails, while the new copy is still under its .qvpart name; that is why the
  // older file can survive whole.
  ziptest::FailingFileSystem full(1);
  files::setFileSystem(&full);
  COMBINEHARD();
  files::setFileSystem(nullptr);
  EXPECT_EQ(readFile(hardRoot() + "012/012-20240131.QVB"), "older");
  EXPECT_FALSE(fs::exists(hardRoot() + "012/012-20240131.QVB.qvpart"));
  EXPECT_TRUE(shownContains(jobui::TAKESHOWN(), "SYNCHRONISATION NOT COMPLETED"));
  EXPECT_NE(log().find("Ext to HD Not Copied: No space left on device"), std::string::npos) << log();
}

// A drive whose flush fails: the copies must not take their names.
class UnflushableDrive : public ziptest::FailingFileSystem {
 public:
  // Writes are counted from 1, so 0 lets them all through and the flush is the only thing that
  // fails.
  UnflushableDrive() : FailingFileSystem(0) {}
  // The error is the return value itself; errno isn't used.
  int syncFileSystem(const std::string&) override { return EIO; }
};

TEST_F(Sync, AFailedFlushPutsNoCopyInPlaceAndSaysSo) {
  put(stick() + "012/012-20240131.QVB", std::string(100000, 'n'), kJan31 + 3600);
  put(hardRoot() + "012/012-20240131.QVB", "older", kJan31);
  // A file with no older copy, beside one that has: after a failed flush the first must not appear
  // and the second must not change.
  put(stick() + "015/015-20240131.QVB", "new house", kJan31);
  UnflushableDrive drive;
  files::setFileSystem(&drive);
  COMBINEHARD();
  files::setFileSystem(nullptr);
  EXPECT_EQ(readFile(hardRoot() + "012/012-20240131.QVB"), "older");
  EXPECT_FALSE(fs::exists(hardRoot() + "015/015-20240131.QVB"));
  EXPECT_FALSE(fs::exists(hardRoot() + "012/012-20240131.QVB.qvpart"));
  EXPECT_FALSE(fs::exists(hardRoot() + "015/015-20240131.QVB.qvpart"));
  EXPECT_TRUE(shownContains(jobui::TAKESHOWN(), "SYNCHRONISATION NOT COMPLETED"));
  EXPECT_NE(log().find("Ext to HD Not Copied: Input/output error"), std::string::npos) << log();
}

// Stops the process at the Nth write of a file.
class KillingFileSystem : public ziptest::FailingFileSystem {
 public:
  explicit KillingFileSystem(int at) : FailingFileSystem(0), at_(at) {}
  // Counts files created, not writes within them, and stops before the file is made. With 4, three
  // creations go through and the fourth never happens. SIGKILL can't be caught, so no destructor
  // or clean-up runs.
  int createNew(const std::string& path, mode_t mode, std::unique_ptr<files::File>* out) override {
    if (++created_ == at_) ::raise(SIGKILL);
    return FailingFileSystem::createNew(path, mode, out);
  }

 private:
  int at_, created_ = 0;
};

TEST_F(Sync, ARunKilledInTheMiddleLeavesNoHalfFileAndTheNextRunFinishes) {
  for (int i = 0; i < 6; ++i)
    put(stick() + "01" + std::to_string(i) + "/01" + std::to_string(i) + "-20240131.QVB", std::string(50000, 'a' + i),
        kJan31);
  // The kill must hit a process of its own. The file system set in the child changes only the
  // child's memory, so the parent has nothing to put back.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KillingFileSystem killer(4);
    files::setFileSystem(&killer);
    COMBINEHARD();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Fails if the child got to its normal exit, that is, if the run created fewer than four files
  // and was never interrupted.
  ASSERT_TRUE(WIFSIGNALED(status));
  // Whatever carries a real name is a whole copy.
  for (const auto& [name, bytes] : side(hardRoot())) {
    // tree gives a folder the text <dir> in place of contents, so folders are left out of the size
    // check.
    if (name.find(".qvpart") == std::string::npos && bytes != "<dir>") {
      EXPECT_EQ(bytes.size(), 50000u) << name;
    }
  }
  // A part-file as a copy cut short in its writing leaves it.
  put(hardRoot() + "015/015-20240131.QVB.qvpart", "half", kJan31);
  COMBINEHARD();
  // fs::remove only answers false for a missing file, so this line works whether or not the run
  // has already cleared the part-file.
  fs::remove(hardRoot() + "015/015-20240131.QVB.qvpart");
  EXPECT_TRUE(side(stick()) == side(hardRoot()));
  // Shows that the planted part-file wasn't taken for a backup and copied to the drive.
  for (const auto& [name, bytes] : side(stick())) EXPECT_EQ(name.find(".qvpart"), std::string::npos) << name;
}

}  // namespace
}  // namespace qv
