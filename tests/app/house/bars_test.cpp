// Bars of a house: the rows a new bar gets, deleting bars with and without
// stock, and the credit types a house always holds.
#include <gtest/gtest.h>

#include "app/house/BARS.h"
#include "app/house/INFOMENU.h"
#include "house_fixture.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace {

namespace tb = tables;

// Checks how adding and deleting a bar changes the house's tables, and what the credit types and
// the information menu give under different settings. A test first calls openHouse, then works
// through numbered areas: 1 holds the stock lines, 3 the bars, 9 the credit types. Row counts are
// taken differently: count() opens the file anew, which is why the tests close all tables first.
class Bars : public HouseSetupTest {
 protected:
  static int count(const std::string& file, const std::function<bool()>& cond) {
    tb::AreaGuard keep;
    tb::SELECT(0);
    // The -1 keeps a file that did not open from passing as one with no matching rows.
    if (!tb::USE(DATAPATH(file), "COUNTED")) return -1;
    int n = 0;
    // The condition takes no argument; it reads the fields of the current record, so it works only
    // while this table is selected.
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) n += cond() ? 1 : 0;
    tb::CLOSE();
    return n;
  }
  static std::function<bool()> ofBar(const std::string& bar) {
    // The code is captured by value, since the returned function outlives the parameter.
    return [bar] { return tb::FIELDC("BAR") == bar; };
  }
  void addBar(const std::string& bar) {
    tb::AreaGuard keep;
    tb::SELECT(3);
    tb::APPENDBLANK();
    tb::REPLACE("BAR", bar);
    tb::REPLACE("BARNAME", "NEW BAR");
    // The bar's own record is stored before its rows in the other files are made.
    ADDBARROWS(bar);
  }
};

TEST_F(Bars, ANewBarGetsItsAllowanceTakingsAndSundryRows) {
  openHouse();
  addBar("05");
  tb::CLOSEALL();
  EXPECT_EQ(count("ALLOFILE.123", [] { return tb::FIELDC("BAR") == "05" && !tb::FIELDL("ISALLOW"); }), 3);
  EXPECT_EQ(count("ALLOFILE.123", [] { return tb::FIELDC("BAR") == "05" && tb::FIELDL("ISALLOW"); }), 8);
  EXPECT_EQ(count("ALLOFILE.123", [] { return tb::FIELDC("BAR") == "05" && tb::FIELDC("ISPERC") != "V"; }), 0);
  EXPECT_EQ(count("XTAKFILE.123", [] { return tb::FIELDC("BAR") == "05" && trim(tb::FIELDC("ADD1DESC")) == "Part Day"; }), 1);
  EXPECT_EQ(count("XTAKFILE.123", [] { return tb::FIELDC("BAR") == "05" && tb::FIELDL("ADD1NEXT"); }), 1);
  EXPECT_GE(count("TAKEFILE.123", ofBar("05")), 1);
}

TEST_F(Bars, ABarWithStockIsKeptAndAnEmptyOneGoes) {
  openHouse();
  product("011000", 1, 1);
  // The fourth figure is the closing stock: 2 keeps bar 01 from being deleted, 0 lets bar 02 go.
  line("01", "011000", {0, 0, 0, 2, 1});
  line("02", "011000", {0, 0, 0, 0, 1});
  // Counted before the deletion; with no allowance table open it is -1, and the check of that file
  // below is skipped.
  const int allowRows02 = [] {
    tb::AreaGuard keep;
    tb::SELECT(11);
    if (!tb::USED()) return -1;
    int n = 0;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) n += tb::FIELDC("BAR") == "02";
    return n;
  }();
  // The keys must be loaded before the calls that use them, one Enter for each refusal.
  screen::loadScript("snap refused\nEnter\nEnter\n");  // the two error boxes
  EXPECT_FALSE(DELETEBAR("01"));
  EXPECT_TRUE(found(3, "01"));
  EXPECT_TRUE(found(1, "01011000"));
  EXPECT_FALSE(DELETEBAR("07"));  // no such bar

  EXPECT_TRUE(DELETEBAR("02"));
  EXPECT_FALSE(found(3, "02"));
  EXPECT_TRUE(found(1, "99011000"));  // its lines wait for Start New Period under "99"
  EXPECT_FALSE(found(1, "02011000"));
  tb::CLOSEALL();
  if (allowRows02 > 0) {
    EXPECT_EQ(count("ALLOFILE.123", ofBar("02")), 0);
  }
  EXPECT_EQ(count("XTAKFILE.123", ofBar("02")), 0);
  EXPECT_EQ(count("TAKEFILE.123", ofBar("02")), 0);
}

TEST_F(Bars, CreditTypesAreNineWithTypeOneReturned) {
  openHouse();
  {
    tb::AreaGuard keep;
    tb::SELECT(9);
    tb::ZAP();
  }
  auto types = CREDITTYPES();
  ASSERT_EQ(types.size(), 9u);
  EXPECT_EQ(trim(types[0]), "RETURNED");
  // Index 0 is type one, and storing puts its fixed name back.
  types[0] = "SOMETHING";
  types[3] = "BREAKAGES";
  STORECREDITTYPES(types);
  types = CREDITTYPES();
  EXPECT_EQ(trim(types[0]), "RETURNED");
  EXPECT_EQ(trim(types[3]), "BREAKAGES");
  tb::SELECT(9);
  // The nine types are real records, not just filled in when read.
  EXPECT_EQ(tb::LASTREC(), 9);
}

// The settings carry over from step to step, so the order matters: the last list has Target GP%
// alone because the stock type is still 2 when the house type returns to 1.
TEST_F(Bars, InformationMenuItemsFollowTheHouse) {
  openHouse(1, 1, 0);
  DIRECTPURC(true);
  auto items = INFOMENUITEMS();
  EXPECT_EQ(items.back(), "Suppliers");
  EXPECT_EQ(items[items.size() - 2], "Tills");
  DIRECTPURC(false);
  items = INFOMENUITEMS();
  EXPECT_EQ(items.back(), "Credit Types");
  HOUSETYPE(2);
  EXPECT_EQ(INFOMENUITEMS().back(), "Bar Names");
  STOCKTYPE(2);
  EXPECT_EQ(INFOMENUITEMS().back(), "Bar Names & Target GP%");
  HOUSETYPE(1);
  EXPECT_EQ(INFOMENUITEMS().back(), "Target GP%");
}

}  // namespace
}  // namespace qv
