// The built program on key scripts through its real menus: two houses made from
// the Opening Menu and given summary records; then Group Reports creates group
// AB, links both houses in the directory of jobs, prints Latest Results and
// writes Latest Results & YTD as a workbook. The PDF is read back with
// pdftotext, the workbook with python3's XML parser.
#include <filesystem>
#include <fstream>

#include "app/export/workbook_fixture.h"
#include "platform/date/date.h"
#include "platform/tables/tables.h"
#include "tests/app/shell/program_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
namespace tb = qv::tables;
using testing::ProgramRun;

class GroupProgram : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    openerDoesNothing();
  }
  std::string data() const { return home() + "/.local/share/Quorvel/Data Files/"; }
  fs::path reports() const { return fs::path(home()) / "Documents" / "QVSQ Stock Reports"; }

  void makeHouse(const std::string& house, const std::string& name) {
    run("make" + house, {"3", "4", "type " + house, "Enter", "type " + name, "Enter", "type HARBOUR", "Enter", "Esc",
                         "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "Esc"});
    ASSERT_TRUE(fs::exists(data() + "HOUSEINF." + house)) << house;
  }
  void summary(const std::string& house, const std::string& name, double takeIncl, double takeExcl, double cost) {
    ASSERT_TRUE(tb::USE(data() + "GRRESULT.DAT", "GRRE"));
    tb::APPENDBLANK();
    tb::REPLACE("HSE", house);
    tb::REPLACE("NAME", name);
    tb::REPLACE("LOCATION", "HARBOUR");
    tb::REPLACE("CLOSDATE", Date::today() - 7);
    tb::REPLACE("NODAYS", 28);
    tb::REPLACE("TAKEINCL", takeIncl);
    tb::REPLACE("TAKEEXCL", takeExcl);
    tb::REPLACE("CONSCOSTTL", cost);
    tb::REPLACE("STOCHANDTL", cost);
    tb::REPLACE("FYTDTAKINC", 1000.0);
    tb::REPLACE("FYTDTAKEXC", 800.0);
    tb::CLOSE();
  }
};

TEST_F(GroupProgram, CreateAGroupLinkTwoHousesPrintAndWriteItsResults) {
  makeHouse("101", "THE CROWN");
  makeHouse("102", "ANCHOR");
  summary("101", "THE CROWN", 1200, 1000, 400);
  summary("102", "ANCHOR", 600, 500, 250);
  run("group", {"F8", "F8",                                            // the device: PDF
                "5",                                                   // Group Reports
                "type AB", "Enter",                                    // the first group's code
                "type HARBOUR INNS", "Enter", "type SOUTH COAST", "Enter", "Enter", "Enter", "Enter",
                "snap menu",
                "3", "Enter", "Down", "Enter", "snap linked", "Esc",  // both houses linked
                "1", "1", "1", "snap printed", "Esc",                  // Latest Results by name
                "2", "2", "1", "snap written", "Esc",                  // Latest Results & YTD as a workbook
                "Esc", "Esc"});
  EXPECT_TRUE(shows(snap("group", "menu"), "Group AB")) << ::testing::PrintToString(snap("group", "menu"));
  EXPECT_TRUE(shows(snap("group", "linked"), "Houses Linked to HARBOUR INNS"));

  const fs::path pdf = reports() / "GrpABResultsAlphaName.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << ::testing::PrintToString(snap("group", "printed"));
  const std::string text = layoutText(pdf);
  EXPECT_NE(text.find("Latest Results"), std::string::npos) << text;
  EXPECT_NE(text.find("ANCHOR"), std::string::npos) << text;
  EXPECT_NE(text.find("CROWN, THE"), std::string::npos) << text;
  EXPECT_NE(text.find("Totals"), std::string::npos) << text;
  EXPECT_NE(text.find("1800.00"), std::string::npos) << text;
  EXPECT_NE(text.find("Page 1 of 1"), std::string::npos) << text;

  const fs::path book = reports() / ("AB - Latest Results & Year to Date - " + Date::today().dtos() + ".xml");
  ASSERT_TRUE(fs::exists(book)) << ::testing::PrintToString(snap("group", "written"));
  EXPECT_EQ(testing::pythonXmlError(book), "");
  const testing::Cells cells = testing::readCells(book);
  EXPECT_EQ(cells.at("Latest Results & Year to Date!R1C1").data, "AB");
  EXPECT_EQ(cells.at("Latest Results & Year to Date!R8C1").data, "ANCHOR");
  EXPECT_EQ(cells.at("Latest Results & Year to Date!R9C1").data, "CROWN, THE");
  EXPECT_EQ(cells.at("Latest Results & Year to Date!R11C17").data, "3100.000000");  // (800 + 1000) + (800 + 500)
}

}  // namespace
}  // namespace qv
