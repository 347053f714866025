/*
 * Checks that Windows-style questions (special folders, environment names, opening a document,
 * drives, program paths) get the expected answers on a Unix system. The Home tests steer the
 * functions through HOME and the XDG variables, changing them between calls and expecting the next
 * answer to follow. The parsers are given literal text, so their results don't depend on the
 * machine. The opener test starts a small script and waits for the file it writes. Environment and
 * opener belong to the whole process, so set-up and restoring matter to the tests that run later.
 */
#include "platform/windows/mounts.h"
#include "platform/windows/windows.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace w = qv::windows;
namespace fs = std::filesystem;

namespace {

// A fake home for every test here: HOME and the XDG variables point into it.
struct Home : ::testing::Test {
  fs::path home;
  void SetUp() override {
    // The process id keeps two runs at the same time out of each other's folder. A leftover of an
    // earlier run with the same id is removed first.
    home = fs::temp_directory_path() / ("qvhome" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    // A value from the developer's desktop, or one left by the test before, would win over the
    // fake home and change the expected paths.
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DESKTOP_DIR",
                          "XDG_DOCUMENTS_DIR", "XDG_DOWNLOAD_DIR"})
      unsetenv(v);
  }
  void TearDown() override { fs::remove_all(home); }
  // Carries the trailing slash, as homeFolder() and userFolder() do. dataHome(), configHome() and
  // cacheHome() answer without one.
  std::string h() const { return home.string() + "/"; }
};

TEST_F(Home, FoldersFollowHomeAndXdg) {
  EXPECT_EQ(w::homeFolder(), h());
  EXPECT_EQ(w::dataHome(), h() + ".local/share");
  EXPECT_EQ(w::appDataFolder(), h() + ".local/share/Quorvel/");
  EXPECT_EQ(w::configHome(), h() + ".config");
  // An absolute value replaces the whole ".local/share" part; the program's own folder is then
  // added below it.
  setenv("XDG_DATA_HOME", (h() + "data").c_str(), 1);
  EXPECT_EQ(w::appDataFolder(), h() + "data/Quorvel/");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(w::dataHome(), h() + ".local/share");
}

// With HOME unset or relative the program once wrote under "/" or the current
// folder; a relative XDG variable was used as it stood. The home now comes from
// the user database, and only absolute XDG variables count.
TEST_F(Home, AMissingOrRelativeHomeComesFromTheUserDatabase) {
  const struct passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  // The expected value ends in exactly one slash: "/root" becomes "/root/", while "/" stays as it
  // is and doesn't become "//".
  const std::string database = std::string(entry->pw_dir) + (std::string(entry->pw_dir) == "/" ? "" : "/");
  EXPECT_EQ(w::homeProblem(), "");
  struct Case {
    const char* home;  // nullptr: unset
    const char* says;
  };
  // An empty HOME is reported like an unset one. A relative one is quoted in the message, so the
  // user can see the value that was turned down.
  for (const Case& c : {Case{nullptr, "HOME is not set"}, Case{"", "HOME is not set"},
                        Case{"relative/home", "HOME (relative/home) is not a full path"}}) {
    if (c.home) setenv("HOME", c.home, 1);
    else unsetenv("HOME");
    EXPECT_EQ(w::homeFolder(), database) << (c.home ? c.home : "unset");
    EXPECT_NE(w::homeProblem().find(c.says), std::string::npos) << w::homeProblem();
    EXPECT_NE(w::homeProblem().find("taken from the user database"), std::string::npos);
  }
  // With a good HOME back, the checks below depend on the XDG values alone.
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", "config", 1);
  setenv("XDG_CACHE_HOME", "cache", 1);
  setenv("XDG_DESKTOP_DIR", ".", 1);
  EXPECT_EQ(w::configHome(), h() + ".config");
  EXPECT_EQ(w::cacheHome(), h() + ".cache");
  EXPECT_EQ(w::userFolder(w::UserFolder::Desktop), h() + "Desktop/");
  setenv("XDG_CACHE_HOME", (h() + "cache").c_str(), 1);
  EXPECT_EQ(w::cacheHome(), h() + "cache");
  unsetenv("XDG_CACHE_HOME");
}

