// The trading account of the fixture house on the recording device: its figures
// at their grid positions, the net result, the year to date, and the layout
// switches (purchase barrelage, notes, more bars than the table holds).
#include "app/reports/audit/PRITRADI.h"

#include "app/results/TOTCALC.h"
#include "report_fixture.h"

namespace qv::testing {

namespace {

// Prepares the fixture house but leaves the calculation to each test, since some change bars or
// settings first. print() calculates and then prints; tests that post figures in between, or
// expect other than one page, call the two steps themselves.
class TradingAccount : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    makeFixtureHouse();
  }
  void print() {
    BARCALCALL();
    PRINTTRA(true);
    ASSERT_EQ(doc().pages.size(), 1u);
  }
};

TEST_F(TradingAccount, CategoryTableFromTheHouseTotalsAndTheMainstock) {
  print();
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-T Acc");
  EXPECT_EQ(doc().device, printing::Device::Pdf);
  const auto* title = doc().find(1, "LIQUOR TRADING ACCOUNT");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->row, 4);
  EXPECT_EQ(title->gridCols, 80);
  EXPECT_EQ(title->font.style, printing::style::Heading);
  // Beer adds up across its row: 600.00 + 1000.00 - 50.00 - 850.00 = 700.00. That is 87.5% of the
  // 800.00 total.
  expectCells({
      {1, 10, 8, "BEER"}, {1, 10, 36, "87.5"}, {1, 10, 44, "50.0"}, {1, 10, 51, "14.00"}, {1, 10, 64, "600.00"},
      {1, 10, 76, "1000.00"}, {1, 10, 88, "50.00"}, {1, 10, 100, "850.00"}, {1, 10, 111, "700.00"},
      {1, 10, 124, "700.00"}, {1, 10, 133, "34"},
      {1, 11, 8, "SPIRITS"}, {1, 11, 36, "12.5"}, {1, 11, 44, "60.0"}, {1, 11, 51, ""}, {1, 11, 64, "50.00"},
      {1, 11, 76, ""}, {1, 11, 100, ""}, {1, 11, 111, "100.00"}, {1, 11, 133, ""},
      // The other 18 categories have no figures: no rows.
      {1, 12, 8, ""},
      {1, 31, 36, "100.0"}, {1, 31, 51, "14.00"}, {1, 31, 64, "650.00"}, {1, 31, 76, "1000.00"}, {1, 31, 88, "50.00"},
      {1, 31, 100, "850.00"}, {1, 31, 111, "800.00"}, {1, 31, 124, "800.00"}, {1, 31, 133, "30"},
  });
  EXPECT_EQ(at(1, 7, 51), "Sales");
  EXPECT_EQ(at(1, 8, 51), "Barrelge");
}

TEST_F(TradingAccount, BarResultsCellarDifferencesAndFinalTotals) {
  print();
  // Column 100 takes a surplus and column 112 a shortage, both without a sign; the percentage
  // carries it. The lounge took 1440.00 and is 60.00 short, -4.2%. The public bar took 500.00
  // against 480.00 less 12.00 of allowances, so it is 32.00 over, 6.4%.
  expectCells({
      {1, 39, 8, "LOUNGE"}, {1, 39, 40, "1440.00"}, {1, 39, 52, "1200.00"}, {1, 39, 65, "600.00"}, {1, 39, 73, "52.0"},
      {1, 39, 80, "50.0"}, {1, 39, 89, "10.00"}, {1, 39, 100, ""}, {1, 39, 112, "60.00"}, {1, 39, 121, "-4.2"},
      {1, 39, 131, ""},
      {1, 40, 8, "PUBLIC BAR"}, {1, 40, 40, "500.00"}, {1, 40, 52, "416.67"}, {1, 40, 65, "216.67"},
      {1, 40, 73, "48.7"}, {1, 40, 80, "52.0"}, {1, 40, 89, "4.00"}, {1, 40, 100, "32.00"}, {1, 40, 112, ""},
      {1, 40, 121, "6.4"}, {1, 40, 131, "12.00"},
      {1, 41, 8, ""},  // the mainstock is no bar row
      {1, 49, 100, "32.00"}, {1, 49, 112, "60.00"}, {1, 49, 121, "-1.4"}, {1, 49, 131, "12.00"},
      {1, 51, 8, "CELLAR DIFFERENCES"}, {1, 51, 65, ""}, {1, 51, 89, ""},
      {1, 53, 8, "FINAL TOTALS"}, {1, 53, 40, "1940.00"}, {1, 53, 52, "1616.67"}, {1, 53, 65, "816.67"},
      {1, 53, 73, "51.2"}, {1, 53, 80, "50.5"}, {1, 53, 89, "14.00"}, {1, 53, 100, "32.00"}, {1, 53, 112, "60.00"},
  });
  EXPECT_EQ(op(1, 53, 65)->font.style, printing::style::Bold);
  EXPECT_EQ(op(1, 53, 73)->font.style, printing::style::Plain);
  EXPECT_EQ(op(1, 53, 65)->justify, printing::Justify::Decimal);
}

