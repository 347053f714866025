// Product changes carried into a three-bar house's lines, the product-field
// rules, and the default yields table.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/products/PRODRULE.h"
#include "app/products/YIELDS.h"
#include "app/products/YIELDSCR.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"
#include "tests/app/house/house_fixture.h"

namespace qv {
namespace {

namespace tb = tables;

// Builds a small house and checks that a changed cost or yield on a product is carried into the
// stock lines that hold its code. The tests call threeBars first, run one cascade, then read a
// field back through values, which lists the item's lines in stored order: mainstock 00, then bars
// 01 to 03. The expected vectors depend on that order and on the deleted line of bar 03 being
// counted, so four values are expected per field.
class Cascades : public HouseSetupTest {
 protected:
  // Item 011000 in the mainstock and three bars, plus another item that must
  // never move.
  void threeBars() {
    openHouse(1, 2, 3);
    product("011000", 2.0, 24);
    product("012000", 5.0, 10);
    for (const char* bar : {"00", "01", "02", "03"}) {
      // The figures are opening 10, purchases 5, credits 1, closing 4 and selling price 48.00. The
      // sale is therefore 10 + 5 - 1 - 4 = 10, which the expected values below rest on.
      line(bar, "011000", {10, 5, 1, 4, 48.0});
      line(bar, "012000", {1, 0, 0, 0, 20.0});
    }
    // One line deleted: the cascades reach it too.
    tb::AreaGuard keep;
    tb::SELECT(1);
    ASSERT_TRUE(tb::SEEK("03011000"));
    tb::DELETE();
  }
  // Each line of the item: the field's values, deleted lines included.
  static std::vector<double> values(const std::string& item, const std::string& field) {
    tb::AreaGuard keep;
    // With the deleted filter off, the walk also visits the deleted bar 03 line; otherwise the
    // vectors would come back with three values.
    tb::DeletedGuard show(false);
    tb::SELECT(1);
    std::vector<double> out;
    tb::SETORDER(0);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      if (tb::FIELDC("ITEMCODE") == item) out.push_back(tb::FIELDN(field));
    // The walk ran in stored order, so the first index is selected again here for later SEEKs on
    // bar and item code.
    tb::SETORDER(1);
    return out;
  }
};

TEST_F(Cascades, ACostChangeReachesEveryLinesValues) {
  threeBars();
  COSTCASCADE("011000", 2.5);
  // At a cost of 2.50 the quantities give 10 x 2.5 = 25 opening, 5 x 2.5 = 12.5 purchases, 1 x 2.5
  // credits and 4 x 2.5 = 10 closing. SALE is a quantity, 10, and its cost is 25.
  EXPECT_EQ(values("011000", "OPENCOST"), std::vector<double>(4, 25.0));
  EXPECT_EQ(values("011000", "PURCCOST"), std::vector<double>(4, 12.5));
  EXPECT_EQ(values("011000", "CREDCOST"), std::vector<double>(4, 2.5));
  EXPECT_EQ(values("011000", "CLOSCOST"), std::vector<double>(4, 10.0));
  EXPECT_EQ(values("011000", "SALE"), std::vector<double>(4, 10.0));
  EXPECT_EQ(values("011000", "SALECOST"), std::vector<double>(4, 25.0));
  EXPECT_EQ(values("012000", "OPENCOST"), std::vector<double>(4, 0.0));  // never touched
}

TEST_F(Cascades, AGrossProfitOnlyHouseRewritesOnlyTheClosingValue) {
  threeBars();
  STOCKTYPE(2);
  COSTCASCADE("011000", 2.5);
  EXPECT_EQ(values("011000", "CLOSCOST"), std::vector<double>(4, 10.0));
  // The lines were made without cost values, so an opening value still at 0 shows that the cascade
  // did not write it.
  EXPECT_EQ(values("011000", "OPENCOST"), std::vector<double>(4, 0.0));
}

TEST_F(Cascades, ACostChangeReachesPurchaseLinesWithDeliveryNotes) {
  threeBars();
  {
    tb::AreaGuard keep;
    tb::SELECT(12);
    ASSERT_TRUE(tb::USED());
    // BARCODE is the bar followed by the item code, so the first two rows belong to 011000 in
    // different bars. The third is another item and must keep its 2.00.
    for (const char* code : {"01011000", "02011000", "01012000"}) {
      tb::APPENDBLANK();
      tb::REPLACE("BARCODE", code);
      tb::REPLACE("COST", 2.0);
    }
  }
  DIRECTPURC(true);
  COSTCASCADE("011000", 2.75);
  tb::SELECT(12);
  // Stored order makes the costs come back in the order the three rows were appended.
  tb::SETORDER(0);
  std::vector<double> costs;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) costs.push_back(tb::FIELDN("COST"));
  EXPECT_EQ(costs, (std::vector<double>{2.75, 2.75, 2.0}));
}

TEST_F(Cascades, AYieldChangeDerivesBarPricesOrSellingPrices) {
  threeBars();
  YIELDCASCADE("011000", 20);
  EXPECT_EQ(values("011000", "BARPRICE"), std::vector<double>(4, 2.4));  // 48.00 / 20
  EXPECT_EQ(values("011000", "SELL"), std::vector<double>(4, 48.0));

  // From here the bar price is the fixed side and the selling price is derived from it, the
  // reverse of the step above. The 2.40 left by the first cascade is the input.
  PBARPRICE(true);
  YIELDCASCADE("011000", 25);
  EXPECT_EQ(values("011000", "SELL"), std::vector<double>(4, 60.0));  // 2.40 x 25
  // Sale quantity 10 x 60.00.
  EXPECT_EQ(values("011000", "SALESELL"), std::vector<double>(4, 600.0));

  YIELDCASCADE("011000", 0);  // no yield: nothing derived
  EXPECT_EQ(values("011000", "SELL"), std::vector<double>(4, 60.0));
}

TEST_F(Cascades, ASellingPriceNeverPassesTheCap) {
  threeBars();
  PBARPRICE(true);
  {
    tb::AreaGuard keep;
    // Without this guard DBEVAL would pass over the deleted bar 03 line, which would keep its old
    // bar price and break the four equal values expected below.
    tb::DeletedGuard show(false);
    tb::SELECT(1);
    tb::DBEVAL([] { tb::REPLACE("BARPRICE", 500.0); });
  }
  YIELDCASCADE("011000", 24);  // 12000.00 would be the price
  EXPECT_EQ(values("011000", "SELL"), std::vector<double>(4, 9999.99));
  // The sales value is worked from the capped price, 10 x 9999.99, not from 12000.00.
  EXPECT_EQ(values("011000", "SALESELL"), std::vector<double>(4, 99999.9));
  // The cap itself is an accepted price; the next check shows 10000 being brought down to it.
  EXPECT_DOUBLE_EQ(CAPPEDSELL(9999.99), 9999.99);
  EXPECT_DOUBLE_EQ(CAPPEDSELL(10000), 9999.99);
}

TEST_F(Cascades, CleanUpOfProductRecords) {
  openHouse();
  product("011000", 1, 1);
  product("000000", 1, 1);
  product("031234", 1, 1);
  tb::SELECT(2);
  ASSERT_TRUE(tb::SEEK("031234"));
  // Sets a category that disagrees with the code's first two digits, so the clean-up has to put
  // back 03.
  tb::REPLACE("GROUP", "25");
  tb::SETORDER(0);
  tb::GOTOP();
  while (!tb::ISEOF()) {
    const int before = tb::RECNO();
    CODEVALIDATE();
    // CODEVALIDATE may move the record pointer itself, so the loop skips only when it is still on
    // the same record. An unconditional SKIP could jump over a record unchecked.
    if (tb::RECNO() == before) tb::SKIP();
  }
  tb::DeletedGuard show(false);
  tb::GOTO(2);
  EXPECT_TRUE(tb::DELETED());
  tb::GOTO(3);
  EXPECT_EQ(tb::FIELDC("GROUP"), "03");
}

TEST(ProductRules, MarkersAndFreeOfCharge) {
  // The blank marker is valid, and the check is case-sensitive: K passes while k is refused. The
  // free-of-charge test below also tells FOC from foc.
  for (const char* ok : {" ", "N", "K", "H", "M"}) EXPECT_TRUE(KEEPMARKEROK(ok)) << ok;
  for (const char* bad : {"X", "k", "1"}) EXPECT_FALSE(KEEPMARKEROK(bad)) << bad;
  EXPECT_TRUE(FREEOFCHARGE("LAGER FOC"));
  EXPECT_TRUE(FREEOFCHARGE("O.O.D WINE"));
  EXPECT_FALSE(FREEOFCHARGE("LAGER foc"));
}

class DefaultYields : public HouseSetupTest {};

TEST_F(DefaultYields, TableIsMadeFoundAndAnOldLayoutRebuilt) {
  ASSERT_TRUE(OPENYIELDS());
  EXPECT_TRUE(PUTDEFAULTYIELD("01", " 70", 28, 0));
  // The yield of 0 is stored as 1 and the quantity of -3 as 0, and the call still reports success.
  EXPECT_TRUE(PUTDEFAULTYIELD("02", "11G", 0, -3));  // refused values corrected
  auto found = FINDDEFAULTYIELD("02", "11G");
  ASSERT_TRUE(found);
  EXPECT_DOUBLE_EQ(found->yield, 1);
  EXPECT_DOUBLE_EQ(found->qtypb, 0);
  // Sizes are matched with their padding, so the right-aligned " 70" is not found as "70 ".
  EXPECT_FALSE(FINDDEFAULTYIELD("01", "70 "));
  CLOSEYIELDS();

  // An old layout with a narrow quantity per barrel keeps its records.
  const std::string path = SETTINGS() + "YIELDS.DAT";
  ASSERT_TRUE(tb::CREATE(path, {{"GROUP", tb::FieldType::Character, 2, 0}, {"SIZE", tb::FieldType::Character, 3, 0},
                                {"YIELD", tb::FieldType::Numeric, 5, 1}, {"QTYPB", tb::FieldType::Numeric, 5, 1}}));
  {
    tb::AreaGuard keep;
    tb::SELECT(0);
    ASSERT_TRUE(tb::USE(path));
    tb::APPENDBLANK();
    tb::REPLACE("GROUP", "01");
    tb::REPLACE("SIZE", " 70");
    tb::REPLACE("YIELD", 28.0);
    tb::REPLACE("QTYPB", 88.0);
    tb::CLOSE();
  }
  ASSERT_TRUE(OPENYIELDS());
  found = FINDDEFAULTYIELD("01", " 70");
  ASSERT_TRUE(found);
  EXPECT_DOUBLE_EQ(found->qtypb, 88);
  tb::SELECT(kYieldsArea);
  // The old layout had a width of 5. Finding 7 here, together with the 88 above, shows that the
  // table was rebuilt and its record carried over.
  EXPECT_EQ(tb::FIELDLEN(tb::FIELDPOS("QTYPB")), 7);
  CLOSEYIELDS();
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST_F(DefaultYields, CreateAndDeleteScreens) {
  ASSERT_TRUE(OPENYIELDS());
  screen::loadScript(
      "type 3\nEnter\ntype 70\nEnter\ntype 0\nEnter\nEnter\n"     // yield 0 stored as 1
      "type 3\nEnter\ntype 70\nEnter\ntype 28\nEnter\nEnter\ny\n"  // again: replace it
      "type 25\nEnter\nEnter\nEnter\nEnter\nEnter\n"               // refused category ...
      "Esc\n");                                                      // ... and the row asked again: end
  YIELCREA();
  auto found = FINDDEFAULTYIELD("03", " 70");
  ASSERT_TRUE(found);
  EXPECT_DOUBLE_EQ(found->yield, 28);
  tb::SELECT(kYieldsArea);
  // The second entry for 03 and " 70" replaced the first instead of adding a row, and the refused
  // category 25 left nothing behind.
  EXPECT_EQ(tb::LASTREC(), 1);

  screen::loadScript("type 5\nEnter\ntype 1L\nEnter\nEnter\ntype 3\nEnter\ntype 70\nEnter\nEsc\n");
  YIELDELE();  // 05 + " 1L" is not there: the message, then 03 + " 70" goes
  EXPECT_FALSE(FINDDEFAULTYIELD("03", " 70"));
  tb::SELECT(kYieldsArea);
  // The count includes deleted records, so 0 means the row was really removed from the table and
  // not just marked.
  EXPECT_EQ(tb::LASTREC(), 0);
  CLOSEYIELDS();
}

}  // namespace
}  // namespace qv

