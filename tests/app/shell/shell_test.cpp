// The shell's parts in the test process: the error handler's answers and texts,
// the error screen, the call trace, the lock, the screen-size markers, the PDF
// clean-up and the entries the two panel menus offer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/settings/COLOUR.h"
#include "app/settings/SETGET.h"
#include "app/shell/ERRORSYS.h"
#include "app/shell/INSTLOCK.h"
#include "app/shell/MENUREPO.h"
#include "app/shell/MENUSTOC.h"
#include "app/shell/QUITPROG.h"
#include "app/shell/STARTUP.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/USERDIRS.h"
#include "platform/screen/screen.h"
#include "platform/windows/windows.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Each test calls the shell's functions directly in this process, so what they share is
// process-wide: the settings, the cached user folders, the environment and the network error flag.
// SetUp therefore resets that state and points it into a folder named by process id and test name
// before the body runs, and TearDown resets the settings and folders again before it deletes that
// folder. Within a test the settings carry over from one step to the next, so the order of the
// setter calls matters.
class ShellTest : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    RESETSETTINGS();
    dir = fs::temp_directory_path() /
          ("qv-shell-unit-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run with the same process id and test name may have left if it ended before
    // TearDown.
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "home");
    ::setenv("HOME", (dir / "home").c_str(), 1);  // the report lists the user's folders
    ::setenv("XDG_CONFIG_HOME", (dir / "home" / "config").c_str(), 1);
    // Comes after the environment changes, so that folders looked up from here on are worked out
    // from the new HOME and XDG_CONFIG_HOME.
    FORGETUSERFOLDERS();
    DATADISK((dir / "data").string());
    NETERR(false);
  }
  void TearDown() override {
    RESETSETTINGS();
    FORGETUSERFOLDERS();
    fs::remove_all(dir);
  }
  // Read back from the setting rather than rebuilt from dir: the tests append file names straight
  // to it, while SetUp hands over a path without a trailing slash.
  std::string data() const { return DATADISK(); }
};

// Fills in the fields the expected messages share, "DBFNTX/1012" and "Corruption detected". The
// retry and default permissions stay as ErrorInfo sets them, so a test that needs one switches it
// on itself.
ErrorInfo error(int genCode, std::string file = {}, int osCode = 0) {
  ErrorInfo info;
  info.genCode = genCode;
  info.subsystem = "DBFNTX";
  info.subCode = 1012;
  info.description = "Corruption detected";
  info.filename = std::move(file);
  info.osCode = osCode;
  return info;
}

TEST_F(ShellTest, ExpectedErrorsAreAbsorbed) {
  ErrorInfo printer = error(gencode::Print);
  printer.canRetry = true;
  // Even after 999 tries the answer for a print error is still Retry.
  printer.tries = 999;
  EXPECT_EQ(DEFERROR(printer), ErrorAction::Retry);

  ErrorInfo zero = error(gencode::ZeroDiv);
  zero.canDefault = true;
  EXPECT_EQ(DEFERROR(zero), ErrorAction::Default);
  // Neither the printer error nor the division by zero may raise the network error flag that SetUp
  // cleared.
  EXPECT_FALSE(NETERR());

  ErrorInfo inUse = error(gencode::Open, data() + "TRANFILE.123", 32);
  inUse.canDefault = true;
  EXPECT_EQ(DEFERROR(inUse), ErrorAction::Default);
  EXPECT_TRUE(NETERR());

  // Cleared again so that the check below proves the append lock raises the flag by itself, not
  // that it was left over from the open error.
  NETERR(false);
  ErrorInfo append = error(gencode::AppendLock, data() + "TRANFILE.123");
  append.canDefault = true;
  EXPECT_EQ(DEFERROR(append), ErrorAction::Default);
  EXPECT_TRUE(NETERR());
}

