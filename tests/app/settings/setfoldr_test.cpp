/*
 * Checks how the user's folders are worked out, made and filled, using real folders under the
 * fixture's temporary home. The environment must be set before SETFOLDERS turns it into paths;
 * MAKEFOLDERS then creates those paths on disk, and INSTALLSHIPPED copies files from the program
 * folder into them. A folder that cannot be made gives a false answer, and the reason is collected
 * through TAKESETTINGSNOTICES.
 */
#include "app/settings/SETFOLDR.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/settings/SETGET.h"
#include "settings_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class Folders : public SettingsTest {};

TEST_F(Folders, WorkedOutFromTheXdgDataFolderAndCreated) {
  SETFOLDERS();
  const std::string base = home() + "/data/Quorvel/";
  EXPECT_EQ(APPDATA(), home() + "/data");
  EXPECT_EQ(SETTINGS(), base + "Settings/");
  EXPECT_EQ(TEMPLATES(), base + "Templates/");
  EXPECT_EQ(DATADISK(), base + "Data Files/");
  EXPECT_EQ(CLOUDQ(), base + "CloudQ/");
  EXPECT_EQ(IMAGEDISK(), base + "Images/");
  EXPECT_EQ(HARDBACKDISK(), base + "Backup Files/");
  EXPECT_TRUE(MAKEFOLDERS());
  for (const std::string& f : {SETTINGS(), TEMPLATES(), DATADISK(), CLOUDQ(), IMAGEDISK(), HARDBACKDISK()})
    EXPECT_TRUE(fs::is_directory(f)) << f;
  EXPECT_TRUE(TAKESETTINGSNOTICES().empty());
}

TEST_F(Folders, AFolderThatCannotBeMadeIsReportedWithPathAndReason) {
  // A plain file stands where the data folder should be, so creating anything below it fails with
  // the system's own "Not a directory", which the notice must pass on.
  write(home() + "/blocker", "a file where a folder should be");
  ::setenv("XDG_DATA_HOME", (home() + "/blocker").c_str(), 1);
  SETFOLDERS();
  EXPECT_FALSE(MAKEFOLDERS());
  const auto notices = TAKESETTINGSNOTICES();
  ASSERT_FALSE(notices.empty());
  EXPECT_NE(notices[0].text.find(home() + "/blocker/Quorvel/Settings/"), std::string::npos);
  EXPECT_NE(notices[0].text.find("Not a directory"), std::string::npos) << notices[0].text;
}

TEST_F(Folders, ShippedFilesReachTheUserFolders) {
  const std::string prefix = root() + "/prefix";
  write(prefix + "/share/quorvel/templates/DEFAMSTR.DBF", "template v2");
  write(prefix + "/share/quorvel/templates/notes.txt", "not a template");
  write(prefix + "/share/quorvel/settings/SCREEN.COL", "shipped schemes");
  ::setenv("PROGRAMFILES", prefix.c_str(), 1);
  // The shipped files are written before this call because PROGDISK takes the share/quorvel folder
  // when it exists under the prefix.
  SETFOLDERS();
  EXPECT_EQ(PROGDISK(), prefix + "/share/quorvel/");
  ASSERT_TRUE(MAKEFOLDERS());
  // The two kinds of file follow opposite rules: a shipped template replaces the one already
  // there, while a settings file is copied when it is missing, so the user's SCREEN.COL survives
  // until it is removed below.
  write(TEMPLATES() + "DEFAMSTR.DBF", "template v1");  // an older program's template
  write(SETTINGS() + "SCREEN.COL", "the user's own schemes");
  EXPECT_TRUE(INSTALLSHIPPED());
  EXPECT_EQ(read(TEMPLATES() + "DEFAMSTR.DBF"), "template v2");
  EXPECT_FALSE(fs::exists(TEMPLATES() + "notes.txt"));
  EXPECT_EQ(read(SETTINGS() + "SCREEN.COL"), "the user's own schemes");
  fs::remove(SETTINGS() + "SCREEN.COL");
  EXPECT_TRUE(INSTALLSHIPPED());
  EXPECT_EQ(read(SETTINGS() + "SCREEN.COL"), "shipped schemes");
}

}  // namespace
}  // namespace qv
