// The trading account and the summary sheet of the fixture house written as real
// PDF files into the reports folder, read back with pdftotext and pdfinfo; a
// picture that cannot be read and a folder that cannot be written.
#include <array>
#include <cstdio>
#include <fstream>
#include <regex>

#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/reports/audit/PRIBARREL.h"
#include "app/reports/audit/PRINDEL.h"
#include "app/reports/audit/PRISUMMA.h"
#include "app/reports/audit/PRITRADI.h"
#include "report_fixture.h"

namespace qv::testing {

namespace {

// Prints whole reports to disk and compares the text extracted from them, so layout, file name and
// figures are tested together. SetUp builds the house and runs BARCALCALL before any print, and
// each test then adds what it needs, such as allowances, deliveries or another output folder. The
// print call writes the file under a name made of date, job, house and report; text() or info()
// then runs an external tool on it, and expectLines looks for the expected fragments.
class ReportPdf : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    // Comes after the base SetUp so that nothing set there can undo it; these tests need files on
    // disk, not a recording.
    printing::kit().setRecordEverything(false);
    makeFixtureHouse();
    BARCALCALL();
  }
  std::filesystem::path reports() const { return root_ / "reports"; }
  std::string text(const std::string& file) const {
    // The quotes keep the blanks and the & in the report names from being read by the shell.
    // -layout keeps the columns of a row on one line, and the final - sends the text to standard
    // output.
    return run("pdftotext -layout '" + (reports() / file).string() + "' -");
  }
  std::string info(const std::string& file) const {
    return run("pdfinfo '" + (reports() / file).string() + "'");
  }
};

TEST_F(ReportPdf, TradingAccount) {
  PRINTTRA(true);
  const std::string file = "240331-001-Crown & Anchor-T Acc.pdf";
  ASSERT_TRUE(std::filesystem::exists(reports() / file));
  const std::string pages = info(file);
  // The line end in the pattern keeps a count such as 10 from passing as 1.
  EXPECT_TRUE(std::regex_search(pages, std::regex(R"(Pages:\s+1\n)"))) << pages;
  EXPECT_NE(pages.find("(A4)"), std::string::npos) << pages;
  // The bars add up to the totals: 1440.00 + 500.00 = 1940.00, and without VAT 1200.00 + 416.67 =
  // 1616.67. The profit of 816.67 on that is 50.5 percent. A surplus of 32.00 against a shortage
  // of 60.00 nets to -28.00, which is 1.4 percent of 1940.00.
  expectLines(text(file), {
                              {"LIQUOR TRADING ACCOUNT"},
                              {"BEER", "87.5", "50.0", "14.00", "600.00", "1000.00", "50.00", "850.00", "700.00", "700.00", "34"},
                              {"LOUNGE", "1440.00", "1200.00", "600.00", "52.0", "50.0", "10.00", "60.00", "-4.2"},
                              {"PUBLIC BAR", "500.00", "416.67", "216.67", "48.7", "52.0", "4.00", "32.00", "6.4", "12.00"},
                              {"FINAL TOTALS", "1940.00", "1616.67", "816.67", "51.2", "50.5", "14.00", "32.00", "60.00"},
                              {"NET RESULT SHORTAGE", "-28.00", "-1.4", "% OF SALES"},
                              {"TAKINGS Incl VAT", "11940.00"},
                          });
}

TEST_F(ReportPdf, SummarySheetWithAnAnalysisPage) {
  PRINTSUM(true, "00");
  const std::string file = "240331-001-Crown & Anchor-Summary00.pdf";
  ASSERT_TRUE(std::filesystem::exists(reports() / file));
  const std::string pages = info(file);
  EXPECT_TRUE(std::regex_search(pages, std::regex(R"(Pages:\s+1\n)"))) << pages;
  EXPECT_NE(pages.find("(A4)"), std::string::npos) << pages;
  // The shortage of the trading account again, but without its minus sign: here the word SHORTAGE
  // carries it.
  expectLines(text(file), {
                              {"CONSOLIDATED SUMMARY"},
                              {"BEER", "34", "87.5", "50.0", "700.00", "1680.00", "*", "14.00", "850.00", "1000.00", "50.00"},
                              {"ESTIMATED GROSS PROFIT", "EXCL. VAT", "840.00"},
                              {"1.4", "%", "OF SALES", "RESULT SHORTAGE", "INCL. VAT", "28.00"},
                          });
}

TEST_F(ReportPdf, SummarySheetLinesAddUpAndPercentagesStandApart) {
  // Only the first adjustment gets its own line; 20.00 and 30.00 are summed as 50.00 under OTHER
  // ADJUSTMENTS.
  for (int n = 1; n <= 3; ++n) allowance("01", false, "V", "ADJUSTMENT " + std::to_string(n), "00", 0, 10.0 * n);
  // Six allowances are listed singly, and the last two, 7 and 8, make the 15.00 of OTHER
  // ALLOWANCES.
  for (int n = 1; n <= 8; ++n) allowance("01", true, "V", "ALLOWANCE " + std::to_string(n), "00", 0, n);
  PRINTSUM(true, "01");
  const std::string file = "240331-001-Crown & Anchor-Summary01.pdf";
  ASSERT_TRUE(std::filesystem::exists(reports() / file));
  const std::string page = text(file);
  expectLines(page, {
                        {"ADJUSTMENT 1", "10.00"},
                        {"OTHER ADJUSTMENTS", "50.00"},
                        {"ALLOWANCE 6", "6.00"},
                        {"OTHER ALLOWANCES", "15.00"},
                        {"% PROFIT", "ESTIMATED GROSS PROFIT"},
                        {"% OF SALES", "RESULT"},
                    });
  // An entry summed under OTHER must not be listed as well, or the column would count it twice.
  EXPECT_EQ(page.find("ADJUSTMENT 3"), std::string::npos);
  EXPECT_EQ(page.find("ALLOWANCE 8"), std::string::npos);
}