TEST_F(ShellTest, ErrorTextsAndTitles) {
  // The extension supplies the house number in the text, 123 here. The two names differ because a
  // damaged index suggests a File Recovery and a damaged table a FORCE DELETE.
  const std::string index = data() + "TRANINDX.123", table = data() + "TRANFILE.123";
  struct Case {
    ErrorInfo info;
    std::string text, title;
  } cases[] = {
      {error(gencode::Corruption, index),
       " CORRUPTION DETECTED; " + index +
           ";  ; You may be able to fix this problem by; performing a File Recovery on House 123;",
       "CORRUPTION DETECTED - " + index},
      {error(gencode::Corruption, table),
       " CORRUPTION DETECTED; " + table + ";  ; You may need to FORCE DELETE; House 123 before "
                                          "continuing;",
       "CORRUPTION DETECTED - " + table},
      // Not a house's file: extension 00, or outside the data folder.
      {error(gencode::Corruption, data() + "TRANFILE.100"), "", ""},
      {error(gencode::Corruption, "/elsewhere/TRANFILE.123"),
       "Error DBFNTX/1012  Corruption detected: /elsewhere/TRANFILE.123",
       "Error DBFNTX/1012  Corruption detected: /elsewhere/TRANFILE.123"},
      {error(gencode::Print), "", "PRINTER ERROR"},
  };
  // Cases 2 and 4 were entered with empty texts and are filled in by position, so a row added or
  // moved above them means changing these indexes.
  cases[2].text = cases[2].title = "Error DBFNTX/1012  Corruption detected: " + data() + "TRANFILE.100";
  cases[4].text =
      " PRINT ERROR;  ;Check all connections.;  ; Ensure printer is turned on and; is showing "
      "\"on-line\" or \"ready\";  ";
  for (const auto& c : cases) {
    EXPECT_EQ(ERRORTEXT(c.info), c.text);
    EXPECT_EQ(ERRORTITLE(c.info, ERRORTEXT(c.info)), c.title);
  }
  // Built by hand with no operating system code set, so the message ends at the file name, without
  // the "(Operating System Error 28)" kind of ending the error screen test expects.
  ErrorInfo write;
  write.subsystem = "DBFNTX";
  write.subCode = 1011;
  write.description = "Write error";
  write.filename = "TRANFILE.123";
  EXPECT_EQ(ERRORMESSAGE(write), "Error DBFNTX/1011  Write error: TRANFILE.123");
}

void level3() {
  QV_TRACE("LEVEL3");
  throw std::runtime_error("boom");
}
void level2() {
  QV_TRACE("LEVEL2");
  level3();
}

TEST_F(ShellTest, CallTraceIsInnermostFirstAndSurvivesUnwinding) {
  {
    QV_TRACE("OUTER");
    QV_TRACE_LINE();
    // Must stay directly below QV_TRACE_LINE, because subtracting 1 gives the line that macro
    // recorded.
    const int line = __LINE__ - 1;
    const auto trace = CALLTRACE();
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(CALLEDFROM(trace[0]), "Called from  OUTER[" + std::to_string(line) + "]");
  }
  EXPECT_TRUE(CALLTRACE().empty());
  // Empties the kept trace first, so that the two frames counted below can only come from level2
  // and level3.
  CLEARUNWOUNDTRACE();
  EXPECT_THROW(level2(), std::runtime_error);
  const auto kept = UNWOUNDTRACE();
  // The exception leaves level3 before level2, so LEVEL3 is recorded first and the kept trace is
  // innermost first as well.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].function, "LEVEL3");
  EXPECT_EQ(kept[1].function, "LEVEL2");
}

