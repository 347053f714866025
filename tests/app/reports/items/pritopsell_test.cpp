// The top 30 reports on the recording device: the ranks and shares of a bar
// with few items, the three blocks of a bar with more than 30 (their shares
// below 100%, equal sales in item-code order), and the consolidated report
// adding up the bars, the cellar-differences bar "50" included.
#include "app/reports/items/PRITOPSELL.h"

#include "app/reports/audit/report_fixture.h"

namespace qv::testing {

namespace {

class TopThirty : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    makeFixtureHouse();
    describe("010001", "BITTER", "BRW", "PT");
    describe("020001", "GIN", "DIS", "25");
  }
  static void describe(const std::string& item, const std::string& desc, const std::string& supplier,
                       const std::string& size) {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    ASSERT_TRUE(tb::SEEK(item));
    tb::REPLACE("DESC", desc);
    tb::REPLACE("SUPPLIER", supplier);
    tb::REPLACE("SIZE", size);
  }
};

TEST_F(TopThirty, ABarWithFewItemsFillsOnlyItsFirstBlock) {
  PRINTTOPSEL("01", true, false);
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Top 30 Sales 01");
  const auto* title = doc().find(1, "TOP 30 (Sales)");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->row, 5);
  EXPECT_EQ(title->gridCols, 80);
  // Beer: 1200.00 sold, 1000.00 net of tax - 500.00 cost = 500.00 profit;
  // gin: 300.00 sold, 250.00 - 100.00 = 150.00. Totals 1500.00 and 650.00.
  expectCells({
      {1, 14, 28, "Rank"}, {1, 13, 78, "Sales at"}, {1, 13, 99, "Est. Gross"},
      {1, 16, 27, "1"}, {1, 16, 30, "BITTER"}, {1, 16, 59, "BRW"}, {1, 16, 65, "PT"}, {1, 16, 72, "50.0"},
      {1, 16, 83, "1200.00"}, {1, 16, 91, "80.00"}, {1, 16, 105, "500.00"}, {1, 16, 114, "76.92"},
      {1, 17, 27, "2"}, {1, 17, 30, "GIN"}, {1, 17, 72, "60.0"}, {1, 17, 83, "300.00"}, {1, 17, 91, "20.00"},
      {1, 17, 105, "150.00"}, {1, 17, 114, "23.08"},
      {1, 19, 83, "1500.00"}, {1, 19, 91, "100.00%"}, {1, 19, 105, "650.00"}, {1, 19, 114, "100.00%"},
      // The second and third blocks have no ranks: nothing.
      {1, 30, 27, ""}, {1, 31, 83, ""}, {1, 44, 27, ""},
  });
}

TEST_F(TopThirty, ByProfitRanksAndPutsTheProfitFirst) {
  {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    ASSERT_TRUE(tb::SEEK("01020001"));
    // Gin sold at a price that makes it the better earner though it takes less.
    tb::REPLACE("SALESELL", 1140.0);
  }
  PRINTTOPSEL("01", true, true);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Top 30 Profit 01");
  ASSERT_NE(doc().find(1, "TOP 30 (Profit)"), nullptr);
  // Gin: 950.00 - 100.00 = 850.00; beer 500.00.
  expectCells({
      {1, 13, 77, "Est. Gross"}, {1, 13, 100, "Sales at"},
      {1, 16, 30, "GIN"}, {1, 16, 83, "850.00"}, {1, 16, 91, "62.96"}, {1, 16, 105, "1140.00"},
      {1, 16, 114, "48.72"},
      {1, 17, 30, "BITTER"}, {1, 17, 83, "500.00"}, {1, 17, 105, "1200.00"},
  });
}

TEST_F(TopThirty, MoreThanThirtyItemsFillThreeBlocksWithSharesOfTheWhole) {
  // 33 more beers, each sold 1 at 10.00, after the bitter and the gin.
  for (int n = 2; n <= 34; ++n) {
    const std::string item = "01" + std::string(n < 10 ? "000" : "00") + std::to_string(n);
    product(item, {.cost = 5});
    describe(item, "BEER " + std::to_string(n), "", "");
    line("01", item, 1, 0, 0, 0, 10);
  }
  PRINTTOPSEL("01", true, false);
  expectCells({
      {1, 16, 30, "BITTER"}, {1, 17, 30, "GIN"},
      // Equal sales keep item-code order: beers 2 to 9 fill the first block.
      {1, 18, 30, "BEER 2"}, {1, 25, 30, "BEER 9"}, {1, 25, 27, "10"},
      {1, 30, 27, "11"}, {1, 30, 30, "BEER 10"}, {1, 39, 30, "BEER 19"},
      {1, 44, 27, "21"}, {1, 44, 30, "BEER 20"}, {1, 53, 27, "30"}, {1, 53, 30, "BEER 29"},
      {1, 54, 27, ""},
      // Of 1830.00 sold: 10 x 10.00 is 5.46%; the other beers leave 4 out.
      {1, 41, 83, "100.00"}, {1, 41, 91, "5.46%"}, {1, 55, 83, "100.00"},
  });
  // 30 ranks hold 1500.00 + 280.00 of 1830.00: below 100% in all.
  const double shares = std::stod(at(1, 27, 91)) + std::stod(at(1, 41, 91)) + std::stod(at(1, 55, 91));
  EXPECT_NEAR(shares, 97.27, 0.02);
}

TEST_F(TopThirty, ConsolidatedAddsUpTheBarsWithTheCellarDifferences) {
  bar("50");
  line("50", "010001", 0, 0, 0, -1, 120);  // one unit missing from the cellar
  PRINTTOPSEL("00", true, false);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Top 30 Sales 00");
  EXPECT_EQ(at(1, 2, 34), "CONSOLIDATED REPORT");
  EXPECT_EQ(at(1, 1, 34), "");
  // Beer: 10 in the lounge, 4 in the public bar, 1 in the cellar; the
  // mainstock's lines are no sales.
  expectCells({
      {1, 16, 30, "BITTER"}, {1, 16, 83, "1800.00"}, {1, 17, 30, "GIN"}, {1, 17, 83, "300.00"},
      {1, 18, 30, ""}, {1, 19, 83, "2100.00"},
  });
}

}  // namespace

}  // namespace qv::testing
