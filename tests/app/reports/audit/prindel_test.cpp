// The delivery reports over real note and supplier tables: the rows of the
// summary and the details in each order, the pages on the recording device
// (rules near the foot, "Continued ..." and "LAST PAGE"), twelfths, and the
// messages for a product order without details and for no notes.
#include "app/reports/audit/PRINDEL.h"

#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "report_fixture.h"

namespace qv::testing {

namespace {

// Tests write notes straight into the tables, then check either the rows that DELSUM and DELFUL
// build or the pages drawn from those rows. Checking the rows apart from the pages keeps sorting
// and adding up separate from paging.
class DeliveryReports : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    makeHouse(1, 2);
    ASSERT_TRUE(FILEMAKE(kHouse, "PURC"));
    ASSERT_TRUE(FILEMAKE(kHouse, "SUPP"));
    ASSERT_TRUE(FILEMAKE(kHouse, "NPUR"));
    // The tables just created have to be open before supplier() and note() can append to them, so
    // everything is closed and opened again as a set.
    tb::CLOSEALL();
    ALLOPEN();
    // The two suppliers differ in type so that a selection can tell them apart: Internal takes
    // type 2 and leaves type 1 out.
    supplier("BRW", "BREWERY LTD", 1);
    supplier("INT", "HEAD OFFICE", 2);
    product("010001", {.cost = 2});
    product("010002", {.cost = 3});
    // Quantities print in tenths unless a test changes an entry.
    FRACTION.fill(kTenths);
  }
  static void supplier(const std::string& code, const std::string& name, int type) {
    tb::AreaGuard keep;
    tb::SELECT(Area::Supp);
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("SUPPLIER", code);
    tb::REPLACE("DESC", name);
    tb::REPLACE("SUPPTYPE", type);
  }
  // The cost is for one unit, so a line is worth quantity x cost. A negative value counts as a
  // credit. The last argument puts the note in the table for the next stocktake instead of the
  // current one.
  static void note(const std::string& bar, const std::string& sup, const std::string& ref, int day,
                   const std::string& item, double quantity, double cost, bool next = false) {
    tb::AreaGuard keep;
    tb::SELECT(next ? Area::Npur : Area::Purc);
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("BARCODE", bar + item);
    tb::REPLACE("SUPPLIER", sup);
    tb::REPLACE("DELNOTE", ref);
    tb::REPLACE("DATE", Date::fromYMD(2024, 3, day));
    tb::REPLACE("QUANTITY", quantity);
    tb::REPLACE("COST", cost);
  }
  // A2 is entered before A1 although its date is later, so the expected order can only come from
  // sorting. A1 has two lines: 10 x 2 = 20.00 bought and 2 x 2 = 4.00 credited. T1 belongs to the
  // internal supplier.
  void threeNotes() {
    note("00", "BRW", "A2", 10, "010001", 5, 3);
    note("00", "BRW", "A1", 5, "010001", 10, 2);
    note("00", "BRW", "A1", 5, "010002", -2, 2);
    note("00", "INT", "T1", 7, "010002", 4, 1.5);
  }
  // Each row as "kind supplier note purchases credits".
  static std::vector<std::string> shape(const std::vector<SummaryRow>& rows) {
    std::vector<std::string> out;
    for (const SummaryRow& r : rows) {
      // The names are indexed by the enumerator's value, so their order must follow that of
      // DelRowKind.
      const char* kinds[] = {"line", "rule", "sub", "blank", "total"};
      std::string s = kinds[static_cast<int>(r.kind)];
      if (r.kind == DelRowKind::Line) s += " " + r.supplier + " " + trim(r.note);
      if (r.kind == DelRowKind::Line || r.kind == DelRowKind::Subtotal || r.kind == DelRowKind::Total)
        s += " " + trim(printing::format(r.purchases, "9999.99")) + "/" + trim(printing::format(r.credits, "9999.99"));
      out.push_back(trim(s));
    }
    return out;
  }
  static std::vector<std::string> texts(int page, double row) {
    std::vector<std::string> out;
    for (const auto& o : doc().textsAt(page, row)) out.push_back(trim(o.text));
    return out;
  }
  // Counts only horizontal lines, those that start and end in the given row. A rule may be drawn
  // in several pieces, and each piece counts.
  static int rulesAt(int page, double row) {
    int n = 0;
    for (const auto& o : doc().pages.at(static_cast<std::size_t>(page - 1)))
      if (o.kind == printing::Operation::Kind::Line && o.row == row && o.bottom == row) ++n;
    return n;
  }
};

