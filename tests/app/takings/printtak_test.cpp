// The analysis of takings on the recording device, over real takings and
// sundry tables: a weekly period starting mid-week (the first week, the two
// days of the previous period deducted, the net first week, the further weeks
// and the part week), the sundry lines carried forward and brought forward,
// and no "Sub Total" without sundries.
#include "../reports/audit/report_fixture.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/takings/PRINTTAK.h"
#include "app/takings/TAKERULE.h"
#include "app/takings/TAKEROWS.h"

namespace qv::testing {
namespace {

class TakingsPrint : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ASSERT_TRUE(TAKEMAKE(kHouse));
    ASSERT_TRUE(XTAKMAKE(kHouse));
    makeHouse(1, 2);
    bar("01");
    STARTDAY(2);  // Monday
    WEEKENDING(true);
    DIRECTTAKE(2);
    ODATE = Date::fromYMD(2023, 3, 8);   // a Wednesday
    CDATE = Date::fromYMD(2023, 3, 29);  // three weeks later
    ASSERT_TRUE(CREATETAKINGS({"01"}, true));
    // The deduction row (Monday and Tuesday of the first week) and the weeks.
    tb::AreaGuard keep;
    tb::SELECT(Area::Take);
    ASSERT_TRUE(FILEOPEN(kHouse, Area::Take));
    const std::vector<double> takings = {20, 70, 71, 72, 30};
    std::vector<double> left = takings;
    for (tb::GOTOP(); !tb::ISEOF() && !left.empty(); tb::SKIP()) {
      tb::REPLACE("TAKE1", left.front());
      left.erase(left.begin());
    }
    rowCount_ = tb::LASTREC();
    tb::CLOSE();
  }
  void sundries(const SundryRow& row) {
    tb::AreaGuard keep;
    tb::SELECT(Area::Xtak);
    ASSERT_TRUE(FILEOPEN(kHouse, Area::Xtak));
    SUNDRYROW("01");
    PUTSUNDRYROW(row);
    tb::CLOSE();
  }
  int rowCount_ = 0;
};

TEST_F(TakingsPrint, AWeeklyPeriodStartingMidWeek) {
  ASSERT_EQ(rowCount_, 5);
  PRINTTAKINGS(true, "01");
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(doc().title, "230329-001-Crown & Anchor-Takings Figures");
  const auto* title = doc().find(1, "ANALYSIS OF TAKINGS");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->gridCols, 80);
  expectCells({
      {1, 12, 39, "W/E 12/03/23"}, {1, 12, 42, "7"}, {1, 13, 50, "70.00"},
      {1, 14, 42, "- 2"}, {1, 15, 50, "20.00"},
      {1, 16, 42, "5"}, {1, 17, 50, "50.00"},  // the net first week
      {1, 18, 39, "19/03/23"}, {1, 18, 42, "7"}, {1, 19, 50, "71.00"},
      {1, 20, 39, "26/03/23"}, {1, 21, 50, "72.00"},
      {1, 22, 39, ""}, {1, 22, 42, "+ 2"}, {1, 23, 50, "30.00"},
      {1, 25, 37, "TOTAL"}, {1, 25, 42, "21"}, {1, 26, 50, "223.00"},
      {1, 70, 118, "Takings Incl. VAT"},
  });
  EXPECT_EQ(doc().find(1, "Sub Total"), nullptr);  // no sundries
}

TEST_F(TakingsPrint, SundriesCarriedForwardAndBroughtForward) {
  SundryRow s;
  s.additions[0] = {"FUNCTION", 40, true, 0};
  s.additions[1] = {"DEPOSIT", 0, true, 25};
  s.deductions[0] = {"REFUND", 10, true, 15};
  sundries(s);
  PRINTTAKINGS(true, "01");
  expectCells({
      {1, 25, 37, "Sub Total"}, {1, 25, 42, "21"}, {1, 26, 50, "223.00"},
      {1, 27, 42, "FUNCTION C/F"}, {1, 28, 50, "40.00"},
      {1, 29, 42, "DEPOSIT C/F"},
      {1, 31, 42, "REFUND B/F"}, {1, 32, 50, "15.00"},
      {1, 33, 42, "DEPOSIT B/F"}, {1, 34, 50, "-25.00"},
      {1, 35, 42, "REFUND C/F"}, {1, 36, 50, "-10.00"},
      {1, 38, 37, "TOTAL"}, {1, 39, 50, "243.00"},
  });
}

}  // namespace
}  // namespace qv::testing
