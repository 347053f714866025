// The PLU comparison: the per-line rounding and the filters as tables of cases,
// then the printed report and the workbook of a small house on real tables: a
// bar and the consolidated report with its price range, the limits (the last
// item filtered like the others), final totals switched off, the workbook read
// back by python3's XML parser and by LibreOffice with the printed sums, and the
// messages of a house without a PLU table and of an erase that fails.
#include "app/reports/items/PRIPLUS.h"

#include "app/export/workbook_fixture.h"
#include "app/jobs/MAKEFILE.h"
#include "app/reports/audit/report_fixture.h"
#include "app/reports/items/PLUSBOOK.h"
#include "app/reports/items/PLUSDATA.h"

namespace qv::testing {

namespace {

TEST(PluFigures, EachLineIsRoundedToWholeMeasuresBeforeItIsAdded) {
  struct Case {
    const char* name;
    std::vector<PluLine> lines;
    double actual, difference, atPrice, atCost;
  };
  const std::vector<Case> cases = {
      // 1.5 measures a line round to 2 each: 4 in all, not 3.
      {"two lines of 1.5", {{1, 1.5, 3, 2, 1, 0}, {1, 1.5, 3, 2, 1, 0}}, 4, -2, -4, -4},
      {"half a measure rounds up", {{0.25, 2, 6, 1.5, 0, 0}}, 1, -1, -1.5, -3},
      {"allowances count with the tills", {{10, 1, 2, 3, 7, 2}}, 10, -1, -3, -2},
      {"yield 0 adds nothing at cost", {{5, 0, 3, 2, 4, 0}}, 0, 4, 8, 0},
      {"each line at its own price", {{2, 1, 1, 1.8, 3, 0}, {2, 1, 1, 2.0, 4, 0}}, 4, 3, 5.8, 3},
  };
  for (const Case& c : cases) {
    PluItem item;
    for (const PluLine& line : c.lines) ADDPLULINE(item, line);
    EXPECT_DOUBLE_EQ(item.actual, c.actual) << c.name;
    EXPECT_DOUBLE_EQ(item.difference, c.difference) << c.name;
    EXPECT_NEAR(item.atPrice, c.atPrice, 1e-9) << c.name;
    EXPECT_NEAR(item.atCost, c.atCost, 1e-9) << c.name;
  }
  PluItem range;
  ADDPLULINE(range, {1, 1, 1, 2.0, 1, 0});
  ADDPLULINE(range, {1, 1, 1, 1.8, 1, 0});
  EXPECT_EQ(range.priceRangeText(), "1.80-2.00");
}

TEST(PluFigures, TheLimitsLeaveOutSmallDifferences) {
  struct Case {
    double actual, difference, atPrice;
    PluLimits limits;
    bool filtered;
  };
  for (const Case& c : std::initializer_list<Case>{
           {0, 5, 0.5, {.percent = 10}, false},   // no consumption: never by percentage
           {20, 1, 2, {.percent = 10}, true},     // 5%
           {20, -3, -6, {.percent = 10}, false},  // 15%
           {20, 2, 4, {.percent = 10}, false},    // 10% is not below
           {20, 1, 4.99, {.amount = 5}, true},
           {20, -1, -5, {.amount = 5}, false},
           {20, 0, 0, {}, false},
       }) {
    PluItem item;
    item.actual = c.actual;
    item.difference = c.difference;
    item.atPrice = c.atPrice;
    EXPECT_EQ(PLUFILTERED(item, c.limits), c.filtered)
        << c.actual << " " << c.difference << " " << c.atPrice << " " << c.limits.percent << "% " << c.limits.amount;
  }
}

// Bar 01: bitter (yield 2) 10 sold, 24 rung at 1.80: 4 over; gin 10 sold, 7
// rung at 3.00: 3 short; a tonic never counted in stock, 5 rung at 1.00.
// Bar 02: bitter 4 sold, 8 rung and 1 allowed at 2.00.
class PluReportTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ASSERT_TRUE(FILEMAKE(kHouse, "PLUS"));
    makeHouse(1, 2);
    category(1, true, 1.2);
    category(2, false, 1.2);
    item("010001", "BITTER", 2, 50);
    item("020000", "TONIC", 1, 10);
    item("020001", "GIN", 1, 10);
    bar("00");
    bar("01");
    bar("02");
    barFields("01", {{"BARNAME", "LOUNGE"}});
    barFields("02", {{"BARNAME", "PUBLIC BAR"}});
    line("00", "010001", 10, 20, 0, 14, 0);
    pluLine("01", "010001", 2, 10, 0, 2, 3.60, 1.80, 24, 0);
    pluLine("01", "020000", 0, 0, 0, 0, 1.00, 1.00, 5, 0);
    pluLine("01", "020001", 5, 5, 0, 0, 3.00, 3.00, 7, 0);
    pluLine("02", "010001", 0, 5, 0, 1, 4.00, 2.00, 8, 1);
  }
  void item(const std::string& code, const std::string& desc, double yield, double cost) {
    product(code, {.cost = cost});
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    ASSERT_TRUE(tb::SEEK(code));
    tb::REPLACE("DESC", desc);
    tb::REPLACE("YIELD", yield);
    tb::REPLACE("OLDCOST", cost);
  }
  void pluLine(const std::string& barCode, const std::string& code, double open, double purc, double cred,
               double clos, double sell, double barPrice, double tills, double allow) {
    line(barCode, code, open, purc, cred, clos, sell);
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    ASSERT_TRUE(tb::SEEK(barCode + code));
    tb::REPLACE("BARPRICE", barPrice);
    tb::REPLACE("OLDSELL", sell);
    tb::SELECT("PLUS");
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("BAR", barCode);
    tb::REPLACE("ITEMCODE", code);
    tb::REPLACE("BARCODE", barCode + code);
    tb::REPLACE("TILL1", tills);
    tb::REPLACE("TILLTL", tills);
    tb::REPLACE("ALLOW", allow);
    tb::REPLACE("TOTAL", tills + allow);
  }
};

