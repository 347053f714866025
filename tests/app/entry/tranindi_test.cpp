// Individual entry of stock figures and credits, driven by keys.
#include "app/entry/TRANINDI.h"
#include "app/jobs/GETCODES.h"
#include "app/toolkit/CALCULAT.h"

#include <gtest/gtest.h>

#include "entry_fixture.h"
#include "platform/screen/screen.h"

namespace qv::testing {
namespace {

// Bar 01 starts out calculated, so each test can tell whether its entry cleared that mark.
class IndividualEntryTest : public EntryScreenTest {
 protected:
  void SetUp() override {
    EntryScreenTest::SetUp();
    makeHouse(1, 1);
    FRACTION[1] = kTwelfths;
    product("010001", {.cost = 0.85});
    product("010002", {.cost = 1.20});
    product("030001", {.cost = 4.10});
    bar("01", true);
    line("01", "010001", 24, 0, 0, 0, 3.20);
    line("01", "010002", 12, 0, 0, 0, 3.60);
    line("01", "030001", 10, 0, 0, 0, 9.50);
  }
  static void creditType(int type, const std::string& desc) {
    tb::AreaGuard keep;
    tb::SELECT("CRED");
    tb::APPENDBLANK();
    tb::REPLACE("CREDTYPE", type);
    tb::REPLACE("CREDDESC", desc);
  }
  // -12345 stands for a missing record, so that a breakdown never made is not mistaken for a
  // credit of 0.
  static double credit(const std::string& barcode, const std::string& field) {
    tb::AreaGuard keep;
    tb::SELECT("CTRN");
    return tb::SEEK(barcode) ? tb::FIELDN(field) : -12345;
  }
};

TEST_F(IndividualEntryTest, ClosingStockByCodeWithAMissingItemAndACancelledLine) {
  // Codes are typed without their leading zero: 10001 finds 010001. The 7 is abandoned by Esc
  // before it is saved, so 010002 must keep a closing stock of 0.
  keys({"type 10001", "Enter", "type 5", "type .", "type 6", "Enter",  // 5:6 saved
        "type 99999", "Enter", "Enter",                                // not in the bar: OK
        "type 10002", "Enter", "type 7", "Esc",                        // cancelled
        "Enter"});                                                     // blank code: done
  TRANINDI(1, 1);
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "CLOS"), 5.5);
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "SALE"), 18.5);
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "SALECOST"), 15.73);  // 18.5 x 0.85 = 15.725
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "CLOSCOST"), 4.68);   // 5.5 x 0.85 = 4.675
  EXPECT_DOUBLE_EQ(lineField("01", "010002", "CLOS"), 0);
  // 12 opening less nothing left. Had the cancelled 7 been kept, this would be 5.
  EXPECT_DOUBLE_EQ(lineField("01", "010002", "SALE"), 12);
  // One saved line is enough to clear the bar's mark, whatever happened to the others.
  EXPECT_FALSE(barCalculated("01"));
}

TEST_F(IndividualEntryTest, AClosingStockPostedFromTheCalculator) {
  // Key actions outlast a test, so the former one is kept and put back after the entry; otherwise
  // F5 would still open the calculator in later tests.
  const screen::Action before = screen::setKey(screen::key::F5, CALCULATOR);
  keys({"type 10001", "Enter", "F5", "End", "type 11/2", "Enter", "F5", "Enter",  // 5.5 as 5:6
        "Enter"});
  TRANINDI(1, 1);
  screen::setKey(screen::key::F5, before);
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "CLOS"), 5.5);
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "SALE"), 18.5);
}

TEST_F(IndividualEntryTest, CreditsByTypeIntoTheBreakdownAndTheLine) {
  creditType(3, "Breakage");
  // Only type 3 was added to the table, yet the box asks for RETURNED first. The 2 goes to CRED1
  // and the 1 to CRED3, the number in each field being the credit type.
  keys({"type 10001", "Enter", "type 2", "Enter", "type 1", "Enter",  // RETURNED 2, BREAKAGE 1
        "Enter"});
  TRANINDI(0, 0);
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_DOUBLE_EQ(credit("01010001", "CRED1"), 2);
  EXPECT_DOUBLE_EQ(credit("01010001", "CRED3"), 1);
  // The breakdown's total, 2 + 1, is also the figure that the line takes as its CRED.
  EXPECT_DOUBLE_EQ(credit("01010001", "CREDTL"), 3);
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "CRED"), 3);
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "SALE"), 21);       // 24 - 3
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "CREDCOST"), 2.55);
  EXPECT_FALSE(barCalculated("01"));
}

// The mainstock's credits once showed the last bar chosen ("-03  GARDEN BAR").
TEST_F(EntryScreenTest, CellarCreditsShowTheMainstockOnTheHousePanel) {
  // This test makes its own house because it needs a mainstock, which the fixture of the other
  // tests does not have.
  makeHouse(1, 2);
  product("010001", {.cost = 0.85});
  bar("00");
  bar("03");
  line("00", "010001", 24, 0, 0, 0, 0);
  SHOWBAR("03", "GARDEN BAR");  // as the last bar input left it
  // Esc follows the snapshot at once, so the panel is caught as the entry first draws it, before
  // any code is typed.
  keys({"snap panel", "Esc"});
  TRANINDI(0, 0);
  const auto panel = rows(screen::lastSnap());
  ASSERT_GT(panel.size(), 1u);
  EXPECT_NE(panel[1].find(" -00  MAINSTOCK"), std::string::npos) << panel[1];
  EXPECT_EQ(panel[1].find("GARDEN BAR"), std::string::npos) << panel[1];
}

TEST_F(IndividualEntryTest, EscInTheCreditBoxLeavesTheCreditsAsTheyWere) {
  creditType(3, "Breakage");
  // The 2 for the first type was already confirmed when Esc came. The box is saved as a whole or
  // not at all, so that 2 is dropped too.
  keys({"type 10001", "Enter", "type 2", "Enter", "Esc", "Enter"});  // Esc in the second type
  TRANINDI(0, 0);
  EXPECT_DOUBLE_EQ(credit("01010001", "CRED1"), 0);
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "CRED"), 0);
  // Nothing was saved, so the bar's results still hold and its mark stays.
  EXPECT_TRUE(barCalculated("01"));
}

TEST_F(IndividualEntryTest, NoCreditsInTheExcludedCategory) {
  // Matches the first two digits of the item code, so 030001 is refused before any credit can be
  // typed.
  CONSEXCLUDE = "03";
  keys({"type 30001", "Enter", "Enter", "Enter"});  // the message, then a blank code
  TRANINDI(0, 0);
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_DOUBLE_EQ(lineField("01", "030001", "CRED"), 0);
  EXPECT_TRUE(barCalculated("01"));
}

}  // namespace
}  // namespace qv::testing
