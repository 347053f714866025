// The backups of the application-data folder moved into the OneDrive folder at
// start-up: what moves, what stays, and that nothing is lost when a move fails,
// across file systems too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/shell/INITSET.h"
#include "platform/files/files.h"
#include "tests/app/shell/program_fixture.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}
std::string read(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test an old backup folder and a OneDrive target as paths below one temporary root.
// SetUp creates neither, so a test makes just what it needs.
class BackupMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep runs at the same time out of each other's
    // folders.
    root = fs::temp_directory_path() / ("qv-backupmove-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    from = root / "old";
    to = root / "OneDrive" / "QVSQ Backup Files";
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root, from, to;
};

TEST_F(BackupMoveTest, HouseFoldersAndLooseFilesMoveAndTheOldFolderGoes) {
  write(from / "123" / "123-20240331.QVB", "archive");
  write(from / "123" / "HOUSE123.DBF", "table");
  write(from / "loose.txt", "loose");
  // A file of the same name is already at the target; the moved archive must replace it, which the
  // read of "archive" below proves.
  write(to / "123" / "123-20240331.QVB", "older copy");
  const BackupMove m = MOVEOLDBACKUPS(from.string(), to.string());
  // The counts are one house folder, 123, and three files: the two inside it and the loose one.
  EXPECT_EQ(m.folders, 1);
  EXPECT_EQ(m.files, 3);
  EXPECT_EQ(m.left, 0);
  EXPECT_EQ(read(to / "123" / "123-20240331.QVB"), "archive");
  EXPECT_EQ(read(to / "123" / "HOUSE123.DBF"), "table");
  EXPECT_EQ(read(to / "loose.txt"), "loose");
  EXPECT_FALSE(fs::exists(from));
}

TEST_F(BackupMoveTest, WhatCannotMoveStaysAndKeepsItsFolders) {
  write(from / "123" / "123-20240331.QVB", "archive");
  // A file cannot be renamed over a folder, so this one move fails while the rest of the call goes
  // on.
  fs::create_directories(to / "123" / "123-20240331.QVB");  // a folder in the way
  write(from / "12" / "x.QVB", "short name");               // two characters: not a house folder
  fs::create_symlink("/etc", from / "link");
  const BackupMove m = MOVEOLDBACKUPS(from.string(), to.string());
  EXPECT_EQ(m.files, 0);
  // Just the blocked archive counts as left; the short-named folder and the link are passed over
  // without being counted.
  EXPECT_EQ(m.left, 1);
  EXPECT_EQ(read(from / "123" / "123-20240331.QVB"), "archive") << "never removed unmoved";
  EXPECT_EQ(read(from / "12" / "x.QVB"), "short name");
  EXPECT_TRUE(fs::is_symlink(from / "link"));
  EXPECT_FALSE(fs::exists(to / "link"));
}

// Renames that cross file systems, and optionally a disk that is full.
class OtherDisk : public files::FileSystem {
 public:
  // Passing nullptr makes setFileSystem answer the system in use until now, which is kept for the
  // destructor to put back; then this object takes its place. The object must therefore outlive
  // the calls made through it.
  explicit OtherDisk(bool full) : full_(full), real_(files::setFileSystem(nullptr)) { files::setFileSystem(this); }
  ~OtherDisk() override { files::setFileSystem(real_); }
  int createNew(const std::string& path, mode_t mode, std::unique_ptr<files::File>* out) override {
    // The error comes before anything is created, so a full disk leaves no partial copy behind.
    if (full_) return ENOSPC;
    // The comma puts the real file system in first, so that fileSystem() reaches it and not this
    // object again; restore then puts this one back and passes the result on.
    return files::setFileSystem(nullptr), restore(files::fileSystem().createNew(path, mode, out));
  }
  int rename(const std::string& from, const std::string& to) override {
    // A name with .qvpart is the copy being finished on the target's own disk, so that rename goes
    // through. Other renames answer EXDEV, as the system does between disks, which forces the
    // mover to copy.
    if (from.find(".qvpart") == std::string::npos) return EXDEV;  // a move between the disks
    return forward([&](files::FileSystem& fs) { return fs.rename(from, to); });
  }
  int remove(const std::string& path) override {
    return forward([&](files::FileSystem& fs) { return fs.remove(path); });
  }
  int syncFolder(const std::string& folder) override {
    return forward([&](files::FileSystem& fs) { return fs.syncFolder(folder); });
  }

 private:
  // Its argument is worked out before the body runs, so the real call is over by the time this
  // object is installed again.
  int restore(int result) {
    files::setFileSystem(this);
    return result;
  }
  // Runs one call against the real file system with this object set aside; without that,
  // fileSystem() would answer this object and the call would recurse without end.
  template <typename Call>
  int forward(Call call) {
    files::setFileSystem(nullptr);
    return restore(call(files::fileSystem()));
  }
  bool full_;
  files::FileSystem* real_;
};

TEST_F(BackupMoveTest, AcrossFileSystemsACopyIsMadeAndOnlyThenTheSourceGoes) {
  write(from / "123" / "123-20240331.QVB", "archive");
  {
    // The rename fails with EXDEV and the copy with ENOSPC, so the archive is counted as left and
    // its source must still be there. The block ends the substitution before the files are looked
    // at.
    const OtherDisk full(true);
    const BackupMove m = MOVEOLDBACKUPS(from.string(), to.string());
    EXPECT_EQ(m.left, 1);
  }
  EXPECT_EQ(read(from / "123" / "123-20240331.QVB"), "archive");
  EXPECT_FALSE(fs::exists(to / "123" / "123-20240331.QVB"));
  {
    // The same move is tried again with room on the disk: the copy succeeds, and the emptied
    // source folder goes too.
    const OtherDisk room(false);
    const BackupMove m = MOVEOLDBACKUPS(from.string(), to.string());
    EXPECT_EQ(m.files, 1);
  }
  EXPECT_EQ(read(to / "123" / "123-20240331.QVB"), "archive");
  EXPECT_FALSE(fs::exists(from));
}

class BackupMoveProgram : public ProgramRun {};

TEST_F(BackupMoveProgram, StartUpMovesTheBackupsIntoOneDrive) {
  // This is where the XDG rules put application data under the home folder when XDG_DATA_HOME is
  // not set.
  const fs::path old = fs::path(home()) / ".local/share/Quorvel/Backup Files";
  write(old / "123" / "123-20240331.QVB", "archive");
  // The folder has to be there before the program starts, as its presence is what makes the
  // start-up move the backups.
  fs::create_directories(fs::path(home()) / "OneDrive");
  ASSERT_EQ(run("start", {"Esc"}), 0);
  EXPECT_EQ(read(fs::path(home()) / "OneDrive/QVSQ Backup Files/123/123-20240331.QVB"), "archive");
  EXPECT_FALSE(fs::exists(old));
}

}  // namespace
}  // namespace qv::testing
