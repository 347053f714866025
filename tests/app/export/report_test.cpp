// The test workbook of a small house, read back by python3's XML parser and by
// LibreOffice: the cells where they belong, names with markup and accents
// intact, the GP% formulas and the target GP% of each category.
//
// The house (liquor, VAT 20%, bar 01), every bar price 1.20 at yield 1, so that
// the price net of VAT is 1.00 and the GP% is 100 less the cost in pence:
//   01 BEER      BEST BITTER^PINT 0.400 (60.0) and LAGER & LIME 0.354 (64.6):
//                mean 62.3, target 65
//   02 SPIRITS   "£2 SHOTS" 0.426 (57.4): target 60
//   03 CAFÉ      CAFÉ LATTE 0.400 (60.0): target 60
//   04 SNACKS    CRISPS without a previous cost: nothing counted, target 50
// Lines passed over: bar 01's line without a selling price, its line with no
// stock at all, and bar 02's line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "app/export/XMLREPORTONE.h"
#include "app/jobs/JOBFILES.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "app/reports/audit/report_fixture.h"
#include "platform/forms/forms.h"
#include "workbook_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
namespace tb = qv::tables;
namespace prod = qv::fields::prod;
namespace tran = qv::fields::tran;

using testing::Cells;
using testing::SheetCell;
using testing::libreOfficeRows;
using testing::readCells;
using testing::shown;

class TestWorkbook : public testing::ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    RESETWORKBOOKCOUNTERS();
    HNAME = "The Crown & Anchor <Caf\xE9>";
    LOCTN = "  O'Connell Street  ";
    CCONTACTNAME("Pat O'Neill");
    AGROUPNAME[3] = "CAF\xC9";
    AGROUPNAME[4] = "SNACKS";
  }

  // A product with what the workbook reads of it.
  void item(const std::string& code, const std::string& desc, const std::string& size, double prevCost,
            double yield = 1) {
    product(code, {.cost = prevCost});
    tb::AreaGuard keep;
    tb::SELECT(Area::Prod);
    ASSERT_TRUE(tb::SEEK(code));
    tb::REPLACE(prod::DESC, desc);
    tb::REPLACE(prod::SIZE, size);
    tb::REPLACE(prod::PREVCOST, prevCost);
    tb::REPLACE(prod::YIELD, yield);
  }
  // A transaction line with its bar price.
  void priced(const std::string& bar, const std::string& code, double open, double sell, double barPrice) {
    line(bar, code, open, 0, 0, open / 2, sell);
    tb::AreaGuard keep;
    tb::SELECT(Area::Tran);
    ASSERT_TRUE(tb::SEEK(bar + code));
    tb::REPLACE(tran::BARPRICE, barPrice);
  }

  void makeTestHouse(int stockType) {
    makeHouse(stockType, 1);
    bar("01");
    bar("02");
    item("010001", "BEST BITTER^PINT", " PT", 0.400);
    item("010002", "LAGER & LIME", "1.5", 0.354);
    item("010003", "MILD", " PT", 0.300);
    item("010004", "STOUT", " PT", 0.300);
    item("020001", "\xA3" "2 SHOTS", " 70", 0.426);
    item("030001", "CAF\xC9 LATTE", "000", 0.400);
    item("040001", "CRISPS", "BAG", 0);
    priced("01", "010001", 10, 1.20, 1.20);
    priced("01", "010002", 10, 1.20, 1.20);
    priced("01", "010003", 10, 0, 1.20);   // no selling price
    priced("01", "010004", 0, 1.20, 1.20);  // no stock at all
    priced("01", "020001", 10, 1.20, 1.20);
    priced("01", "030001", 10, 1.20, 1.20);
    priced("01", "040001", 10, 0.50, 1.20);
    priced("02", "020001", 10, 1.20, 1.20);  // another bar
  }

  fs::path file() const { return root_ / "reports" / "001 - Test XML Report- 20240331.xml"; }
};