TEST_F(PluReportTest, ABarsReportListsEachItemWithItsDifference) {
  PRINTPLUS(false, true, "01");
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-PLU01");
  EXPECT_NE(doc().find(1, "TILL PLU TO ACTUAL SALES COMPARISON"), nullptr);
  expectCells({
      {1, 7, 92, ""},  // no allowance column in a bar without allowances
      {1, 10, 14, "BEER"}, {1, 12, 12, "10001"}, {1, 12, 14, "BITTER"}, {1, 12, 48, "50.00"}, {1, 12, 57, "3.60"},
      {1, 12, 65, "1.80"}, {1, 12, 76, "20"}, {1, 12, 87, "24"}, {1, 12, 98, "4"}, {1, 12, 114, "7.20"},
      {1, 12, 128, ""},
      {1, 14, 114, "7.20"}, {1, 14, 128, "0.00"}, {1, 15, 48, "100.00 @ cost"}, {1, 15, 114, "0.00"},
      {1, 16, 103, "BEER"}, {1, 17, 103, "OVER"}, {1, 17, 114, "7.20"},
      {1, 19, 14, "SPIRITS"}, {1, 21, 14, "TONIC"}, {1, 21, 76, ""}, {1, 21, 98, "5"}, {1, 21, 114, "5.00"},
      {1, 22, 14, "GIN"}, {1, 22, 98, "-3"}, {1, 22, 128, "9.00"},
      {1, 24, 114, "5.00"}, {1, 24, 128, "9.00"}, {1, 25, 48, "20.00 @ cost"}, {1, 25, 128, "5.00"},
      {1, 27, 103, "SHORT"}, {1, 27, 128, "4.00"},
      {1, 60, 48, "120.00 @ cost"}, {1, 60, 103, "FINAL TOTAL"}, {1, 61, 103, "OVER"}, {1, 61, 114, "3.20"},
      {1, 70, 68, "NB -"},
  });
}

TEST_F(PluReportTest, TheConsolidatedReportAddsTheBarsAndShowsAPriceRange) {
  PRINTPLUS(false, true, "00");
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-PLU00");
  EXPECT_EQ(at(1, 2, 34), "CONSOLIDATED REPORT");
  // Allowances in bar 02: the allowance column is shown.
  expectCells({
      {1, 7, 92, "Allowances"}, {1, 7, 59, "Bar Price"},
      {1, 12, 14, "BITTER"}, {1, 12, 64, "1.80-2.00"}, {1, 12, 73, "28"}, {1, 12, 83, "32"}, {1, 12, 93, "1"},
      {1, 12, 104, "5"}, {1, 12, 117, "9.20"}, {1, 15, 48, "125.00 @ cost"},
      {1, 22, 64, "3.00"}, {1, 61, 106, "OVER"}, {1, 61, 117, "5.20"},
  });
}