// The error screen on the headless screen: the box, then the screen with the five
// innermost "Called from" lines; Enter ends with status 1.
TEST_F(ShellTest, ErrorScreenShowsTheFiveInnermostCallsAndQuitsWithOne) {
  NROWS(38);
  NCOLS(100);
  SETCOLOURSLOTS(BUILTINSCHEME(BuiltinScheme::DefaultColour));
  CCONTACTNAME("Help Desk");
  CTELNO("0100");
  CMOBILE("0700");
  screen::Options options;
  options.device = screen::Device::Headless;
  // Running out of script must not end the process, since the checks after the error screen still
  // have to run.
  options.exitOnScriptEnd = false;
  const screen::Session session(options);
  fs::create_directories(dir / "reports");
  PDFLOCATION((dir / "reports").string() + "/");
  // Keeps the desktop from opening the printed report; the previous opener is put back after the
  // screen ends.
  const std::string opener = windows::setOpener("none");
  // Enter leaves the box for the screen. There "x" must not end it, because the "p" after it still
  // has to print before the last Enter quits.
  screen::loadScript("snap box\nEnter\nsnap screen\nx\np\nEnter\n");
  std::vector<TraceFrame> trace;
  // Builds F7[70] down to F1[10], innermost first. The screen has room for F7 to F3, so F2 and F1
  // can only show up in the report.
  for (int i = 7; i >= 1; --i) trace.push_back({"F" + std::to_string(i), 10 * i});
  ErrorInfo info = error(gencode::Write, "/elsewhere/DEFAULTS.DAT", 28);
  info.description = "Write error";
  // Stays -1 if ERRORSCREEN returns instead of throwing ProgramQuit, which then fails the status
  // check.
  int status = -1;
  try {
    ERRORSCREEN(info, trace);
  } catch (const ProgramQuit& quit) {
    status = quit.status;
  }
  windows::setOpener(opener);
  EXPECT_EQ(status, 1);
  const std::string box = screen::lastSnap();  // the last snap is the screen
  std::istringstream in(box);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  // An assertion rather than an expectation, because the fixed row indexes below, up to 19, would
  // otherwise read past the end.
  ASSERT_GE(rows.size(), 24u);
  EXPECT_NE(rows[2].find("Error DBFNTX/1012  Write error: /elsewhere/DEFAULTS.DAT (Operating "
                         "System Error 28)"),
            std::string::npos);
  EXPECT_EQ(rows[6], std::string(15, ' ') + "Called from  F7[70]");
  EXPECT_EQ(rows[10], std::string(15, ' ') + "Called from  F3[30]");
  EXPECT_EQ(rows[11], "");  // five at most
  EXPECT_NE(rows[17].find("The FILE RECOVERY utility may solve this problem"), std::string::npos);
  EXPECT_NE(rows[19].find("HELPLINE:   Help Desk  0100 / 0700"), std::string::npos);

  // "P" printed the error report to a PDF named by today's date.
  const Date today = Date::today();
  char name[64];
  std::snprintf(name, sizeof name, "QVSQ_Error_Message_%04d%02d%02d.pdf", today.year(), today.month(),
                today.day());
  const fs::path pdf = dir / "reports" / name;
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  const std::string text = (dir / "report.txt").string();
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + text + "'").c_str()), 0);
  std::ifstream in2(text);
  const std::string report((std::istreambuf_iterator<char>(in2)), std::istreambuf_iterator<char>());
  EXPECT_NE(report.find("Error Message"), std::string::npos) << report;
  EXPECT_NE(report.find("F7[70]"), std::string::npos) << report;
  EXPECT_NE(report.find("F1[10]"), std::string::npos);  // up to nine in the report
  EXPECT_NE(report.find("Version :"), std::string::npos);
  EXPECT_NE(report.find("4.40 Build 33"), std::string::npos);
}

TEST_F(ShellTest, TheLockIsHeldOnce) {
  const std::string path = (dir / "active.txt").string();
  {
    InstanceLock first(path);
    EXPECT_EQ(first.state(), InstanceLock::State::Held);
    // A second lock on the same path is refused even within one process, which is what lets a test
    // stand in for a running copy.
    InstanceLock second(path);
    EXPECT_EQ(second.state(), InstanceLock::State::Busy);
    EXPECT_EQ(second.reference().substr(0, 8), "Ref: 32-");
  }
  InstanceLock again(path);  // released with its holder; the file stays
  EXPECT_EQ(again.state(), InstanceLock::State::Held);
  // The parent folder does not exist and is not created, and this is told apart from a lock that
  // somebody else holds.
  InstanceLock nowhere((dir / "missing" / "active.txt").string());
  EXPECT_EQ(nowhere.state(), InstanceLock::State::CreateFailed);
}

TEST_F(ShellTest, ScreenSizeMarkers) {
  const std::string folder = (dir / "settings").string() + "/";
  fs::create_directories(folder);
  auto size = SCREENSIZE(folder);
  EXPECT_EQ(size.rows, 38);
  EXPECT_EQ(size.cols, 100);
  EXPECT_EQ(size.markers, 0);
  std::ofstream(folder + "80cols.txt") << "";
  size = SCREENSIZE(folder);
  EXPECT_EQ(size.rows, 30);
  EXPECT_EQ(size.cols, 80);
  // Both marker files are present now, and the 96 column one decides the size.
  std::ofstream(folder + "96cols.txt") << "";
  size = SCREENSIZE(folder);
  EXPECT_EQ(size.rows, 36);
  EXPECT_EQ(size.cols, 96);
  EXPECT_EQ(size.markers, 2);  // two beeps
}

