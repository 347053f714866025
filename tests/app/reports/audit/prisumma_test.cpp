// The summary sheet of the fixture house on the recording device: the
// consolidated sheet and a bar's sheet with their figures at their grid
// positions, and the analysis of purchases by supplier in the box, on the
// second page and folded into "Other".
#include "app/reports/audit/PRISUMMA.h"

#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "report_fixture.h"

namespace qv::testing {

namespace {

// Builds the fixture house and calculates its bars once, so a test only has to print and compare
// cells. Allowances and bar fields that a test changes afterwards still reach the sheet without
// another BARCALCALL.
class SummarySheet : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    makeFixtureHouse();
    SUMMYIELD(true);
    BARCALCALL();
  }
};

// The expected figures hang together. Beer's 700.00 of the 800.00 total is 87.5%; its 1680.00 less
// 20% VAT is 1400.00, and 700.00 of that is 50.0%. The 34 is 850.00 / 700.00 over the 28 days of
// the period. For spirits the last column checked before the percentages shows a plain 0, while
// empty money columns stay blank. Row 29 is a fixed totals row, however few categories print above
// it.
TEST_F(SummarySheet, ConsolidatedCategoryTable) {
  PRINTSUM(true, "00");
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Summary00");
  expectCells({
      {1, 2, 34, "CONSOLIDATED SUMMARY"},
      {1, 5, 93, "Sales"}, {1, 5, 118, "Purchases"}, {1, 6, 118, "at Cost"}, {1, 5, 130, "Credits"},
      {1, 8, 8, "BEER"}, {1, 8, 38, "34"}, {1, 8, 45, "87.5"}, {1, 8, 53, "50.0"}, {1, 8, 68, "700.00"},
      {1, 8, 83, "1680.00"}, {1, 8, 86, "*"}, {1, 8, 94, "14.00"}, {1, 8, 107, "850.00"},
      {1, 8, 120, "1000.00"}, {1, 8, 131, "50.00"},
      {1, 9, 8, "SPIRITS"}, {1, 9, 38, "0"}, {1, 9, 45, "12.5"}, {1, 9, 53, "60.0"}, {1, 9, 68, "100.00"},
      {1, 9, 83, "300.00"}, {1, 9, 94, ""}, {1, 9, 107, ""}, {1, 9, 120, ""},
      {1, 10, 8, ""},
      {1, 29, 38, "30"}, {1, 29, 46, "100%"}, {1, 29, 53, "51.5"}, {1, 29, 68, "800.00"},
      {1, 29, 83, "1980.00"}, {1, 29, 94, "14.00"}, {1, 29, 107, "850.00"}, {1, 29, 120, "1000.00"},
      {1, 29, 131, "50.00"},
  });
}

