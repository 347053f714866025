// The extended sheet and its cost variant on the recording device: the columns
// with and without suppliers, heading and must-stock items, days of stock, the
// mainstock's columns, credit-type lines, the excluded category's totals and
// page breaks.
#include "app/reports/items/PRIEXTEN.h"

#include "app/settings/HOUSEVAR.h"
#include "items_fixture.h"

namespace qv::testing {

namespace {

class ExtendedSheet : public ItemReportTest {};

TEST_F(ExtendedSheet, ABarWithoutSuppliersPrintsTheNarrowColumns) {
  PRINTEXT(true, "01");
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Extended01");
  expectCells({
      {1, 5, 7, "Description"}, {1, 5, 35, "Size"}, {1, 5, 42, "Cost"}, {1, 5, 51, "Selling"},
      {1, 5, 73, "Opening"}, {1, 5, 81, "Transfers"}, {1, 6, 85, "In"}, {1, 5, 91, "Transfers"},
      {1, 5, 111, "Sales"}, {1, 5, 121, "Sales at"}, {1, 6, 121, "Selling"}, {1, 5, 133, "Days"},
      {1, 8, 7, "BEER"},
      {1, 10, 7, "BITTER"}, {1, 10, 35, "PT"}, {1, 10, 40, "50.00"}, {1, 10, 49, "120.00"}, {1, 10, 67, "50.0"},
      {1, 10, 77, "2.0"}, {1, 10, 87, "10.0"}, {1, 10, 105, "2.0"}, {1, 10, 114, "10.0"},
      {1, 10, 125, "1200.00"}, {1, 10, 133, "6"},
      // the category totals, four rows before the next category
      {1, 11, 77, "2.0"}, {1, 11, 114, "10.0"}, {1, 12, 122, "SALES AT SELLING"}, {1, 12, 130, "1200.00"},
      {1, 13, 122, "CLOSING AT COST"}, {1, 13, 130, "100.00"}, {1, 14, 130, "500.00"},
      {1, 15, 7, "SPIRITS"}, {1, 17, 7, "GIN"},
      {1, 63, 7, "FINAL TOTALS"}, {1, 64, 130, "1500.00"}, {1, 65, 7, "LC 002"}, {1, 65, 130, "100.00"},
      {1, 66, 130, "600.00"}, {1, 70, 7, "Ref:007"}, {1, 70, 126, "Page   1"},
  });
  EXPECT_EQ(at(1, 5, 82), "");  // no purchases and credits headings in a bar of a mainstock house
}

TEST_F(ExtendedSheet, SuppliersMoveTheColumnsRight) {
  details("010001", {"BITTER", "PT", "ABC", "", 0});
  PRINTEXT(true, "01");
  expectCells({{1, 5, 12, "Description"}, {1, 10, 7, "ABC"}, {1, 10, 12, "BITTER"}, {1, 10, 45, "50.00"},
               {1, 10, 53, "120.00"}, {1, 10, 69, "50.0"}, {1, 10, 78, "2.0"}});
}

TEST_F(ExtendedSheet, MarkedItemsChangedPricesAndDaysOfStock) {
  struct Case {
    const char* keep;
    double oldcost, clos, sale;
    const char* gp;
    const char* days;
  };
  // H: a heading item in the heading style without GP% and days; a stock held
  // with nothing sold shows 300 days and "+".
  const Case cases[] = {{"", 50, 2, 10, "50.0", "6"}, {"H", 50, 2, 10, "", ""}, {"", 45, 4, 0, "50.0", "300+"}};
  for (const Case& c : cases) {
    details("010001", {"BITTER", "PT", "", c.keep, 0, c.oldcost});
    lineFields("01", "010001", {{"CLOS", c.clos}, {"SALE", c.sale}});
    PRINTEXT(true, "01");
    SCOPED_TRACE(c.keep);
    const auto days = doc().textsAt(1, 10);
    std::string gp, daysText, cost;
    for (const auto& o : days) {
      if (o.col == 67) gp = trim(o.text);
      if (o.col == 133) daysText += trim(o.text);
      if (o.col == 40 && cost.empty()) cost = trim(o.text);
    }
    EXPECT_EQ(gp, c.gp);
    EXPECT_EQ(op(1, 10, 7)->font.style, std::string(c.keep) == "H" ? printing::style::Heading : printing::style::Plain);
    EXPECT_EQ(cost, "50.00");
    EXPECT_EQ(has(1, "*"), c.oldcost != 50);
  }
  // The days' "+" follows the figure.
  std::string shown;
  for (const auto& o : doc().textsAt(1, 10))
    if (o.col == 133 || o.text == "+") shown += trim(o.text);
  EXPECT_EQ(shown, "300+");
}

TEST_F(ExtendedSheet, MustStockBulletAndItsLegend) {
  details("020001", {"GIN", "25", "", "M", 0});
  PRINTEXT(true, "01");
  const auto* bullet = doc().find(1, "\x95");
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(bullet->col, 6);
  EXPECT_EQ(bullet->font.colour, 10 + 120 * 256 + 10 * 65536);
  EXPECT_EQ(at(1, 70, 9 + 18 + 6), "Must Stock Item");
  EXPECT_EQ(at(1, 70, 25 + 18 + 6), "* New Cost or Selling Price");
  EXPECT_EQ(at(1, 70, 70 + 18 + 6), "GP% excludes 20.0% VAT");
}

TEST_F(ExtendedSheet, TheMainstockHasNoSellingColumnsAndCreditTypeLines) {
  // A mainstock's credit line under the item: the credit types in place of its
  // one credits figure.
  {
    tb::AreaGuard keep;
    tb::SELECT("CRED");
    tb::APPENDBLANK();
    tb::REPLACE("CREDTYPE", 2.0);
    tb::REPLACE("CREDDESC", "BREAKAGES");
    tb::SELECT("CTRN");
    tb::APPENDBLANK();
    tb::REPLACE("BAR", "00");
    tb::REPLACE("ITEMCODE", "010001");
    tb::REPLACE("BARCODE", "00010001");
    tb::REPLACE("CRED2", 1.0);
    tb::REPLACE("CREDTL", 1.0);
  }
  PRINTEXT(true, "00");
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Extended00");
  expectCells({{1, 5, 81, "Purchases"}, {1, 5, 92, "Credits"}, {1, 5, 111, "Issues"}, {1, 5, 51, ""},
               {1, 5, 121, ""}, {1, 10, 49, ""}, {1, 10, 67, ""}, {1, 10, 125, ""}, {1, 10, 96, ""},
               {1, 11, 8, "CR"}, {1, 11, 11, "BREAKAGES"}, {1, 11, 96, "1.0"}, {1, 64, 122, ""},
               {1, 65, 122, "CLOSING AT COST"}});
}

TEST_F(ExtendedSheet, TheExcludedCategoryPrintsItsSalesButTotalsNone) {
  CONSEXCLUDE = "2";
  PRINTEXT(true, "01");
  // GIN's line keeps its own sales value; its category's sales totals are 0.00.
  expectCells({{1, 17, 125, "300.00"}, {1, 19, 130, "0.00"}, {1, 21, 130, "0.00"}, {1, 64, 130, "1200.00"}});
}

TEST_F(ExtendedSheet, TheCostVariantValuesTheMovementAtCost) {
  PRINTEXTCOST(true, "01");
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Extended Cost01");
  expectCells({{1, 5, 121, "Sales Cost"}, {1, 6, 121, "Calculated"}, {1, 10, 77, "100.00"}, {1, 10, 87, "500.00"},
               {1, 10, 105, "100.00"}, {1, 10, 114, "500.00"}, {1, 10, 125, "500.00"},
               // its category totals are the columns' totals at cost
               {1, 11, 77, "100.00"}, {1, 11, 125, "500.00"}, {1, 12, 130, "1200.00"}});
}

TEST_F(ExtendedSheet, ANewCategoryBelowRow63StartsANewPageContinuedOnes) {
  for (int n = 2; n <= 60; ++n) {
    const std::string code = "0100" + twoDigits(n);
    product(code, {.cost = 1});
    line("01", code, 1, 0, 0, 1, 2);
  }
  PRINTEXT(true, "01");
  ASSERT_EQ(doc().pages.size(), 2u);
  EXPECT_EQ(at(2, 8, 7), "BEER Contd.");
  EXPECT_EQ(at(1, 70, 126), "Page   1");
  EXPECT_EQ(at(2, 70, 126), "Page   2");
  EXPECT_EQ(at(2, 65, 7), "LC 061");
}

}  // namespace

}  // namespace qv::testing
