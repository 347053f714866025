// Delivery notes: a note typed into the grid becomes purchase lines and, when
// the screen is left, the bar's purchases; entered again it shows the same
// figures; transfers make mirror lines; the date check asks about dates outside
// the period.
#include "app/entry/TRANPURC.h"

#include <gtest/gtest.h>

#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "entry_fixture.h"

namespace qv::testing {
namespace {

// Types delivery notes through the entry screen with queued keys and checks what reaches the
// purchase table and the bar. The screen tests call open() first, because supplier(), item() and
// purchases() select tables it has opened. They then queue keys(), run TRANPURC(), and compare the
// last snap with the lines purchases() reads back. The remaining tests call NOTELINES,
// SUPPLIERCHOICES, NOTETOTALS and VALIDDELDATE directly, with headers, rows or dates built in the
// test.
class DeliveryNotes : public EntryScreenTest {
 protected:
  // The extra files are made before CLOSEALL and ALLOPEN, so that the reopening finds them. A
  // failed ASSERT leaves this function but not the test that called it.
  void open(int houseType) {
    makeHouse(1, houseType);
    DIRECTPURC(true);
    for (const char* kind : {"PURC", "SUPP", "PLUS"}) ASSERT_TRUE(FILEMAKE(kHouse, kind)) << kind;
    ODATE = Date::fromYMD(2026, 11, 1);
    CDATE = Date::fromYMD(2026, 11, 28);
    tb::CLOSEALL();
    ALLOPEN();
    // TRAN must be the selected area before the relation is set, since a relation belongs to the
    // current area.
    tb::SELECT("TRAN");
    tb::SETRELATION("PROD", "ITEMCODE");
  }
  // The blank record has to be appended first, because REPLACE writes to the current record. The
  // reindex comes last, when the code is filled in.
  static void supplier(const std::string& code, const std::string& name, bool gross = false) {
    tb::AreaGuard keep;
    tb::SELECT("SUPP");
    tb::APPENDBLANK();
    tb::REPLACE("SUPPLIER", code);
    tb::REPLACE("DESC", name);
    tb::REPLACE("SUPPTYPE", 1);
    tb::REPLACE("GROSSINV", gross);
    tb::REINDEX();
  }
  void item(const std::string& code, const std::string& supp, const std::string& desc, double cost) {
    product(code, {.cost = cost});
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    // Stops here if the code is not found, so the fields below are never written to some other
    // product's record.
    ASSERT_TRUE(tb::SEEK(code));
    tb::REPLACE("SUPPLIER", supp);
    tb::REPLACE("DESC", desc);
    tb::REPLACE("PREVCOST", cost);
    tb::REPLACE("YIELD", 1.0);
  }
  // Copies the whole table into a vector, so that tests can check lines by position after the area
  // and the order are put back.
  static std::vector<PurchaseLine> purchases() {
    tb::AreaGuard keep;
    tb::SELECT("PURC");
    std::vector<PurchaseLine> lines;
    // Order 0 walks the records as they were stored, so lines[0] is the first one written whatever
    // index is in use.
    const int order = tb::SETORDER(0);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) lines.push_back(PURCHASELINE());
    tb::SETORDER(order);
    return lines;
  }
  static bool shows(const std::string& snap, const std::string& text) {
    return snap.find(text) != std::string::npos;
  }
};

TEST_F(DeliveryNotes, ANoteEnteredPostedAndEnteredAgainShowsTheSameFigures) {
  open(1);
  bar("01", true);
  supplier("BRW", "BREWERY");
  item("010001", "BRW", "BEST BITTER", 1.00);
  item("010002", "BRW", "LAGER", 1.20);
  item("010003", "", "CIDER", 0.80);
  item("010004", "WIN", "HOUSE RED", 3.00);  // another supplier's: no row
  // Each line opens with 10 and closes with 4, so sales can be worked out once the note is posted.
  for (const char* code : {"010001", "010002", "010003"}) line("01", code, 10, 0, 0, 4, 2.50);

  keys({"Enter",                                  // the supplier BRW
        "type N1", "Enter", "Enter",              // note N1 on the opening date
        "type 12", "Enter",                       // 12 BEST BITTER
        "type 6", "Enter",                        // 6 LAGER
        "Tab", "type 2", "Enter",                 // an uplift of 2 CIDER
        "F4", "Ctrl+Y", "type 0.9", "Enter",      // CIDER at 0.90
        "snap typed", "Esc",                      // the note is written
        "Esc", "Esc"});                           // no second note; no other supplier
  TRANPURC();
  // A script with keys left over would mean the screen closed earlier than the test expects.
  EXPECT_TRUE(screen::scriptDone());
  const std::string typed = screen::lastSnap();
  EXPECT_TRUE(shows(typed, "BEST BITTER")) << typed;
  EXPECT_FALSE(shows(typed, "HOUSE RED"));

  const std::vector<PurchaseLine> lines = purchases();
  ASSERT_EQ(lines.size(), 3u);
  // The barcode is the bar, 01, followed by the item, 010001.
  EXPECT_EQ(lines[0].barcode, "01010001");
  // The note number is stored padded to four characters.
  EXPECT_EQ(lines[0].delnote, "N1  ");
  EXPECT_EQ(lines[0].date, ODATE);
  EXPECT_DOUBLE_EQ(lines[0].quantity, 12);
  // The uplift is typed as 2 and stored as a negative quantity; one signed field carries both
  // purchases and credits.
  EXPECT_DOUBLE_EQ(lines[2].quantity, -2);
  // The price typed on the note wins over the product's cost of 0.80.
  EXPECT_DOUBLE_EQ(lines[2].cost, 0.90);
  // Posted: purchases and credits in the bar, costs the weighted average.
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "PURC"), 12);
  EXPECT_DOUBLE_EQ(lineField("01", "010002", "PURC"), 6);
  // The stored -2 is posted to the credit column as a positive 2.
  EXPECT_DOUBLE_EQ(lineField("01", "010003", "CRED"), 2);
  // Opening 10, less 2 credited, less 4 closing, leaves 4 sold.
  EXPECT_DOUBLE_EQ(lineField("01", "010003", "SALE"), 4);
  EXPECT_TRUE(barCalculated("01"));

  // Entered again: the same figures and totals; Esc writes the same lines.
  keys({"Enter", "type N1", "Enter", "Enter", "snap again", "Esc", "Esc", "Esc"});
  TRANPURC();
  const std::string again = screen::lastSnap();
  const auto r = rows(again);
  // Gives the first screen row holding the text, or an empty string, on which the find() calls
  // below fail their check instead of crashing.
  const auto rowWith = [&r](const std::string& text) {
    for (const auto& row : r)
      if (row.find(text) != std::string::npos) return row;
    return std::string();
  };
  EXPECT_NE(rowWith("BEST BITTER").find("12.0"), std::string::npos) << again;
  EXPECT_NE(rowWith("BEST BITTER").find("12.00"), std::string::npos) << again;
  EXPECT_NE(rowWith("CIDER").find("0.900"), std::string::npos) << again;
  // 12 and 6 make 18.0 purchased.
  EXPECT_NE(rowWith("#Purc").find("18.0"), std::string::npos) << again;
  EXPECT_NE(rowWith("#Purc").find("19.20"), std::string::npos) << again;  // 12.00 + 7.20
  // 2 at 0.90 make 1.80.
  EXPECT_NE(rowWith("#Cred").find("1.80"), std::string::npos) << again;
  // Still three: leaving the note again replaces its lines rather than adding to them.
  EXPECT_EQ(purchases().size(), 3u);
  // The bar stays at 12; posting a second time must not make it 24.
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "PURC"), 12);
}