TEST_F(SummarySheet, ConsolidatedReceiptsResultsYieldAndYearToDate) {
  PRINTSUM(true, "00");
  expectCells({
      {1, 40, 8, "AUDITOR - JB"}, {1, 42, 8, "VAT @ 20.0%"}, {1, 45, 8, "RATIO% AT COST"},
      {1, 31, 34, "ADJUSTMENTS"}, {1, 31, 70, ""}, {1, 34, 83, "0.00"}, {1, 36, 83, "1980.00"},
      {1, 37, 70, "0.6% OF TAKINGS"}, {1, 38, 34, ""},  // totals only on the consolidated sheet
      {1, 45, 83, "12.00"}, {1, 47, 83, "1968.00"},
      {1, 50, 33, "ESTIMATED RECEIPTS"}, {1, 50, 69, "EXCL. VAT"}, {1, 50, 83, "1640.00"},
      {1, 52, 83, "800.00"}, {1, 54, 15, "51.2%"}, {1, 54, 19, "PROFIT"},
      {1, 54, 33, "ESTIMATED GROSS PROFIT"}, {1, 54, 83, "840.00"},
      {1, 57, 83, "1616.67"}, {1, 61, 15, "50.5%"}, {1, 61, 33, "ACTUAL GROSS PROFIT"},
      {1, 61, 83, "816.67"}, {1, 64, 83, "1940.00"}, {1, 66, 83, "1968.00"},
      {1, 68, 15, "1.4%"}, {1, 68, 19, "OF SALES"}, {1, 68, 33, "RESULT SHORTAGE"}, {1, 68, 69, "INCL. VAT"},
      {1, 68, 83, "28.00"},
      {1, 59, 108, "98.0%"}, {1, 59, 131, "98.8%"},
      {1, 62, 115, "YEAR TO DATE FROM 07/01/24"}, {1, 64, 124, "11940.00"}, {1, 65, 124, "9616.67"},
      {1, 67, 98, "GROSS PROFIT"}, {1, 67, 124, "4816.67"}, {1, 67, 131, "50.1%"},
      {1, 68, 98, "RESULT SHORTAGE"}, {1, 68, 124, "128.00"}, {1, 68, 131, "1.1%"},
  });
  EXPECT_EQ(op(1, 61, 83)->font.style, printing::style::Bold);
  EXPECT_EQ(op(1, 31, 34)->font.style, printing::style::Heading);
  EXPECT_EQ(at(1, 56, 97), "");  // no till type on any bar
}

// The bar's takings are 500.00, so a till figure of 495 reconciles as 5.00 over, and the 12.00 of
// staff drinks is 2.4% of takings. The purchase and credit columns keep their places but are
// headed as transfers in and out.
TEST_F(SummarySheet, BarOfAMainstockHouseShowsTransfersAndItsOwnRows) {
  barFields("02", {{"NOTES1", "Optics checked"}, {"NOTESTYLE", "2"}, {"TILLTYPE", "2"}, {"TILL1", "495"}});
  PRINTSUM(true, "02");
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Summary02");
  expectCells({
      {1, 1, 34, "/02"}, {1, 2, 34, "PUBLIC BAR"},
      {1, 5, 118, "Transfers"}, {1, 6, 118, "In at Cost"}, {1, 5, 130, "Transfers"},
      {1, 6, 130, "Out at Cost"}, {1, 5, 93, "Sales"},
      {1, 8, 8, "BEER"}, {1, 8, 68, "200.00"}, {1, 8, 83, "480.00"}, {1, 8, 94, "4.00"},
      {1, 8, 107, "50.00"}, {1, 8, 120, "250.00"},
      {1, 38, 34, "STAFF DRINKS"}, {1, 38, 67, "12.00"}, {1, 38, 70, "*"}, {1, 45, 83, "12.00"},
      {1, 37, 70, "2.4% OF TAKINGS"},
      {1, 45, 97, "Optics checked"},
      {1, 56, 97, "TILL RECONCILIATION"}, {1, 56, 125, "5.00"}, {1, 56, 128, "OVER"},
  });
  EXPECT_EQ(op(1, 45, 97)->font.name, "Verdana");
  EXPECT_EQ(op(1, 45, 97)->font.size, 6.5);
  EXPECT_EQ(at(1, 32, 113), "");  // no analysis for a bar of a mainstock house
}

// A bar holds 3 adjustment and 8 allowance rows while the sheet has lines for 2
// and 7: the rows past the room were once dropped while the totals counted them.
TEST_F(SummarySheet, RowsPastTheRoomAreSummedIntoAnOtherLine) {
  // The values are 10, 20 and 30. With two lines, the first row keeps its own and the last line
  // takes 20.00 + 30.00 = 50.00, so the lines still add up to the 60.00 total.
  for (int n = 1; n <= 3; ++n) allowance("01", false, "V", "ADJUSTMENT " + std::to_string(n), "00", 0, 10.0 * n);
  // Values 1 to 8 add up to 36.00. Six rows keep their lines and the seventh line sums the
  // remaining two, 7.00 + 8.00 = 15.00.
  for (int n = 1; n <= 8; ++n) allowance("01", true, "V", "ALLOWANCE " + std::to_string(n), "00", 0, n);
  PRINTSUM(true, "01");
  expectCells({
      {1, 32, 34, "ADJUSTMENT 1"}, {1, 32, 67, "10.00"},
      {1, 33, 34, "OTHER ADJUSTMENTS"}, {1, 33, 67, "50.00"}, {1, 33, 70, "*"},
      {1, 34, 83, "60.00"},
      {1, 38, 34, "ALLOWANCE 1"}, {1, 38, 67, "1.00"}, {1, 43, 34, "ALLOWANCE 6"}, {1, 43, 67, "6.00"},
      {1, 44, 34, "OTHER ALLOWANCES"}, {1, 44, 67, "15.00"},
      {1, 45, 83, "36.00"},
  });
}

