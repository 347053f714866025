// The built program on key scripts: a house made from the Opening Menu with daily
// takings over a week, a stocked item put into its tables, then a week of daily
// takings and two allowances typed under Stocktaking Figures, and the surplus
// of a hand calculation read in the Result Quick View.
#include <filesystem>

#include "app/products/LINEVALS.h"
#include "app/jobs/JOBFILES.h"
#include "app/settings/SETGET.h"
#include "platform/tables/tables.h"
#include "tests/app/shell/program_fixture.h"
#include "tests/app/shell/stocked_bar.h"

namespace qv {
namespace {

namespace tb = qv::tables;
using testing::ProgramRun;

using testing::ddmmyy;
using testing::stockTheBar;

TEST_F(ProgramRun, AWeekOfDailyTakingsAndAllowancesShowTheSurplusInTheQuickView) {
  const Date today = Date::today();
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                         "B", "type " + ddmmyy(today - 7), "Enter", "type " + ddmmyy(today), "Enter",
                         "G", "Down", "Down", "Down", "Enter", "Enter",  // 4 Daily Inc.VAT
                         "snap form", "Esc",                                             // the house settings
                         "Down", "Down", "Down", "Enter", "Enter",                     // an empty product file
                         "Enter", "Esc", "Esc"}),
            0);
  EXPECT_TRUE(shows(snap("make", "form"), "4 Daily Inc.VAT"));
  const std::string data = home() + "/.local/share/Quorvel/Data Files/";
  stockTheBar(data);

  ASSERT_EQ(run("takings",
                {"1", "type 123", "Enter",  // Select House
                 "1", "4", "snap menu",              // Stocktaking Figures, Takings & Allowances
                 "2",                                // Enter Main Takings: seven days
                 "type 10", "Enter", "type 12.5", "Enter", "type 8", "Enter", "type 9", "Enter", "type 11", "Enter",
                 "type 14", "Enter", "type 15.5", "Enter", "snap daily", "Enter",
                 "1",                                // Enter Tills & Allowances
                 "Enter", "Enter", "Enter",          // the adjustments
                 "F3", "type Wastage", "Enter", "type V", "Enter", "type 5", "Enter",
                 "type Line cleaning", "Enter", "type P", "Enter", "type 10", "Enter", "type 00", "Enter",
                 "snap allowances", "Esc",
                 "Esc", "Esc",                       // the bar menu, Stocktaking Figures
                 "2", "Q", "snap quick", "Enter",    // Reports, Result Quick View
                 "Esc", "Esc", "Esc"}),
            0)
      << "the end snap shows where the script stopped";
  EXPECT_TRUE(shows(snap("takings", "menu"), "Enter Main Takings"));
  EXPECT_TRUE(shows(snap("takings", "daily"), "TOTAL:      80.00"));
  EXPECT_TRUE(shows(snap("takings", "allowances"), "Line cleaning"));
  // Hand calculation: receipts 64.00 less allowances of 5.00 and 10% of 64.00
  // = 52.60; takings 80.00 - 52.60 = 27.40 surplus.
  const auto quick = snap("takings", "quick");
  EXPECT_NE(row(quick, 19).find("80.00"), std::string::npos) << row(quick, 19);
  EXPECT_NE(row(quick, 20).find("52.60"), std::string::npos) << row(quick, 20);
  EXPECT_NE(row(quick, 23).find("27.40"), std::string::npos) << row(quick, 23);
  EXPECT_NE(row(quick, 23).find("SURPLUS"), std::string::npos) << row(quick, 23);
}

}  // namespace
}  // namespace qv
