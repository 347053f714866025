// Mass runs over real houses in a temporary data folder, driven by key scripts
// through the headless screen, writing real PDF files that are read back with
// pdfinfo and pdftotext.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBFILES.h"
#include "app/reports/audit/report_fixture.h"
#include "app/reports/items/MASSMENU.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PRINTKIT.h"
#include "platform/date/date.h"
#include "platform/printing/printing.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"
#include "tests/app/jobs/jobs_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::run;

// The closing date of every house of the tests.
const Date kClosing = Date::fromYMD(2026, 11, 28);

class MassRun : public JobsScreenTest {
 protected:
  void SetUp() override {
    JobsScreenTest::SetUp();
    fs::create_directories(reports());
    PDFLOCATION(reports());
    PRINTDEVICE("PDF");
    printing::kit().setSpooler(std::make_unique<testing::NoPrinters>());
    printing::kit().setPreviewOpener({});
    opener_ = windows::setOpener("none");
    writeDefaultCategories();
  }
  void TearDown() override {
    if (std::getenv("QV_SHOW_SNAPS") && fs::exists(root() + "/end.txt")) snapped("end");
    windows::setOpener(opener_);
    for (const int fd : locks_) ::close(fd);
    JobsScreenTest::TearDown();
  }

  std::string reports() const { return root() + "/reports/"; }

  static constexpr const char* kTitleOnly = "TI1";

  // A house with its own name and one stocked item in every bar, so that its
  // worksheets have a line; its sets (set 1 and those named) print the title
  // page alone.
  void house(const std::string& number, const std::string& name, int houseType, int bars = 0,
             std::vector<int> activeSets = {}, bool perBarPdf = false) {
    NewJobChoices choices;
    choices.bars = bars;
    makeHouse(number, 1, houseType, choices);
    ASSERT_TRUE(FILEOPEN(number, 7));
    tables::REPLACE("NAME", name);
    ASSERT_TRUE(WRITECLOSDATE(kClosing));
    // Every set prints the title page alone: one page, the house's name on it.
    tables::REPLACE("TITLEPAGE", 1);
    tables::REPLACE("FULLRESULT", kTitleOnly);
    for (const int set : activeSets) {
      tables::REPLACE("FULL" + std::to_string(set), true);
      tables::REPLACE("FULLRESUL" + std::to_string(set), kTitleOnly);
    }
    if (perBarPdf) tables::REPLACE("FULLSEPBR1", true);
    ASSERT_TRUE(FILEOPEN(number, 2));
    tables::APPENDBLANK();
    tables::REPLACE("ITEMCODE", "010001");
    tables::REPLACE("GROUP", "01");
    tables::REPLACE("DESC", "BITTER " + number);
    tables::REPLACE("COST", 0.85);
    ASSERT_TRUE(FILEOPEN(number, 3));
    std::vector<std::string> barCodes;
    if (houseType == 1) barCodes = {"01"};
    for (int b = 1; b <= bars; ++b) barCodes.push_back("0" + std::to_string(b));
    for (const auto& bar : barCodes) {
      if (!tables::SEEK(bar)) {
        tables::APPENDBLANK();
        tables::REPLACE("BAR", bar);
        tables::REPLACE("BARNAME", "BAR " + bar);
      }
    }
    ASSERT_TRUE(FILEOPEN(number, 1));
    for (const auto& bar : barCodes) {
      tables::APPENDBLANK();
      tables::REPLACE("BAR", bar);
      tables::REPLACE("ITEMCODE", "010001");
      tables::REPLACE("BARCODE", bar + "010001");
      tables::REPLACE("GROUP", "01");
      tables::REPLACE("NEWITEM", "0");
      tables::REPLACE("OPEN", 12.0);
    }
    tables::CLOSEALL();
  }

  // Holds one of a house's tables as another program would, for as long as the
  // test runs.
  void holdInUse(const std::string& file) {
    const int fd = ::open(DATAPATH(file).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0) << file;
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    locks_.push_back(fd);
  }