TEST_F(DeliveryReports, SummaryRowsByOrderAndSelection) {
  threeNotes();
  // The two lines of A1 become one row with purchases and credits kept apart. The supplier
  // subtotals 35.00/4.00 and 6.00/0.00 add up to the total 41.00/4.00.
  EXPECT_EQ(shape(DELSUM("00", DelSelection::All, DelSort::Supplier, false)),
            (std::vector<std::string>{"line BRW A1 20.00/4.00", "line BRW A2 15.00/0.00", "rule", "sub 35.00/4.00",
                                      "blank", "blank", "line INT T1 6.00/0.00", "rule", "sub 6.00/0.00", "blank",
                                      "blank", "rule", "total 41.00/4.00"}));
  // Date order has no supplier subtotals.
  EXPECT_EQ(shape(DELSUM("00", DelSelection::All, DelSort::Date, false)),
            (std::vector<std::string>{"line BRW A1 20.00/4.00", "line INT T1 6.00/0.00", "line BRW A2 15.00/0.00",
                                      "blank", "blank", "rule", "total 41.00/4.00"}));
  // Only T1 has a supplier of type 2, and the total covers the selected notes alone.
  EXPECT_EQ(shape(DELSUM("00", DelSelection::Internal, DelSort::Date, false)),
            (std::vector<std::string>{"line INT T1 6.00/0.00", "blank", "blank", "rule", "total 6.00/0.00"}));
  // No notes: the totals alone.
  EXPECT_EQ(shape(DELSUM("00", DelSelection::All, DelSort::Supplier, true)),
            (std::vector<std::string>{"blank", "blank", "rule", "total 0.00/0.00"}));
}

// Both lines share supplier, reference and date, which would make one row in a house of the other
// kind. The second line has a quantity of 1 and a cost of -20, so here the cost alone makes it a
// credit.
TEST_F(DeliveryReports, AGrossProfitOnlyHouseHasARowForEachLine) {
  STOCKTYPE(2);
  note("01", "BRW", "G1", 5, "000000", 1, 120);
  note("01", "BRW", "G1", 5, "000000", 1, -20);
  EXPECT_EQ(shape(DELSUM("01", DelSelection::All, DelSort::Supplier, false)),
            (std::vector<std::string>{"line BRW G1 120.00/0.00", "line BRW G1 0.00/20.00", "rule",
                                      "sub 120.00/20.00", "blank", "blank", "rule", "total 120.00/20.00"}));
}

TEST_F(DeliveryReports, DetailsGroupByNoteOrByProduct) {
  threeNotes();
  note("00", "BRW", "A3", 12, "010001", 0, 3);  // no quantity: left out
  const auto bySupplier = DELFUL("00", DelSelection::All, DelSort::Supplier, false);
  // Each note is followed by four closing rows, the first two being the rule and the total. The
  // note A3 would add another group if its zero quantity were not left out.
  ASSERT_EQ(bySupplier.size(), 4u * 3 + 4);  // three notes, four lines
  EXPECT_EQ(trim(bySupplier[0].note), "A1");
  EXPECT_EQ(bySupplier[1].note, "");  // the note's texts once
  EXPECT_EQ(bySupplier[1].item, "010002");
  EXPECT_EQ(bySupplier[2].kind, DelRowKind::Rule);
  EXPECT_EQ(bySupplier[3].description, "            TOTAL");
  // The credited line counts against the bought one: 10 - 2 = 8 units and 20 - 4 = 16.00.
  EXPECT_DOUBLE_EQ(bySupplier[3].quantity, 8);
  EXPECT_DOUBLE_EQ(bySupplier[3].value, 16);

  // T2 gives product 010002 a third line, so the test can see that the item code stays blank on
  // every line after the first, not just on the second.
  note("00", "INT", "T2", 8, "010002", 1, 1.5);
  const auto byProduct = DELFUL("00", DelSelection::All, DelSort::Product, false);
  // 010001: A1, A2; 010002: A1, T1, T2
  ASSERT_EQ(byProduct.size(), 2u + 4 + 3 + 4);
  EXPECT_EQ(byProduct[0].item, "010001");
  EXPECT_EQ(byProduct[1].item, "");
  EXPECT_EQ(trim(byProduct[1].note), "A2");
  // The first group has two lines and four closing rows, so its total of 10 + 5 = 15 is at index 3
  // and the next group starts at index 6.
  EXPECT_DOUBLE_EQ(byProduct[3].quantity, 15);
  EXPECT_EQ(byProduct[6].item, "010002");
  EXPECT_EQ(byProduct[7].item, "");
  EXPECT_EQ(byProduct[8].item, "");
  // After three lines and a rule the second total is at index 10: -2 + 4 + 1 = 3.
  EXPECT_DOUBLE_EQ(byProduct[10].quantity, 3);
}

