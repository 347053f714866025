// The program from a first start in an empty home to its end, a second start
// that finds what the first saved, a second copy refused while the first runs,
// and an error inside a menu task that ends on the error screen.
#include <filesystem>
#include <fstream>

#include "app/shell/INSTLOCK.h"
#include "platform/tables/tables.h"
#include "tests/app/shell/program_fixture.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;

using ShellProgram = ProgramRun;

TEST_F(ShellProgram, FirstStartWalksTheMenusAndASecondStartFindsItsSettings) {
  ASSERT_EQ(run("first", {"snap opening", "4", "snap mass", "Esc",
                          "8", "snap setup", "3", "snap print", "Esc", "Esc", "F8",
                          "snap device", "Esc", "snap closing"}),
            0);
  // The preview needs no printer: a first start shows no printer note.
  EXPECT_FALSE(shows(snap("first", "opening"), "No printer installed"));
  const auto opening = snap("first", "opening");
  EXPECT_TRUE(shows(opening, "Opening Menu"));
  for (const char* item : {"1           Select House", "2         Directory of Jobs",
                           "6  Master Files / Default Settings", "8     System Setup & Utilities"})
    EXPECT_TRUE(shows(opening, item)) << item;
  const auto mass = snap("first", "mass");
  EXPECT_TRUE(shows(mass, "Mass Reports"));
  EXPECT_TRUE(shows(mass, "Print Full Reports"));
  EXPECT_TRUE(shows(mass, "Print Stock Forwards"));
  const auto setup = snap("first", "setup");
  EXPECT_TRUE(shows(setup, "System Setup"));
  EXPECT_TRUE(shows(setup, "Letterhead & Invoice Layouts"));
  EXPECT_TRUE(shows(snap("first", "print"), "Display Print Dialog Window"));
  EXPECT_TRUE(shows(snap("first", "device"), "Device:F8 Printer"));
  EXPECT_TRUE(shows(snap("first", "closing"), "Thank you for using"));

  // The folders and the settings tables of the first start.
  const std::string data = home() + "/.local/share/Quorvel/";
  for (const char* folder : {"Settings", "Templates", "Data Files", "CloudQ", "Images"})
    EXPECT_TRUE(fs::is_directory(data + folder)) << folder;
  for (const char* file : {"DEFAULTS.DAT", "SCREEN.COL", "active.txt"})
    EXPECT_TRUE(fs::exists(settingsFolder() + file)) << file;
  {
    std::ifstream lock(settingsFolder() + "active.txt");
    std::string content;
    std::getline(lock, content);
    EXPECT_EQ(content, "Quorvel");
  }
  // The exit saved the device; a headless run has no window size to keep.
  ASSERT_TRUE(tables::USE(settingsFolder() + "DEFAULTS.DAT", "DEFAULTS"));
  EXPECT_EQ(tables::FIELDC("DEVICE").substr(0, 3), "PRN");
  EXPECT_EQ(tables::FIELDN("WINWIDTH"), 0);
  EXPECT_EQ(tables::FIELDN("WINHEIGHT"), 0);
  ASSERT_TRUE(tables::REPLACE("PROMPTEXIT", true));  // the second start asks before it ends
  tables::CLOSE();

  // The printer is now the output device and there is none: the note says
  // where reports can go instead.
  ASSERT_EQ(run("second", {"snap printer", "Enter", "snap opening", "Esc", "snap question", "Enter",
                           "snap stayed", "Esc", "y", "snap closing"}),
            0);
  const auto printer = snap("second", "printer");
  EXPECT_TRUE(shows(printer, "No printer installed"));
  EXPECT_TRUE(shows(printer, "PDF file or to the preview"));
  EXPECT_TRUE(shows(printer, "press F8"));
  EXPECT_FALSE(shows(printer, "cannot print"));
  EXPECT_TRUE(shows(snap("second", "opening"), "Device:F8 Printer"));
  EXPECT_TRUE(shows(snap("second", "question"), "Exit Quorvel?"));
  EXPECT_TRUE(shows(snap("second", "question"), "Exit Program"));
  EXPECT_TRUE(shows(snap("second", "stayed"), "Opening Menu"));  // No is the default
  EXPECT_TRUE(shows(snap("second", "closing"), "Thank you for using"));
}

