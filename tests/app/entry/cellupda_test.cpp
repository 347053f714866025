// Posting the cellar ledger: issues become the bars' purchases or credits, the
// cellar difference goes into bar "50" at the lowest bar price, and the house
// calculation posts waiting issues before it sums the bars.
#include "app/entry/CELLUPDA.h"
#include "app/house/BARS.h"

#include <gtest/gtest.h>

#include "../results/house_fixture.h"
#include "app/jobs/JOBFILES.h"
#include "app/results/BARCALC.h"

namespace qv::testing {
namespace {

// A cellar "00", two bars and the difference bar "50". Item 010001 has a line and its own price in
// both bars; 010002 has none in bar 02, so a test can see whether posting makes one.
class CellarLedger : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    makeHouse(1, 2);
    for (const char* b : {"00", "01", "02", "50"}) bar(b, true);
    // The bar list is filled from index 1, in step with the ledger's BAR1 and BAR2.
    ABAR[1] = "01";
    ABAR[2] = "02";
    BARTOTAL = 2;
    product("010001", {.cost = 1.00});
    product("010002", {.cost = 2.00});
    line("00", "010001", 20, 0, 0, 10, 0);  // 10 left the cellar
    line("01", "010001", 0, 0, 0, 0, 3.20);
    line("02", "010001", 0, 0, 0, 0, 2.90);
    line("00", "010002", 10, 0, 0, 10, 0);
    line("01", "010002", 5, 0, 0, 5, 4.00);
  }
  // Finds the item's record or makes it, then overwrites its figures, so a second call for the
  // same item stands for an edited ledger line. `updated` is the mark that the line waits to be
  // posted.
  static void ledger(const std::string& item, double sale, double bar1, double bar2, bool updated = true) {
    tb::AreaGuard keep;
    tb::SELECT("LEDG");
    if (!tb::SEEK("00" + item)) {
      tb::APPENDBLANK();
      tb::REPLACE("BARCODE", "00" + item);
      tb::REPLACE("ITEMCODE", item);
      tb::REPLACE("NEWITEM", "0");
    }
    tb::REPLACE("SALE", sale);
    tb::REPLACE("BAR1", bar1);
    tb::REPLACE("BAR2", bar2);
    // What left the cellar but reached no bar: 10 - 6 - 3 = 1, and with a return 4 - 6 + 2 = 0.
    tb::REPLACE("CELDIF", sale - bar1 - bar2);
    tb::REPLACE("UPDATED", updated);
  }
  // Also false when the ledger has no record for the item.
  static bool updated(const std::string& item) {
    tb::AreaGuard keep;
    tb::SELECT("LEDG");
    return tb::SEEK("00" + item) && tb::FIELDL("UPDATED");
  }
};

TEST_F(CellarLedger, IssuesBecomePurchasesAndTheDifferenceGoesToBar50AtTheLowerPrice) {
  ledger("010001", 10, 6, 3);
  CELLUPDA();
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "PURC"), 6);
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "SALE"), 6);
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "PURCCOST"), 6);
  // 6 sold at bar 01's own price of 3.20.
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "SALESELL"), 19.20);
  EXPECT_DOUBLE_EQ(lineField("02", "010001", "PURC"), 3);
  EXPECT_DOUBLE_EQ(lineField("50", "010001", "PURC"), 1);
  // The lower of 3.20 and 2.90.
  EXPECT_DOUBLE_EQ(lineField("50", "010001", "SELL"), 2.90);
  EXPECT_DOUBLE_EQ(lineField("50", "010001", "SALE"), 1);
  EXPECT_DOUBLE_EQ(lineField("50", "010001", "SALESELL"), 2.90);
  EXPECT_DOUBLE_EQ(lineField("50", "010001", "SALECOST"), 1);
  EXPECT_FALSE(updated("010001"));
  for (const char* b : {"01", "02", "50"}) EXPECT_FALSE(barCalculated(b)) << b;
}

TEST_F(CellarLedger, AReturnIsACreditAndADifferenceBackTo0EmptiesBar50) {
  ledger("010001", 10, 6, 3);
  CELLUPDA();
  // The line was posted before, so this checks that a second posting replaces the earlier figures:
  // bar 02's purchase goes from 3 to 0 and is not added to.
  ledger("010001", 4, 6, -2);  // 2 came back from bar 02; nothing missing
  CELLUPDA();
  EXPECT_DOUBLE_EQ(lineField("02", "010001", "PURC"), 0);
  EXPECT_DOUBLE_EQ(lineField("02", "010001", "CRED"), 2);
  // Nothing opened, bought or left over, and 2 credited: 0 - 2 = -2.
  EXPECT_DOUBLE_EQ(lineField("02", "010001", "SALE"), -2);
  // The line made by the first posting stays, with zeros; a missing line would read -12345.
  EXPECT_DOUBLE_EQ(lineField("50", "010001", "PURC"), 0);
  EXPECT_DOUBLE_EQ(lineField("50", "010001", "CRED"), 0);
  EXPECT_DOUBLE_EQ(lineField("50", "010001", "SALE"), 0);
}

TEST_F(CellarLedger, NoDifferenceAndNoLineMakesNoBar50Line) {
  ledger("010002", 0, 0, 0);
  CELLUPDA();
  EXPECT_EQ(lineField("50", "010002", "SALE"), -12345);  // none made
  EXPECT_EQ(lineField("02", "010002", "SALE"), -12345);
  // The mark is cleared even though there was nothing to post.
  EXPECT_FALSE(updated("010002"));
}

TEST_F(CellarLedger, LinesNotMarkedWaitAndTheHouseCalculationPostsFirst) {
  ledger("010001", 10, 6, 3, false);
  CELLUPDA();
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "PURC"), 0);  // not marked: not posted

  ledger("010001", 10, 6, 3, true);
  // CELLUPDA is not called after the line is marked, so the sums below can only come from
  // BARCALCALL posting it first.
  BARCALCALL();
  // Bar 01 is summed with its issue: 6 at cost 1.00 bought, consumed.
  EXPECT_DOUBLE_EQ(family("01", kPurcCost, 1), 6);
  EXPECT_DOUBLE_EQ(family("02", kPurcCost, 1), 3);
  EXPECT_DOUBLE_EQ(family("50", kPurcCost, 1), 1);
  // Posting leaves the bars not calculated, as the first test shows, so the mark must be set after
  // it.
  EXPECT_TRUE(barCalculated("01"));
  EXPECT_TRUE(barCalculated("50"));
}

TEST_F(CellarLedger, BarsTheLedgerCannotHoldAreNamedAndGetNothing) {
  bar("12");
  // "00" and "50" have no column either, but are not reported.
  EXPECT_EQ(BARSOUTSIDELEDGER(), std::vector<std::string>{"12"});
  struct Case { const char* bar; int column; };
  // Column 0 means that the ledger has none for the bar; "01" to "09" are tried at both ends.
  for (const Case& c : {Case{"01", 1}, Case{"09", 9}, Case{"10", 0}, Case{"12", 0}, Case{"00", 0}, Case{"50", 0}})
    EXPECT_EQ(LEDGERCOLUMN(c.bar), c.column) << c.bar;
  ledger("010001", 10, 6, 3);
  CELLUPDA();
  EXPECT_EQ(lineField("12", "010001", "SALE"), -12345);
}

}  // namespace
}  // namespace qv::testing
