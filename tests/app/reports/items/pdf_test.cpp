// One real PDF of each item report family, written into the reports folder and
// read back with pdftotext and pdfinfo: the extended sheet, the cellar
// differences, the valuation list with its certificate, and the stock
// worksheets.
#include <regex>

#include "app/reports/items/PRICELLA.h"
#include "app/reports/items/PRIEXTEN.h"
#include "app/reports/items/PRIINVEN.h"
#include "app/reports/items/PRISTOCK.h"
#include "app/reports/items/VALUCERT.h"
#include "items_fixture.h"

namespace qv::testing {

namespace {

// Runs the reports against real output files instead of recorded drawing operations. Setup
// calculates the house's bars, each report call writes a PDF under a fixed title, and the helpers
// turn that title into a file path and read back its text or page count.
class ItemPdf : public ItemReportTest {
 protected:
  void SetUp() override {
    ItemReportTest::SetUp();
    printing::kit().setRecordEverything(false);
    BARCALCALL();
  }
  std::string path(const std::string& title) const {
    return (root_ / "reports" / ("240331-001-Crown & Anchor-" + title + ".pdf")).string();
  }
  // The single quotes matter: the file name holds spaces and an ampersand, which the shell would
  // otherwise interpret.
  std::string text(const std::string& title) const { return run("pdftotext -layout '" + path(title) + "' -"); }
  std::string pages(const std::string& title) const {
    std::smatch m;
    const std::string info = run("pdfinfo '" + path(title) + "'");
    // Without a page count the raw pdfinfo output is returned, so a failed comparison shows what
    // the tool said.
    return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? m[1].str() : info;
  }
};

TEST_F(ItemPdf, EachFamilyWritesItsPdf) {
  PRINTEXT(true, "01");
  EXPECT_EQ(pages("Extended01"), "1");
  expectLines(text("Extended01"), {{"BITTER", "PT", "50.00", "120.00", "50.0", "2.0", "10.0", "2.0", "10.0", "1200.00"},
                                   {"SALES AT SELLING", "1500.00"},
                                   {"Ref:007", "Page", "1"}});
  bar("50");
  line("50", "010001", 0, 2, 0, 0, 3);
  // Bar 50 gets its line after setup's calculation, so it is calculated here. The purchase of 2
  // prints as short: 2 at cost 50.00 is 100.00, at selling 3.00 is 6.00.
  BARCALC("50");
  PRINTCEL(true);
  EXPECT_EQ(pages("Cellar"), "1");
  expectLines(text("Cellar"), {{"CELLAR DIFFERENCES"}, {"10001", "BITTER", "PT", "50.00", "3.00", "2.0", "100.00", "6.00"},
                               {"1 Cellar Differences"}});
  // Both reports pass false to draw into this open document, hence two pages in one file; ENDPRINT
  // must come before reading it.
  ASSERT_TRUE(BEGINREPORT(true, "Certificate and Valuation List", "Cert and Val"));
  VALUATIONCERT(false);
  PSNEWPAGE();
  PRIINVEN(false, "90");
  ENDPRINT(true);
  EXPECT_EQ(pages("Cert and Val"), "2");
  expectLines(text("Cert and Val"), {{"CERTIFICATE OF VALUATION"}, {"BEER", "850.00"}, {"TOTAL STOCK VALUE", "850.00"},
                                     {"STOCK ON HAND"}, {"BITTER", "PT", "50.000", "17.0", "850.00"},
                                     {"TOTAL STOCK ON HAND AT COST", "850.00"}});
  PRISTOCK(true, 9);
  EXPECT_EQ(pages("Blank Stock Forward"), "1");
}

}  // namespace

}  // namespace qv::testing