TEST_F(ShellProgram, AHouseOpensOnItsMainMenuAndClosesWhenLeft) {
  ASSERT_EQ(run("run", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter",
                        "type MARKET SQUARE", "Enter", "Esc" /* the house settings form */,
                        "Down", "Down", "Down", "Enter", "Enter",
                        "Enter", "Esc", "1", "type 123", "Enter", "snap main", "1", "snap figures",
                        "Esc", "2", "snap reports", "7", "snap sheets", "Esc", "Esc", "Esc",
                        "snap opening", "Esc"}),
            0);
  const auto main = snap("run", "main");
  EXPECT_NE(row(main, 0).find("123 THE CROWN"), std::string::npos);
  EXPECT_NE(row(main, 1).find("Main Menu"), std::string::npos);
  EXPECT_TRUE(shows(main, "Year to Date, History, etc."));
  EXPECT_TRUE(shows(main, "QV Cellar Ledger"));
  // The house settings form closed the new house's period today.
  EXPECT_TRUE(shows(main, "Period   /  /   to " + Date::today().dmy()));
  const auto figures = snap("run", "figures");
  EXPECT_TRUE(shows(figures, "PRODUCT FILE"));
  EXPECT_TRUE(shows(figures, "TRANSACTION FILE"));
  EXPECT_TRUE(shows(figures, "Alt S   Start New Period"));
  EXPECT_TRUE(shows(figures, " 9   New Items"));
  const auto reports = snap("run", "reports");
  EXPECT_TRUE(shows(reports, " 1   Full Reports"));
  EXPECT_TRUE(shows(reports, " X   XML Reports"));
  EXPECT_TRUE(shows(reports, "Press [1] to [9] or [A] to [Q], [Esc] to Exit"));
  EXPECT_TRUE(shows(snap("run", "sheets"), "Goods Received Sheets"));
  // Leaving the house puts back the panel as it was and the no-house status line.
  const auto opening = snap("run", "opening");
  EXPECT_NE(row(opening, 1).find("Opening Menu"), std::string::npos);
  EXPECT_EQ(row(opening, 0).find("THE CROWN"), std::string::npos);
  EXPECT_FALSE(shows(opening, "Period"));
}

TEST_F(ShellProgram, ScreenFontSwitchStoresTheOtherFontAndEnds) {
  ASSERT_EQ(run("first", {"8", "1", "snap question", "y", "snap closing"}), 0);
  EXPECT_TRUE(shows(snap("first", "question"), "Screen font is currently Courier New"));
  EXPECT_TRUE(shows(snap("first", "closing"), "Thank you for using"));  // the exit procedure ran
  ASSERT_TRUE(tables::USE(settingsFolder() + "DEFAULTS.DAT", "DEFAULTS"));
  EXPECT_EQ(tables::FIELDC("FONT").substr(0, 14), "Lucida Console");
  tables::CLOSE();
  // The next start uses it.
  ASSERT_EQ(run("second", {"Ctrl+F10", "snap info", "Enter", "Esc"}), 0);
  EXPECT_TRUE(shows(snap("second", "info"), "Current Font: Lucida Console"));
}

TEST_F(ShellProgram, ADamagedDefaultsTableIsRebuiltWithAMessage) {
  fs::create_directories(settingsFolder());
  std::ofstream(settingsFolder() + "DEFAULTS.DAT", std::ios::binary) << "garbage, not a table";
  ASSERT_EQ(run("run", {"snap notice", "Enter", "snap opening", "Esc"}), 0);
  EXPECT_TRUE(shows(snap("run", "notice"), "DEFAULTS.DAT"));
  EXPECT_TRUE(shows(snap("run", "opening"), "Opening Menu"));
  EXPECT_TRUE(fs::exists(settingsFolder() + "DEFAULTS.DAT.BAD"));  // the damaged file is kept
  ASSERT_TRUE(tables::USE(settingsFolder() + "DEFAULTS.DAT", "DEFAULTS"));
  tables::CLOSE();
}

