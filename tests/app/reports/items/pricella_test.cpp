// The cellar differences of the fixture house on the recording device: OVER and
// SHORT lines, their totals and the net difference, and a house without any.
#include "app/reports/items/PRICELLA.h"

#include "app/results/BARCALC.h"
#include "app/toolkit/PRINTSES.h"
#include "items_fixture.h"

namespace qv::testing {

namespace {

class CellarDifferences : public ItemReportTest {
 protected:
  void print() {
    BARCALC("50");
    PRINTCEL(true);
  }
};

TEST_F(CellarDifferences, NoDifferencesPrintsTheHeadingsAndNoneCounted) {
  bar("50");
  print();
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Cellar");
  const auto* title = doc().find(1, "CELLAR DIFFERENCES");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->gridCols, 80);
  EXPECT_EQ(at(1, 8, 13), "Item");
  EXPECT_EQ(at(1, 9, 104), "Quantity");
  EXPECT_EQ(at(1, 70, 107), "0 Cellar Differences");
  // Zero totals stand blank; the net goes under OVER (0 is not below 0).
  EXPECT_EQ(at(1, 17, 85), "");
  EXPECT_EQ(at(1, 20, 96), "");
}

TEST_F(CellarDifferences, OverAndShortLinesWithTheirTotalsAndTheNetShortage) {
  bar("50");
  // Stock found: a credit of 2; lost: a purchase of 3; and a line with both,
  // printed as SHORT but counted in both totals at selling price.
  product("010002", {.cost = 20});
  details("010002", {"LAGER", "PT"});
  line("50", "010001", 0, 0, 2, 0, 3);
  line("50", "020001", 0, 3, 0, 0, 2);
  line("50", "010002", 0, 1, 1, 0, 4);
  product("020002", {.cost = 5});
  line("50", "020002", 0, 0, 0, 0, 0);  // nothing at all: passed over
  print();
  const Cell cells[] = {
      // row 16 of the 8-lines-per-inch grid: the OVER line
      {1, 16, 13, "10001"}, {1, 16, 17, "BITTER"}, {1, 16, 45, "PT"}, {1, 16, 51, "50.00"}, {1, 16, 61, "3.00"},
      {1, 16, 74, "2.0"},   {1, 16, 85, "100.00"}, {1, 16, 96, "6.00"}, {1, 16, 107, ""},
      {1, 17, 13, "10002"}, {1, 17, 107, "1.0"},   {1, 17, 118, "20.00"}, {1, 17, 129, "4.00"}, {1, 17, 74, ""},
      {1, 18, 13, "20001"}, {1, 18, 107, "3.0"},   {1, 18, 118, "30.00"}, {1, 18, 129, "6.00"},
  };
  expectCells({std::begin(cells), std::end(cells)});
  // Totals at R = 23: OVER 120.00 / 10.00 selling, SHORT 50.00 / 10.00.
  EXPECT_EQ(at(1, 20, 85), "120.00");
  EXPECT_EQ(at(1, 20, 96), "10.00");
  EXPECT_EQ(at(1, 20, 118), "50.00");
  EXPECT_EQ(at(1, 20, 129), "10.00");
  // OVER at selling is not below SHORT: the net under OVER.
  EXPECT_EQ(at(1, 21, 85), "50.00");
  EXPECT_EQ(at(1, 23, 85), "70.00");
  EXPECT_EQ(at(1, 23, 96), "");
  EXPECT_EQ(at(1, 70, 107), "3 Cellar Differences");
  EXPECT_EQ(op(1, 16, 13)->gridRows, PAGEGRID(8, 17).rows);
}

TEST_F(CellarDifferences, ManyLinesContinueOnANewPage) {
  bar("50");
  for (int n = 2; n <= 80; ++n) {
    const std::string code = "0100" + twoDigits(n);
    product(code, {.cost = 1});
    line("50", code, 0, 1, 0, 0, 2);
  }
  print();
  ASSERT_EQ(doc().pages.size(), 2u);
  EXPECT_EQ(at(1, 70, 116), "Continued ...");
  EXPECT_EQ(at(2, 16, 13), "10068");  // 66 lines fit rows 16 to 81
  EXPECT_EQ(at(2, 70, 107), "79 Cellar Differences");
}

}  // namespace

}  // namespace qv::testing