#include "app/products/PRODMENU.h"

namespace qv {
namespace {

TEST_F(Cascades, TheGridCarriesCostsIntoEveryLineWhenLeft) {
  threeBars();
  ProductSelection s = PRODUCTFIELDS();
  s.alter[5] = true;  // cost only
  screen::loadScript("Ctrl+Y\ntype 2.5\nEnter\nEsc\n");
  PRODMASS(s, false);
  EXPECT_DOUBLE_EQ(number(2, "011000", "COST"), 2.5);
  EXPECT_DOUBLE_EQ(number(2, "011000", "PREVCOST"), 2.5);
  EXPECT_EQ(trim(text(2, "011000", "NEWCODE")), "");  // the grid's marks are cleared
  EXPECT_EQ(values("011000", "CLOSCOST"), std::vector<double>(4, 10.0));
  // Item 012000 was not edited, yet its opening value goes from 0 to 1 x 5.00. Leaving the grid
  // revalues the lines of all products, unlike COSTCASCADE, which works on one item.
  EXPECT_EQ(values("012000", "OPENCOST"), std::vector<double>(4, 5.0));  // every line from its product's cost
  EXPECT_TRUE(allBarsCalculated(false));
}

TEST_F(Cascades, RepricingEveryLineLeavesTheMainstockAlone) {
  threeBars();
  PBARPRICE(true);
  {
    tb::AreaGuard keep;
    tb::DeletedGuard show(false);
    tb::SELECT(1);
    tb::DBEVAL([] { tb::REPLACE("BARPRICE", 500.0); });
  }
  // The price is bar price x the product's own yield: 500 x 24 = 12000 is capped for 011000, while
  // 500 x 10 = 5000 stays under the cap for 012000.
  REPRICEALLLINES();
  // Bars 01..03 (the deleted line too) at the cap; the mainstock keeps its price.
  EXPECT_EQ(values("011000", "SELL"), (std::vector<double>{48.0, 9999.99, 9999.99, 9999.99}));
  EXPECT_EQ(values("012000", "SELL"), (std::vector<double>{20.0, 5000.0, 5000.0, 5000.0}));
}

}  // namespace
}  // namespace qv
