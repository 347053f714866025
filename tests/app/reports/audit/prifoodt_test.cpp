// The printed trading account of a gross-profit-only house on the recording
// device: the worked account with its grey target lines, the switches of the
// surplus lines, allowances, a consolidated account (centred, no analysis; no
// target block when one bar lacks it), delivery notes by supplier with
// transfers as "Ex" and "To" entries left out of the consolidated figures, and
// the account as a real PDF read back with pdftotext.
#include <array>
#include <cstdio>

#include "app/jobs/MAKEFILE.h"
#include "app/reports/audit/PRIFOODT.h"
#include "report_fixture.h"

namespace qv::testing {

namespace {

class FoodAccountPrint : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ASSERT_TRUE(FILEMAKE(kHouse, "PURC"));  // the creators close every table: before the house opens
    ASSERT_TRUE(FILEMAKE(kHouse, "SUPP"));
    makeHouse(2, 2);
    FOODTRADING(true);
    ODATE = Date::fromYMD(2024, 3, 3);
    CDATE = Date::fromYMD(2024, 3, 10);
    NNODAYS = 7;
    bar("01");
    bar("02");
    // The worked account: consumption 550.00 against takings of 1,100.00.
    barFields("01", {{"BARNAME", "RESTAURANT"}, {"OPENSTOCK", "1000"}, {"PURC1", "500"}, {"PURC1TITLE", "MEAT"},
                     {"CRED1", "50"}, {"CRED1TITLE", "RETURNS"}, {"STOCHANDTL", "900"}, {"TAKEINC", "1320"},
                     {"TAKEEXC", "1100"}, {"TARGETGPBE", "60"}, {"FYTDDATE", "20240107"},
                     {"FYTDTAKINC", "1000"}, {"FYTDTAKEXC", "900"}, {"FYTDGROSPR", "450"}});
    barFields("02", {{"BARNAME", "CAFE"}, {"OPENSTOCK", "100"}, {"STOCHANDTL", "50"}, {"TAKEINC", "120"},
                     {"TAKEEXC", "100"}});
  }
  static int colourAt(int page, double row, double col) {
    const auto* o = op(page, row, col);
    return o ? o->font.colour : -12345;
  }
};

TEST_F(FoodAccountPrint, TheWorkedAccountOfABar) {
  PRINTFOO(true, "01");
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(doc().title, "240310-001-Crown & Anchor-Trading Ac01");
  const auto* title = doc().find(1, "FOOD TRADING ACCOUNT");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->gridCols, 80);
  expectCells({
      {1, 10, 63, "OPENING STOCK 03/03/24"}, {1, 10, 73, "1000.00"},
      {1, 12, 73, "500.00"}, {1, 15, 73, "1500.00"}, {1, 17, 73, "50.00"}, {1, 20, 73, "1450.00"},
      {1, 22, 73, "900.00"}, {1, 25, 63, "CONSUMPTION AT COST"}, {1, 25, 73, "550.00"},
      {1, 29, 63, "TAKINGS (incl VAT)"}, {1, 29, 73, "1320.00"}, {1, 31, 63, "less VAT @ 20.0%"},
      {1, 31, 73, "220.00"}, {1, 34, 73, "1100.00"},
      {1, 39, 63, "50.00% GROSS PROFIT"}, {1, 39, 73, "550.00"},
      {1, 40, 63, ""},  // no allowances: no "(before allowances)"
      {1, 42, 63, "Target GP 60.0%"},
      {1, 43, 63, "SHORTAGE (at retail incl. VAT)"}, {1, 43, 73, "-330.00"},
      {1, 44, 63, "(at cost excl. VAT)"}, {1, 44, 73, "-110.00"},
      {1, 51, 63, "STOCKHOLDING"}, {1, 51, 75, "11 days"},
      // The analysis on the left.
      {1, 10, 5, "Analysis of PURCHASES"}, {1, 12, 5, "MEAT"}, {1, 12, 35, "500.00"}, {1, 15, 35, "500.00"},
      {1, 18, 5, "Analysis of CREDITS"}, {1, 20, 5, "RETURNS"}, {1, 20, 35, "50.00"},
      // The year to date on the 136-column grid.
      {1, 63, 115, "YEAR to DATE FROM 07/01/24"}, {1, 65, 124, "2320.00"}, {1, 66, 124, "2000.00"},
      {1, 68, 98, "GROSS PROFIT"}, {1, 68, 124, "1000.00"},
  });
  EXPECT_EQ(colourAt(1, 42, 63), 8421504);
  EXPECT_EQ(colourAt(1, 43, 73), 8421504);
  EXPECT_NE(colourAt(1, 39, 63), 8421504);
}