TEST_F(SummarySheet, RowsWithoutAValueLeaveTheirLineToTheNext) {
  // A row worth nothing takes no line, so PROMOTION moves up to row 32. It does not count against
  // the room either: three rows are entered for two lines, yet no "OTHER ADJUSTMENTS" line
  // appears.
  allowance("01", false, "V", "BREAKAGES", "00", 0, 0);
  allowance("01", false, "V", "PROMOTION", "00", 0, 4);
  // A row of kind "P" also prints its rate, here 5 as "5.0%B" at column 60, beside its value.
  allowance("01", false, "P", "STAFF 5%", "01", 5, 6);
  PRINTSUM(true, "01");
  expectCells({
      {1, 32, 34, "PROMOTION"}, {1, 32, 67, "4.00"},
      {1, 33, 34, "STAFF 5%"}, {1, 33, 60, "5.0%B"}, {1, 33, 67, "6.00"},
      {1, 34, 83, "10.00"},
  });
}

TEST_F(SummarySheet, TheWordOfTheGrossProfitFollowsItsSign) {
  // Receipts below nothing with a cost: the percentage comes out positive, the
  // gross profit is a loss, and the sheet says so as the quick view does.
  barFields("01", {{"TAKEINC", "0"}, {"TAKEEXC", "0"}});
  barFields("02", {{"TAKEINC", "0"}, {"TAKEEXC", "0"}});
  // The allowance has to exceed the estimated receipts: 1980.00 - 12.00 - 3000.00 is -1032.00, or
  // -860.00 without VAT. Less the cost of 800.00 that is -1660.00, and dividing one negative by
  // the other gives a positive percentage, so the word cannot be taken from the percentage.
  allowance("01", true, "V", "WASTE", "00", 0, 3000);
  PRINTSUM(true, "00");
  expectCells({{1, 54, 19, "LOSS"}, {1, 54, 33, "ESTIMATED GROSS LOSS"}});
}

TEST_F(SummarySheet, TheMenuEntryAsksBarAfterBarUntilEsc) {
  // The keys are loaded before PRISUMMA runs, as it takes its input from them. Typing 0 prints
  // sheet "00" and 2 prints sheet "02"; scriptDone() then shows that the menu did not stop before
  // Esc.
  screen::loadScript("type 0\nEnter\ntype 2\nEnter\nEsc\n");
  PRISUMMA();
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Summary02");  // the last of the two
  EXPECT_EQ(at(1, 8, 68), "200.00");
}

TEST_F(SummarySheet, PurchaseBarrelageBarOfAMainstockHouseHasNoBarrelage) {
  // Changed after the bars were calculated, so the test concerns what the sheet shows for this
  // setting. The headings must go as well as the figures.
  CALCBARREL = 2;
  PRINTSUM(true, "01");
  EXPECT_EQ(at(1, 5, 93), "");
  EXPECT_EQ(at(1, 6, 93), "");
  EXPECT_EQ(at(1, 8, 94), "");
  EXPECT_EQ(at(1, 29, 94), "");
}

