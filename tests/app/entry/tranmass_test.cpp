// Mass entry of closing stock, driven by keys on the headless screen.
#include "app/entry/TRANMASS.h"

#include <gtest/gtest.h>

#include "entry_fixture.h"
#include "platform/screen/screen.h"

namespace qv::testing {
namespace {

class MassEntryTest : public EntryScreenTest {
 protected:
  void SetUp() override {
    EntryScreenTest::SetUp();
    makeHouse(1, 1);
    FRACTION[1] = kTwelfths;
    FRACTION[2] = kTenths;
    product("010001", {.cost = 0.85});
    product("010002", {.cost = 1.20});
    product("020001", {.cost = 0.21});
    bar("01", true);
    line("01", "010001", 24, 0, 0, 0, 3.20);
    line("01", "010002", 12, 0, 0, 0, 3.60);
    line("01", "020001", 48, 0, 0, 0, 0.75);
  }
};

TEST_F(MassEntryTest, ClosingStockTypedDownTheSheetWithGapsAndRedo) {
  STKFWDGAPS(true);  // a gap row before category 2 (row 3 of a 20-line sheet)
  keys({"type 5", "Enter",                        // 010001: 5:0 on the first pass
        "Enter",                                  // 010002 unchanged
        "Enter",                                  // the gap row
        "type 3.5", "Enter",                      // 020001: 3.5 (tenths)
        "snap page", "type R",                    // redo the page
        "type 6", "type .", "type 6", "Enter",    // 010001 now 6:6
        "Enter", "Enter", "Enter",
        "Enter"});                                // accept the page
  TRANMASS(1, 1);
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "CLOS"), 6.5);
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "SALE"), 17.5);       // 24 - 6.5
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "SALECOST"), 14.88);  // 17.5 x 0.85 = 14.875
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "SALESELL"), 56.00);
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "CLOSCOST"), 5.53);   // 6.5 x 0.85 = 5.525
  EXPECT_DOUBLE_EQ(lineField("01", "010002", "CLOS"), 0);
  EXPECT_DOUBLE_EQ(lineField("01", "020001", "CLOS"), 3.5);
  EXPECT_DOUBLE_EQ(lineField("01", "020001", "SALE"), 44.5);
  EXPECT_FALSE(barCalculated("01"));

  // The page as it stood before the redo: the gap row blank between the categories.
  const std::vector<std::string> lines = rows(screen::lastSnap());
  ASSERT_GT(lines.size(), 8u);
  EXPECT_NE(lines[5].find(" 10001"), std::string::npos) << lines[5];
  EXPECT_NE(lines[5].find("5:0"), std::string::npos) << lines[5];
  EXPECT_EQ(lines[7], "") << lines[7];
  EXPECT_NE(lines[8].find(" 20001"), std::string::npos) << lines[8];
  EXPECT_NE(lines[8].find("3.5"), std::string::npos) << lines[8];
}

TEST_F(MassEntryTest, AHouseWithoutMainstockRefusesBarNoughtThenTakesAnotherBar) {
  HOUSETYPE(3);
  keys({"type 0", "Enter", "snap refused", "Enter",  // no mainstock in this house
        "type 1", "Enter", "type 5", "Enter", "Esc",  // bar 01: 5:0 for 010001, then done
        "Esc"});                                      // no other bar
  TRANMASS(1, 1);
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_NE(screen::lastSnap().find("Mainstock/Consolidated selection not valid"), std::string::npos)
      << screen::lastSnap();
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "CLOS"), 5);
}

TEST_F(MassEntryTest, EscLeavesAndAnUnchangedBarStaysCalculated) {
  keys({"Enter", "Esc"});
  TRANMASS(1, 1);
  EXPECT_TRUE(barCalculated("01"));
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "CLOS"), 0);
}

}  // namespace
}  // namespace qv::testing
