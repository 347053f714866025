// The user folders under a temporary home: found once per run, replaced by a
// call with a value, the OneDrive folder only when it exists.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/settings/SETGET.h"
#include "app/toolkit/USERDIRS.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Looks up the user's folders with HOME and the XDG variables pointed at a temporary folder. The
// lookups remember their first answer, so SetUp and TearDown both make them forget, and a test
// must create its folders and files before the first call that asks for them. Giving a lookup a
// value replaces the remembered one.
class UserFoldersTest : public ::testing::Test {
 protected:
  fs::path home;
  void SetUp() override {
    home = fs::temp_directory_path() / ("qv-userdirs-" + std::to_string(::getpid()));
    fs::create_directories(home / ".config");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    // These would otherwise bring in folders from the machine running the test.
    unsetenv("XDG_DESKTOP_DIR");
    unsetenv("XDG_DOCUMENTS_DIR");
    unsetenv("XDG_DOWNLOAD_DIR");
    FORGETUSERFOLDERS();
    RESETSETTINGS();
  }
  void TearDown() override {
    FORGETUSERFOLDERS();
    RESETSETTINGS();
    fs::remove_all(home);
  }
};

TEST_F(UserFoldersTest, WithoutOneDrive) {
  EXPECT_EQ(CONEDRIVE(), "notfound/");
  HARDBACKDISK("");  // the default: the application-data folder's backups
  EXPECT_EQ(CHARDBACKDESC(), "Hard Disk");
  EXPECT_EQ(CDESKTOP(), home.string() + "/Desktop/");
  EXPECT_EQ(CDOCUMENTS(), home.string() + "/Documents/");
  EXPECT_EQ(CDOWNLOADS(), home.string() + "/Downloads/");
}

TEST_F(UserFoldersTest, WithOneDrive) {
  // The folder must exist before CONEDRIVE is first called in this test, or "notfound/" would be
  // the answer.
  fs::create_directories(home / "OneDrive");
  EXPECT_EQ(CONEDRIVE(), home.string() + "/OneDrive/");
  // The description follows from the path: a backup folder inside OneDrive is named after it.
  HARDBACKDISK(CONEDRIVE() + "QVSQ Backup Files/");
  EXPECT_EQ(CHARDBACKDESC(), "OneDrive");
}

TEST_F(UserFoldersTest, FoundOnceThenKeptOrReplaced) {
  fs::create_directories(home / "Stuff");
  // The temporary stream closes at the end of this statement, so the file is complete when
  // CDESKTOP reads it.
  std::ofstream(home / ".config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Stuff\"\n";
  EXPECT_EQ(CDESKTOP(), home.string() + "/Stuff/");
  // With the file gone, a fresh search could no longer find "Stuff", so the next check shows that
  // the answer was remembered.
  fs::remove(home / ".config/user-dirs.dirs");
  EXPECT_EQ(CDESKTOP(), home.string() + "/Stuff/");  // kept for the run
  EXPECT_EQ(CDESKTOP("/srv/share"), "/srv/share/");  // a value replaces it, with its "/"
  EXPECT_EQ(CDESKTOP(), "/srv/share/");
  EXPECT_EQ(CHARDBACKDESC("Cloud"), "Cloud");
  EXPECT_EQ(CHARDBACKDESC(), "Cloud");
}

TEST_F(UserFoldersTest, EnvironmentReferencesAreExpanded) {
  setenv("QV_TEST_WHERE", "/data/here", 1);
  EXPECT_EQ(ENVTOTEXT("%QV_TEST_WHERE%/Desktop"), "/data/here/Desktop");
  // %USERPROFILE% gives the home folder, and the backslash after it is kept as typed.
  EXPECT_EQ(ENVTOTEXT("%USERPROFILE%\\Desktop"), home.string() + "\\Desktop");
  EXPECT_EQ(ENVTOTEXT(""), "");
  EXPECT_EQ(ENVTOTEXT("no references"), "no references");
  unsetenv("QV_TEST_WHERE");
}

}  // namespace
}  // namespace qv
