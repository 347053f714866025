// The valuation list on the recording device: one bar and the consolidated
// list (one row per item over all bars), category and final totals, the food
// layout with selling prices, heading items and the page footer.
#include "app/reports/items/PRIINVEN.h"

#include "app/settings/SETGET.h"
#include "items_fixture.h"

namespace qv::testing {

namespace {

class ValuationList : public ItemReportTest {};

TEST_F(ValuationList, ConsolidatedAddsOneItemsHoldingsInEveryBar) {
  inDocument([] { PRIINVEN(false, ""); });
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(at(1, 1, 68), "STOCK ON HAND");
  EXPECT_EQ(at(1, 2, 68), "as at 31st March 2024");
  EXPECT_EQ(at(1, 2, 34), "CONSOLIDATED REPORT");
  // 10 characters per inch, base 3: BITTER held 14 + 2 + 1 = 17 at 50.000.
  const auto* bitter = doc().find(1, "BITTER");
  ASSERT_NE(bitter, nullptr);
  EXPECT_EQ(bitter->gridCols, 80);
  expectCells({{1, 9, 10, "BEER"}, {1, 11, 10, "BITTER"}, {1, 11, 38, "PT"}, {1, 11, 45, "50.000"},
               {1, 11, 55, "17.0"}, {1, 11, 66, "850.00"},
               // category total: one row down a rule, the total beneath it
               {1, 14, 66, "850.00"}, {1, 12, 66, ""}, {1, 13, 66, ""},
               // GIN holds nothing anywhere: no row, no SPIRITS heading
               {1, 15, 10, ""}});
  EXPECT_EQ(at(1, 17, 56), "TOTAL STOCK ON HAND AT COST");
  EXPECT_EQ(at(1, 17, 66), "850.00");
  EXPECT_EQ(op(1, 17, 56)->font.style, printing::style::Bold);
  EXPECT_EQ(at(1, 70, 7), "Ref:007    LC 001");
  EXPECT_EQ(at(1, 70, 126), "Page   1");
}

TEST_F(ValuationList, OneBarStandaloneNamesItsDocumentByTheBar) {
  screen::stuff("n02\r");  // not consolidated: bar 02
  PRIINVEN(true);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Valuation02");
  EXPECT_EQ(at(1, 2, 34), "PUBLIC BAR");
  EXPECT_EQ(at(1, 11, 55), "1.0");
  EXPECT_EQ(at(1, 11, 66), "50.00");
}

TEST_F(ValuationList, HeadingItemsAndTheFoodLayout) {
  details("020001", {"SPIRIT RANGE", "", "", "H", 0});
  STOCKTYPE(2);
  PFOODSELL(true);
  details("010001", {"BITTER", "PT", "", "", 4});
  inDocument([] { PRIINVEN(false, "01"); });
  // 17 characters per inch, base 6: item price 120 / 4, GP% of 100 net against 50.
  expectCells({{1, 11, 19, "BITTER"}, {1, 11, 53, "50.000"}, {1, 11, 73, "100.00"}, {1, 11, 84, "30.00"},
               {1, 11, 93, "4.0"}, {1, 11, 102, "120.00"}, {1, 11, 111, "50.0"},
               {1, 16, 19, "SPIRITS"}, {1, 18, 19, "SPIRIT RANGE"}, {1, 18, 53, ""}});
}

}  // namespace

}  // namespace qv::testing
