// The start-up housekeeping of the user's folders in a temporary home: images
// gathered and filed, an image archive and zipped attachments unpacked by
// their allow-lists, this installation's old attachments cleared away, and the
// other senders' attachments listed for the import.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings/SETGET.h"
#include "app/shell/HOUSEKEEP.h"
#include "app/toolkit/USERDIRS.h"
#include "app/toolkit/screen_fixture.h"
#include "platform/zip/zip.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;

// Builds a scratch tree of five folders, points the settings at them, drops files in and lets
// DESKTOPHOUSEKEEPING work through them; results are read back from the disk, the snapped screen
// and the returned list of names. Keys have to be queued before that call, since the test gets no
// control back until it ends. The date passed in is fixed at 1 June 2024, so what counts as today
// does not hang on the clock. ATTACHMENTNAME, the name parser, is first tried alone, with no
// folders or screen.
TEST(AttachmentNames, OnlyTheWholePatternCounts) {
  struct Case {
    const char* name;
    bool fits;
    const char* sender;
  };
  // Empty initials and a lower-case extension still fit, as the second row shows. 20241399 has its
  // eight digits but month 13 and day 99, so counting digits would not be enough; the .sh row
  // begins with a complete fitting name, so a match of the beginning would not be enough either.
  const Case cases[] = {
      {"QVSQ-AB12C-JB-20240101-3600.QVB", true, "AB12C"},
      {"QVSQ-AB12C--20240101-3600.qvb", true, "AB12C"},
      {"QVSQ-AB12-JB-20240101-3600.QVB", false, ""},          // a sender of four
      {"QVSQ-AB12C-JB-2024010x-3600.QVB", false, ""},
      {"QVSQ-AB12C-JB-20241399-3600.QVB", false, ""},         // no such day
      {"QVSQ-AB12C-JB-20240101-3600.QVB.sh", false, ""},
      {"QVSQ-AB12C-JOHNBLOGGS-20240101-1.QVB", false, ""},    // initials of more than six
  };
  for (const Case& c : cases) {
    const auto parts = ATTACHMENTNAME(c.name);
    EXPECT_EQ(parts.has_value(), c.fits) << c.name;
    // EXPECT_EQ carries on after a failure, so this guard keeps an empty result from being
    // dereferenced.
    if (parts) {
      EXPECT_EQ(parts->sender, c.sender) << c.name;
    }
  }
}

class Housekeeping : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The process id and the test's name keep runs side by side out of each other's folders; a
    // tree left under the same name is removed next.
    root = fs::temp_directory_path() / ("qv-housekeep-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    for (const char* f : {"Desktop", "Documents", "Downloads", "Images", "Attachments"})
      fs::create_directories(root / f);
    CDESKTOP((root / "Desktop").string());
    CDOCUMENTS((root / "Documents").string());
    CDOWNLOADS((root / "Downloads").string());
    // These last two locations are given with a closing slash, the three above without one.
    IMAGEDISK((root / "Images").string() + "/");
    ATTACHLOCATION((root / "Attachments").string() + "/");
    // Five characters, as the name pattern demands of a sender; attachments named with OWN01 are
    // then this installation's own.
    SENDERID("OWN01");
  }
  void TearDown() override {
    FORGETUSERFOLDERS();
    fs::remove_all(root);
    ScreenTest::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // caller's next step.
  void write(const fs::path& file, const std::string& text = "x") const { std::ofstream(file) << text; }
  // The members are written straight under the root, outside the five folders, and removed again
  // after close(), so they exist nowhere but in the archive when housekeeping starts. A failed
  // ASSERT leaves this helper, not the test that called it.
  void zipOf(const fs::path& archive, const std::vector<std::string>& names) const {
    zip::Writer w;
    ASSERT_EQ(w.create(archive.string()), 0);
    for (const std::string& name : names) {
      write(root / name, name);
      w.add((root / name).string(), name);
    }
    ASSERT_EQ(w.close(), 0);
    for (const std::string& name : names) fs::remove(root / name);
  }
  bool at(const char* folder, const std::string& name) const { return fs::exists(root / folder / name); }
  fs::path root;
};

