// The latest results with year to date over real summary records, printed on
// the recording device and written as a workbook that python3 and LibreOffice
// read back:
//   001 THE RED LION, Quay Street: 9 days ago, no takings this period, 50.00
//       consumed, allowances 4.00 less 1.00; before it this year 6000.00 /
//       5000.00 taken, 2500.00 gross profit, 60.00 short, 40.00 allowances less
//       10.00, the year from 01/01/24
//   002 Anchor, Harbour: 121 days ago (older than the group's 90 days), takings
//       1000.00 / 800.00, 300.00 consumed, 10.00 over; the year began with it
#include <gtest/gtest.h>

#include <filesystem>

#include "app/export/workbook_fixture.h"
#include "app/reports/group/LATESTYT.h"
#include "group_fixture.h"

namespace qv::testing {
namespace {

class ResultsWithYtd : public GroupTest {
 protected:
  void SetUp() override {
    GroupTest::SetUp();
    summary("001", {{"NAME", "THE RED LION"}, {"LOCATION", "Quay Street"}, {"CLOSDATE", ago(9)}, {"NODAYS", "28"},
                    {"CONSCOSTTL", "50"}, {"ALLOWANCES", "4"}, {"ADJUSTMENT", "1"}, {"STOCHANDTL", "300"},
                    {"FYTDDATE", "20240101"}, {"FYTDTAKINC", "6000"}, {"FYTDTAKEXC", "5000"},
                    {"FYTDGROSPR", "2500"}, {"FYTDRESULT", "-60"}, {"FYTDALLOWA", "40"}, {"FYTDADJUST", "10"}});
    summary("002", {{"NAME", "Anchor"}, {"LOCATION", "Harbour"}, {"CLOSDATE", ago(121)}, {"NODAYS", "28"},
                    {"TAKEINCL", "1000"}, {"TAKEEXCL", "800"}, {"CONSCOSTTL", "300"}, {"RESULT", "10"}});
    group("AB", {"001", "002"}, {{"EXCLUDE", "90"}});
    settings = OPENGROUP("AB");
  }
  GroupSettings settings;
};

TEST_F(ResultsWithYtd, PrintedWithTheYearToDateOfEveryHouse) {
  keys({"1"});
  LATESTANDYTD("AB", settings, false);
  EXPECT_EQ(doc().title, "GrpABResultsYTDAlphaName");  // apart from the latest results' own title
  expectCells({
      {1, 4, 90, "Latest Stock Period"},
      {1, 4, 161, "Year to Date"},
      {1, 8, 6, "Anchor"},
      {1, 8, 54, ""},        // older: no latest period
      {1, 8, 74, ""},
      {1, 8, 148, "800.00"},
      {1, 8, 159, "500.00"},
      {1, 8, 165, "62.5%"},
      {1, 8, 175, "10.00"},
      {1, 8, 181, "1.0%"},
      {1, 8, 189, "101.0%"},
      {1, 9, 6, "RED LION, THE"},
      {1, 9, 106, ""},       // no latest takings: no result %
      {1, 9, 125, "300.00"},
      {1, 9, 132, "01/01/24"},
      {1, 9, 148, "5000.00"},
      {1, 9, 159, "2450.00"},
      {1, 9, 165, "49.0%"},
      {1, 9, 181, "-1.0%"},   // the year's takings are not 0
      {1, 9, 189, "98.5%"},
      {1, 11, 54, "Totals"},
      {1, 11, 148, "5800.00"},
      {1, 11, 175, "-50.00"},
      {1, 11, 189, "98.8%"},
  });
}

TEST_F(ResultsWithYtd, TheWorkbookOpensInLibreOfficeWithThePrintedTotals) {
  keys({"1"});
  LATESTANDYTD("AB", settings, true);
  const std::filesystem::path file =
      root_ / "reports" / ("AB - Latest Results & Year to Date - " + Date::today().dtos() + ".xml");
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(pythonXmlError(file), "");
  const Cells cells = readCells(file);
  const auto data = [&](int row, int col) {
    const auto it = cells.find("Latest Results & Year to Date!R" + std::to_string(row) + "C" + std::to_string(col));
    return it == cells.end() ? std::string("-") : it->second.data;
  };
  EXPECT_EQ(data(1, 5), "Latest Results & Year to Date");
  EXPECT_EQ(data(4, 4).find(" Current Stock Period "), 64u);
  EXPECT_EQ(data(4, 16).find(" Year to Date "), 54u);
  EXPECT_EQ(data(2, 17), "House Name");
  EXPECT_EQ(data(8, 6), "-");            // Anchor is older: no latest takings
  EXPECT_EQ(data(8, 17), "800.000000");  // but its year to date
  EXPECT_EQ(data(9, 16), "01/01/2024");
  EXPECT_EQ(data(9, 21), "-1.000000");
  EXPECT_EQ(data(11, 4), "Totals");
  EXPECT_EQ(data(11, 22), "98.828180");

  const auto rows = libreOfficeRows(file, root_);
  EXPECT_EQ(shown(rows, 1, 5), "Latest Results & Year to Date");
  EXPECT_EQ(shown(rows, 9, 1), "RED LION, THE");
  EXPECT_EQ(shown(rows, 11, 22), "98.8");  // as printed
}

}  // namespace
}  // namespace qv::testing
