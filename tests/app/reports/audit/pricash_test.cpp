// The cash certificate from a real cash table on the recording device: no
// takings, takings only in the third column, a balanced count, the previous
// week's row, the deficiency of the worked example, and the page as a real PDF
// read back with pdftotext.
#include <array>
#include <cstdio>

#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/reports/audit/PRICASH.h"
#include "report_fixture.h"

namespace qv::testing {

namespace {

// Each test starts from an empty cash table and a house whose week begins on Monday, 6 March 2023.
// Tests that need figures write them with cash() before they call PRICASH, then compare the
// recorded page cell by cell.
class CashCertificateTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ASSERT_TRUE(CASHMAKE(kHouse));
    makeHouse(1, 1);
    STARTDAY(2);  // Monday
    CASHREC(1);
    REFNO = 7;
    ODATE = Date::fromYMD(2023, 3, 6);
    CDATE = Date::fromYMD(2023, 3, 13);  // a Monday
  }
  // Sets fields of the cash record (appended when the table is empty).
  void cash(const std::vector<std::pair<std::string, double>>& amounts,
            const std::vector<std::pair<std::string, std::string>>& texts = {}) {
    tb::AreaGuard keep;
    tb::SELECT(Area::Cash);
    ASSERT_TRUE(FILEOPEN(kHouse, Area::Cash));
    // Only an empty table gets a new record. A further call changes just the fields it names and
    // leaves the other amounts standing.
    if (tb::LASTREC() == 0) {
      tb::APPENDBLANK();
      tb::REPLACE("STARTDAY", 2.0);
    }
    tb::GOTOP();
    // Day n falls on 5 + n March, so day 1 is Monday the 6th and day 7 is Sunday the 12th,
    // whatever CDATE a test has set.
    for (int n = 1; n <= 7; ++n) tb::REPLACE("TAKEDATE" + std::to_string(n), Date::fromYMD(2023, 3, 5 + n));
    for (const auto& [name, value] : amounts) tb::REPLACE(name, value);
    for (const auto& [name, value] : texts) tb::REPLACE(name, value);
    tb::CLOSE();
  }
};

// Takings of 600 + 300 + 100 = 1000.00, the float of 100.00 and 100.00 brought forward make
// 1200.00. Less 800.00 banked that is 400.00, and less 50.00 petty cash 350.00 is expected. The
// count is 300 + 40 = 340.00, so 10.00 is short.
TEST_F(CashCertificateTest, TheWorkedExampleShowsADeficiencyOfTen) {
  cash({{"CASHBFWD", 100}, {"TAKE1DAY1", 600}, {"TAKE2DAY1", 300}, {"TAKE1DAY4", 100}, {"PCASH2", 50},
        {"BANKING1", 800}, {"CASHFLOAT", 100}, {"MONEY01", 300}, {"MONEY05", 40}},
       {{"TAKEDESC1", "BAR"}, {"TAKEDESC2", "FOOD"}, {"BANKREF1", "PAYING IN 1"}, {"PCASHDESC2", "STAMPS"},
        {"MONYDESC01", "NOTES"}});
  PRICASH(true);
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(doc().title, "230313-001-Crown & Anchor-Cash");
  const auto* title = doc().find(1, "CERTIFICATE OF CASH CHECKED");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->gridCols, 80);
  // Day n of the takings has row 14 + n, so Thursday, day 4, is in row 18. The literal with the
  // pound sign is split because the digits after \xA3 would otherwise be read as part of the hex
  // escape.
  expectCells({
      {1, 7, 96, "001/007"},
      {1, 13, 14, "Date"}, {1, 13, 37, "BAR"}, {1, 13, 47, "FOOD"}, {1, 13, 57, ""},
      // The last day has no takings: an empty row parts the heading from the rows.
      {1, 14, 14, ""}, {1, 15, 14, "Mon"}, {1, 15, 19, "06/03/23"}, {1, 15, 35, "600.00"}, {1, 15, 45, "300.00"},
      {1, 18, 14, "Thu"}, {1, 18, 35, "100.00"},
      {1, 16, 14, ""},  // a day without takings is not printed
      {1, 22, 14, "Total Received"}, {1, 22, 35, "700.00"}, {1, 22, 45, "300.00"},
      {1, 25, 68, "1000.00"}, {1, 28, 68, "100.00"}, {1, 30, 68, "100.00"}, {1, 32, 68, "1200.00"},
      {1, 37, 14, "/  /"},  // the empty row in front: blank date marks
      {1, 38, 14, "/  /"}, {1, 38, 24, "PAYING IN 1"}, {1, 38, 42, "800.00"},
      {1, 43, 68, "800.00"}, {1, 45, 68, "400.00"},
      {1, 52, 24, "STAMPS"}, {1, 52, 42, "50.00"}, {1, 50, 14, ""},
      {1, 56, 68, "50.00"}, {1, 58, 68, "350.00"}, {1, 59, 68, "340.00"},
      {1, 61, 22, "CASH DEFICIENCY"}, {1, 61, 68, "10.00"},
      {1, 13, 92, "NOTES"}, {1, 13, 119, "300.00"}, {1, 29, 119, "340.00"},
      {1, 48, 88, "vouchers totalling \xA3" "340.00."},
  });
  // The amount brought forward is dated the day before the first takings date.
  EXPECT_EQ(at(1, 30, 22), "plus B/fwd from week ending 05/03/23");
}