TEST_F(Housekeeping, ImagesAreGatheredAndFiledAndAJpegReplacesItsBitmap) {
  write(root / "Downloads" / "SAB - ACME.jpg", "jpeg");
  write(root / "Images" / "SAB - ACME.bmp", "old bitmap");
  write(root / "Documents" / "letter.txt");  // not one of ours
  fs::create_symlink("/etc/hostname", root / "Downloads" / "QR - link.jpg");
  keys({"snap page", "Enter"});
  EXPECT_TRUE(DESKTOPHOUSEKEEPING(Date::fromYMD(2024, 6, 1)).empty());
  EXPECT_TRUE(at("Images", "SAB - ACME.jpg"));
  EXPECT_FALSE(at("Images", "SAB - ACME.bmp"));
  EXPECT_FALSE(at("Desktop", "SAB - ACME.jpg"));
  EXPECT_TRUE(at("Documents", "letter.txt"));
  // is_symlink looks at the link itself; at() would follow it and depend on the target existing on
  // this machine.
  EXPECT_TRUE(fs::is_symlink(root / "Downloads" / "QR - link.jpg")) << "links are not moved";
  std::string page;
  for (const auto& line : snapped("page")) page += line + "\n";
  EXPECT_NE(page.find("The following images have been located:"), std::string::npos) << page;
  // One, because the JPEG is counted but neither the letter nor the link is.
  EXPECT_NE(page.find("... 1 file retrieved"), std::string::npos) << page;
}

TEST_F(Housekeeping, ArchivesAreUnpackedByTheirAllowLists) {
  // Both archives pair a member that belongs with one that does not, so unpacking everything and
  // unpacking nothing would both fail.
  zipOf(root / "Desktop" / "QVSQimages.zip", {"SIGNATURE - JB - J_Bloggs.jpg", "run.sh"});
  zipOf(root / "Downloads" / "QVSQ-mail.zip", {"QVSQ-ZZZZZ-JB-20240101-1.QVB", "HOUSEINF.012"});
  keys({"Enter"});
  const auto imports = DESKTOPHOUSEKEEPING(Date::fromYMD(2024, 6, 1));
  EXPECT_TRUE(at("Images", "SIGNATURE - JB - J_Bloggs.jpg"));
  EXPECT_FALSE(at("Images", "run.sh"));
  EXPECT_FALSE(at("Desktop", "QVSQimages.zip")) << "deleted once extracted";
  EXPECT_FALSE(at("Desktop", "QVSQ-mail.zip"));
  EXPECT_FALSE(at("Desktop", "HOUSEINF.012")) << "only attachments come out of a zipped attachment";
  EXPECT_EQ(imports, std::vector<std::string>{"QVSQ-ZZZZZ-JB-20240101-1.QVB"});
}

TEST_F(Housekeeping, OwnOldAttachmentsGoAndOnlyOtherSendersAreImported) {
  // Against 1 June 2024, 20240101 is old and 20240601 is today. The other sender's file bears the
  // same old date as the first, so it is the sender that decides between import and removal.
  const std::string oldOwn = "QVSQ-OWN01-JB-20240101-3600.QVB", todayOwn = "QVSQ-OWN01-JB-20240601-10.QVB",
                    other = "QVSQ-ZZZZZ-AB-20240101-5.QVB", stray = "QVSQ-OWN01-x.QVB";
  for (const std::string& name : {oldOwn, todayOwn, other, stray}) write(root / "Desktop" / name);
  write(root / "Attachments" / oldOwn);
  write(root / "Attachments" / todayOwn);
  const auto imports = DESKTOPHOUSEKEEPING(Date::fromYMD(2024, 6, 1));
  EXPECT_EQ(imports, std::vector<std::string>{other});
  EXPECT_FALSE(at("Desktop", oldOwn));
  EXPECT_FALSE(at("Attachments", oldOwn));
  EXPECT_TRUE(at("Desktop", todayOwn)) << "one of today stays, not imported";
  EXPECT_TRUE(at("Attachments", todayOwn));
  EXPECT_TRUE(at("Desktop", stray)) << "a name that does not fit the pattern is left alone";
}

}  // namespace
}  // namespace qv::testing