TEST_F(ReportPdf, AnUnreadableLogoPrintsTheReportWithoutIt) {
  std::filesystem::create_directories(root_ / "images");
  // The unnamed stream is destroyed at the end of the statement, so the file is complete and
  // closed before the report looks for it.
  std::ofstream(root_ / "images" / "SAB - Ledger & Cask.jpg") << "not a picture";
  PRINTTRA(true);
  const std::string file = "240331-001-Crown & Anchor-T Acc.pdf";
  ASSERT_TRUE(std::filesystem::exists(reports() / file));
  expectLines(text(file), {{"FINAL TOTALS", "1940.00"}});
}

TEST_F(ReportPdf, AFolderThatCannotBeWrittenIsReportedAndCancelled) {
  PDFLOCATION((root_ / "missing").string() + "/");
  screen::loadScript("snap box\nEsc\n");
  PRINTTRA(true);
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_NE(screen::lastSnap().find((root_ / "missing").string()), std::string::npos) << screen::lastSnap();
  // Cancelling has to close the document too; the report printed below starts from that state.
  EXPECT_FALSE(printing::kit().documentOpen());
  EXPECT_FALSE(std::filesystem::exists(root_ / "missing"));
  // The next report into a folder that is there prints.
  PDFLOCATION(reports().string() + "/");
  PRINTSUM(true, "01");
  EXPECT_TRUE(std::filesystem::exists(reports() / "240331-001-Crown & Anchor-Summary01.pdf"));
}

TEST_F(ReportPdf, SalesBarrelage) {
  PRIBARREL(true, true);
  const std::string file = "240331-001-Crown & Anchor-Barrelage.pdf";
  ASSERT_TRUE(std::filesystem::exists(reports() / file));
  // The item code is printed without its leading zero, and the totals repeat the 14.00 of the item
  // row.
  expectLines(text(file), {
                              {"SALES BARRELAGE"},
                              {"Quantity", "Sales Barrelage"},
                              {"Year to Date"},
                              {"BEER"},
                              {"10001", "50.00", "1.0", "14.00", "14.00"},
                              {"TOTALS", "14.00", "14.00"},
                              {"Ref:000", "Page", "1"},
                          });
}

TEST_F(ReportPdf, DeliveryDetails) {
  ASSERT_TRUE(FILEMAKE(kHouse, "PURC"));
  ASSERT_TRUE(FILEMAKE(kHouse, "SUPP"));
  // Everything is closed and opened again so that the Supp and Purc areas selected below stand on
  // the files just made.
  tb::CLOSEALL();
  ALLOPEN();
  {
    tb::AreaGuard keep;
    tb::SELECT(Area::Supp);
    tb::APPENDBLANK();
    tb::REPLACE("SUPPLIER", "BRW");
    tb::REPLACE("DESC", "BREWERY LTD");
    tb::REPLACE("SUPPTYPE", 1);
    tb::SELECT(Area::Purc);
    // Naming std::pair once lets the compiler deduce the list's type; the second entry takes it
    // over. Its negative quantity tests a line that reduces the total.
    for (const auto& [item, qty] : {std::pair{"010001", 20.0}, {"020001", -1.0}}) {
      tb::APPENDBLANK();
      // The key is the two-digit bar followed by the six-digit item, here 00010001 for the
      // mainstock.
      tb::REPLACE("BARCODE", std::string("00") + item);
      tb::REPLACE("SUPPLIER", "BRW");
      tb::REPLACE("DELNOTE", "D17");
      tb::REPLACE("DATE", Date::fromYMD(2024, 3, 12));
      tb::REPLACE("QUANTITY", qty);
      tb::REPLACE("COST", 50.0);
    }
  }
  // Bar, selection and sort order are given both to DELFUL, which supplies the rows, and to the
  // print, so the two must agree.
  PRINTDFULL(true, DELFUL("00", DelSelection::All, DelSort::Supplier, false), DelSelection::All, DelSort::Supplier,
             "00", "MAINSTOCK", false);
  const std::string file = "240331-001-Crown & Anchor-Del Detail.pdf";
  ASSERT_TRUE(std::filesystem::exists(reports() / file));
  // Both lines cost 50.00 a unit: 20.0 gives 1000.00 and -1.0 gives -50.00, hence the totals 19.0
  // and 950.00.
  expectLines(text(file), {
                              {"DELIVERY DETAILS"},
                              {"Supplier", "Delivery", "Delivery", "Code", "Description", "Size", "Quantity", "Cost",
                               "Value"},
                              {"BREWERY LTD", "12/03/24", "D17", "10001", "20.0", "50.00", "1000.00"},
                              {"20001", "-1.0", "50.00", "-50.00"},
                              {"TOTAL", "19.0", "950.00"},
                              {"Page 1", "LAST PAGE"},
                          });
}

}  // namespace

}  // namespace qv::testing