TEST_F(ShellTest, OldPdfReportsGo) {
  const fs::path reports = dir / "reports";
  fs::create_directories(reports);
  const auto now = fs::file_time_type::clock::now();
  auto make = [&](const std::string& name, int daysAgo) {
    std::ofstream(reports / name) << "%PDF";
    // Set after the temporary stream has closed, as a later write would renew the file's time.
    fs::last_write_time(reports / name, now - std::chrono::hours(24 * daysAgo));
  };
  make("eight.pdf", 8);
  make("seven.pdf", 7);
  make("old.xml", 30);
  // With a limit of 7 days the file aged 8 goes and the one aged exactly 7 stays; old.xml is far
  // older but is not a PDF. The answer is the number deleted.
  EXPECT_EQ(DELETEOLDPDFS(reports.string() + "/", 7, Date::today()), 1);
  EXPECT_FALSE(fs::exists(reports / "eight.pdf"));
  EXPECT_TRUE(fs::exists(reports / "seven.pdf"));
  EXPECT_TRUE(fs::exists(reports / "old.xml"));
  // A limit of 0 deletes nothing, although seven.pdf is still there and older than that.
  EXPECT_EQ(DELETEOLDPDFS(reports.string() + "/", 0, Date::today()), 0);
}

// Answers the 1-based positions of the entries not on the hidden row. Hidden entries keep their
// place in the list, so index 11 is position 12 whether it shows or not.
std::vector<int> shownEntries(const std::vector<MenuEntry>& entries) {
  std::vector<int> shown;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].row != kHiddenRow) shown.push_back(static_cast<int>(i + 1));
  return shown;
}

TEST_F(ShellTest, PanelMenusOfferWhatTheHouseHas) {
  NROWS(38);
  NCOLS(100);
  STOCKTYPE(2);  // gross profit only, no tills
  EXPECT_EQ(shownEntries(STOCENTRIES(false)), (std::vector<int>{1, 2, 3, 4, 6, 9}));
  // Selling food together with the true argument brings in entries 5 and 8; entry 7 stays hidden
  // until the stock type changes below.
  PFOODSELL(true);
  EXPECT_EQ(shownEntries(STOCENTRIES(true)), (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 9}));
  STOCKTYPE(1);
  HOUSETYPE(2);
  const auto liquor = STOCENTRIES(true);
  EXPECT_EQ(shownEntries(liquor), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(liquor[3].text, " 4   Takings, Tills & Allowances ");
  EXPECT_EQ(liquor[4].text.substr(0, 19), " 5   Cellar Credits");
  EXPECT_EQ(liquor[7].text.substr(0, 23), " 8   Bar Selling Prices");
  EXPECT_EQ(liquor[0].row, 19);  // 12 + 7 on more than 30 rows
  EXPECT_EQ(liquor[0].col, 11);
  // Comes to 55, which puts entry 4 in a second column to the right of entry 1 at 11.
  EXPECT_EQ(liquor[3].col, 99 - 10 - 34);

  TITLESHEET(0);
  auto reports = REPOENTRIES();
  EXPECT_EQ(reports[11].row, kHiddenRow);  // no "C   Title Page"
  EXPECT_EQ(reports[12].text.substr(0, 16), " H   Hash Totals");
  // Comes to 9 on the 38 rows set above.
  EXPECT_EQ(reports[0].row, 5 + 19 - 15);
  STOCKTYPE(2);
  HOUSETYPE(1);
  FOODTRADING(true);
  // The list reflects the settings at the time of the call, so it is built again after they
  // change. TITLESHEET is still 0, which is why position 12 is missing here too.
  reports = REPOENTRIES();
  EXPECT_EQ(shownEntries(reports), (std::vector<int>{1, 2, 6, 7, 8, 10, 11, 13, 14, 16}));
  EXPECT_EQ(reports[1].text.substr(0, 25), " 2   Food Trading Account");
  EXPECT_EQ(reports[7].text.substr(0, 19), " 8   History Report");
}

}  // namespace
}  // namespace qv
