// An error raised inside a menu task, in the test process: the Opening Menu's
// System Setup runs the screen-font switch over a damaged defaults table, and the
// error handler shows its box and the error screen and quits with status 1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/settings/COLOUR.h"
#include "app/settings/DEFAULTS.h"
#include "app/settings/SETFOLDR.h"
#include "app/settings/SETGET.h"
#include "app/shell/ERRORSYS.h"
#include "app/shell/MENUOPEN.h"
#include "app/shell/QUITPROG.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTSES.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class MenuErrorTest : public ::testing::Test {
 protected:
  fs::path root;
  void SetUp() override {
    root = fs::temp_directory_path() / ("qv-shell-menu-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "home");
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "home" / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "home" / "config").c_str(), 1);
    ::setenv("PROGRAMFILES", QV_BINARY_DIR, 1);
    RESETSETTINGS();
    SETFOLDERS();
    ASSERT_TRUE(MAKEFOLDERS());
    ASSERT_TRUE(INSTALLSHIPPED());
    TAKESETTINGSNOTICES();
    NROWS(38);
    NCOLS(100);
    SETCOLOURSLOTS(BUILTINSCHEME(BuiltinScheme::DefaultColour));
    screen::Options options;
    options.device = screen::Device::Headless;
    options.exitOnScriptEnd = false;
    screen::open(options);
    ERRORSYS();
  }
  void TearDown() override {
    setErrorHandler(nullptr);
    tables::CLOSEALL();
    screen::close();
    RESETSETTINGS();
    fs::remove_all(root);
  }
};

std::vector<std::string> rows(const std::string& snapText) {
  std::istringstream in(snapText);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

bool shows(const std::string& snapText, const std::string& text) {
  return snapText.find(text) != std::string::npos;
}

TEST_F(MenuErrorTest, ADamagedTableInsideAMenuTaskEndsOnTheErrorScreen) {
  std::ofstream(DEFAULTSFILE(), std::ios::binary | std::ios::trunc) << "not a table at all";
  BORDERS();
  screen::loadScript("8\n1\nEnter\nsnap screen\nEnter\n");
  int status = -1;
  try {
    OPENINGMENU();
  } catch (const ProgramQuit& quit) {
    status = quit.status;
  }
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(screen::scriptDone());
  const std::string screenText = screen::lastSnap();
  const auto lines = rows(screenText);
  ASSERT_GE(lines.size(), 24u);
  EXPECT_NE(lines[2].find("Error DBFNTX/1012  Corruption detected"), std::string::npos)
      << screenText;
  // Innermost first, each with its line.
  EXPECT_EQ(lines[6].find("Called from  SCREENFONT["), 15u);
  EXPECT_EQ(lines[7].find("Called from  SYSTEMSETUP["), 15u);
  EXPECT_EQ(lines[8].find("Called from  OPENINGMENU["), 15u);
  EXPECT_TRUE(shows(screenText, "You will now be taken out of the Quorvel program"));
  EXPECT_TRUE(shows(screenText, "Press [P] to produce a PDF report of this message  or  [Enter] "
                                "to exit"));
}

TEST_F(MenuErrorTest, NoPrinterForAReportGivesUpThePrintAndTheProgramGoesOn) {
  // With the device on Printer and no printer installed, printing the directory of jobs ended the whole program on the error screen.
  ::setenv("CUPS_SERVER", "/nonexistent/qv-test.sock", 1);
  PRINTDEVICE("PRN");
  screen::loadScript("snap box\nEnter\n");
  bool begun = true;
  EXPECT_NO_THROW({
    ASSERT_TRUE(INITPRINT("Directory of Jobs"));
    begun = BEGINDOCUMENT(1, false, "Directory of Jobs");
  });
  EXPECT_FALSE(begun);
  EXPECT_TRUE(shows(screen::lastSnap(), "PRINT ERROR")) << screen::lastSnap();
  EXPECT_TRUE(shows(screen::lastSnap(), "The print has not been completed")) << screen::lastSnap();
  EXPECT_TRUE(screen::scriptDone());
}

// An error while a report was drawn once ended its document on the way to the
// error screen, which put the half-drawn report under the report's name.
TEST_F(MenuErrorTest, AReportCutShortByAnErrorLeavesTheEarlierPdfOfItsName) {
  const std::string pdf = (root / "Trading Account.pdf").string();
  printing::Kit& kit = printing::kit();
  kit.setDevice(printing::Device::Pdf);
  kit.setFileName(pdf);
  ASSERT_TRUE(kit.beginDoc());
  kit.text(1, 1, "the complete report");
  ASSERT_TRUE(kit.endDoc());
  const auto before = fs::file_size(pdf);

  ASSERT_TRUE(kit.beginDoc());
  kit.text(1, 1, "half a report");
  ErrorInfo info;
  info.genCode = gencode::Corruption;
  info.subsystem = "DBFNTX";
  info.subCode = 1012;
  info.description = "Corruption detected";
  screen::loadScript("Enter\nEnter\n");
  int status = -1;
  try {
    DEFERROR(info);
  } catch (const ProgramQuit& quit) {
    status = quit.status;
  }
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(kit.documentOpen());
  EXPECT_EQ(fs::file_size(pdf), before);
  for (const auto& entry : fs::directory_iterator(root))
    EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace qv
