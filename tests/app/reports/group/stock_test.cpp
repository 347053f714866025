// Stock on hand and days of stock by category over real summary records:
//   001 THE RED LION: spirits 100.00 with no consumption, keg beer 50.00 of
//       which 25.00 went in 28 days (56 days); 150.00 in all
//   002 Anchor (an older record: its 80.00 in CLOSCOST): keg beer 30.00, 30.00
//       consumed (28 days)
// Every other category is empty in both, so only two columns are printed.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/export/workbook_fixture.h"
#include "app/jobs/MAKEFILE.h"
#include "app/reports/group/LATESTSO.h"
#include "fields/GROUMSTR.h"
#include "group_fixture.h"

namespace qv::testing {
namespace {

class StockReports : public GroupTest {
 protected:
  void SetUp() override {
    GroupTest::SetUp();
    summary("001", {{"NAME", "THE RED LION"}, {"LOCATION", "Quay Street"}, {"CLOSDATE", ago(300)}, {"NODAYS", "28"},
                    {"STOCHAND01", "100"}, {"STOCHAND04", "50"}, {"STOCHANDTL", "150"}, {"CONSCOST04", "25"},
                    {"CONSCOSTTL", "25"}});
    summary("002", {{"NAME", "Anchor"}, {"LOCATION", "Harbour"}, {"CLOSDATE", ago(9)}, {"NODAYS", "28"},
                    {"STOCHAND04", "30"}, {"CONSCOST04", "30"}, {"CLOSCOST", "80"}});
    group("AB", {"001", "002"}, {{"EXCLUDE", "90"}});
    settings = OPENGROUP("AB");
  }
  static const printing::Operation* slanted(int page, double row, double col) { return op(page, row, col); }
  GroupSettings settings;
};

TEST_F(StockReports, StockOnHandKeepsTheCategoriesThatHoldStock) {
  keys({"1"});
  LATESTSOH("AB", settings, false);
  EXPECT_EQ(doc().title, "GrpABSOHAlpha");  // apart from the days report's title
  // Built-in names (the first house has no category table), 10 columns wide.
  const auto* spirits = slanted(1, 8, 80);
  ASSERT_NE(spirits, nullptr);
  EXPECT_EQ(spirits->text, "SPIRITS");
  EXPECT_EQ(spirits->angle, 33);
  EXPECT_EQ(at(1, 8, 90), "KEG BEER");
  expectCells({
      {1, 10, 7, "Anchor"},       // an older stock date is listed all the same
      {1, 10, 73, "80.00"},       // CLOSCOST moved into place
      {1, 10, 85, ""},
      {1, 10, 95, "30"},
      {1, 11, 7, "RED LION, THE"},
      {1, 11, 73, "150.00"},
      {1, 11, 85, "100"},
      {1, 11, 95, "50"},
  });
  EXPECT_EQ(stored("002", "STOCHANDTL"), "80.00");
}

TEST_F(StockReports, DaysOfStockLeaveOutACategoryWhoseSwitchIsOff) {
  // The first house's categories: spirits as WHISKY, keg beer without days of stock.
  {
    tb::AreaGuard keep;
    tb::SELECT(0);
    ASSERT_TRUE(CREATEFROMTEMPLATE("GROUFILE.001", "GROUMSTR"));
    for (const auto& [code, name, show] : {std::tuple{"01", "WHISKY", true}, std::tuple{"04", "LAGER", false}}) {
      ASSERT_TRUE(tb::APPENDBLANK());
      tb::REPLACE(qv::fields::grou::GROUP, code);
      tb::REPLACE(qv::fields::grou::GROUPNAME, name);
      tb::REPLACE(qv::fields::grou::SHOWDAYS, show);
    }
    tb::CLOSE();
  }
  keys({"3"});  // highest total days first
  LATESTDSTOCK("AB", settings);
  EXPECT_EQ(doc().title, "GrpABDStockDec");
  const auto* total = slanted(1, 8, 79);
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->text, "TOTAL");
  EXPECT_EQ(total->angle, 30);
  EXPECT_EQ(at(1, 8, 86), "WHISKY");
  EXPECT_EQ(doc().find(1, "LAGER"), nullptr);
  expectCells({
      {1, 10, 7, "Anchor"},         // 80.00 with no consumption at all: 300+
      {1, 10, 82, "300"},
      {1, 10, 89, ""},
      {1, 11, 7, "RED LION, THE"},  // 150 / (25 / 28) = 168
      {1, 11, 82, "168"},
      {1, 11, 89, "300"},           // spirits with no consumption
  });
}

TEST_F(StockReports, TheStockWorkbookPutsTheKeptCategoriesFirst) {
  keys({"1"});
  LATESTSOH("AB", settings, true);
  const std::filesystem::path file = root_ / "reports" / ("AB - Latest Stock on Hand - " + Date::today().dtos() + ".xml");
  ASSERT_TRUE(std::filesystem::exists(file));
  const Cells cells = readCells(file);
  const auto cell = [&](int row, int col) {
    const auto it = cells.find("Latest Stock on Hand!R" + std::to_string(row) + "C" + std::to_string(col));
    return it == cells.end() ? SheetCell{"-", "-", "", "-", "", ""} : it->second;
  };
  EXPECT_EQ(cell(1, 5).data, "Latest Stock on Hand");
  EXPECT_EQ(cell(1, 17).data, "Sorted by:");
  EXPECT_EQ(cell(5, 7).data, "SPIRITS");
  EXPECT_EQ(cell(5, 7).style, "rotate_style");
  EXPECT_EQ(cell(5, 8).data, "KEG BEER");
  EXPECT_EQ(cell(5, 9).data, "-");
  EXPECT_EQ(cell(8, 7).data, "-");  // Anchor holds no spirits
  EXPECT_EQ(cell(8, 8).data, "30.000000");
  EXPECT_EQ(cell(8, 8).style, "catsoh_style");
  EXPECT_EQ(cell(9, 5).data, "150.000000");
}

}  // namespace
}  // namespace qv::testing