TEST_F(PluReportTest, TheLimitsFilterEveryItemTheLastToo) {
  struct Case {
    const char* name;
    double amount, percent;
    bool keyed;
    std::vector<Cell> cells;
    const char* note;
  };
  const std::vector<Case> cases = {
      // Bitter 20%, tonic without consumption, gin 30% (the table's last item).
      {"35 percent", 0, 35, false, {{1, 10, 14, "SPIRITS"}, {1, 12, 14, "TONIC"}, {1, 13, 14, ""}},
       "NB - Only differences greater than 35% are shown in the above listing"},
      {"25 percent", 0, 25, false, {{1, 10, 14, "SPIRITS"}, {1, 12, 14, "TONIC"}, {1, 13, 14, "GIN"}},
       "NB - Only differences greater than 25% are shown in the above listing"},
      {"7 pounds", 7, 0, false, {{1, 10, 14, "BEER"}, {1, 12, 14, "BITTER"}, {1, 19, 14, "SPIRITS"}, {1, 21, 14, "GIN"}},
       "NB - Only differences greater than \xA3" "7.00 are shown in the above listing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PRINTPLUS(false, true, "01", c.amount, c.percent, c.keyed);
    expectCells(c.cells);
    EXPECT_EQ(at(1, 70, 68), c.note);
  }
}

TEST_F(PluReportTest, FinalTotalsSwitchedOffEndWithTheLastCategory) {
  PLUTOTALOFF(true);
  PLUMESSAGE("Counts from the till rolls");
  PRINTPLUS(false, true, "01", 0, 0, true);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-PLU01 (Selected)");
  EXPECT_EQ(at(1, 27, 103), "SHORT");
  EXPECT_EQ(doc().find(1, "FINAL TOTAL"), nullptr);
  EXPECT_EQ(at(1, 70, 68), "NB - Selected items only listed. Counts from the till rolls");
}

TEST_F(PluReportTest, WithoutAPluTableTheReportIsRefused) {
  tb::CLOSE("PLUS");
  screen::loadScript("snap message\nEnter\n");
  PRIPLUS(false);
  EXPECT_NE(screen::lastSnap().find("Cannot produce PLU Comparison report until"), std::string::npos)
      << screen::lastSnap();
}

TEST_F(PluReportTest, TheWorkbookHoldsThePrintedFiguresAsFormulas) {
  for (const std::string bar : {"01", "00"}) {
    SCOPED_TRACE(bar);
    PRINTPLUS(false, true, bar);
    const std::string printedOver = at(1, 61, bar == "00" ? 117 : 114);
    PRINTPLUS(true, true, bar);
    const std::filesystem::path file = root_ / "reports" / "001 - PLU Report - 20240331.xml";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(pythonXmlError(file), "");
    const Cells cells = readCells(file);
    const int over = 12, shortCol = 13;  // the consolidated sheet has no selling price but allowances
    EXPECT_EQ(cells.at("PLU Report!R11C" + std::to_string(over - 1)).formula,
              bar == "00" ? "=(R11C9+R11C10)-R11C8" : "=R11C10-R11C9");
    const auto rows = libreOfficeRows(file, root_);
    // Beer's OVER and spirits' SHORT sums, and the net, as printed.
    EXPECT_EQ(shown(rows, 13, over), bar == "00" ? "9.20" : "7.20");
    EXPECT_EQ(shown(rows, 23, shortCol), "9.00");
    EXPECT_EQ(shown(rows, 23, over), "5.00");
    EXPECT_EQ(shown(rows, 26, shortCol), "4.00");
    EXPECT_EQ(shown(rows, 32, over), printedOver);
    EXPECT_EQ(shown(rows, 31, over - 1), "FINAL TOTAL");
  }
}

TEST_F(PluReportTest, AnOlderWorkbookThatCannotBeErasedIsKept) {
  // A folder in the workbook's place cannot be erased as a file, by root either.
  const std::filesystem::path file = root_ / "reports" / "001 - PLU Report - 20240331.xml";
  std::filesystem::create_directories(file);
  { std::ofstream(file / "older") << "older"; }
  screen::loadScript("snap message\nEnter\n");
  PRINTPLUS(true, true, "01");
  EXPECT_NE(screen::lastSnap().find("File Already In Use"), std::string::npos) << screen::lastSnap();
  EXPECT_NE(screen::lastSnap().find("Unable to erase existing XML file"), std::string::npos);
  EXPECT_EQ(readBytes(file / "older"), "older");
}

}  // namespace

}  // namespace qv::testing
