// The built program on a key script: a house planned for a stocktake every day
// from its closing date today, and Opening Menu > Work Schedule > One Week
// printing the week as a PDF named by its title; and a single-bar house with
// one item sold, printing its Sales History as a PDF and writing its PLU
// Report workbook from the XML Reports menu.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/settings/SETGET.h"
#include "platform/date/date.h"
#include "platform/tables/tables.h"
#include "tests/app/reports/viewer_program.h"
#include "tests/app/shell/program_fixture.h"

namespace qv {
namespace {

using testing::ProgramRun;
using testing::ViewerProgram;

// Converts the PDF with pdftotext into text.txt beside it and returns the whole text. A later call
// for a PDF in the same folder overwrites that file. The check is an EXPECT because gtest's ASSERT
// macros return without a value and so can't be used in a function that returns a string.
std::string pdfText(const std::filesystem::path& pdf) {
  const auto out = pdf.parent_path() / "text.txt";
  // The quotes are needed because the reports folder and the file names contain spaces.
  const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + out.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(out);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two runs of the program share one home folder: the first makes house 123, the test then edits
// its record directly, and the second prints from it. The order matters, as HOUSEINF.123 must
// exist before it is opened here.
TEST_F(ProgramRun, WorkScheduleForOneWeekPrintsTheHousesDue) {
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                         "Esc", "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "Esc"}),
            0);
  {
    const auto data = home() + "/.local/share/Quorvel/Data Files/";
    ASSERT_TRUE(tables::USE(data + "HOUSEINF.123", "HOUSE"));
    ASSERT_TRUE(WRITECLOSDATE(Date::today()));
    ASSERT_TRUE(tables::REPLACE("PLANMETHOD", 1));
    ASSERT_TRUE(tables::REPLACE("PLANPERIOD", 1));
    // Closed before the next run, which works on the same data folder.
    tables::CLOSE();
  }
  // Each snap keeps the screen as it stands at that point in the keys, so moving one changes what
  // the checks below see.
  ASSERT_EQ(run("plan", {"F8", "F8", "7", "snap periods", "Enter", "snap week", "Enter", "snap printed", "Esc", "Esc", "Esc"}), 0);
  EXPECT_TRUE(shows(snap("plan", "periods"), "Four Weeks"));
  EXPECT_TRUE(shows(snap("plan", "week"), "One week beginning"));

  const auto reports = std::filesystem::path(home()) / "Documents" / "QVSQ Stock Reports";
  std::filesystem::path pdf;
  // Matched by prefix, so that a wrong year or week shows up in the exact name comparison below
  // and not as a missing file.
  for (const auto& file : std::filesystem::directory_iterator(reports))
    if (file.path().filename().string().rfind("Work Schedule ", 0) == 0) pdf = file.path();
  // Collected for the failure message, to show where the program stopped if no PDF was written.
  std::string screens;
  for (const char* name : {"week", "printed"})
    for (const std::string& line : snap("plan", name)) screens += line + "\n";
  ASSERT_FALSE(pdf.empty()) << screens;
  // The expected week starts on the first Monday from today on, day 2 where Sunday is 1. From a
  // Wednesday that is five steps; on a Monday it is today. The ISO year can differ from the
  // calendar year: Monday 30 December 2024 is in week 1 of 2025.
  const IsoWeek week = isoWeek([] {
    Date monday = Date::today();
    while (monday.dayOfWeek() != 2) monday = monday + 1;
    return monday;
  }());
  EXPECT_EQ(pdf.filename().string(),
            "Work Schedule " + std::to_string(week.year) + " - Week " + std::to_string(week.week) + ".pdf");
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("CROWN"), std::string::npos) << text;
  EXPECT_NE(text.find("Monday"), std::string::npos) << text;
  // Each house with the days it is due in: "1 day" when run on a Sunday.
  EXPECT_TRUE(std::regex_search(text, std::regex("[0-9]+ days?"))) << text;
}

class ItemReportsProgram : public ViewerProgram {
 protected:
  // Bar 01 of house 123: a bitter (yield 2) with 10 sold this period and 5 the
  // one before, takings of 2000.00 now, and 24 measures rung on the tills.
  void sellOneItem() {
    // The table calls below run in the test's own process, so they are pointed at the folder the
    // program uses.
    const DataFolderGuard folder(home() + "/.local/share/Quorvel/Data Files/");
    const std::string previousTemplates = TEMPLATES();
    TEMPLATES(std::string(QV_BINARY_DIR) + "/templates/");
    // Made before the tables are opened, because FILEMAKE closes every open table.
    ASSERT_TRUE(FILEMAKE("123", "PLUS"));
    TEMPLATES(previousTemplates);
    ASSERT_TRUE(FILEOPEN("123", Area::Prod));
    ASSERT_TRUE(tables::APPENDBLANK());
    tables::REPLACE("ITEMCODE", "010001");
    tables::REPLACE("DESC", "BITTER");
    tables::REPLACE("YIELD", 2.0);
    tables::REPLACE("COST", 1.0);
    ASSERT_TRUE(FILEOPEN("123", Area::Tran));
    ASSERT_TRUE(tables::APPENDBLANK());
    // The first pair is spelled out so that the list's type can be deduced. BARCODE is the bar
    // followed by the item code: 01 and 010001.
    for (const auto& [field, text] : {std::pair{"BAR", "01"}, {"ITEMCODE", "010001"}, {"BARCODE", "01010001"},
                                      {"GROUP", "01"}, {"NEWITEM", "0"}})
      tables::REPLACE(field, text);
    // The figures agree with each other: 12 open less 2 closing is 10 sold, and a bar price of
    // 1.80 at yield 2 is a selling price of 3.60.
    for (const auto& [field, value] : {std::pair{"OPEN", 12.0}, {"CLOS", 2.0}, {"SALE", 10.0}, {"SELL", 3.6},
                                       {"BARPRICE", 1.8}, {"OLDSELL", 3.6}, {"OLDSALE", 5.0}})
      tables::REPLACE(field, value);
    ASSERT_TRUE(FILEOPEN("123", Area::Bars));
    // The bar's record is looked up, not appended: making the house has already created it.
    ASSERT_TRUE(tables::SEEK("01"));
    tables::REPLACE("TAKEINC", 2000.0);
    tables::REPLACE("LASTTAKINC", 1000.0);
    ASSERT_TRUE(FILEOPEN("123", Area::Plus));
    ASSERT_TRUE(tables::APPENDBLANK());
    for (const auto& [field, text] : {std::pair{"BAR", "01"}, {"ITEMCODE", "010001"}, {"BARCODE", "01010001"}})
      tables::REPLACE(field, text);
    // One till holds everything, so the till total and the overall total are set to the same 24.
    // The 10 sold at yield 2 are 20 measures, which leaves a difference of 4.
    tables::REPLACE("TILL1", 24.0);
    tables::REPLACE("TILLTL", 24.0);
    tables::REPLACE("TOTAL", 24.0);
    tables::CLOSEALL();
  }
};

TEST_F(ItemReportsProgram, SalesHistoryToPdfAndThePluReportWorkbook) {
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                         "Esc", "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "Esc"}),
            0);
  // Needs the house from the run above, and must finish before the reports run reads the tables.
  sellOneItem();
  ASSERT_EQ(run("reports", {"F8", "F8", "1", "type 123", "Enter", "2", "9", "snap sales", "Enter", "snap history",
                            "Esc", "X", "snap xml", "Down", "Enter", "snap filter", "Enter", "snap written", "Esc",
                            "Esc", "Esc", "Esc"}),
            0);
  EXPECT_TRUE(shows(snap("reports", "sales"), "Sales History Report"));
  EXPECT_TRUE(shows(snap("reports", "filter"), "Show Keyed Products Only"));
  const auto reports = std::filesystem::path(home()) / "Documents" / "QVSQ Stock Reports";
  std::filesystem::path pdf, book;
  // One pass finds both outputs: the PDF by the end of its name, the workbook by its start.
  for (const auto& file : std::filesystem::directory_iterator(reports)) {
    const std::string name = file.path().filename().string();
    if (name.find("-Sales History.pdf") != std::string::npos) pdf = file.path();
    if (name.rfind("123 - PLU Report - ", 0) == 0) book = file.path();
  }
  ASSERT_FALSE(pdf.empty());
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("SALES HISTORY"), std::string::npos) << text;
  EXPECT_NE(text.find("BITTER"), std::string::npos) << text;
  ASSERT_FALSE(book.empty());
  EXPECT_EQ(book.extension(), ".xml");
  std::ifstream in(book);
  const std::string xml((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(xml.find("TILL PLU TO ACTUAL SALES COMPARISON"), std::string::npos);
  // The workbook carries a formula in row and column notation, row 11 column 10 less column 9, not
  // a computed figure. Moving the item's row or these columns changes this text.
  EXPECT_NE(xml.find("=R11C10-R11C9"), std::string::npos);
}

}  // namespace
}  // namespace qv
