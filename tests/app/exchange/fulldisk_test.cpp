// A real full disk: the backup drive, or the data folder, on a small tmpfs.
// Mounting needs the right to mount; where it is not allowed the tests skip
// and say why.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/exchange/COMBHARD.h"
#include "app/exchange/CONFBACK.h"
#include "app/exchange/IMPORTATT.h"
#include "app/exchange/MAILMENU.h"
#include "app/toolkit/USERDIRS.h"
#include "platform/zip/zip.h"
#include "tests/app/exchange/backup_fixture.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

// Each test puts one folder the program writes to (the backup drive, the data folder, the
// attachment folder or the images folder) on its own small tmpfs with mountSmall, then uses fill
// or a read-only mount to make writing there fail. The operation under test must report the
// failure and leave the earlier files as they were, with no half-written copy. A test that cannot
// mount skips.
class FullDisk : public BackupTest {
 protected:
  void TearDown() override {
    // MNT_DETACH takes the mount out of the tree at once even if a file on it is still open. It
    // comes before the base class tear-down, so that one no longer meets the mounts.
    for (const auto& m : mounted_) ::umount2(m.c_str(), MNT_DETACH);
    BackupTest::TearDown();
  }
  // Mounts a tmpfs of `bytes` at `folder`; false (with the reason) when not allowed.
  bool mountSmall(const std::string& folder, std::size_t bytes, std::string* why, bool readOnly = false) {
    // The mount point has to exist, or mount() itself would fail and the test would skip for the
    // wrong reason.
    fs::create_directories(folder);
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) != 0) {
      *why = std::strerror(errno);
      return false;
    }
    // Noted only after a successful mount, so TearDown never unmounts a folder that was left an
    // ordinary one.
    mounted_.push_back(folder);
    return true;
  }
  // Fills a file system until at most `left` bytes are free.
  static void fill(const std::string& folder, std::uint64_t left) {
    std::ofstream out(folder + "/filler", std::ios::binary);
    // Each block is flushed so that the next fs::space call sees it. Writing stops once the free
    // space is no more than left plus one block: with left 4096, at 8192 bytes or fewer. A failed
    // write ends the loop too.
    const std::string block(4096, 'f');
    while (fs::space(folder).available > left + block.size() && out.write(block.data(), block.size())) out.flush();
  }
  std::vector<std::string> mounted_;
};

TEST_F(FullDisk, ABackupOntoAFullDriveKeepsTheEarlierArchive) {
  std::string why;
  if (!mountSmall(root() + "/stick", 1 << 20, &why)) GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << why;
  NONINTEL(false);  // a real mount point: the drive checks pass on their own
  makeJob("012");
  ASSERT_TRUE(BACKUPHOUSE("012"));
  const std::string archive = external("012") + "012-20240131.QVB";
  const std::string earlier = readFile(archive);
  // The 400 extra products, 031000 to 031399, make the second backup larger than the little space
  // fill leaves.
  std::vector<std::pair<std::string, std::string>> many;
  for (int i = 0; i < 400; ++i) many.push_back({"03" + std::to_string(1000 + i), ""});
  addProducts("012", many);
  // Taken after the products are added, so the last check compares the house as it stood just
  // before the failing backup.
  const auto house = houseFiles("012");
  fill(root() + "/stick", 2048);
  EXPECT_FALSE(BACKUPHOUSE("012"));
  EXPECT_TRUE(readFile(archive) == earlier);
  EXPECT_FALSE(fs::exists(archive + ".qvpart"));
  EXPECT_TRUE(houseFiles("012") == house);
  // Refused by the space check, or by the copy when the drive fills up anyway.
  const auto shown = jobui::TAKESHOWN();
  EXPECT_TRUE(shownContains(shown, "Insufficient space on backup media") ||
              shownContains(shown, "Unable to copy compressed file"));
}

TEST_F(FullDisk, AWriteProtectedDriveGetsItsBoxAndCancelWritesNothing) {
  std::string why;
  if (!mountSmall(root() + "/stick", 1 << 20, &why, true)) GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << why;
  NONINTEL(false);
  makeJob("012");
  const auto house = houseFiles("012");
  EXPECT_FALSE(BACKUPHOUSE("012"));  // Retry/Cancel: Cancel
  EXPECT_TRUE(shownContains(jobui::TAKESHOWN(), "Backup Media Write Protected"));
  // Neither side may hold a file: the refusal must come before the hard disk copy is written as
  // well.
  EXPECT_TRUE(tree(root() + "/stick").empty());
  EXPECT_TRUE(tree(root() + "/hard").empty());
  EXPECT_TRUE(houseFiles("012") == house);
}

TEST_F(FullDisk, ARestoreIntoAFullDataFolderChangesNothing) {
  std::string why;
  makeJob("012");
  // The backup is made before the small mount comes into play, so only the restore meets the full
  // folder.
  ASSERT_TRUE(BACKUPHOUSE("012"));
  if (!mountSmall(root() + "/small", 1 << 20, &why)) GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << why;
  for (const auto& name : filesWith("012")) fs::copy_file(data() + name, root() + "/small/" + name);
  DATADISK(root() + "/small/");
  // Changed after the backup, so the live house differs from the archive and a restore that went
  // through would show in the comparison.
  setField("012", 2, "OLDCOST", 9.5);
  const auto house = houseFiles("012");
  fill(root() + "/small", 4096);
  keys({"Enter"});
  RESTOREHOUSE("012", false, true);
  EXPECT_TRUE(houseFiles("012") == house);
  EXPECT_FALSE(fs::exists(root() + "/small/QVRESTORE_012"));
  EXPECT_TRUE(shownContains(jobui::TAKESHOWN(), "have not been changed"));
}