TEST_F(DeliveryNotes, AStoredLineTheGridCannotShowIsKeptWithTheNote) {
  open(1);
  bar("01", true);
  supplier("BRW", "BREWERY");
  item("010001", "BRW", "BEST BITTER", 1.00);
  item("010004", "WIN", "HOUSE RED", 3.00);
  for (const char* code : {"010001", "010004"}) line("01", code, 0, 0, 0, 0, 2.50);
  {
    // The lines go straight into the table, as the grid would not offer item 010004 under BRW.
    tb::AreaGuard keep;
    tb::SELECT("PURC");
    APPENDPURCHASE({"BRW", "N1", ODATE, "01010001", 5, 1.00});
    APPENDPURCHASE({"BRW", "N1", ODATE, "01010004", 2, 3.00});  // its product now names WIN
  }
  keys({"Enter", "type N1", "Enter", "Enter", "snap box", "Enter", "snap grid", "Esc", "Esc", "Esc"});
  TRANPURC();
  EXPECT_TRUE(shows(screen::lastSnap(), "11.00")) << screen::lastSnap();  // 5.00 + 6.00 in the totals
  const std::vector<PurchaseLine> lines = purchases();
  ASSERT_EQ(lines.size(), 2u);
  // The line with no row in the grid is written back with its quantity when the note is left.
  EXPECT_EQ(lines[1].barcode, "01010004");
  EXPECT_DOUBLE_EQ(lines[1].quantity, 2);
}

