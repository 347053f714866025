// The built program driven by key scripts on the headless screen, read back
// from its snaps: the demonstration's menu, pop-up box, message boxes, paged
// list, sample house, form fields and hot keys, and the end of a used-up script.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the built program as a child process, so a test sees just its exit status and the snaps it
// wrote. Keys, output, snaps and home folder all lie under dir, which goes when the test ends.
class ProgramTest : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("qv-program-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "snaps");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program on the script (one item a line) and answers its exit status.
  int run(const std::vector<std::string>& script) {
    std::ofstream keys(dir / "keys.txt");
    for (const auto& item : script) keys << item << "\n";
    // Closing flushes the buffered lines to disk; the child could otherwise read a script that is
    // cut short.
    keys.close();
    const fs::path home = dir / "home";
    // HOME and the XDG folders point into the test's folder, so the settings of whoever runs the
    // tests play no part. The shell parses this line: single quotes keep blanks in paths together,
    // but a path must not hold a single quote itself.
    const std::string command = "HOME='" + home.string() + "' XDG_CONFIG_HOME='" + home.string() +
                                "/.config' XDG_DATA_HOME='" + home.string() + "/.local/share' '" +
                                QV_PROGRAM + "' --demo --screen headless --keys '" +
                                (dir / "keys.txt").string() + "' --snap-dir '" +
                                (dir / "snaps").string() + "' >'" + (dir / "out.txt").string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    // -1 lies outside the 0 to 255 of real exit statuses, so an abnormal end cannot be mistaken
    // for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A missing snap marks the test as failed but does not stop it; the empty list returned is
  // harmless to row() and shows().
  std::vector<std::string> snap(const std::string& name) const {
    std::ifstream in(dir / "snaps" / (name + ".txt"));
    EXPECT_TRUE(in.good()) << "no snap " << name;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string row(const std::vector<std::string>& lines, size_t r) {
    // A row beyond the end reads as empty text, so a short or missing snap fails a comparison
    // instead of reading out of bounds.
    return r < lines.size() ? lines[r] : "";
  }
  // The text has to lie within a single row; words wrapped over two rows are not found.
  static bool shows(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // Cuts leading blanks alone, so an expected text must match right up to the end of the row.
  static std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a);
  }
};

// Menu of five items, the longest 12 characters: rows 14 to 22, from column 41.
TEST_F(ProgramTest, MenuPopupAndMessageBoxes) {
  // The click on row 18 chooses item 3, as items stand two rows apart: 14 + 2 * 2 = 18. The Enter
  // after each answer dismisses it, and Esc then Y leaves the program, which is what gives status
  // 0.
  ASSERT_EQ(run({"snap menu", "1", "snap popup", "Enter", "snap back", "click 18 45",
                 "snap question", "Enter", "snap answer", "Enter", "Esc", "snap leave", "Y"}),
            0);
  const auto menu = snap("menu");
  EXPECT_EQ(row(menu, 0).substr(0, 25), "      Quorvel Ver 4.40.33");
  EXPECT_NE(row(menu, 1).find("Demonstration Menu"), std::string::npos);
  EXPECT_EQ(row(menu, 14), std::string(41, ' ') + " 1   Pop-up Box");
  EXPECT_EQ(row(menu, 22), std::string(41, ' ') + " 5  Sample House");
  EXPECT_EQ(trimmed(row(menu, 37)), "Select an option number [1] to [5] or [Esc] to Exit");
  EXPECT_NE(row(menu, 35).find("F1 Helpline"), std::string::npos);
  EXPECT_NE(row(menu, 36).find("F5 Calculator"), std::string::npos);
  EXPECT_NE(row(menu, 36).find("Device:F8 Preview Window"), std::string::npos);

  EXPECT_TRUE(shows(snap("popup"), "This is a pop-up box"));
  EXPECT_EQ(trimmed(row(snap("popup"), 37)), "Press any key to close the box");
  EXPECT_EQ(snap("back"), menu);  // the box put back what it covered

  const auto question = snap("question");
  EXPECT_TRUE(shows(question, "Save the changes to this house?"));
  EXPECT_TRUE(shows(question, "Choose No to leave them unsaved."));
  // Enter presses the default button, No.
  EXPECT_EQ(trimmed(row(snap("answer"), 37)), "You answered No - press any key");
  EXPECT_TRUE(shows(snap("leave"), "Leave the demonstration?"));
}

TEST_F(ProgramTest, MessageBoxKeys) {
  // Item 3 is asked three times: Esc answers Cancel, y answers Yes, and Left moves from the
  // default No to Yes before Enter. The later Esc, Enter pair declines to leave, so a second Esc
  // with y is needed to end.
  ASSERT_EQ(run({"3", "Esc", "snap cancel", "Enter", "3", "y", "snap yes", "Enter", "3", "Left",
                 "Enter", "snap left", "Enter", "Esc", "Enter", "snap stay", "Esc", "y"}),
            0);
  EXPECT_EQ(trimmed(row(snap("cancel"), 37)), "You answered Cancel - press any key");
  EXPECT_EQ(trimmed(row(snap("yes"), 37)), "You answered Yes - press any key");
  EXPECT_EQ(trimmed(row(snap("left"), 37)), "You answered Yes - press any key");
  // Leaving asks with No as the default: Enter stays in the menu.
  EXPECT_NE(row(snap("stay"), 1).find("Demonstration Menu"), std::string::npos);
}

TEST_F(ProgramTest, PagedListSampleHouseAndOutputDevice) {
  // Choosing item 5 loads the sample house and the next Enter takes it away again, so the two
  // snaps show the status rows with and without a house.
  ASSERT_EQ(run({"4", "snap page1", "PgDn", "snap page2", "Esc", "5", "snap house", "Enter",
                 "snap nohouse", "F8", "snap device", "click 36 80", "snap clicked", "Esc", "Y"}),
            0);
  const auto page1 = snap("page1");
  EXPECT_EQ(trimmed(row(page1, 37)), "Page 1 of 2 - Press [PgDn][Enter][Down]  or [Esc] to exit");
  EXPECT_TRUE(shows(page1, "Item Code"));
  EXPECT_TRUE(shows(page1, " LOSS"));
  EXPECT_EQ(trimmed(row(snap("page2"), 37)), "Page 2 of 2 - Press [PgUp][Up]  or [Esc] to exit");

  const auto house = snap("house");
  EXPECT_NE(row(house, 0).find(" 123 The Red Lion"), std::string::npos);
  EXPECT_NE(row(house, 1).find("     Market Street, Oxford"), std::string::npos);
  // The days are the difference of the dates, 31 - 1 = 30, not a count that includes both ends.
  EXPECT_NE(row(house, 35).find("Period 01/03/24 to 31/03/24  30 Days"), std::string::npos);
  EXPECT_NE(row(house, 35).find("Full Results"), std::string::npos);
  EXPECT_NE(row(house, 36).find("ABC: "), std::string::npos);
  const auto nohouse = snap("nohouse");
  EXPECT_EQ(row(nohouse, 0).find("Red Lion"), std::string::npos);
  EXPECT_NE(row(nohouse, 35).find("F1 Helpline"), std::string::npos);

  // F8, and a click on the device text, move to the next output device.
  EXPECT_NE(row(snap("device"), 36).find("Device:F8 Printer"), std::string::npos);
  // The device starts at the preview, F8 moves it to the printer and the click moves it on to PDF,
  // so each step builds on the one before.
  EXPECT_NE(row(snap("clicked"), 36).find("Device:F8 PDF Document"), std::string::npos);

}

// The form: rows 6, 8, 10 and 12 from column 42; the summary on rows 15 and 16.
TEST_F(ProgramTest, FormWithPickListYesNoNumberAndDate) {
  // Down opens the list, the second Down goes from Pub to Bar, one Enter takes it and the next
  // leaves the field. 150 is refused, so 65.5 is typed into the same field before the date is
  // reached.
  ASSERT_EQ(run({"2", "snap form", "Down", "snap drop", "Down", "Enter", "Enter", "type y",
                 "snap yes", "Enter", "type 150", "Enter", "snap refused", "type 65.5", "Enter",
                 "type 310324", "Enter", "snap done", "Enter", "Esc", "Y"}),
            0);
  const auto form = snap("form");
  EXPECT_NE(row(form, 1).find("Entry Form"), std::string::npos);
  EXPECT_EQ(row(form, 6), std::string(20, ' ') + "Kind of house ......  Pub");
  EXPECT_EQ(trimmed(row(form, 37)),
            "Select the kind of house -  [Down Arrow] for choices, [Esc] to cancel");
  const auto drop = snap("drop");
  // The open list covers rows 8 to 12, over the fields below the first one. substr throws if the
  // row is shorter than 42 characters, which also fails the test.
  EXPECT_EQ(row(drop, 8).substr(42), "  Pub");
  EXPECT_EQ(row(drop, 12).substr(42), "  Kitchen");
  EXPECT_EQ(row(snap("yes"), 8), std::string(20, ' ') + "Mainstock ..........  Yes");
  // A GP above 100 is refused and the cursor stays in its field.
  const auto refused = snap("refused");
  // The prompt belongs to the field with the cursor, so still seeing the percentage prompt after
  // Enter shows that the form did not move on to the date.
  EXPECT_EQ(trimmed(row(refused, 37)), "Enter the target gross profit percentage");
  const auto done = snap("done");
  // Values appear in their finished form: 65.5 gains its second decimal, and the digits 310324
  // become 31/03/24. The 65.50 also shows that new typing replaced the refused 150.
  EXPECT_EQ(trimmed(row(done, 15)),
            "Kind: Bar   Mainstock: Yes   Target GP: 65.50   Stock date: 31/03/24");
  EXPECT_EQ(trimmed(row(done, 16)), "Anything changed: Yes");
  EXPECT_EQ(row(done, 10), std::string(20, ' ') + "Target GP % ........   65.50");
}

TEST_F(ProgramTest, EscapeLeavesTheFormUnchanged) {
  // Esc still leads to the summary, so the starting values can be read there: Pub, No, zero and a
  // date with blanks between its slashes. The Enter after the snap closes it.
  ASSERT_EQ(run({"2", "Esc", "snap done", "Enter", "Esc", "Y"}), 0);
  const auto done = snap("done");
  EXPECT_EQ(trimmed(row(done, 15)),
            "Kind: Pub   Mainstock: No    Target GP: 0.00   Stock date:   /  /");
  EXPECT_EQ(trimmed(row(done, 16)), "Anything changed: No");
}

TEST_F(ProgramTest, AUsedUpScriptEndsWithStatusThree) {
  // The script stops with the pop-up box waiting for a key. The program then ends with status 3
  // instead of waiting, and writes a snap called end that the script never asked for, showing
  // where it stood.
  EXPECT_EQ(run({"1"}), 3);
  EXPECT_TRUE(shows(snap("end"), "This is a pop-up box"));
}

}  // namespace