TEST_F(FullDisk, ASynchronisationOntoAFullDriveLeavesNoHalfCopy) {
  std::string why;
  if (!mountSmall(root() + "/stick", 1 << 20, &why)) GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << why;
  fs::create_directories(root() + "/stick/QVSQ Backup Files");
  fs::create_directories(hard("012"));
  // Only the size matters here, not the content: 900000 bytes fit on an empty 1 MiB stick but not
  // in the 200000 or so that fill leaves.
  std::ofstream(hard("012") + "012-20240131.QVB", std::ios::binary) << std::string(900000, 'q');
  fill(root() + "/stick", 200000);
  COMBINEHARD();
  EXPECT_FALSE(fs::exists(external("012") + "012-20240131.QVB"));
  EXPECT_FALSE(fs::exists(external("012") + "012-20240131.QVB.qvpart"));
  EXPECT_TRUE(shownContains(jobui::TAKESHOWN(), "SYNCHRONISATION NOT COMPLETED"));
}

TEST_F(FullDisk, AnAttachmentOntoAFullFolderIsNotMade) {
  std::string why;
  if (!mountSmall(root() + "/attach", 64 << 10, &why)) GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << why;
  makeJob("012");
  std::vector<std::pair<std::string, std::string>> many;
  for (int i = 0; i < 400; ++i) many.push_back({"03" + std::to_string(1000 + i), ""});
  addProducts("012", many);
  ATTACHLOCATION(root() + "/attach/");
  SENDERID("QV123");
  fill(root() + "/attach", 4096);
  const Attachment a = MAKEATTACHMENT("JB", {"012"}, Date::fromYMD(2024, 1, 31), 5);
  EXPECT_NE(a.error, "");
  // The filler is the one file allowed to remain, which rules out both a finished attachment and a
  // partial one under any name.
  for (const auto& e : fs::directory_iterator(root() + "/attach")) EXPECT_EQ(e.path().filename(), "filler");
}

TEST_F(FullDisk, AnImportIntoAFullDataFolderChangesNothing) {
  std::string why;
  makeJob("012", Date::fromYMD(2024, 2, 29));
  CDESKTOP(root() + "/Desktop/");
  fs::create_directories(CDESKTOP());
  ATTACHLOCATION(CDESKTOP());
  SENDERID("OTHER");
  // The February attachment is made on the ordinary disk. The local house goes back to January
  // further down, so the incoming copy is the later one and is not turned away for its date.
  const Attachment a = MAKEATTACHMENT("JB", {"012"}, Date::fromYMD(2024, 2, 29), 5);
  ASSERT_EQ(a.error, "");
  if (!mountSmall(root() + "/small", 1 << 20, &why)) GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << why;
  for (const auto& name : filesWith("012")) fs::copy_file(data() + name, root() + "/small/" + name);
  DATADISK(root() + "/small/");
  setClosing("012", Date::fromYMD(2024, 1, 31));
  const auto house = houseFiles("012");
  fill(root() + "/small", 4096);
  const ImportResult r = IMPORTATTACHMENTS({}, {a.name});
  EXPECT_TRUE(houseFiles("012") == house);
  // The attachment has to stay on the Desktop, so the import can be tried again once there is
  // room.
  EXPECT_TRUE(fs::exists(CDESKTOP() + a.name));
  EXPECT_EQ(r.messages.size(), 1u);
  for (const auto& e : fs::directory_iterator(root() + "/small")) EXPECT_FALSE(e.is_directory()) << e.path();
}

TEST_F(FullDisk, AConfigurationRestoreIntoAFullImagesFolderKeepsTheOldImage) {
  std::string why;
  if (!mountSmall(root() + "/images", 64 << 10, &why)) GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << why;
  IMAGEDISK(root() + "/images/");
  std::ofstream(IMAGEDISK() + "LETTERHEAD - ACME.bmp") << "old letterhead";
  fs::create_directories(root() + "/from");
  // At 200000 bytes the new image is larger than the whole 65536 byte mount, while the archive
  // itself lies outside it.
  std::ofstream(root() + "/from/LETTERHEAD - ACME.bmp", std::ios::binary) << std::string(200000, 'l');
  zip::Writer w;
  ASSERT_EQ(w.create(root() + "/c.zip"), 0);
  ASSERT_EQ(w.add(root() + "/from/LETTERHEAD - ACME.bmp", "LETTERHEAD - ACME.bmp"), 0);
  ASSERT_EQ(w.close(), 0);
  fill(root() + "/images", 4096);
  std::vector<bool> chosen(kConfigItems, false);
  chosen[static_cast<std::size_t>(ConfigItem::Images)] = true;
  // The callback picks the Images item alone, whatever flag it is given, so the outcome read below
  // belongs to the image copy.
  const ConfigRestore r = RESTORECONFIG(root() + "/c.zip", [&](bool) { return std::optional<std::vector<bool>>(chosen); });
  EXPECT_EQ(r.items[static_cast<std::size_t>(ConfigItem::Images)], ItemOutcome::Failed);
  EXPECT_EQ(readFile(IMAGEDISK() + "LETTERHEAD - ACME.bmp"), "old letterhead");
  EXPECT_FALSE(fs::exists(IMAGEDISK() + "LETTERHEAD - ACME.bmp.qvpart"));
}

}  // namespace
}  // namespace qv