TEST_F(ShellProgram, TheMarkerFileSetsAnEightyColumnScreen) {
  fs::create_directories(settingsFolder());
  std::ofstream(settingsFolder() + "80cols.txt") << "";
  ASSERT_EQ(run("run", {"snap opening", "Esc"}), 0);
  const auto opening = snap("run", "opening");
  EXPECT_EQ(opening.size(), 30u);
  EXPECT_NE(row(opening, 29).find("Select an option number [1] to [8]"), std::string::npos);
  ASSERT_TRUE(tables::USE(settingsFolder() + "DEFAULTS.DAT", "DEFAULTS"));
  EXPECT_EQ(static_cast<int>(tables::FIELDN("WINWIDTH")) % 80, 0);
  EXPECT_EQ(static_cast<int>(tables::FIELDN("WINHEIGHT")) % 30, 0);
  tables::CLOSE();
}

// The data home is a file: no folder can be made. Each failure is reported with
// its path and reason, and the program still reaches the Opening Menu.
TEST_F(ShellProgram, FoldersThatCannotBeMadeAreReportedAndTheProgramRunsOn) {
  fs::create_directories(home() + "/.local");
  std::ofstream(home() + "/.local/share") << "a file in the way";
  std::vector<std::string> script = {"snap lock", "Enter", "snap folder"};
  for (int i = 0; i < 12; ++i) script.insert(script.end(), {"Enter", "snap at" + std::to_string(i)});
  const int status = run("run", script);
  EXPECT_TRUE(status == 0 || status == 3) << status;  // never a crash
  EXPECT_TRUE(shows(snap("run", "lock"), "Error creating active system file."));
  const auto folder = snap("run", "folder");
  EXPECT_TRUE(shows(folder, "Unable to create the folder"));
  EXPECT_TRUE(shows(folder, "Quorvel/Settings/"));  // the long path may wrap before it
  EXPECT_TRUE(shows(folder, "Not a directory"));
  bool reachedMenu = false;
  for (int i = 0; i < 12; ++i)
    reachedMenu = reachedMenu || shows(snap("run", "at" + std::to_string(i)), "Opening Menu");
  EXPECT_TRUE(reachedMenu);
}

// The first copy is stood in for by this test holding the lock on active.txt,
// exactly as a running copy holds it.
TEST_F(ShellProgram, ASecondCopyQuitsWhileTheFirstRuns) {
  ASSERT_EQ(run("first", {"Esc"}), 0);
  const auto defaults = settingsFolder() + "DEFAULTS.DAT";
  const auto saved = fs::last_write_time(defaults);
  {
    const InstanceLock running(settingsFolder() + "active.txt");
    ASSERT_EQ(running.state(), InstanceLock::State::Held);
    EXPECT_EQ(run("second", {"snap busy", "Enter", "snap after"}), 0);
  }
  const auto busy = snap("second", "busy");
  EXPECT_TRUE(shows(busy, "Quorvel may already be running."));
  EXPECT_TRUE(shows(busy, "Ref: 32-"));
  EXPECT_TRUE(shows(busy, "Click OK and check for another instance of Quorvel."));
  EXPECT_TRUE(shows(busy, "Otherwise, restart your computer and try again."));
  // It ended without the closing screen and saved nothing.
  EXPECT_FALSE(fs::exists(snaps("second") / "after.txt"));
  EXPECT_EQ(fs::last_write_time(defaults), saved);
  // Once the lock is free the program starts as usual.
  EXPECT_EQ(run("third", {"snap opening", "Esc"}), 0);
  EXPECT_TRUE(shows(snap("third", "opening"), "Opening Menu"));
}

}  // namespace
}  // namespace qv::testing