  // The grid's entries typed in order (each followed by Enter), the read ended.
  static std::vector<std::string> entries(const std::vector<std::string>& houses) {
    std::vector<std::string> out;
    for (const auto& h : houses) {
      if (!h.empty()) out.push_back("type " + h);
      out.emplace_back("Enter");
    }
    out.emplace_back("PgDn");
    return out;
  }
  static std::vector<std::string> then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  // A full-report run on PDF: separate files (menu item 1) or combined (2).
  static void fullReports(const char* files, const std::vector<std::string>& houses) {
    keys(then(then({files}, entries(houses)), {"Enter"}));
    PRINTMASS(false);
  }
  void clearReports() const {
    fs::remove_all(reports());
    fs::create_directories(reports());
  }

  std::set<std::string> pdfs() const {
    std::set<std::string> names;
    for (const auto& f : fs::directory_iterator(reports()))
      if (f.path().extension() == ".pdf") names.insert(f.path().filename().string());
    return names;
  }
  std::string combined(bool stockForwards = false) const {
    return MASSDOCUMENT(stockForwards, Date::today().dtos()) + ".pdf";
  }
  int pages(const std::string& pdf) const {
    const std::string info = run("pdfinfo '" + reports() + pdf + "'");
    const auto at = info.find("Pages:");
    if (at == std::string::npos) return -1;
    return std::stoi(info.substr(at + 6));
  }
  std::string text(const std::string& pdf) const { return run("pdftotext -layout '" + reports() + pdf + "' -"); }

