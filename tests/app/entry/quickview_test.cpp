// From closing stock typed into a bar to the quick view of its result: the
// figures on screen are those worked out by hand beside each expectation.
#include <gtest/gtest.h>

#include "entry_fixture.h"
#include "app/entry/TRANMASS.h"
#include "app/results/RESVIEW.h"
#include "platform/screen/screen.h"

namespace qv::testing {
namespace {

// Tax at 1.2 and a period of 28 days are fixed here because the net receipts and the days of stock
// on hand are worked out from them.
class QuickViewTest : public EntryScreenTest {
 protected:
  void SetUp() override {
    EntryScreenTest::SetUp();
    TAX(1.2);
    NNODAYS = 28;
  }
  // The bar must already exist. The seek is asserted so that figures are not written to whatever
  // record happens to be current.
  void setBar(const std::string& code, std::initializer_list<std::pair<const char*, double>> fields) {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    ASSERT_TRUE(tb::SEEK(code));
    for (const auto& [name, value] : fields) tb::REPLACE(name, value);
  }
};

TEST_F(QuickViewTest, ClosingStockEnteredThenTheResultOnScreen) {
  makeHouse(1, 1);
  FRACTION[1] = kTwelfths;
  // Category 1 bears tax and category 2 does not, which is why 92.00 becomes 76.67 while 33.38
  // stays as it is.
  category(1, false, 1.2);
  category(2, false, 1.0);
  product("010001", {.cost = 0.85});
  product("010002", {.cost = 1.20});
  product("020001", {.cost = 0.21});
  bar("01", true);
  line("01", "010001", 24, 0, 0, 0, 3.20);
  line("01", "010002", 12, 0, 0, 0, 3.60);
  line("01", "020001", 48, 0, 0, 0, 0.75);
  setBar("01", {{"TAKEINC", 130.00}, {"TAKEEXC", 110.00}});
  // The flag gives the direction: the 6.00 of staff drinks lowers the expected receipts and the
  // 1.00 of overrings raises them.
  allowance("01", true, "V", "Staff drinks", "", 0, 6.00);
  allowance("01", false, "V", "Overrings", "", 0, 1.00);

  // One queue serves both calls below. TRANMASS takes the keys up to the page's acceptance and
  // DISRESUL takes the last Enter, so a key too many or too few shows in scriptDone().
  keys({"type 6", "type .", "type 6", "Enter",  // 6:6 left of 24: 17.5 sold
        "type 2", "Enter",                      // 2:0 left of 12: 10 sold
        "type 3.5", "Enter",                    // 3.5 left of 48: 44.5 sold
        "Enter",                                // accept the page
        "snap quick", "Enter"});                // the quick view, then its END key
  TRANMASS(1, 1);
  DISRESUL();
  EXPECT_TRUE(screen::scriptDone());

  const std::vector<std::string> r = rows(screen::lastSnap());
  // Row 23 is the highest index read below; the assertion stops the test before shows() could
  // index past the end.
  ASSERT_GT(r.size(), 23u);
  const auto shows = [&r](int row, const std::string& text) {
    EXPECT_NE(r[static_cast<std::size_t>(row)].find(text), std::string::npos)
        << "row " << row << ": [" << r[static_cast<std::size_t>(row)] << "] lacks " << text;
  };
  // Consumption 14.88 + 12.00 + 9.35 = 36.23; receipts 92.00 + 33.38 = 125.38, without
  // tax 76.67 + 33.38 = 110.05; net adjustment 1.00 - 6.00 = -5.00.
  shows(5, "ESTIMATED RECEIPTS");
  shows(5, "105.88");  // 110.05 - 5.00 / 1.2
  shows(5, "EXCL VAT");
  shows(6, "36.23");
  shows(9, "69.65");   // 105.88 - 36.23
  shows(9, "65.8%");
  shows(9, "PROFIT");
  shows(12, "110.00");
  shows(16, "73.77");  // 110.00 - 36.23
  shows(16, "67.1%");
  shows(19, "130.00");
  shows(19, "INCL VAT");
  shows(20, "120.38");  // 125.38 - 5.00
  shows(23, "9.62");    // 130.00 - 120.38
  shows(23, "7.4%");
  shows(23, "SURPLUS");
  shows(12, "STOCK ON HAND");
  // Each line is rounded before adding: 5.525, 2.40 and 0.735 make 8.67, where the unrounded sum
  // is 8.66. The literal is split because a hex escape would otherwise take the 8 as one more
  // digit.
  shows(15, "\xC2\xA3" "8.67");  // 5.53 + 2.40 + 0.74
  shows(19, "7 DAYS");           // 8.67 / (36.23 / 28) = 6.7
  shows(21, "BARRELAGE (SALES)");
}

TEST_F(QuickViewTest, MainstockHouseTakesPurchasesFromTheMainstockForTheWholeHouse) {
  makeHouse(1, 2);
  product("010001", {.cost = 1.00});
  for (const char* b : {"00", "01", "50"}) bar(b);
  line("00", "010001", 100, 48, 2, 80, 0);    // 66 issued; 48.00 in, 2.00 out
  line("01", "010001", 10, 60, 0, 20, 3.00);  // 50 sold
  setBar("01", {{"TAKEINC", 160}, {"TAKEEXC", 133.33}});
  setBar("50", {{"TAKEINC", 999}});           // the cellar differences take no money
  const QuickView house = QUICKVIEW("00");
  // The mainstock's 48 alone. Adding bar 01's 60, which is stock passed on within the house, would
  // count the goods twice.
  EXPECT_DOUBLE_EQ(house.purchases, 48);
  EXPECT_DOUBLE_EQ(house.credits, 2);
  // What bar 01 sold, 10 + 60 - 20, and not the 66 issued by the mainstock.
  EXPECT_DOUBLE_EQ(house.consumption, 50);
  EXPECT_DOUBLE_EQ(house.stock, 100);        // 80 + 20
  // Bar 50's 999 is left out.
  EXPECT_DOUBLE_EQ(house.takeIncl, 160);
  EXPECT_DOUBLE_EQ(house.receipts, 150);
  keys({"type 0", "Enter", "snap house", "Enter",  // "0": the whole house
        "Esc"});
  DISRESUL();
  EXPECT_TRUE(screen::scriptDone());
  const std::vector<std::string> r = rows(screen::lastSnap());
  ASSERT_GT(r.size(), 6u);
  EXPECT_NE(r[1].find("CONSOLIDATED RESULT"), std::string::npos) << r[1];
  EXPECT_NE(r[6].find("48.00"), std::string::npos) << r[6];

  const QuickView one = QUICKVIEW("01");
  // Seen alone, the bar counts its 60 received as purchases, unlike in the house view above.
  EXPECT_DOUBLE_EQ(one.purchases, 60);       // stock in at cost of the bar
  EXPECT_DOUBLE_EQ(one.stock, 20);
  EXPECT_DOUBLE_EQ(one.estimatedIncl(), 150);
}

TEST_F(QuickViewTest, HashTotalsPerCategoryWithTwelfthsApart) {
  makeHouse(1, 1);
  FRACTION[1] = kTwelfths;
  FRACTION[2] = kTenths;
  product("010001", {.cost = 1.00});
  product("010002", {.cost = 1.00});
  product("020001", {.cost = 1.00});
  bar("01");
  line("01", "010001", 5.5, 12, 0, 3.25, 2.00);  // 5:6 + 2:6 opening = 8:0
  // OLDSELL is not set on this line, so its full price of 2.00 counts as the increase: 1.5 sold
  // adds 3.00 to the 7.125 above, making 10.125.
  line("01", "010002", 2.5, 0, 0, 1, 2.00);
  line("01", "020001", 10.5, 0, 0, 4.5, 1.00);
  {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    ASSERT_TRUE(tb::SEEK("01010001"));
    tb::REPLACE("OLDSELL", 1.50);  // 14.25 sold at 0.50 more: 7.125
  }
  keys({"snap hash", "Enter"});
  DISHASHT();
  const std::vector<std::string> r = rows(screen::lastSnap());
  ASSERT_GT(r.size(), 29u);
  EXPECT_NE(r[6].find(" 01  "), std::string::npos) << r[6];
  EXPECT_NE(r[6].find("   8:0 "), std::string::npos) << r[6];    // opening in twelfths
  EXPECT_NE(r[6].find("   4:3 "), std::string::npos) << r[6];    // closing 3.25 + 1
  EXPECT_NE(r[6].find("10.13"), std::string::npos) << r[6];  // + 1.5 sold at 2.00 over no old price
  EXPECT_NE(r[7].find("  10.50"), std::string::npos) << r[7];   // category 2 in decimals
  // Quantities in twelfths and in decimals cannot share one sum, so each kind has its own total
  // row: 10.50 here and 8:0 two rows down.
  EXPECT_NE(r[27].find("Decimals"), std::string::npos) << r[27];
  EXPECT_NE(r[27].find("  10.50"), std::string::npos) << r[27];
  EXPECT_NE(r[29].find("Dozens"), std::string::npos) << r[29];
  EXPECT_NE(r[29].find("   8:0 "), std::string::npos) << r[29];
}

}  // namespace
}  // namespace qv::testing