TEST_F(CashCertificateTest, NoTakingsTheThirdColumnMovedAndABalance) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, double>> amounts;
    std::vector<Cell> cells;
    bool dateHeading;
  };
  // The first case expects 0 + 25 float = 25.00 and counts 25.00, so the result amount stays
  // blank. The second expects 80.00 and counts 100.00, a surplus of 20.00.
  const std::vector<Case> cases = {
      {"no takings: no headings, no total, the expected cash from 0",
       {{"MONEY01", 25}, {"CASHFLOAT", 25}},
       {{1, 22, 14, ""}, {1, 25, 68, "0.00"}, {1, 58, 68, "25.00"}, {1, 61, 22, "CASH BALANCED"}, {1, 61, 68, ""}},
       false},
      {"takings only in the third column print in the second, under the third heading",
       {{"TAKE3DAY2", 80}, {"MONEY01", 100}},
       {{1, 13, 47, "CARD"}, {1, 13, 57, ""}, {1, 16, 45, "80.00"}, {1, 16, 55, ""}, {1, 22, 45, "80.00"},
        {1, 61, 22, "CASH SURPLUS"}, {1, 61, 68, "20.00"}},
       true},
  };
  for (const Case& c : cases) {
    // The table is made anew for each case because cash() keeps fields it is not given. The float
    // of 25 from the first case would turn the second one's surplus of 20.00 into a deficiency of
    // 5.00.
    tb::CLOSEALL();
    std::filesystem::remove(root_ / "data" / "CASHFILE.001");
    ASSERT_TRUE(CASHMAKE(kHouse));
    makeHouse(1, 1);
    cash(c.amounts, {{"TAKEDESC1", "BAR"}, {"TAKEDESC3", "CARD"}});
    PRICASH(true);
    SCOPED_TRACE(c.what);
    expectCells(c.cells);
    EXPECT_EQ(at(1, 13, 14) == "Date", c.dateHeading);
  }
}

// The W/E row takes row 15 and moves Monday down to row 16. Its 70.00 counts as takings: 70 + 10 =
// 80.00, which equals the money counted.
TEST_F(CashCertificateTest, ThePreviousWeeksRowOnAThursday) {
  CASHREC(2);
  WEEKENDING(true);
  CDATE = Date::fromYMD(2023, 3, 16);  // a Thursday
  cash({{"TAKE1WEEK", 70}, {"TAKE1DAY1", 10}, {"MONEY01", 80}});
  PRICASH(true);
  expectCells({{1, 15, 14, "W/E"}, {1, 15, 19, "05/03/23"}, {1, 15, 35, "70.00"},
               {1, 16, 14, "Mon"}, {1, 16, 35, "10.00"},
               {1, 22, 35, "80.00"}, {1, 61, 22, "CASH BALANCED"}});
}

// The table is opened again after printing, so the record is checked as stored. It holds STARTDAY
// 1, although SetUp passes 2 to STARTDAY().
TEST_F(CashCertificateTest, AHouseWithoutACashRecordGetsOne) {
  PRICASH(true);
  ASSERT_EQ(doc().pages.size(), 1u);
  tb::AreaGuard keep;
  tb::SELECT(Area::Cash);
  ASSERT_TRUE(FILEOPEN(kHouse, Area::Cash));
  EXPECT_EQ(tb::LASTREC(), 1);
  EXPECT_DOUBLE_EQ(tb::FIELDN("STARTDAY"), 1);
  tb::CLOSE();
}

std::string run(const std::string& command) {
  std::string out;
  // Error output is merged into the result so that a failing command shows up in the test's
  // message. If the pipe cannot be opened the result is empty and the searches in it fail.
  if (std::FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ::pclose(p);
  }
  return out;
}

TEST_F(CashCertificateTest, TheCertificateAsARealPdf) {
  printing::kit().setRecordEverything(false);
  cash({{"CASHBFWD", 100}, {"TAKE1DAY1", 1000}, {"PCASH1", 50}, {"BANKING1", 800}, {"CASHFLOAT", 100},
        {"MONEY01", 340}},
       {{"TAKEDESC1", "BAR"}});
  PRICASH(true);
  // The file is named after the document title. The quotes keep the shell from splitting the path
  // at its spaces or acting on the ampersand, and the final dash sends the text to standard
  // output.
  const std::string text =
      run("pdftotext -layout '" + (root_ / "reports" / "230313-001-Crown & Anchor-Cash.pdf").string() + "' -");
  // pdftotext gives the pound sign as two UTF-8 bytes, where the recorded text has the single byte
  // \xA3.
  for (const char* expected : {"CERTIFICATE OF CASH CHECKED", "TOTAL TAKINGS RECEIVED", "TOTAL CASH EXPECTED",
                               "350.00", "CASH DEFICIENCY", "vouchers totalling \xC2\xA3" "340.00."})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace
}  // namespace qv::testing
