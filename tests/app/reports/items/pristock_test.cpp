// The stock worksheets on the recording device: which lines a sheet keeps, the
// gaps between categories, the adjustments block, blank sheets, the grid
// colour, the new-item page with the Stock Forward summary and the
// information sheet.
#include "app/reports/items/PRISTOCK.h"

#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PRINTSES.h"
#include "items_fixture.h"

namespace qv::testing {

namespace {

constexpr double kCode = 13 + 6 + 13;  // layout A: stop 2 + 13

class StockSheets : public ItemReportTest {
 protected:
  // The item codes printed on a page, in row order.
  static std::vector<std::string> codes(int page) {
    std::vector<std::string> out;
    for (const auto& o : doc().pages.at(static_cast<std::size_t>(page - 1)))
      if (o.kind == printing::Operation::Kind::Text && o.col == kCode && o.row > 4) out.push_back(trim(o.text));
    return out;
  }
  static int count(int page, printing::Operation::Kind kind) {
    int n = 0;
    for (const auto& o : doc().pages.at(static_cast<std::size_t>(page - 1)))
      if (o.kind == kind) ++n;
    return n;
  }
  // n more beer items in the lounge, each with something to count.
  void moreItems(int n, int firstNumber = 2) {
    for (int i = 0; i < n; ++i) {
      const std::string code = "0100" + twoDigits(firstNumber + i);
      product(code, {.cost = 1});
      line("01", code, 1, 0, 0, 1, 2);
    }
  }
};

TEST_F(StockSheets, ItemsWithNothingToCountAreLeftOutUnlessMarkedToStay) {
  struct Case {
    const char* keep;
    bool printed;
  };
  const Case cases[] = {{"", false}, {"M", false}, {"H", true}, {"K", true}, {"N", true}};
  product("010002", {.cost = 1});
  line("01", "010002", 0, 0, 0, 0, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keep);
    details("010002", {"NOTHING", "PT", "", c.keep});
    inDocument([] { PRISTOCK(false, 1); });
    bool found = false;
    for (const auto& code : codes(1)) found = found || code == "10002";
    for (std::size_t p = 1; p < doc().pages.size(); ++p)
      for (const auto& code : codes(static_cast<int>(p) + 1)) found = found || code == "10002";
    EXPECT_EQ(found, c.printed);
  }
}

TEST_F(StockSheets, TheStockForwardLineAndItsHeader) {
  inDocument([] { PRISTOCK(false, 1); });
  // Every bar but "50" from a new page: mainstock, lounge, public bar.
  ASSERT_EQ(doc().pages.size(), 3u);
  expectCells({{2, 0, 13, "001"}, {2, 0, 18, "The Crown & Anchor  Harbour Street"}, {2, 0, 63, "/01 LOUNGE"},
               {2, 0, 87, "From 31st March 2024 (28 Days)"}, {2, 0, 135, "Page  1"},
               {2, 4, 13 + 6 + 12, "Code"}, {2, 4, 13 + 78 + 5, "Sales"},
               {2, 7, kCode, "10001"}, {2, 7, 13 + 6 + 19, "PT"}, {2, 7, 13 + 6 + 20, "BITTER"},
               {2, 7, 13 + 58 + 7, "2.0"}, {2, 7, 13 + 78 + 6, "10.0"}, {2, 7, 13 + 88 + 5, "50.00"},
               {2, 7, 13 + 113 + 5, "120.00"}, {2, 7, 13 + 6 + 4, "50.0"},
               {2, 13, kCode, "20001"}});
  EXPECT_EQ(op(2, 7, kCode)->gridRows, PAGEGRID(12, 17).rows);
  EXPECT_EQ(op(2, 7, kCode)->font.size, 8.5);
  EXPECT_EQ(at(1, 4, 13 + 78 + 5), "Out");  // the mainstock's sales column
}

TEST_F(StockSheets, GapsNeverStartASheetWithABlankLine) {
  STKFWDGAPS(true);
  moreItems(19);  // BITTER and 19 more beers fill the first sheet exactly; GIN starts the second
  inDocument([] { PRISTOCK(false, 1); });
  EXPECT_EQ(codes(2).size(), 20u);
  EXPECT_EQ(at(3, 7, kCode), "20001");
  // The lounge's first sheet holds no blank line at all.
  for (const auto& t : texts(2)) EXPECT_NE(t, "");
}

TEST_F(StockSheets, AdjustmentsStartANewSheetWhenTheLastHasTooFewFreeLines) {
  moreItems(15);  // 17 lines on a 20-line sheet: 3 free
  for (const char* name : {"DRINKS PROMO", "STAFF", "SPILLAGE", "HAPPY HOUR"}) allowance("01", false, "V", name, "00", 0, 5);
  inDocument([] { PRISTOCK(false, 1); });
  // Lounge: sheet 1 with the 17 items, sheet 2 with the heading and the 4 rows.
  const double s2 = 13 + 6;
  EXPECT_EQ(at(3, 7, s2 + 7), "Adjustments & Allowances");
  EXPECT_EQ(op(3, 7, s2 + 7)->font.style, printing::style::Heading);
  EXPECT_EQ(at(3, 13, s2 + 7), "Adjustment");
  EXPECT_EQ(at(3, 13, s2 + 24), "5.00");
  expectCells({{3, 0, 135, "Page  2"}});
  bool adjustmentsOnFirst = false;
  for (const auto& t : texts(2)) adjustmentsOnFirst = adjustmentsOnFirst || t == "Adjustments & Allowances";
  EXPECT_FALSE(adjustmentsOnFirst);
}

TEST_F(StockSheets, BlankSheetsHaveTheGridButNoHeadings) {
  PRISTOCK(true, 9);
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Blank Stock Forward");
  EXPECT_EQ(at(1, 0, 63), "/**");
  EXPECT_EQ(at(1, 4, 13 + 6 + 12), "");
  EXPECT_EQ(count(1, printing::Operation::Kind::Frame), 1);
  EXPECT_GE(count(1, printing::Operation::Kind::Line), 20);
}

TEST_F(StockSheets, GridColourNoneDrawsNoFrameRulesOrSplitLines) {
  NGRIDCOLOUR(-255);
  inDocument([] { PRISTOCK(false, 1); });
  for (int page = 1; page <= static_cast<int>(doc().pages.size()); ++page) {
    EXPECT_EQ(count(page, printing::Operation::Kind::Frame), 0);
    EXPECT_EQ(count(page, printing::Operation::Kind::Line), 0);
  }
  EXPECT_EQ(at(2, 7, kCode), "10001");
}

TEST_F(StockSheets, TheNewItemPageCarriesTheStockForwardSummary) {
  NEWITEMSHEET(true);
  inDocument([] { PRISTOCK(false, 1); });
  // Mainstock, its new-item page, the lounge and its new-item page, ...
  ASSERT_EQ(doc().pages.size(), 6u);
  expectCells({{4, 0, 135, "NEW ITEMS"}, {4, 93, 113, "LAST STOCK (28 Days)"}, {4, 96, 113, "Stock Auditor: JB"},
               {4, 100, 113, "Takings (Incl. VAT)"}, {4, 102, 113, "1440.00"}, {4, 106, 113, "Result"},
               {4, 108, 113, "60.00 SHORTAGE  4.2%"}, {4, 112, 113, "Gross Profit"}, {4, 114, 113, "600.00  50.0%"},
               {4, 118, 113, "Stock on Hand"}, {4, 120, 113, "100.00"},
               {2, 106, 113, "Overall Result"}});
}

TEST_F(StockSheets, TheInformationSheetAheadOfTheStockForwardSheets) {
  {
    tb::CLOSEALL();
    ASSERT_TRUE(HOUSMAKE(kHouse));
    ALLOPEN();
    tb::AreaGuard keep;
    tb::SELECT("HOUS");
    if (tb::ISEOF()) tb::APPENDBLANK();
    tb::REPLACE("INFOPAGE", true);
    tb::REPLACE("PERMNOTE01", "Keys with the manager");
    tb::REPLACE("TELDESC1", "Office");
    tb::REPLACE("TEL1", "01234 567890");
  }
  inDocument([] { PRISTOCK(false, 1); });
  ASSERT_EQ(doc().pages.size(), 4u);
  expectCells({{1, 4, 7, "House Number"}, {1, 4, 22, "001"}, {1, 9, 28, "Liquor"},
               {1, 10, 28, "Multi-bar with mainstock"}, {1, 14, 66, "Office"}, {1, 14, 81, "01234 567890"},
               {1, 24, 7, "GENERAL NOTES"}, {1, 26, 7, "Keys with the manager"}, {2, 0, 63, "/00 MAINSTOCK"}});
}

}  // namespace

}  // namespace qv::testing
