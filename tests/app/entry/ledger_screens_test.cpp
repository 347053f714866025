// The cellar-ledger grid, till PLU sales and bar notes, driven by key scripts
// on a house of real tables.
#include <gtest/gtest.h>

#include "app/entry/BARNOTES.h"
#include "app/entry/CELLLEDG.h"
#include "app/entry/PLUSALES.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "entry_fixture.h"

namespace qv::testing {
namespace {

// The same house as for the posting tests, but with ledger lines that have cellar sales and no
// issues yet; the key scripts type those in.
class LedgerScreen : public EntryScreenTest {
 protected:
  void SetUp() override {
    EntryScreenTest::SetUp();
    makeHouse(1, 2);
    for (const char* b : {"00", "01", "02", "50"}) bar(b, true);
    ABAR[1] = "01";
    ABAR[2] = "02";
    BARTOTAL = 2;
    product("010001", {.cost = 1.00});
    product("010002", {.cost = 2.00});
    line("00", "010001", 20, 0, 0, 10, 0);
    line("01", "010001", 0, 0, 0, 0, 3.20);
    line("02", "010001", 0, 0, 0, 0, 2.90);
    // 10 opened and 6 left, so 4 went out, the sale given to the ledger line below.
    line("00", "010002", 10, 0, 0, 6, 0);
    line("01", "010002", 0, 0, 0, 0, 4.00);
    ledger("010001", 10);
    ledger("010002", 4);
  }
  // Always appends, so it is meant for one call per item. With no issues entered, the whole sale
  // is still the difference.
  static void ledger(const std::string& item, double sale) {
    tb::AreaGuard keep;
    tb::SELECT("LEDG");
    tb::APPENDBLANK();
    tb::REPLACE("BARCODE", "00" + item);
    tb::REPLACE("ITEMCODE", item);
    tb::REPLACE("NEWITEM", "0");
    tb::REPLACE("SALE", sale);
    tb::REPLACE("CELDIF", sale);
  }
};

// Only the screen is called, never CELLUPDA by the test, so the lines checked afterwards show that
// CELLLEDG posts by itself.
TEST_F(LedgerScreen, IssuesTypedArePostedAndAnUntouchedDifferenceGoesToBar50) {
  keys({"type 6", "Enter", "type 3", "Enter",  // item 010001: 6 to bar 01, 3 to bar 02
        "snap typed", "Down",                   // item 010002 left without issues
        "Esc"});
  CELLLEDG();
  // Every key must have been used; a screen that closed early would leave some over.
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_NE(screen::lastSnap().find("CODE"), std::string::npos);
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "PURC"), 6);
  EXPECT_DOUBLE_EQ(lineField("02", "010001", "PURC"), 3);
  // 10 - 6 - 3 = 1, at the lower of the two bar prices, 3.20 and 2.90.
  EXPECT_DOUBLE_EQ(lineField("50", "010001", "PURC"), 1);
  EXPECT_DOUBLE_EQ(lineField("50", "010001", "SELL"), 2.90);
  // 010002: a difference of 4 and no issues at all is posted in full.
  EXPECT_DOUBLE_EQ(lineField("50", "010002", "PURC"), 4);
  // Bar 01 has the only bar line for this item, so its price is the lowest.
  EXPECT_DOUBLE_EQ(lineField("50", "010002", "SELL"), 4.00);
}

TEST_F(LedgerScreen, LayoutFollowsTheNumberOfBars) {
  struct Case { int bars, code, total, first, second, last, diff; };
  // Screen columns for each number of bars. With one bar, first and last are the same column, 53,
  // and the 0 for `second` means there is none to check; with two, second and last are both 58.
  for (const Case& c : {Case{1, 15, 43, 53, 0, 53, 62}, Case{2, 11, 39, 49, 58, 58, 67},
                        Case{6, 0, 28, 37, 44, 72, 79}, Case{9, 0, 13, 21, 28, 74, 80}}) {
    const LedgerLayout at = LEDGERLAYOUT(c.bars);
    EXPECT_EQ(at.code, c.code) << c.bars;
    EXPECT_EQ(at.total, c.total) << c.bars;
    EXPECT_EQ(at.bar[1], c.first) << c.bars;
    if (c.second) {
      EXPECT_EQ(at.bar[2], c.second) << c.bars;
    }
    // `bar` is indexed by bar number from 1, so the last bar is at c.bars.
    EXPECT_EQ(at.bar[static_cast<std::size_t>(c.bars)], c.last) << c.bars;
    EXPECT_EQ(at.difference, c.diff) << c.bars;
  }
  // With nine bars the columns are not all equally wide: the ninth gets 3 characters where the
  // fifth gets 4.
  EXPECT_EQ(LEDGERLAYOUT(9).width[9], 3);
  EXPECT_EQ(LEDGERLAYOUT(9).width[5], 4);
}

