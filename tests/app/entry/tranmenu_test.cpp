/*
 * Exercises what follows stock entry: carrying mainstock sales to the ledger, clearing the
 * calculated mark of the bars affected, merging new items, refusing sales too large to show, and
 * fitting the menu to the house. The tests on tables share a small house with a mainstock, one bar
 * and the cellar bar 50, and read the records back after each call. Answers to prompts are queued
 * before the call that asks for them, since nobody is there to type.
 */
#include "app/entry/TRANMENU.h"

#include <gtest/gtest.h>

#include "../results/house_fixture.h"
#include "entry_fixture.h"
#include "platform/screen/screen.h"

namespace qv::testing {
namespace {

// All bars start out calculated, and of the two ledger records one disagrees with its mainstock
// line and one agrees, so a test can see exactly what was touched.
class LeavingABar : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    makeHouse(1, 2);
    product("010001", {.cost = 1});
    product("010002", {.cost = 1});
    for (const char* b : {"00", "01", "50"}) bar(b, true);
    line("00", "010001", 100, 0, 0, 40, 0);  // sale 60
    line("00", "010002", 10, 0, 0, 10, 0);   // sale 0
    ledger("00010001", 55, 30, 20);          // was 55: rewritten
    ledger("00010002", 0, 0, 0);             // unchanged: left alone
  }

  // CELDIF is not set here, so a value found there later was worked out by the code under test.
  void ledger(const std::string& barcode, double sale, double bar1, double bar2) {
    tb::AreaGuard keep;
    tb::SELECT("LEDG");
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("BARCODE", barcode);
    tb::REPLACE("ITEMCODE", barcode.substr(2));
    tb::REPLACE("NEWITEM", "1");
    tb::REPLACE("SALE", sale);
    tb::REPLACE("BAR1", bar1);
    tb::REPLACE("BAR2", bar2);
  }

  static double ledgerField(const std::string& barcode, const std::string& field) {
    tb::AreaGuard keep;
    tb::SELECT("LEDG");
    return tb::SEEK(barcode) ? tb::FIELDN(field) : -12345;
  }
  static bool ledgerUpdated(const std::string& barcode) {
    tb::AreaGuard keep;
    tb::SELECT("LEDG");
    return tb::SEEK(barcode) && tb::FIELDL("UPDATED");
  }
};

TEST_F(LeavingABar, MainstockSalesGoToTheLedgerAndMarkMainstockAndCellar) {
  BARANDLEDGER("00");
  EXPECT_DOUBLE_EQ(ledgerField("00010001", "SALE"), 60);
  // Only SALE differed, but the difference is worked out again with it, from the issues already
  // held in BAR1 and BAR2.
  EXPECT_DOUBLE_EQ(ledgerField("00010001", "CELDIF"), 10);  // 60 - (30 + 20)
  EXPECT_TRUE(ledgerUpdated("00010001"));
  // Its sale was 0 and still is, so the record is not rewritten and not flagged.
  EXPECT_FALSE(ledgerUpdated("00010002"));
  EXPECT_FALSE(barCalculated("00"));
  // Bar 50 holds the cellar difference, which moves with the mainstock's sales, so its results are
  // out of date as well.
  EXPECT_FALSE(barCalculated("50"));
  EXPECT_TRUE(barCalculated("01"));
}

TEST_F(LeavingABar, AnyOtherBarMarksOnlyItself) {
  BARANDLEDGER("01");
  EXPECT_FALSE(barCalculated("01"));
  EXPECT_TRUE(barCalculated("00"));
  EXPECT_TRUE(barCalculated("50"));
  // The ledger keeps its old 55 although the mainstock line says 60: only leaving bar 00 carries
  // sales over.
  EXPECT_DOUBLE_EQ(ledgerField("00010001", "SALE"), 55);
  BARANDLEDGER("07");  // no such bar: nothing to mark, nothing made
  EXPECT_DOUBLE_EQ(barField("07", "OPENCOSTTL"), -12345);
}

TEST_F(LeavingABar, MergeNewItemsAfterYes) {
  {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    tb::SEEK("00010002");
    tb::REPLACE("NEWITEM", "1");
  }
  // Any answer is waiting before MERGENEW asks. After N the item must still be marked as new.
  screen::stuff('N');
  MERGENEW();
  tb::SELECT("TRAN");
  tb::SEEK("00010002");
  EXPECT_EQ(tb::FIELDC("NEWITEM"), "1");

  screen::stuff('Y');
  screen::stuff(13);  // the key that ends the closing message
  MERGENEW();
  tb::SELECT("TRAN");
  // The merge must leave TRAN in its first index order, on which the barcode seek below relies.
  EXPECT_EQ(tb::INDEXORD(), 1);
  ASSERT_TRUE(tb::SEEK("00010002"));
  EXPECT_EQ(tb::FIELDC("NEWITEM"), "0");
  tb::SELECT("LEDG");
  ASSERT_TRUE(tb::SEEK("00010001"));
  EXPECT_EQ(tb::FIELDC("NEWITEM"), "0");
  EXPECT_NE(screen::snapText().find("New Items merged with existing products.  Press any key"),
            std::string::npos);
}

TEST_F(LeavingABar, SalesOutsideTheLimitsShowTheMarkAndAreRefused) {
  FRACTION[1] = kTwelfths;
  line("01", "010001", 0, 0, 0, 0, 0);
  tb::SELECT("TRAN");
  // The line must be current before the check: its category 01 counts in twelfths, which gives the
  // mark its colon.
  ASSERT_TRUE(tb::SEEK("01010001"));
  EXPECT_TRUE(VALIDSALE(99999.99, 10, 90));
  // Queued for the refusal, which waits for a key. The accepted 99999.99 above needs none.
  screen::stuff(13);
  EXPECT_FALSE(VALIDSALE(100000, 10, 90));
  std::string cells;
  // Eight cells from column 90, the width of the mark.
  for (int c = 90; c < 98; ++c) cells += static_cast<char>(screen::cell(10, c).ch);
  EXPECT_EQ(cells, "+****:**");
}

class TransactionMenu : public EntryScreenTest {};

TEST_F(TransactionMenu, ItemsFollowTheHouse) {
  struct Case { int stockType; bool notes; int count; const char* first; };
  const Case cases[] = {
      {2, false, 4, "Enter Closing Stock (MASS)"},
      {1, false, 7, "Enter Purchases and Closing Stock (MASS)"},
      {1, true, 7, "Enter Delivery and Uplift Notes"},
  };
  // One house serves all cases; the stock type and the notes setting are changed before each menu
  // is drawn.
  makeHouse(1, 1);
  for (const Case& c : cases) {
    STOCKTYPE(c.stockType);
    DIRECTPURC(c.notes);
    keys({"snap menu", "Esc"});
    TRANMENU(1);
    const std::string& menu = screen::lastSnap();
    EXPECT_NE(menu.find("[1] to [" + std::to_string(c.count) + "]"), std::string::npos) << menu;
    bool firstItem = false;
    for (const std::string& row : rows(menu)) {
      const auto at = row.find_first_not_of(' ');
      // The text must stand on the row that begins with 1. Finding it elsewhere on the screen
      // would not prove that it is the first item.
      if (at != std::string::npos && row[at] == '1' && row.find(c.first) != std::string::npos)
        firstItem = true;
    }
    EXPECT_TRUE(firstItem) << menu;
  }
}

}  // namespace
}  // namespace qv::testing