TEST_F(TestWorkbook, ALiquorHousesProjectionSitsInItsCells) {
  makeTestHouse(1);
  EXPECT_EQ(XMLREPORTONEFILE(), file().string());
  XMLREPORTONE();
  EXPECT_FALSE(forms::settings().century);  // switched back
  ASSERT_TRUE(fs::exists(file()));
  EXPECT_EQ(testing::pythonXmlError(file()), "");
  const Cells cells = readCells(file());
  const std::string gp = "Gross Profit Projection!";
  const std::vector<std::pair<std::string, SheetCell>> expected = {
      {gp + "R1C1", {"Number", "hse_style", "", "1.000000", "", ""}},
      {gp + "R1C2", {"String", "", "", "The Crown & Anchor <Caf\xC3\xA9>", "", ""}},
      {gp + "R2C2", {"String", "", "", "O'Connell Street", "", ""}},
      {gp + "R1C7", {"String", "size_style", "", "Stock Date: ", "", ""}},
      {gp + "R1C8", {"String", "date_style", "", "31/03/2024", "1", "0"}},
      {gp + "R3C6", {"String", "wrap_style", "", "Edit Cost Price, Bar Price, or Target GP% to view projected figures.", "4", "1"}},
      {gp + "R4C2", {"String", "size_style", "", "VAT Rate", "", ""}},
      {gp + "R4C3", {"Number", "gp_style", "", "20.000000", "", ""}},
      {gp + "R7C2", {"String", "group_style", "", "BEER", "5", "0"}},
      {gp + "R7C8", {"String", "target_style", "", "Target GP% ", "1", "0"}},
      {gp + "R7C10", {"Number", "target_style", "", "65.000000", "", ""}},
      {gp + "R8C6", {"String", "size_style", "", "Cost", "", ""}},
      {gp + "R8C7", {"String", "size_style", "", "Bar", "", ""}},
      {gp + "R9C2", {"String", "", "", "Description", "", ""}},
      {gp + "R9C10", {"String", "size_style", "", "Target Price", "", ""}},
      {gp + "R11C2", {"String", "", "", "BEST BITTER", "", ""}},
      {gp + "R11C3", {"String", "size_style", "", "PINT", "", ""}},
      {gp + "R11C5", {"String", "size_style", "", "PT", "", ""}},
      {gp + "R11C6", {"Number", "dec_style", "", "0.400000", "", ""}},
      {gp + "R11C7", {"Number", "dec_style", "", "1.200000", "", ""}},
      {gp + "R11C8", {"String", "gp_style", "=(((R11C7*1)/(1+(R4C3/100)))-R11C6)/((R11C7*1)/(100+R4C3))", "", "", ""}},
      {gp + "R11C10", {"String", "dec_style", "=((1+(R4C3/100))*(R11C6/((100-R7C10)/100))/1)", "", "", ""}},
      {gp + "R12C2", {"String", "", "", "LAGER & LIME", "", ""}},
      {gp + "R12C5", {"Number", "gp_style", "", "1.500000", "", ""}},
      {gp + "R15C2", {"String", "group_style", "", "SPIRITS", "5", "0"}},
      {gp + "R15C10", {"Number", "target_style", "", "60.000000", "", ""}},
      {gp + "R19C2", {"String", "", "", "\xC2\xA3" "2 SHOTS", "", ""}},
      {gp + "R19C5", {"Number", "numsize_style", "", "70", "", ""}},
      {gp + "R22C2", {"String", "group_style", "", "CAF\xC3\x89", "5", "0"}},
      {gp + "R22C10", {"Number", "target_style", "", "60.000000", "", ""}},
      {gp + "R26C2", {"String", "", "", "CAF\xC3\x89 LATTE", "", ""}},
      {gp + "R26C5", {"Number", "numsize_style", "", "0", "", ""}},
      {gp + "R29C2", {"String", "group_style", "", "SNACKS", "5", "0"}},
      {gp + "R29C10", {"Number", "target_style", "", "50.000000", "", ""}},
      {gp + "R33C2", {"String", "", "", "CRISPS", "", ""}},
      {gp + "R33C5", {"String", "size_style", "", "BAG", "", ""}},
      {gp + "R7C12", {"String", "border1_style", "", "TEST XML REPORT", "3", "0"}},
      {"Report 2!R3C6", {"String", "wrap_style", "", "Report to follow", "4", "1"}},
      {"Report 3!R1C2", {"String", "", "", "The Crown & Anchor <Caf\xC3\xA9>", "", ""}},
  };
  for (const auto& [at, want] : expected) {
    ASSERT_TRUE(cells.count(at)) << at;
    const SheetCell& got = cells.at(at);
    EXPECT_EQ(got.type, want.type) << at;
    EXPECT_EQ(got.style, want.style) << at;
    EXPECT_EQ(got.formula, want.formula) << at;
    EXPECT_EQ(got.data, want.data) << at;
    EXPECT_EQ(got.across, want.across) << at;
    EXPECT_EQ(got.down, want.down) << at;
  }
  EXPECT_NE(cells.at(gp + "R9C12").data.find("attachment to Pat O'Neill. Also"), std::string::npos);
  // Passed over: no more product rows than those above.
  for (const int row : {13, 14, 20, 27, 34})
    for (int col = 1; col <= 10; ++col) EXPECT_FALSE(cells.count(gp + "R" + std::to_string(row) + "C" + std::to_string(col))) << row;
  // Report 3 has no width for column 4.
  const std::string text = testing::readBytes(file());
  const auto report3 = text.find("<Worksheet ss:Name=\"Report 3\" >");
  ASSERT_NE(report3, std::string::npos);
  EXPECT_EQ(text.find("<Column ss:Index=\"4\"", report3), std::string::npos);
  EXPECT_NE(text.find("<Column ss:Index=\"5\"", report3), std::string::npos);
}