TEST_F(DeliveryReports, SummaryPagesKeepARuleWithItsSubtotal) {
  // 49 notes of one supplier fill rows 12 to 60: the rule would be the last row.
  for (int n = 1; n <= 49; ++n) note("00", "BRW", "N" + twoDigits(n), 5, "010001", 1, 2);
  PRINTDSUMM(true, DELSUM("00", DelSelection::All, DelSort::Supplier, false), DelSelection::All, DelSort::Supplier,
             "00", "MAINSTOCK", false);
  ASSERT_EQ(doc().pages.size(), 2u);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Del Summary");
  // The supplier's name prints once, so row 13 is blank in that column. The rule goes over to row
  // 12 of page 2 with the subtotal of 49 x 2 = 98.00 below it.
  expectCells({{1, 5, 42, "DELIVERY SUMMARY"}, {1, 12, 22, "BREWERY LTD"}, {1, 12, 62, "N01"},
               {1, 13, 22, ""}, {1, 60, 62, "N49"}, {1, 70, 118, "Continued ..."}, {1, 70, 10, "Page 1"},
               {2, 13, 83, "98.00"}, {2, 70, 118, "LAST PAGE"}, {2, 70, 10, "Page 2"}});
  // The rule is drawn in three pieces at the top of page 2, and none of it is left under the last
  // note of page 1.
  EXPECT_EQ(rulesAt(2, 12), 3);
  EXPECT_EQ(rulesAt(1, 61), 0);
}

TEST_F(DeliveryReports, DetailsMoveARuleNearTheFootAndPrintTwelfths) {
  // The items here belong to category 01, whose quantities now print in twelfths.
  FRACTION[1] = kTwelfths;
  // One note of 48 lines: rows 12 to 59, so its rule would fall at row 60.
  for (int n = 1; n <= 48; ++n) {
    const std::string item = "01" + std::string(n < 10 ? "000" : "00") + std::to_string(n);
    // SetUp has already made the products 010001 and 010002.
    if (n > 2) product(item, {.cost = 1});
    // One reference, date and supplier keep all 48 lines in a single group, so there is just one
    // rule to place. The first quantity of 1.5 gives the fraction something to show.
    note("00", "BRW", "D1", 5, item, n == 1 ? 1.5 : 1, 2);
  }
  PRINTDFULL(true, DELFUL("00", DelSelection::All, DelSort::Supplier, false), DelSelection::All,
             DelSort::Supplier, "00", "MAINSTOCK", false);
  ASSERT_EQ(doc().pages.size(), 2u);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Del Detail");
  const printing::Operation* twelfths = op(1, 12, 103);
  ASSERT_NE(twelfths, nullptr);
  // 1.5 is one whole and six twelfths, printed as 1:6 with a colon for the decimal point.
  EXPECT_EQ(trim(twelfths->text), "1:6");
  EXPECT_EQ(twelfths->decimalSep, ':');
  // The total is 1.5 x 2 + 47 x 2 = 97.00. It stands in row 13 of page 2, directly under the rule
  // that moved over.
  expectCells({{1, 5, 42, "DELIVERY DETAILS"}, {1, 12, 9, "BREWERY LTD"}, {1, 12, 61, "10001"},
               {1, 59, 61, "10048"}, {2, 13, 65, "TOTAL"}, {2, 13, 129, "97.00"}});
  EXPECT_EQ(rulesAt(1, 60), 0);
  EXPECT_EQ(rulesAt(2, 12), 2);
}

TEST_F(DeliveryReports, ProductOrderIsRefusedForTheSummary) {
  // The script takes a picture of the message box and closes it with Enter. It serves one box,
  // which is enough because the two accepted choices below show none. The choices are passed
  // padded to equal width.
  screen::loadScript("snap box\nEnter\n");
  EXPECT_FALSE(VALIDSORT("In Product Order ", false));
  EXPECT_NE(screen::lastSnap().find("Cannot show in product order unless"), std::string::npos);
  EXPECT_NE(screen::lastSnap().find("\"Full Details\" is selected"), std::string::npos);
  EXPECT_TRUE(VALIDSORT("In Product Order ", true));
  EXPECT_TRUE(VALIDSORT("In Date Order    ", false));
}

TEST_F(DeliveryReports, NoNotesGiveTheMessageForDetailsAndZeroTotalsForTheSummary) {
  screen::loadScript("snap box\nEnter\n");
  // The first argument chooses between details and summary. With no notes in the next stocktake's
  // table the details stop at a message, while the summary still prints a page.
  PRINDEL(true, DelSelection::All, DelSort::Supplier, true, true);
  EXPECT_NE(screen::lastSnap().find("No delivery/uplift notes found for next stocktake"), std::string::npos);
  PRINDEL(false, DelSelection::All, DelSort::Supplier, true, true);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Next Stock Del Summary");
  EXPECT_EQ(at(1, 2, 66), "(NEXT STOCKTAKE)");
  EXPECT_EQ(at(1, 70, 118), "LAST PAGE");
}

// The consolidated choice of a house without a mainstock once wrote every
// bar's report under one PDF name, each replacing the one before.
TEST_F(DeliveryReports, EachBarOfAHouseWithoutMainstockHasItsOwnDocument) {
  // In a house of this type the bar code is added to the title, which also names the PDF.
  HOUSETYPE(3);
  note("02", "BRW", "B2", 6, "010001", 3, 2);
  PRINTDSUMM(true, DELSUM("02", DelSelection::All, DelSort::Supplier, false), DelSelection::All, DelSort::Supplier,
             "02", "PUBLIC BAR", false);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Del Summary 02");
  EXPECT_EQ(at(1, 12, 62), "B2");
}

}  // namespace
}  // namespace qv::testing