TEST_F(FoodAccountPrint, TheSwitchesAndAllowances) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<Cell> cells;
  };
  const std::vector<Case> cases = {
      {"switch 2: the retail line only", {{"COSTRETAIL", "2"}},
       {{1, 43, 63, "SHORTAGE (at retail incl. VAT)"}, {1, 44, 63, ""}, {1, 50, 63, "STOCKHOLDING"}}},
      {"switch 1: the cost line with its own word", {{"COSTRETAIL", "1"}},
       {{1, 43, 63, "SHORTAGE (at cost excl. VAT)"}, {1, 43, 73, "-110.00"}, {1, 44, 63, ""}}},
      {"a retail allowance of 120.00 and one of 10.00 at cost",
       {{"COSTRETAIL", "0"}, {"TARGETGPBE", "0"}, {"ALLO1", "120"}, {"ALLO1TYPE", "2"}, {"ALLO1TITLE", "STAFF MEALS"},
        {"ALLO2", "10"}, {"ALLO2TYPE", "0"}, {"ALLO2TITLE", "WASTE"}},
       {{1, 40, 63, "(before allowances)"}, {1, 42, 63, "55.00% GROSS PROFIT"}, {1, 43, 63, "(after allowances)"},
        {1, 46, 63, "STOCKHOLDING"}, {1, 26, 5, "Analysis of ALLOWANCES"}, {1, 28, 5, "STAFF MEALS"},
        {1, 29, 5, "WASTE"}}},
  };
  for (const Case& c : cases) {
    barFields("01", c.fields);
    PRINTFOO(true, "01");
    SCOPED_TRACE(c.what);
    expectCells(c.cells);
  }
  const auto* retail = doc().find(1, "120.00");
  ASSERT_NE(retail, nullptr);
  bool found = false;
  for (const auto& o : doc().textsAt(1, 28))
    if (o.text.find("retail") != std::string::npos) found = true;
  EXPECT_TRUE(found);
  found = false;
  for (const auto& o : doc().textsAt(1, 29))
    if (o.text.find("cost") != std::string::npos) found = true;
  EXPECT_TRUE(found) << "a type 0 allowance is at cost";
}

TEST_F(FoodAccountPrint, TheConsolidatedAccountIsCentredWithoutAnalysis) {
  PRINTFOO(true, "00");
  EXPECT_EQ(doc().title, "240310-001-Crown & Anchor-Trading Ac00");
  expectCells({
      {1, 10, 42, "OPENING STOCK 03/03/24"}, {1, 10, 52, "1100.00"}, {1, 25, 52, "600.00"},
      {1, 34, 52, "1200.00"}, {1, 39, 52, "600.00"},
      {1, 42, 42, ""},  // the cafe has no target: no target block
      {1, 46, 42, "STOCKHOLDING"},
      {1, 10, 5, ""},  // no analysis
  });
  // Both bars with a target: the sums of their own targets.
  barFields("02", {{"TARGETGPBE", "50"}});
  PRINTFOO(true, "00");
  // Restaurant -330.00 at retail; cafe (100 - 50 / 0.5) x 1.2 = 0.00; the target is 710.00 of 1,200.00.
  expectCells({{1, 42, 42, "Target GP 59.2%"}, {1, 43, 52, "-330.00"}, {1, 44, 52, "-110.00"}});
}

TEST_F(FoodAccountPrint, DeliveryNotesBySupplierAndTransfers) {
  DIRECTPURC(true);
  {
    tb::AreaGuard keep;
    tb::SELECT("SUPP");
    tb::APPENDBLANK();
    tb::REPLACE("SUPPLIER", "BUT");
    tb::REPLACE("DESC", "BUTCHERS LTD");
    tb::SELECT("PURC");
    const struct {
      const char* barcode;
      const char* supplier;
      double cost;
    } notes[] = {{"01000000", "BUT", 300}, {"01000000", "BUT", 100}, {"01000000", "BUT", -20},
                 {"01000000", "/02", 60}, {"01000000", "/02", -15}, {"01000000", "/07", 5},
                 {"02000000", "/01", 15}};
    for (const auto& n : notes) {
      tb::APPENDBLANK();
      tb::REPLACE("BARCODE", n.barcode);
      tb::REPLACE("SUPPLIER", n.supplier);
      tb::REPLACE("COST", n.cost);
    }
  }
  PRINTFOO(true, "01");
  expectCells({
      {1, 12, 73, "465.00"},  // the notes' purchases
      {1, 17, 73, "35.00"},
      {1, 25, 73, "550.00"},  // the consumption keeps the bar's figures
      {1, 12, 5, "BUTCHERS LTD"}, {1, 12, 35, "400.00"}, {1, 13, 5, "Ex CAFE"}, {1, 13, 35, "60.00"},
      {1, 14, 5, "Ex /07"},  // a transfer from a bar that is gone shows its code
      {1, 22, 5, "BUTCHERS LTD"}, {1, 22, 35, "20.00"}, {1, 23, 5, "To CAFE"}, {1, 23, 35, "15.00"},
  });
  PRINTFOO(true, "00");
  expectCells({
      {1, 12, 73, "400.00"}, {1, 17, 73, "20.00"},  // transfers left out of the house's figures
      {1, 12, 5, "BUTCHERS LTD"}, {1, 13, 5, ""},
  });
}

std::string run(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ::pclose(p);
  }
  return out;
}

TEST_F(FoodAccountPrint, TheAccountAsARealPdf) {
  printing::kit().setRecordEverything(false);
  PRINTFOO(true, "01");
  const std::string text =
      run("pdftotext -layout '" + (root_ / "reports" / "240310-001-Crown & Anchor-Trading Ac01.pdf").string() + "' -");
  for (const char* expected : {"FOOD TRADING ACCOUNT", "CONSUMPTION AT COST", "550.00", "50.00% GROSS PROFIT",
                               "SHORTAGE (at retail incl. VAT)", "-330.00", "-110.00", "11 days"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace
}  // namespace qv::testing