TEST_F(TradingAccount, NetShortageSignedWithItsShareOfSales) {
  print();
  // The smaller side is carried across to be set against the larger: 60.00 short less 32.00 over
  // leaves 28.00 short, which is 1.4% of the 1940.00 taken.
  EXPECT_EQ(at(1, 55, 112), "32.00");
  EXPECT_EQ(at(1, 57, 101), "NET RESULT SHORTAGE");
  EXPECT_EQ(at(1, 57, 112), "-28.00");
  EXPECT_EQ(at(1, 57, 121), "-1.4% OF SALES");
  EXPECT_EQ(op(1, 57, 112)->font.style, printing::style::Bold);
}

TEST_F(TradingAccount, NetSurplusAndNegativeCellarReceiptsInTheSurplusColumn) {
  bar("50");
  // Raises the lounge from 1440.00 to 1600.00, turning its 60.00 shortage into 100.00 over and the
  // house takings into 2100.00.
  barFields("01", {{"TAKEINC", "1600"}});
  BARCALCALL();
  // Cellar differences as posted: receipts of stock found, not lost.
  barFields("50", {{"BARNAME", "CELLAR DIFFS"}, {"ESTIRECETL", "-24"}, {"PURCCOSTTL", "0"}, {"CREDCOSTTL", "0"}});
  PRINTTRA(true);
  // Bars: 100.00 over + 32.00 over = 132.00; the cellar's 24.00 joins the surplus.
  EXPECT_EQ(at(1, 51, 100), "24.00");
  EXPECT_EQ(at(1, 53, 100), "156.00");
  EXPECT_EQ(at(1, 53, 112), "0.00");
  EXPECT_EQ(at(1, 57, 89), "NET RESULT SURPLUS");
  EXPECT_EQ(at(1, 57, 100), "156.00");
  EXPECT_EQ(at(1, 57, 109), "7.4% OF SALES");  // 156 / 2100
  EXPECT_EQ(at(1, 55, 100), "0.00");
  EXPECT_EQ(at(1, 41, 8), "");  // no row for the cellar differences
}

TEST_F(TradingAccount, YearToDateOfTheBarsWithThisPeriod) {
  print();
  EXPECT_EQ(at(1, 61, 115), "YEAR TO DATE FROM 07/01/24");
  // These are the same year-to-date figures that the summary sheet shows for this house, so the
  // two reports have to agree.
  expectCells({
      {1, 63, 97, "TAKINGS Incl VAT"}, {1, 63, 123, "11940.00"}, {1, 64, 97, "TAKINGS Excl VAT"},
      {1, 64, 123, "9616.67"}, {1, 66, 97, "GROSS PROFIT"}, {1, 66, 123, "4816.67"}, {1, 66, 130, "50.1%"},
      {1, 67, 97, "RESULT SHORTAGE"}, {1, 67, 123, "128.00"}, {1, 67, 130, "1.1%"},
  });
}