// Shows the order of the sources: the environment variable, then user-dirs.dirs, then the English
// name below the home. The default is answered even though Desktop and Downloads haven't been
// made.
TEST_F(Home, UserFoldersComeFromUserDirsWhenTheyExist) {
  EXPECT_EQ(w::userFolder(w::UserFolder::Desktop), h() + "Desktop/");
  EXPECT_EQ(w::userFolder(w::UserFolder::Downloads), h() + "Downloads/");
  fs::create_directories(home / ".config");
  fs::create_directories(home / "Schreibtisch");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next call reads it.
  std::ofstream(home / ".config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                   "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                   "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  EXPECT_EQ(w::userFolder(w::UserFolder::Desktop), h() + "Schreibtisch/");
  // A folder that does not exist is not used.
  EXPECT_EQ(w::userFolder(w::UserFolder::Documents), h() + "Documents/");
  // The variable now wins over the Dokumente line still in the file. The folder is made first, so
  // a missing folder can't decide the result.
  fs::create_directories(home / "Elsewhere");
  setenv("XDG_DOCUMENTS_DIR", (h() + "Elsewhere").c_str(), 1);
  EXPECT_EQ(w::userFolder(w::UserFolder::Documents), h() + "Elsewhere/");
}

TEST(UserDirs, ValuesOfTheFile) {
  // Covers a space inside a value, a line with leading blanks and a relative path, which gives an
  // empty answer. The last lookup, XDG_DESKTOP, is just the start of a name in the text and must
  // not match it.
  const char* text = "XDG_DESKTOP_DIR=\"$HOME/Desk top\"\n  XDG_MUSIC_DIR=\"/srv/music\"\nXDG_X_DIR=\"rel\"\n";
  EXPECT_EQ(w::detail::userDirsValue(text, "XDG_DESKTOP_DIR", "/h/"), "/h/Desk top");
  EXPECT_EQ(w::detail::userDirsValue(text, "XDG_MUSIC_DIR", "/h/"), "/srv/music");
  EXPECT_EQ(w::detail::userDirsValue(text, "XDG_X_DIR", "/h/"), "");
  EXPECT_EQ(w::detail::userDirsValue(text, "XDG_DESKTOP", "/h/"), "");
}

TEST_F(Home, OneDriveOnlyWhenTheFolderExists) {
  EXPECT_EQ(w::oneDriveFolder(), "");
  fs::create_directories(home / "OneDrive");
  EXPECT_EQ(w::oneDriveFolder(), h() + "OneDrive/");
}

TEST_F(Home, EnvironmentNamesAndExpansion) {
  setenv("QVTEST_NAME", "Ann", 1);
  EXPECT_EQ(w::environment("QVTEST_NAME"), "Ann");
  EXPECT_EQ(w::environment("QVTEST_UNSET"), "");
  // USERPROFILE and APPDATA aren't set here; they are answered from the home and data folders, in
  // either case of letters and without a trailing slash.
  EXPECT_EQ(w::environment("USERPROFILE"), home.string());
  EXPECT_EQ(w::environment("appdata"), h() + ".local/share");
  EXPECT_EQ(w::expandEnvironment("%USERPROFILE%/Desktop"), home.string() + "/Desktop");
  EXPECT_EQ(w::expandEnvironment("a%QVTEST_NAME%b%QVTEST_UNSET%c"), "aAnnbc");
  // Percent signs that enclose no variable name stay as typed. Had " sure, 50" been looked up as a
  // name, it would have vanished like QVTEST_UNSET above.
  EXPECT_EQ(w::expandEnvironment("100%% sure, 50% off"), "100%% sure, 50% off");
  EXPECT_EQ(w::expandEnvironment(""), "");
}

TEST(ShellOpen, RunsTheOpenerWithAnArgumentListAndNoShell) {
  fs::path dir = fs::temp_directory_path() / ("qvopen" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path script = dir / "opener.sh";
  fs::path out = dir / "args.txt";
  // The script writes one line per argument, so a name split at its spaces or expanded by a shell
  // would show up as different lines.
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  // The opener setting may carry options; "--flag" must arrive as an argument of its own, ahead of
  // the document.
  auto old = w::setOpener(script.string() + " --flag");
  EXPECT_TRUE(w::shellOpen("My Report; rm -rf $HOME.pdf"));
  // The opener runs on its own after shellOpen returns, so the test polls for up to 200 times 10
  // ms, two seconds.
  for (int i = 0; i < 200 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The shell creates args.txt before the loop prints into it; the pause gives the lines time to
  // arrive.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(out);
  std::string a1, a2;
  std::getline(in, a1);
  std::getline(in, a2);
  EXPECT_EQ(a1, "--flag");
  EXPECT_EQ(a2, "My Report; rm -rf $HOME.pdf");
  EXPECT_FALSE(w::shellOpen(""));
  w::setOpener("/nonexistent/opener");
  EXPECT_FALSE(w::shellOpen("x"));
  w::setOpener("none");
  EXPECT_TRUE(w::shellOpen("https://example.invalid/"));
  // The opener is shared by the process, so the earlier one goes back for later tests.
  w::setOpener(old);
  fs::remove_all(dir);
}

TEST(Mounts, ParsedWithEscapesAndRemovableRoots) {
  // Mount tables write a space as octal \040. The last line has too few fields and is dropped,
  // which leaves two mounts.
  auto m = w::detail::parseMounts(
      "/dev/sda1 / ext4 rw,relatime 0 0\n"
      "/dev/sdb1 /media/ann/MY\\040STICK vfat rw,nosuid 0 0\n"
      "bad line\n");
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].device, "/dev/sdb1");
  EXPECT_EQ(m[1].path, "/media/ann/MY STICK");
  EXPECT_EQ(m[1].type, "vfat");
  EXPECT_TRUE(w::detail::underRemovableRoot("/media/ann/MY STICK"));
  EXPECT_TRUE(w::detail::underRemovableRoot("/run/media/ann/X"));
  EXPECT_TRUE(w::detail::underRemovableRoot("/mnt/usb"));
  // The root itself is not a removable place, and the match must begin at the start of the path,
  // not at a "media" further in.
  EXPECT_FALSE(w::detail::underRemovableRoot("/media"));
  EXPECT_FALSE(w::detail::underRemovableRoot("/home/ann/media/x"));
}

TEST(Drives, RootIsReadyAnEmptyFolderIsNot) {
  auto root = w::driveState("/");
  EXPECT_TRUE(root.ready);
  EXPECT_GT(root.total, 0u);
  fs::path dir = fs::temp_directory_path() / ("qvdrive" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto plain = w::driveState(dir.string());
  EXPECT_FALSE(plain.ready);
  // A plain folder still reports the size of the file system that holds it, so a total above zero
  // doesn't mean ready.
  EXPECT_GT(plain.total, 0u);
  fs::remove_all(dir);
  EXPECT_FALSE(w::driveState("/no/such/place").ready);
  // On a machine without removable drives the loop has nothing to check and the test passes.
  for (const auto& d : w::removableDrives()) EXPECT_EQ(d.path.back(), '/');
}

TEST(Program, ExecutableAndFolders) {
  std::string exe = w::executablePath();
  EXPECT_TRUE(fs::exists(exe)) << exe;
  EXPECT_EQ(w::programFolder().back(), '/');
  // rfind with position 0 is a test for a prefix: the program's path must begin with its folder.
  EXPECT_EQ(exe.rfind(w::programFolder(), 0), 0u);
  EXPECT_FALSE(w::osName().empty());
}

}  // namespace