TEST_F(TestWorkbook, AnotherHouseListsEachStockedItemOnceWithoutBarPrices) {
  makeTestHouse(2);
  XMLREPORTONE();
  EXPECT_EQ(testing::pythonXmlError(file()), "");
  const Cells cells = readCells(file());
  const std::string gp = "Gross Profit Projection!";
  std::vector<std::string> listed;  // in row order: the rows all have two digits
  for (const auto& [at, cell] : cells)
    if (at.starts_with(gp) && at.ends_with("C2") && cell.style.empty() && cell.data != "Description" &&
        !at.starts_with(gp + "R1C") && !at.starts_with(gp + "R2C"))
      listed.push_back(cell.data);
  // MILD has no selling price but stock: listed here; STOUT has no stock.
  EXPECT_EQ(listed, (std::vector<std::string>{"BEST BITTER", "LAGER & LIME", "MILD", "\xC2\xA3" "2 SHOTS",
                                              "CAF\xC3\x89 LATTE", "CRISPS"}));
  // No bar price, GP% or target price: no formula, no such heading, nothing in
  // the bar price column below the house block.
  for (const auto& [at, cell] : cells) {
    if (!at.starts_with(gp)) continue;
    EXPECT_EQ(cell.formula, "") << at;
    EXPECT_TRUE(cell.data != "Bar" && cell.data != "GP%" && cell.data != "Target Price") << at;
    EXPECT_FALSE(at.ends_with("C7") && !at.starts_with(gp + "R1C")) << at << " " << cell.data;
  }
}

TEST_F(TestWorkbook, LibreOfficeOpensItWithTheFormulasWorkedOut) {
  makeTestHouse(1);
  XMLREPORTONE();
  ASSERT_TRUE(fs::exists(file()));
  const auto rows = libreOfficeRows(file(), root_);
  ASSERT_GE(rows.size(), 33u) << "LibreOffice did not read the workbook";
  struct Shown {
    int row, col;
    const char* text;
  };
  const std::vector<Shown> expected = {
      {1, 1, "001 "},  // "#,000 "
      {1, 2, "The Crown & Anchor <Caf\xC3\xA9>"},
      {2, 2, "O'Connell Street"},
      {1, 8, "31/03/2024"},
      {4, 2, "VAT Rate"},
      {4, 3, "20.0"},
      {7, 2, "BEER"},
      {7, 10, "65.0"},   // mean 62.3
      {11, 2, "BEST BITTER"},
      {11, 3, "PINT"},
      {11, 6, "0.40"},
      {11, 7, "1.20"},
      {11, 8, "60.0"},   // (1.00 - 0.40) / 1.00
      {11, 10, "1.37"},  // the price with VAT that makes 65%: 1.20 x 0.40 / 0.35
      {12, 8, "64.6"},
      {12, 5, "1.5"},
      {15, 10, "60.0"},  // 57.4
      {19, 2, "\xC2\xA3" "2 SHOTS"},
      {19, 5, "70"},
      {19, 8, "57.4"},
      {22, 2, "CAF\xC3\x89"},
      {22, 10, "60.0"},  // 60.0
      {26, 8, "60.0"},
      {29, 10, "50.0"},  // nothing counted
      {33, 2, "CRISPS"},
      {7, 12, "TEST XML REPORT"},
  };
  for (const auto& e : expected) EXPECT_EQ(shown(rows, e.row, e.col), e.text) << "row " << e.row << " column " << e.col;
}

TEST_F(TestWorkbook, AnOlderWorkbookIsReplacedButOneThatCannotBeErasedStays) {
  makeTestHouse(1);
  std::ofstream(file()) << "last month's";
  XMLREPORTONE();
  EXPECT_NE(testing::readBytes(file()).find("Gross Profit Projection"), std::string::npos);
  EXPECT_EQ(testing::pythonXmlError(file()), "");

  // A folder of the workbook's name cannot be erased: the box, and nothing written.
  fs::remove(file());
  fs::create_directories(file() / "kept");
  screen::loadScript("snap box\nEnter\n");
  XMLREPORTONE();
  EXPECT_TRUE(screen::scriptDone());
  const std::string box = screen::lastSnap();
  for (const char* line : {"Unable to erase existing XML file", "If the file is in use by another program,",
                           "close the file/program and try again.", "Error         21"})
    EXPECT_NE(box.find(line), std::string::npos) << line << "\n" << box;
  EXPECT_TRUE(fs::is_directory(file() / "kept"));
  EXPECT_FALSE(forms::settings().century);
}

TEST_F(TestWorkbook, WithoutTheHousesTablesOnlyTheHouseBlockIsWritten) {
  tb::CLOSEALL();
  XMLREPORTONE();
  EXPECT_EQ(testing::pythonXmlError(file()), "");
  const Cells cells = readCells(file());
  EXPECT_EQ(cells.at("Gross Profit Projection!R1C2").data, "The Crown & Anchor <Caf\xC3\xA9>");
  EXPECT_FALSE(cells.count("Gross Profit Projection!R7C2"));
  EXPECT_TRUE(cells.count("Report 3!R3C6"));
}

}  // namespace
}  // namespace qv