TEST(PluCounts, ActualMeasuresAndTheDifference) {
  EXPECT_DOUBLE_EQ(PLUACTUAL(3.5, 20), 70);
  // 1.26 * 28 = 35.28, given back as a whole number.
  EXPECT_DOUBLE_EQ(PLUACTUAL(1.26, 28), 35);  // 35.28
  PluCounts c;
  c.till[0] = 40;
  c.till[3] = 20;
  c.allow = 5;
  EXPECT_DOUBLE_EQ(c.tills(), 60);
  EXPECT_DOUBLE_EQ(c.total(), 65);
  // Counted less actual: 40 + 20 + 5 = 65 against 3.5 * 20 = 70, so 5 measures short. The screen
  // test below uses the same figures.
  EXPECT_DOUBLE_EQ(c.total() - PLUACTUAL(3.5, 20), -5);
}

class PluScreen : public EntryScreenTest {};

TEST_F(PluScreen, CountsTypedAreStoredOnlyForPricedLines) {
  makeHouse(1, 1);  // no PLU table yet: made, with a record for each line
  bar("01", true);
  product("010001", {.cost = 1.00});
  product("010002", {.cost = 1.00});
  {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    // 20 measures to the unit for every product, which makes the 3.5 sold below 70 measures.
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) tb::REPLACE("YIELD", 20.0);
  }
  line("01", "010001", 10, 0, 0, 6.5, 3.00);  // 3.5 sold: 70 measures
  line("01", "010002", 10, 0, 0, 6, 0);       // no price: not shown
  // The three numbers end up in TILL1, TILL4 and ALLOW, as the checks on the record show.
  keys({"type 40", "Enter", "Right", "Right", "type 20", "Enter", "Right", "Right", "type 5", "Enter",
        "Up", "snap plu", "Esc"});
  PLUSALES();
  EXPECT_TRUE(screen::scriptDone());
  const std::string snap = screen::lastSnap();
  // The difference on the screen: 65 counted - 70 actual.
  EXPECT_NE(snap.find("-5"), std::string::npos) << snap;
  tb::AreaGuard keep;
  tb::SELECT("PLUS");
  // Records are keyed by bar and item: "01" + "010001".
  ASSERT_TRUE(tb::SEEK("01010001"));
  EXPECT_DOUBLE_EQ(tb::FIELDN("TILL1"), 40);
  EXPECT_DOUBLE_EQ(tb::FIELDN("TILL4"), 20);
  EXPECT_DOUBLE_EQ(tb::FIELDN("ALLOW"), 5);
  EXPECT_DOUBLE_EQ(tb::FIELDN("TILLTL"), 60);
  EXPECT_DOUBLE_EQ(tb::FIELDN("TOTAL"), 65);
  // The line without a price still has its record, but no count went into it.
  ASSERT_TRUE(tb::SEEK("01010002"));
  EXPECT_DOUBLE_EQ(tb::FIELDN("TOTAL"), 0);
}

class NotesScreen : public EntryScreenTest {};

TEST_F(NotesScreen, NotesStyleAndPermanenceAreWrittenToTheBar) {
  makeHouse(1, 1);
  bar("01", true);
  {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    tb::SEEK("01");
    // Outside the known styles, to show that the form falls back to the first one instead of
    // failing.
    tb::REPLACE("NOTESTYLE", 7);  // shown as style 1
  }
  keys({"type STOCK TAKEN AT 9AM", "Enter", "type CELLAR LOCKED", "Enter", "Enter", "Enter", "Enter", "Enter",
        "Enter", "Enter", "Enter",   // the other note lines
        "snap form", "Down", "Down", "Down", "Enter", "Enter",  // style 3
        "type Y", "Enter", "Enter"});  // permanent; "Press any key"
  BARNOTES();
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_NE(screen::lastSnap().find("1 Variable-width font, centred"), std::string::npos);
  tb::AreaGuard keep;
  tb::SELECT("BARS");
  ASSERT_TRUE(tb::SEEK("01"));
  // The text is 18 characters long; the 19th, a blank, shows that nothing follows it directly.
  EXPECT_EQ(tb::FIELDC("NOTES1").substr(0, 19), "STOCK TAKEN AT 9AM ");
  EXPECT_EQ(tb::FIELDC("NOTES2").substr(0, 13), "CELLAR LOCKED");
  EXPECT_DOUBLE_EQ(tb::FIELDN("NOTESTYLE"), 3);
  EXPECT_TRUE(tb::FIELDL("PERMNOTES"));
  // Style numbers count from 1 and the list from 0, so 0 is no style and gets the text of style 1,
  // while 4 gets its own.
  EXPECT_EQ(NOTESTYLETEXT(0), NOTESTYLES()[0]);
  EXPECT_EQ(NOTESTYLETEXT(4), "4 Fixed-width font, left-justified");
}

}  // namespace
}  // namespace qv::testing