// A single-bar house entering purchases by delivery note.
class SupplierAnalysis : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    // Made before the house opens, so that ALLOPEN opens them with the rest.
    ASSERT_TRUE(FILEMAKE(kHouse, "PURC"));
    ASSERT_TRUE(FILEMAKE(kHouse, "SUPP"));
    makeHouse(1, 1);
    category(1, false, 1.2);
    category(2, false, 1.2);
    // Unit costs of 50 and 10 turn the quantities 10 and 5 entered below into purchases of 500.00
    // and 50.00.
    product("010001", {.cost = 50});
    product("020001", {.cost = 10});
    bar("01");
    barFields("01", {{"BARNAME", "MAIN BAR"}, {"TAKEINC", "100"}, {"TAKEEXC", "80"}});
    bar("02");
    barFields("02", {{"BARNAME", "FUNCTION ROOM"}});
    line("01", "010001", 0, 10, 0, 0, 120);  // purchases 500.00
    line("01", "020001", 0, 5, 0, 0, 30);    // purchases 50.00
    DIRECTPURC(true);
  }
  void supplier(const std::string& code, const std::string& name) {
    tb::AreaGuard keep;
    tb::SELECT("SUPP");
    // A failed ASSERT leaves only this helper and not the calling test, which would carry on
    // without the record.
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("SUPPLIER", code);
    tb::REPLACE("DESC", name);
  }
  // Every note is for product 010001 in bar 01, and its value is quantity times cost. A negative
  // quantity makes it a credit, and a supplier code such as "/02" stands for a transfer from that
  // bar.
  void note(const std::string& code, double quantity, double cost) {
    tb::AreaGuard keep;
    tb::SELECT("PURC");
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("BARCODE", "01010001");
    tb::REPLACE("SUPPLIER", code);
    tb::REPLACE("QUANTITY", quantity);
    tb::REPLACE("COST", cost);
  }
};

TEST_F(SupplierAnalysis, BoxOnTheFirstPageAndTheDifferenceInTheLargestCategory) {
  supplier("BRW", "BREWERY LTD");
  note("BRW", 10, 50);   // 500.00
  note("/02", 2, 10);    // 20.00 from the function room
  note("WIN", 1, 40);    // 40.00 from a supplier not on file
  note("BRW", -1, 50);   // a credit of 50.00
  // Calculated after the notes are entered, so that the category figures and the supplier list are
  // based on the same purchases.
  BARCALC("01");
  PRINTSUM(true, "01");
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Summary");
  // Credits stand in their own column and are not taken off the purchases: the brewery shows
  // 500.00 and 50.00. The supplier not on file keeps its line with a blank name, so the total is
  // 500.00 + 20.00 + 40.00 = 560.00.
  expectCells({
      {1, 32, 113, "ANALYSIS OF PURCHASES & CREDITS"},
      {1, 34, 93, "BREWERY LTD"}, {1, 34, 120, "500.00"}, {1, 34, 131, "50.00"},
      {1, 35, 93, "FUNCTION ROOM"}, {1, 35, 120, "20.00"}, {1, 35, 131, ""},
      {1, 36, 93, ""}, {1, 36, 120, "40.00"},
      {1, 38, 120, "560.00"}, {1, 38, 131, "50.00"},
      // Category purchases 550.00 against 560.00 of notes: beer takes the 10.00.
      {1, 8, 120, "510.00"}, {1, 9, 120, "50.00"}, {1, 29, 120, "560.00"},
      {1, 8, 131, "50.00"}, {1, 29, 131, "50.00"},
  });
}

