// New Items: a product and line made in one screen, the mainstock's issues
// posted to the bars at once, and a cancelled item leaving nothing behind.
#include "app/entry/NEWITEMS.h"

#include <gtest/gtest.h>

#include "entry_fixture.h"
#include "platform/screen/screen.h"

namespace qv::testing {
namespace {

class NewItems : public EntryScreenTest {
 protected:
  void SetUp() override {
    EntryScreenTest::SetUp();
    makeHouse(1, 2);
    for (const char* b : {"00", "01", "02", "50"}) bar(b, true);
    ABAR[1] = "01";
    ABAR[2] = "02";
    BARTOTAL = 2;
  }
  static bool productExists(const std::string& item) {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    return tb::SEEK(item);
  }
};

TEST_F(NewItems, AMainstockItemWithIssuesToTwoBarsLeavesTheDifferenceInBar50) {
  keys({"type 00", "Enter",                           // the mainstock
        "type 10099", "Enter",                        // a new code
        "type NEW ALE", "Enter", "type PT", "Enter",  // description, size
        "type 1", "Enter", "type 1.5", "Enter",       // yield, cost
        "Enter",                                      // accept the product
        "type 20", "Enter", "Enter", "type 8", "Enter",  // opening 20, no purchases, closing 8: 12 out
        "snap figures", "Enter",                      // accept the transactions
        "type 5", "Enter", "type 5", "Enter",         // 5 to each bar
        "type 3", "Enter", "type 3", "Enter",         // the new lines' prices
        "snap done", "Enter",                         // "Bar update complete"
        "Esc", "Esc"});
  NEWITEMS();
  EXPECT_TRUE(screen::scriptDone());
  ASSERT_TRUE(productExists("010099"));
  EXPECT_DOUBLE_EQ(lineField("00", "010099", "SALE"), 12);
  EXPECT_DOUBLE_EQ(lineField("00", "010099", "OPENCOST"), 30);
  EXPECT_DOUBLE_EQ(lineField("01", "010099", "PURC"), 5);
  EXPECT_DOUBLE_EQ(lineField("02", "010099", "PURC"), 5);
  EXPECT_DOUBLE_EQ(lineField("02", "010099", "SELL"), 3);
  EXPECT_DOUBLE_EQ(lineField("50", "010099", "PURC"), 2);
  EXPECT_DOUBLE_EQ(lineField("50", "010099", "SELL"), 3);
  EXPECT_FALSE(barCalculated("50"));
}

TEST_F(NewItems, ACancelledNewItemLeavesNoProduct) {
  keys({"type 01", "Enter", "type 10098", "Enter", "type HALF", "Enter", "Esc", "snap sure", "Y",
        "Esc", "Esc"});
  NEWITEMS();
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_FALSE(productExists("010098"));
  EXPECT_EQ(lineField("01", "010098", "SALE"), -12345);
}

TEST(NextField, FollowsTheKey) {
  EXPECT_EQ(NEXTFIELD(3, screen::key::Esc), 27);
  EXPECT_EQ(NEXTFIELD(3, screen::key::Up), 2);
  EXPECT_EQ(NEXTFIELD(1, screen::key::Left), 1);
  EXPECT_EQ(NEXTFIELD(3, screen::key::Enter), 4);
}

}  // namespace
}  // namespace qv::testing