TEST_F(TradingAccount, PurchaseBarrelageHasNoBarrelageColumnInTheBarTable) {
  // The set-up has already made a house with the usual barrelage setting. Its tables are closed
  // before their files are deleted, and the folder is made again for the new house.
  tb::CLOSEALL();
  std::filesystem::remove_all(root_ / "data");
  std::filesystem::create_directories(root_ / "data");
  makeFixtureHouse(2);
  print();
  EXPECT_EQ(at(1, 7, 51), "Purchase");
  EXPECT_EQ(at(1, 10, 51), "19.00");  // the mainstock's purchases less credits
  EXPECT_EQ(at(1, 36, 88), "");
  EXPECT_EQ(at(1, 39, 89), "");
  EXPECT_EQ(at(1, 51, 89), "");
  EXPECT_EQ(at(1, 53, 89), "");
}

TEST_F(TradingAccount, NotesFrameOnlyWithMainstockNotes) {
  print();
  // Recognises the notes frame by its top left corner, so other frames on the page are not
  // counted.
  auto frames = [] {
    int n = 0;
    for (const auto& o : doc().pages[0])
      if (o.kind == printing::Operation::Kind::Frame && o.row == 58 && o.col == 6) ++n;
    return n;
  };
  EXPECT_EQ(frames(), 0);
  // The notes belong to the mainstock record "00". Only the printing is repeated, as notes change
  // no figures.
  barFields("00", {{"NOTES2", "Cellar cooler serviced"}});
  PRINTTRA(true);
  EXPECT_EQ(frames(), 1);
  EXPECT_EQ(at(1, 60, 27), "Cellar cooler serviced");
  EXPECT_EQ(op(1, 60, 27)->justify, printing::Justify::Centre);
}

TEST_F(TradingAccount, AMissingMainstockRecordIsCreated) {
  {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    ASSERT_TRUE(tb::SEEK("00"));
    // DELETE marks the record and PACK removes it, so the calculation and the print really start
    // without a mainstock.
    tb::DELETE();
    tb::PACK();
  }
  TOTCALC();
  PRINTTRA(true);
  EXPECT_EQ(barField("00", "BARRELAGTL"), 0);
  tb::AreaGuard keep;
  tb::SELECT("BARS");
  ASSERT_TRUE(tb::SEEK("00"));
  EXPECT_EQ(trim(tb::FIELDC("BARNAME")), "MAINSTOCK");
}

TEST_F(TradingAccount, BarsPastTheNinthContinueOnTheNextPage) {
  // Nine more bars make eleven. Rows 39 to 47 hold nine of them, and the last two start again at
  // row 39 of the second page. With takings of 10 and no sales of stock, each new bar is 10.00
  // over.
  for (int n = 3; n <= 11; ++n) {
    const std::string code = twoDigits(n);
    bar(code);
    barFields(code, {{"BARNAME", "BAR " + code}, {"TAKEINC", "10"}, {"TAKEEXC", "8"}});
  }
  BARCALCALL();
  PRINTTRA(true);
  ASSERT_EQ(doc().pages.size(), 2u);
  EXPECT_EQ(at(1, 47, 8), "BAR 09");
  EXPECT_EQ(at(2, 39, 8), "BAR 10");
  EXPECT_EQ(at(2, 40, 8), "BAR 11");
  EXPECT_EQ(at(2, 39, 100), "10.00");
  // The totals count every bar: 32.00 + 9 x 10.00 over.
  EXPECT_EQ(at(1, 49, 100), "122.00");
}

TEST_F(TradingAccount, ACancelledPrintDialogDrawsNothing) {
  PRINTDEVICE("PRN");
  PRINTDIALOG(1, true);
  // Returning false stands for the user cancelling the dialog.
  printing::kit().setPrintDialog([](printing::DialogChoice&) { return false; });
  BARCALCALL();
  // Remembers what was recorded before, since a cancelled print must leave the previous document
  // as it was and not replace it with an empty one.
  const std::size_t before = doc().pages.size();
  const std::string title = doc().title;
  PRINTTRA(true);
  // The printing kit outlives this test, so the handler is taken out before the checks and cannot
  // cancel a later print.
  printing::kit().setPrintDialog({});
  EXPECT_EQ(doc().pages.size(), before);
  EXPECT_EQ(doc().title, title);
}

}  // namespace

}  // namespace qv::testing