TEST_F(SupplierAnalysis, EightSuppliersMoveTheListToASecondPage) {
  // Eight is one more than the box on the first page holds. Supplier n has a note of n.00, so the
  // total is 36.00, and on the second page it stands on row 10 + n.
  for (int n = 1; n <= 8; ++n) {
    const std::string code = "S" + twoDigits(n);
    supplier(code, "SUPPLIER " + twoDigits(n));
    note(code, 1, n);
  }
  BARCALC("01");
  PRINTSUM(true, "01");
  ASSERT_EQ(doc().pages.size(), 2u);
  EXPECT_EQ(at(1, 32, 113), "");
  const auto* title = doc().find(2, "ANALYSIS OF PURCHASES & CREDITS");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->row, 7);
  EXPECT_EQ(title->gridCols, 80);
  EXPECT_EQ(at(2, 11, 18), "SUPPLIER 01");
  EXPECT_EQ(at(2, 18, 18), "SUPPLIER 08");
  EXPECT_EQ(at(2, 18, 48), "8.00");
  EXPECT_EQ(at(2, 21, 48), "36.00");
  EXPECT_EQ(at(2, 21, 59), "0.00");
}

TEST_F(SupplierAnalysis, SixtySuppliersPrintFiftyOneAndOther) {
  // Suppliers 1 to 51 fill rows 11 to 61. The other nine, at 1.00 each, become the 9.00 of "Other"
  // on row 62, while the total still counts 60.00.
  for (int n = 1; n <= 60; ++n) {
    const std::string code = "S" + twoDigits(n);
    supplier(code, "SUPPLIER " + twoDigits(n));
    note(code, 1, 1);
  }
  BARCALC("01");
  PRINTSUM(true, "01");
  ASSERT_EQ(doc().pages.size(), 2u);
  EXPECT_EQ(at(2, 61, 18), "SUPPLIER 51");
  EXPECT_EQ(at(2, 62, 18), "Other");
  EXPECT_EQ(at(2, 62, 48), "9.00");
  EXPECT_EQ(at(2, 63, 18), "");
  EXPECT_EQ(at(2, 65, 48), "60.00");
}

TEST_F(SupplierAnalysis, CreditTypesInTheBoxOrPastSevenOnTheSecondPage) {
  // Without delivery notes there are no suppliers to list, and the same space analyses the credits
  // by type.
  DIRECTPURC(false);
  auto credits = [&](int types) {
    tb::AreaGuard keep;
    tb::SELECT("CRED");
    // Both tables are emptied first, so a second call replaces the earlier credits instead of
    // adding to them.
    tb::ZAP();
    tb::SELECT("CTRN");
    tb::ZAP();
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("BAR", "01");
    tb::REPLACE("ITEMCODE", "020001");
    tb::REPLACE("BARCODE", "01020001");
    for (int n = 1; n <= types; ++n) {
      tb::REPLACE("CRED" + std::to_string(n), static_cast<double>(n));  // n bottles at 10.00
      tb::SELECT("CRED");
      ASSERT_TRUE(tb::APPENDBLANK());
      tb::REPLACE("CREDTYPE", n);
      tb::REPLACE("CREDDESC", "TYPE " + std::to_string(n));
      // REPLACE writes to the selected table, so the transaction record has to be selected again
      // before the next CRED field is filled.
      tb::SELECT("CTRN");
    }
  };
  credits(2);
  BARCALC("01");
  PRINTSUM(true, "01");
  ASSERT_EQ(doc().pages.size(), 1u);
  expectCells({{1, 32, 114, "ANALYSIS OF CREDITS"}, {1, 34, 104, "TYPE 1"}, {1, 34, 131, "10.00"},
               {1, 35, 104, "TYPE 2"}, {1, 35, 131, "20.00"}, {1, 37, 131, "30.00"}, {1, 37, 120, ""}});

  // Nine types at n x 10.00 come to 450.00. They are too many for the box, so its title must
  // vanish from page one.
  credits(9);
  PRINTSUM(true, "01");
  ASSERT_EQ(doc().pages.size(), 2u);
  expectCells({{1, 32, 114, ""}, {2, 7, 40, "ANALYSIS OF CREDITS"}, {2, 19, 18, "TYPE 9"}, {2, 19, 59, "90.00"},
               {2, 19, 48, ""}, {2, 22, 59, "450.00"}, {2, 22, 48, ""}});
}

}  // namespace

}  // namespace qv::testing
