// The latest results of a group, printed on the recording device and written as
// a workbook read back by python3's XML parser, over real summary records:
//   001 THE RED LION, Quay Street: 9 days ago, 28 days, takings 1200.00 / 1000.00,
//       consumption 400.00, 2.5 barrels, 30.00 short, allowances 50.00 less
//       adjustments 20.00, line cleaning 7.00, stock 800.00 (56 days)
//   002 Anchor, Harbour: 16 days ago, takings 600.00 / 500.00, no consumption,
//       12.00 over, its stock 150.00 still in the older CLOSCOST field (300+ days)
//   003 has no record
//   004 Old Mill: stock-taken 121 days ago, older than the group's 90 days: stock
//       200.00 (56 days) and nothing else
#include <gtest/gtest.h>

#include <filesystem>

#include "app/export/workbook_fixture.h"
#include "app/reports/group/GRPFRAME.h"
#include "app/reports/group/LATESTRE.h"
#include "app/toolkit/REPHEAD.h"
#include "group_fixture.h"

namespace qv::testing {
namespace {

class LatestResults : public GroupTest {
 protected:
  void SetUp() override {
    GroupTest::SetUp();
    summary("001", {{"NAME", "THE RED LION"}, {"LOCATION", "Quay Street"}, {"CLOSDATE", ago(9)},
                    {"NODAYS", "28"}, {"TAKEINCL", "1200"}, {"TAKEEXCL", "1000"}, {"CONSCOSTTL", "400"},
                    {"BARRELAGTL", "2.5"}, {"RESULT", "-30"}, {"ALLOWANCES", "50"}, {"ADJUSTMENT", "20"},
                    {"LINECLEAN", "7"}, {"STOCHANDTL", "800"}});
    summary("002", {{"NAME", "Anchor"}, {"LOCATION", "Harbour"}, {"CLOSDATE", ago(16)}, {"NODAYS", "28"},
                    {"TAKEINCL", "600"}, {"TAKEEXCL", "500"}, {"RESULT", "12"}, {"CLOSCOST", "150"}});
    summary("004", {{"NAME", "Old Mill"}, {"LOCATION", "Mill Lane"}, {"CLOSDATE", ago(121)}, {"NODAYS", "28"},
                    {"TAKEINCL", "999"}, {"TAKEEXCL", "800"}, {"CONSCOSTTL", "100"}, {"STOCHANDTL", "200"}});
    group("AB", {"001", "002", "003", "004"}, {{"EXCLUDE", "90"}});
    settings = OPENGROUP("AB");
  }
  GroupSettings settings;
};

TEST_F(LatestResults, PrintedByNameWithTheOlderHouseOutOfTheTotals) {
  keys({"1"});  // sorted by house name
  LATESTRESULT("AB", settings, false);
  EXPECT_EQ(doc().title, "GrpABResultsAlphaName");
  EXPECT_EQ(doc().orientation, printing::Orientation::Landscape);
  ASSERT_EQ(doc().pages.size(), 1u);
  expectCells({
      {1, 1, 6, "AB"},
      {1, 1, 10, "Harbour Inns"},
      {1, 2, 10, "South Coast"},
      {1, 2, 96, "House Name"},
      {1, 5, 89, "Excl. VAT"},
      {1, 7, 7, "Anchor"},
      {1, 7, 32, "Harbour"},
      {1, 7, 78, "600.00"},
      {1, 7, 90, "500.00"},
      {1, 7, 102, "500.00"},
      {1, 7, 109, "100.0%"},
      {1, 7, 128, "12.00"},
      {1, 7, 135, "2.0%"},
      {1, 7, 146, "102.0%"},
      {1, 7, 179, "150.00"},
      {1, 8, 7, "Old Mill"},
      {1, 8, 57, ""},
      {1, 8, 78, ""},
      {1, 8, 179, "200.00"},
      {1, 8, 187, "56"},
      {1, 9, 7, "RED LION, THE"},
      {1, 9, 78, "1200.00"},
      {1, 9, 118, "2.5"},
      {1, 9, 128, "-30.00"},
      {1, 9, 135, "-2.5%"},
      {1, 9, 146, "95.2%"},
      {1, 9, 158, "30.00"},
      {1, 9, 165, "2.5%"},
      {1, 11, 57, "Totals"},
      {1, 11, 78, "1800.00"},
      {1, 11, 90, "1500.00"},
      {1, 11, 102, "1100.00"},
      {1, 11, 109, "73.3%"},
      {1, 11, 128, "-18.00"},
      {1, 11, 146, "97.4%"},
      {1, 11, 179, "1150.00"},
      {1, 47, 190, "Page 1 of 1"},
  });
  EXPECT_EQ(at(1, 3, 6), TEXTDATE(Date::today()));
  EXPECT_EQ(at(1, 7, 57), daysAgo(16).dmy());
  EXPECT_EQ(at(1, 7, 187), "300");  // followed by "+"
  EXPECT_NE(doc().find(1, "+"), nullptr);
  // The missing house on the screen; the older record's stock moved and kept.
  EXPECT_NE(screen::snapText().find("Not Found - 003"), std::string::npos);
  EXPECT_EQ(stored("002", "STOCHANDTL"), "150.00");
  EXPECT_EQ(stored("002", "CLOSCOST"), "0.00");
  // The headings showed the group and are empty again.
  EXPECT_EQ(HOUSE(), "");
  EXPECT_EQ(HNAME, "");
  EXPECT_EQ(AUDIT1(), "");
}

TEST_F(LatestResults, SortedByYieldLowestFirst) {
  keys({"8"});
  LATESTRESULT("AB", settings, false);
  EXPECT_EQ(doc().title, "GrpABResultsYieAsc");
  // Old Mill has no result, so its yield is 999 / 999 = 100.
  EXPECT_EQ(at(1, 7, 7), "RED LION, THE");
  EXPECT_EQ(at(1, 8, 7), "Old Mill");
  EXPECT_EQ(at(1, 9, 7), "Anchor");
  EXPECT_EQ(at(1, 2, 96), "Yield - Lowest to Highest");
}

TEST_F(LatestResults, AGrossProfitGroupShowsItsGpAfterAllowancesFromColumn27) {
  summary("005", {{"NAME", "Cafe Royal"}, {"LOCATION", "Pier"}, {"CLOSDATE", ago(5)}, {"NODAYS", "28"},
                  {"TAKEINCL", "480"}, {"TAKEEXCL", "400"}, {"CONSCOSTTL", "160"}, {"GPAFTERALL", "58.25"},
                  {"ALLOWANCES", "12"}, {"ADJUSTMENT", "5"}, {"STOCHANDTL", "90"}});
  group("GP", {"005"}, {{"STYPE", "2"}, {"TOTALS", "F"}});
  keys({"snap sorts", "1"});
  LATESTRESULT("GP", OPENGROUP("GP"), false);
  EXPECT_EQ(screen::lastSnap().find("Result Percentage"), std::string::npos);  // no result sorts
  expectCells({
      {1, 4, 138, "GP% After"},
      {1, 7, 27, "Cafe Royal"},
      {1, 7, 98, "480.00"},
      {1, 7, 129, "60.0%"},
      {1, 7, 139, "58.3%"},
      {1, 7, 153, "90.00"},
      {1, 8, 77, ""},  // no totals row
  });
  EXPECT_EQ(doc().find(1, "Barrel"), nullptr);
}

TEST_F(LatestResults, NoRecordsFoundPrintsNothing) {
  group("CD", {"003", "bad/../001"});
  keys({"1", "Enter"});  // the sort, then the box
  const std::string before = doc().title;
  LATESTRESULT("CD", OPENGROUP("CD"), false);
  EXPECT_EQ(doc().title, before);  // no document was begun
  EXPECT_NE(screen::snapText().find("Not Found - 003"), std::string::npos);
}

TEST_F(LatestResults, WorkbookWithTheTaxNameAndTheTotals) {
  TAXNAME("GST");
  keys({"1"});
  LATESTRESULT("AB", settings, true);
  const std::filesystem::path file = root_ / "reports" / ("AB - Latest Results - " + Date::today().dtos() + ".xml");
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(pythonXmlError(file), "");
  const Cells cells = readCells(file);
  const auto data = [&](int row, int col) {
    const auto it = cells.find("Latest Results!R" + std::to_string(row) + "C" + std::to_string(col));
    return it == cells.end() ? std::string("-") : it->second.data;
  };
  const auto style = [&](int row, int col) {
    const auto it = cells.find("Latest Results!R" + std::to_string(row) + "C" + std::to_string(col));
    return it == cells.end() ? std::string("-") : it->second.style;
  };
  EXPECT_EQ(data(1, 1), "AB");
  EXPECT_EQ(data(1, 2), "Harbour Inns");
  EXPECT_EQ(data(1, 5), "Latest Results");
  EXPECT_EQ(style(1, 5), "mainhead_style");
  EXPECT_EQ(data(2, 13), "House Name");
  EXPECT_EQ(data(6, 6), "incl. GST");
  EXPECT_EQ(data(6, 7), "excl. GST");
  EXPECT_EQ(data(6, 11), "incl. GST");
  EXPECT_EQ(data(8, 1), "Anchor");
  EXPECT_EQ(data(8, 3), "Harbour");
  EXPECT_EQ(data(8, 4), daysAgo(16).dmy(true));
  EXPECT_EQ(data(8, 17), "300+");
  EXPECT_EQ(data(9, 1), "Old Mill");
  EXPECT_EQ(data(9, 6), "-");  // not current: no takings
  EXPECT_EQ(data(9, 16), "200.000000");
  EXPECT_EQ(data(10, 1), "RED LION, THE");
  EXPECT_EQ(data(10, 9), "60.000000");
  EXPECT_EQ(style(11, 4), "borderbottom_style");
  EXPECT_EQ(style(11, 5), "-");  // the days column is not ruled
  EXPECT_EQ(data(12, 4), "Totals");
  EXPECT_EQ(data(12, 6), "1800.000000");
  EXPECT_EQ(data(12, 13), "97.402597");
  EXPECT_EQ(data(12, 16), "1150.000000");
}

TEST_F(LatestResults, AWorkbookThatCannotBeErasedIsLeftAsItWas) {
  const std::filesystem::path file = root_ / "reports" / ("AB - Latest Results - " + Date::today().dtos() + ".xml");
  std::filesystem::create_directories(file / "in-use");  // a folder of that name cannot be unlinked
  keys({"1", "Enter"});
  LATESTRESULT("AB", settings, true);
  EXPECT_TRUE(std::filesystem::is_directory(file / "in-use"));
}

}  // namespace
}  // namespace qv::testing