TEST_F(DeliveryNotes, NextStocktakeNotesGoToTheirOwnTableAndPostNothing) {
  open(1);
  bar("01", true);
  supplier("BRW", "BREWERY");
  item("010001", "BRW", "BEST BITTER", 1.00);
  line("01", "010001", 10, 0, 0, 4, 2.50);
  // The table must not exist beforehand, so the run itself has to create it.
  ASSERT_FALSE(DATAEXISTS("NPURFILE." + HOUSE()));
  keys({"Enter", "type N9", "Enter", "type 301126", "Enter",  // after the closing date: no question
        "type 5", "Enter", "snap next", "Esc", "Esc", "Esc"});
  TRANPURC(true);
  EXPECT_TRUE(screen::scriptDone());
  const auto r = rows(screen::lastSnap());
  // Guards the fixed row numbers below, the highest of which is 22.
  ASSERT_GT(r.size(), 22u);
  EXPECT_NE(r[7].find("E E"), std::string::npos) << r[7];  // "NEXT STOCKTAKE" down the right, twice
  EXPECT_NE(r[21].find("From"), std::string::npos) << r[21];
  EXPECT_NE(r[22].find("28/11/26"), std::string::npos) << r[22];
  // The note of 30 November leaves the current period's table and the bar's purchases alone.
  EXPECT_TRUE(purchases().empty());
  EXPECT_DOUBLE_EQ(lineField("01", "010001", "PURC"), 0);
  tb::AreaGuard keep;
  ASSERT_TRUE(tb::SELECT("NPUR"));
  ASSERT_EQ(tb::LASTREC(), 1);
  tb::GOTOP();
  EXPECT_DOUBLE_EQ(tb::FIELDN("QUANTITY"), 5);
  EXPECT_EQ(tb::FIELDD("DATE"), Date::fromYMD(2026, 11, 30));
}

TEST_F(DeliveryNotes, ATransferMakesItsMirrorInTheOtherBar) {
  // A supplier code of a slash and a bar number names another bar, so this is a transfer between
  // bars 01 and 02.
  const NoteHeader note{"01", "/02", "T1  ", Date::fromYMD(2026, 11, 3)};
  NoteRow row;
  row.item = "010001";
  row.purc = 6;
  row.cost = 0.5;
  NoteRow uplift = row;
  uplift.item = "010002";
  uplift.purc = 0;
  uplift.cred = 2;
  const std::vector<PurchaseLine> lines = NOTELINES(note, {row, uplift});
  // Each row gives two lines, its own and then its mirror, so two rows make four.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].barcode, "01010001");
  EXPECT_DOUBLE_EQ(lines[0].quantity, 6);
  // The mirror belongs to bar 02 and names bar 01 as its supplier, with the sign turned round: 6
  // in becomes -6, and -2 becomes 2.
  EXPECT_EQ(lines[1].supplier, "/01");
  EXPECT_EQ(lines[1].barcode, "02010001");
  EXPECT_DOUBLE_EQ(lines[1].quantity, -6);
  EXPECT_DOUBLE_EQ(lines[2].quantity, -2);
  EXPECT_DOUBLE_EQ(lines[3].quantity, 2);
}

TEST_F(DeliveryNotes, TheTransferSupplierOfABarIsNotInItsOwnList) {
  open(3);
  for (const char* b : {"01", "02", "03"}) bar(b, true);
  supplier("BRW", "BREWERY");
  std::vector<std::string> codes;
  for (const SupplierChoice& c : SUPPLIERCHOICES("02")) codes.push_back(c.code);
  // The test adds BRW alone as a supplier; the slash codes stand for the other bars, and bar 02 is
  // left out of its own list.
  EXPECT_EQ(codes, (std::vector<std::string>{"BRW", "/01", "/03"}));
}

TEST_F(DeliveryNotes, TotalsIncludingTaxCountOnlyTaxRatedCategories) {
  makeHouse(1, 1);
  TAX(1.2);
  // ATAX is indexed by category number: group 01 is taxed at 1.2, and a rate of 1 leaves group 02
  // untaxed.
  ATAX[1] = 1.2;
  ATAX[2] = 1;
  NoteRow beer;
  beer.group = "01";
  beer.purc = 10;
  beer.cost = 1;
  NoteRow food = beer;
  food.group = "02";
  food.purc = 0;
  food.cred = 5;
  const NoteTotals t = NOTETOTALS({beer, food});
  EXPECT_DOUBLE_EQ(t.purcValue, 10);
  EXPECT_DOUBLE_EQ(t.credValue, 5);
  EXPECT_DOUBLE_EQ(t.net(), 5);
  // 12 less 5 gives 7. Taxing the credit as well would give 6.
  EXPECT_DOUBLE_EQ(t.includingTax(), 10 * 1.2 - 5);
}

TEST_F(DeliveryNotes, DatesOutsideThePeriodAreQuestioned) {
  ODATE = Date::fromYMD(2026, 11, 1);
  CDATE = Date::fromYMD(2026, 11, 28);
  keys({"snap outside", "N"});
  EXPECT_FALSE(VALIDDELDATE(Date::fromYMD(2026, 12, 1), false, false));
  EXPECT_TRUE(shows(screen::lastSnap(), "outside the current stock period"));
  // 20 November lies inside the current period, but with the last argument true it is measured
  // against the next one and so is questioned.
  keys({"snap before", "Enter"});  // Yes is the default
  EXPECT_TRUE(VALIDDELDATE(Date::fromYMD(2026, 11, 20), false, true));
  EXPECT_TRUE(shows(screen::lastSnap(), "the start of the next stock period"));
  // No keys are queued for these two calls, which are expected to pass without an answer.
  EXPECT_TRUE(VALIDDELDATE(Date::fromYMD(2026, 11, 20), false, false));
  EXPECT_TRUE(VALIDDELDATE(Date::fromYMD(2026, 12, 20), true, false));
}

}  // namespace
}  // namespace qv::testing