  // The grid's status texts after the run, from the snap "grid".
  std::string statusOf(int entry) {
    const MassGrid grid = MassGrid::centred(38, 100);
    const std::string shot = snapped("grid");
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < shot.size();) {
      const auto end = shot.find('\n', start);
      lines.push_back(shot.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    const auto row = static_cast<std::size_t>(grid.row(entry));
    if (row >= lines.size()) return "";
    const std::string& line = lines[row];
    const auto col = static_cast<std::size_t>(grid.statusCol(entry));
    return col < line.size() ? line.substr(col, 14) : "";
  }

  std::string opener_;
  std::vector<int> locks_;
};

TEST(MassGridLayout, TwoColumnsOfTenInTheCentredBox) {
  const MassGrid g = MassGrid::centred(38, 100);
  EXPECT_EQ(g.top, 10);
  EXPECT_EQ(g.left, 14);
  EXPECT_EQ(g.bottom, 25);
  EXPECT_EQ(g.right, 86);
  struct Case {
    int entry, row, labelCol, fieldCol, statusCol;
    const char* label;
  };
  for (const Case& c : {Case{0, 13, 29, 34, 41, " [1] "}, Case{9, 22, 29, 34, 41, "[10] "},
                        Case{10, 13, 57, 62, 69, "[11] "}, Case{19, 22, 57, 62, 69, "[20] "}}) {
    EXPECT_EQ(g.row(c.entry), c.row) << c.entry;
    EXPECT_EQ(g.labelCol(c.entry), c.labelCol) << c.entry;
    EXPECT_EQ(g.fieldCol(c.entry), c.fieldCol) << c.entry;
    EXPECT_EQ(g.statusCol(c.entry), c.statusCol) << c.entry;
    EXPECT_EQ(MassGrid::label(c.entry), c.label) << c.entry;
  }
}

// Two houses' stock forward sheets go into one document named by the day,
// without the date-house prefix, each house on its own pages.
TEST_F(MassRun, StockForwardsOfTwoHousesGoIntoOneWorksheetsDocument) {
  house("101", "THE KINGS ARMS", 1);
  house("102", "THE QUEENS HEAD", 2, 2);
  keys(then(entries({"101", "102"}), {"snap grid", "snap done", "Enter"}));
  PRINTMASS(true);
  EXPECT_EQ(pdfs(), std::set<std::string>{combined(true)});
  const std::string sheets = text(combined(true));
  EXPECT_NE(sheets.find("KINGS ARMS"), std::string::npos) << sheets;
  EXPECT_NE(sheets.find("QUEENS HEAD"), std::string::npos) << sheets;
  EXPECT_LT(sheets.find("KINGS ARMS"), sheets.find("QUEENS HEAD"));
  EXPECT_EQ(statusOf(0), "---Printed----");
  EXPECT_EQ(statusOf(1), "---Printed----");
  EXPECT_NE(snapped("done").find("Operation Complete"), std::string::npos);
}

// Invalid numbers, missing houses, a house whose files are newer than this
// program and a house another program holds open are each reported and passed
// over; the houses after them still print.
TEST_F(MassRun, HousesThatCannotBeOpenedAreReportedAndPassedOver) {
  house("101", "THE KINGS ARMS", 1);
  house("103", "THE NEWER HOUSE", 1);
  house("104", "THE BUSY HOUSE", 1);
  ASSERT_TRUE(FILEOPEN("103", 7));
  tables::REPLACE("VERSION", FILEVER() + 1);
  tables::CLOSEALL();
  holdInUse("TRANFILE.104");
  const std::vector<std::string> boxes = {"snap invalid", "Enter", "snap missing", "Enter", "snap newer", "Enter",
                                          "snap busy",    "Enter", "snap grid",    "Enter"};
  keys(then(entries({"7", "999", "103", "104", "", "101"}), boxes));
  PRINTMASS(true);
  EXPECT_NE(snapped("invalid").find("Invalid House Number 7"), std::string::npos) << snapped("invalid");
  EXPECT_NE(snapped("missing").find("House Number 999 not found on hard disk"), std::string::npos);
  EXPECT_NE(snapped("newer").find("newer than this program"), std::string::npos) << snapped("newer");
  EXPECT_NE(snapped("busy").find("104"), std::string::npos) << snapped("busy");
  EXPECT_EQ(statusOf(0), "Invalid Number");
  EXPECT_EQ(statusOf(1), "Invalid Number");
  EXPECT_EQ(statusOf(2), "--Not Opened--");
  EXPECT_EQ(statusOf(3), "--Not Opened--");
  EXPECT_EQ(statusOf(4), "              ");  // left empty: no status
  EXPECT_EQ(statusOf(5), "---Printed----");
  const std::string sheets = text(combined(true));
  EXPECT_NE(sheets.find("KINGS ARMS"), std::string::npos) << sheets;
  EXPECT_EQ(sheets.find("BUSY HOUSE"), std::string::npos) << sheets;
}

// Opening each house afresh: a single-bar house after a multi-bar one is left
// with its own (empty) bar list, not the one before it.
TEST_F(MassRun, ASingleBarHouseAfterAMultiBarOneKeepsItsOwnBarCount) {
  house("101", "THE KINGS ARMS", 2, 3);
  house("102", "THE QUEENS HEAD", 1);
  keys(then(then({"2"}, entries({"101", "102"})), {"snap grid", "Enter"}));
  PRINTMASS(false);
  EXPECT_EQ(HOUSE(), "102");
  EXPECT_EQ(BARTOTAL, 0);
  EXPECT_TRUE(std::all_of(ABAR.begin(), ABAR.end(), [](const std::string& b) { return b == "  "; }));
}

// Combined mode: one document for the run, named by the day. Esc between
// houses asks: Yes ends the run there and still leaves that document whole, No
// goes on with the next house.
TEST_F(MassRun, EscBetweenHousesAsksWhetherToAbandonTheRun) {
  house("101", "THE KINGS ARMS", 1, 0, {2});
  house("102", "THE QUEENS HEAD", 1, 0, {2});
  struct Case {
    const char* answer;
    int pages;  // with sets 1 and 2 active in both houses
    const char* secondStatus;
  };
  for (const Case& c : {Case{"Y", 2, "              "}, Case{"N", 4, "---Printed----"}}) {
    SCOPED_TRACE(c.answer);
    clearReports();
    keys(then(then({"2"}, entries({"101", "102"})), {"Esc", "snap asked", c.answer, "snap grid", "Enter"}));
    PRINTMASS(false);
    EXPECT_NE(snapped("asked").find("Are you sure you want to abandon printing"), std::string::npos)
        << snapped("asked");
    EXPECT_EQ(pdfs(), std::set<std::string>{combined()});
    EXPECT_EQ(pages(combined()), c.pages);
    EXPECT_EQ(statusOf(0), "---Printed----");
    EXPECT_EQ(statusOf(1), c.secondStatus);
  }
}

// The name of a house's set file, as the set names it from the house's
// closing date, number and name.
std::string setFile(const std::string& house, const std::string& name, const std::string& title) {
  return kClosing.dtos().substr(2) + "-" + house + "-" + name + "-" + title + ".pdf";
}

// Separate files: every active set of every house in its own file, named by
// the house; no file for the run. Combined: the run's one file, each set of
// each house from a new page, in the order entered.
TEST_F(MassRun, SeparateFilesPerSetOrOneCombinedFile) {
  house("101", "THE KINGS ARMS", 1, 0, {2});
  house("102", "THE QUEENS HEAD", 1, 0, {2});
  fullReports("1", {"101", "102"});
  EXPECT_EQ(pdfs(), (std::set<std::string>{setFile("101", "KINGS ARMS", "Stock Report 1"),
                                          setFile("101", "KINGS ARMS", "Stock Report 2"),
                                          setFile("102", "QUEENS HEAD", "Stock Report 1"),
                                          setFile("102", "QUEENS HEAD", "Stock Report 2")}));
  EXPECT_NE(text(setFile("102", "QUEENS HEAD", "Stock Report 2")).find("QUEENS HEAD"), std::string::npos);

  clearReports();
  fullReports("2", {"101", "102"});
  EXPECT_EQ(pdfs(), std::set<std::string>{combined()});
  EXPECT_EQ(pages(combined()), 4);
  const std::string all = text(combined());
  const auto kings = all.find("KINGS ARMS"), queens = all.find("QUEENS HEAD");
  ASSERT_NE(kings, std::string::npos) << all;
  ASSERT_NE(queens, std::string::npos) << all;
  EXPECT_LT(kings, queens);
}

// A set that asks for one file per bar keeps to the combined file of a run
// (a per-bar file there would end the run's document at the house's first
// bar); in separate files it writes its files per bar.
TEST_F(MassRun, OneFilePerBarOnlyWhenTheSetHasFilesOfItsOwn) {
  house("101", "THE KINGS ARMS", 3, 2, {}, true);
  house("102", "THE QUEENS HEAD", 1);
  fullReports("2", {"101", "102"});
  EXPECT_EQ(pdfs(), std::set<std::string>{combined()});
  const std::string all = text(combined());
  EXPECT_NE(all.find("KINGS ARMS"), std::string::npos) << all;
  EXPECT_NE(all.find("QUEENS HEAD"), std::string::npos) << all;

  clearReports();
  fullReports("1", {"101", "102"});
  EXPECT_EQ(pdfs(), (std::set<std::string>{setFile("101", "KINGS ARMS", "Stock Report 1"),
                                          setFile("101", "KINGS ARMS", "Stock Report 1 Bar 01"),
                                          setFile("101", "KINGS ARMS", "Stock Report 1 Bar 02"),
                                          setFile("102", "QUEENS HEAD", "Stock Report 1")}));
}

// On the printer, the run's one document waits for the printer dialog: Cancel
// there abandons the run before anything is printed.
TEST_F(MassRun, ACancelledPrinterDialogPrintsNothing) {
  house("101", "THE KINGS ARMS", 1);
  house("102", "THE QUEENS HEAD", 1);
  class OnePrinter : public testing::NoPrinters {
   public:
    std::vector<std::string> printers() override { return {"Laser Printer"}; }
    std::string defaultPrinter() override { return "Laser Printer"; }
  };
  printing::kit().setSpooler(std::make_unique<OnePrinter>());
  PSINIT();  // the printer dialog in the text window
  printing::kit().setRecordEverything(true);
  PRINTDEVICE("PRN");
  PRINTDIALOG(1, true);
  keys(then(entries({"101", "102"}), {"snap dialog", "Esc", "snap grid", "Enter"}));
  PRINTMASS(false);
  printing::kit().setRecordEverything(false);
  printing::kit().setPrintDialog({});
  EXPECT_NE(snapped("dialog").find("Laser Printer"), std::string::npos) << snapped("dialog");
  EXPECT_TRUE(printing::kit().recordings().empty());
  EXPECT_NE(snapped("grid").find("No printing done"), std::string::npos) << snapped("grid");
  EXPECT_EQ(statusOf(1), "              ");
}

// Esc at the house numbers, or at the choice of files, prints nothing.
TEST_F(MassRun, EscBeforeTheRunPrintsNothing) {
  house("101", "THE KINGS ARMS", 1);
  for (const auto& script : std::vector<std::vector<std::string>>{{"Esc"}, {"2", "type 101", "Esc"}}) {
    keys(script);
    PRINTMASS(false);
    EXPECT_TRUE(pdfs().empty());
  }
}

}  // namespace
}  // namespace qv
