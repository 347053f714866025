// Suppliers of a house with deliveries by note: a changed or merged code reaches
// every table that names it, a named supplier is never deleted, and the code
// checks refuse what they must with the message they must.
#include <gtest/gtest.h>

#include "app/house/SUPPMENU.h"
#include "app/settings/COLOUR.h"
#include "house_fixture.h"
#include "platform/screen/screen.h"

namespace qv {
namespace {

namespace tb = tables;

// Each test gets an open house of type 3 with two bars and three suppliers, of which only BRX has
// type 2. Tests plant records that name a supplier, run the supplier code, then count the names
// left in each table or look the supplier up by code in work area 13.
class Suppliers : public HouseSetupTest {
 protected:
  void SetUp() override {
    HouseSetupTest::SetUp();
    openHouse(1, 3, 2);
    DIRECTPURC(true);
    // NPUR is made before ALLOPEN so that it exists when the tables are opened. The assertion
    // below stops a test early if one of the aliases the helpers select is not open.
    ASSERT_TRUE(FILEMAKE(kHouse, "NPUR"));
    ALLOPEN();
    ASSERT_TRUE(tb::AREAOF("PURC") && tb::AREAOF("SUPP") && tb::AREAOF("HIPU") && tb::AREAOF("NPUR"));
    supplier("BRW", "BREWERY", 1);
    supplier("BRX", "OTHER BREWERY", 2);
    supplier("WIN", "WINE MERCHANT", 1);
  }
  void TearDown() override {
    // Most tests never open a screen, so it is closed only if openScreen ran, and before the base
    // fixture clears up.
    if (screenOpen_) screen::close();
    HouseSetupTest::TearDown();
  }

  void openScreen() {
    NROWS(38);
    NCOLS(100);
    SETCOLOURSLOTS(BUILTINSCHEME(BuiltinScheme::DefaultColour));
    screen::Options options;
    options.device = screen::Device::Headless;
    // Running out of keys must hand control back to the test, which still has its checks to make.
    options.exitOnScriptEnd = false;
    screen::open(options);
    screenOpen_ = true;
  }

  static void supplier(const std::string& code, const std::string& name, int type) {
    tb::AreaGuard keep;
    tb::SELECT("SUPP");
    tb::APPENDBLANK();
    tb::REPLACE("SUPPLIER", code);
    tb::REPLACE("DESC", name);
    tb::REPLACE("SUPPTYPE", type);
    tb::REINDEX();
  }
  // Adds one record naming the supplier to any of the tables, filling whichever key fields that
  // table has. A barcode is a two-digit bar followed by the item code, so 01011001 gives item
  // 011001.
  static void named(const char* alias, const std::string& barcode, const std::string& code) {
    tb::AreaGuard keep;
    tb::SELECT(alias);
    tb::APPENDBLANK();
    if (tb::FIELDEXISTS("BARCODE")) tb::REPLACE("BARCODE", barcode);
    if (tb::FIELDEXISTS("ITEMCODE")) tb::REPLACE("ITEMCODE", barcode.substr(2));
    tb::REPLACE("SUPPLIER", code);
  }
  // How many records of a table name the code.
  static int naming(const char* alias, const std::string& code) {
    tb::AreaGuard keep;
    tb::SELECT(alias);
    int n = 0;
    // The records are walked with the order set to 0, not through an index. The earlier order is
    // put back afterwards because SEEK searches in the controlling order.
    const int order = tb::SETORDER(0);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) n += tb::FIELDC("SUPPLIER") == code ? 1 : 0;
    tb::SETORDER(order);
    return n;
  }
  // Only loads the script, one item to a line, and returns an empty string. The form must run
  // after this call, and its picture is then read with screen::lastSnap().
  static std::string lastSnapFor(const std::vector<std::string>& script) {
    std::string text;
    for (const auto& item : script) text += item + "\n";
    screen::loadScript(text);
    return {};
  }

  bool screenOpen_ = false;
};

TEST_F(Suppliers, AChangedCodeReachesProductsPurchasesHistoryAndNextStocktakeLines) {
  named("PROD", "00011001", "BRW");
  named("PURC", "01011001", "BRW");
  named("PURC", "02011001", "WIN");
  named("HIPU", "01011001", "BRW");
  named("NPUR", "01011001", "BRW");
  // With false as the last argument the code is changed to an unused one; with true the first
  // supplier is merged into an existing second one.
  ASSERT_TRUE(SUPPRECODE("BRW", "BRN", false));
  for (const char* alias : {"PROD", "PURC", "HIPU", "NPUR"}) {
    EXPECT_EQ(naming(alias, "BRW"), 0) << alias;
    EXPECT_EQ(naming(alias, "BRN"), 1) << alias;
  }
  // The line of another supplier in the same table shows that only matching records are rewritten.
  EXPECT_EQ(naming("PURC", "WIN"), 1);
  EXPECT_TRUE(found(13, "BRN"));
  EXPECT_FALSE(found(13, "BRW"));
  EXPECT_EQ(text(13, "BRN", "DESC").substr(0, 7), "BREWERY");
}

TEST_F(Suppliers, AMergeRewritesTheLinesAndDeletesTheFirstSupplierOnly) {
  named("PROD", "00011001", "BRW");
  named("NPUR", "01011002", "BRW");
  ASSERT_TRUE(SUPPRECODE("BRW", "BRX", true));
  EXPECT_EQ(naming("PROD", "BRX"), 1);
  EXPECT_EQ(naming("NPUR", "BRX"), 1);
  EXPECT_FALSE(found(13, "BRW"));
  EXPECT_EQ(text(13, "BRX", "DESC").substr(0, 13), "OTHER BREWERY");
  // The surviving supplier keeps its own details: type 2, not the 1 of the merged BRW.
  EXPECT_EQ(number(13, "BRX", "SUPPTYPE"), 2);
}

TEST_F(Suppliers, ChangesThatWouldLoseASupplierAreRefused) {
  named("PROD", "00011001", "BRW");
  struct Case { const char* from; const char* to; bool merge; };
  // In turn: a merge into itself, a change to the same code, a change to a code already taken, a
  // merge into a supplier that does not exist, and a change of an unknown code. Each must leave
  // both the supplier and the product naming it as they were.
  for (const Case& c : {Case{"BRW", "BRW", true}, Case{"BRW", "BRW", false}, Case{"BRW", "BRX", false},
                        Case{"BRW", "NEW", true}, Case{"ZZZ", "NEW", false}}) {
    EXPECT_FALSE(SUPPRECODE(c.from, c.to, c.merge)) << c.from << " " << c.to << " " << c.merge;
    EXPECT_TRUE(found(13, "BRW"));
    EXPECT_EQ(naming("PROD", "BRW"), 1);
  }
}

TEST_F(Suppliers, ASupplierInUseIsNotDeleted) {
  named("PROD", "00011001", "BRW");
  named("HIPU", "01011001", "BRX");
  named("NPUR", "01011001", "WIN");
  // A product or a history line gives the first message, and a next stocktake line alone gives the
  // deliveries one. An empty text means that nothing names the code.
  EXPECT_EQ(SUPPINUSE("BRW"), "Current and/or Historical Records exist linked to this supplier");
  EXPECT_EQ(SUPPINUSE("BRX"), "Current and/or Historical Records exist linked to this supplier");
  EXPECT_EQ(SUPPINUSE("WIN"), "Deliveries exist for this supplier");
  EXPECT_EQ(SUPPINUSE("ABC"), "");
}

TEST_F(Suppliers, TheDisplayListsTheBarsOfAHouseOfType3AsTransfers) {
  const std::vector<DisplayRow> rows = SUPPLIERROWS();
  // Three suppliers in code order, then one row for each of the two bars, its code made of a slash
  // and the bar number.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0][0], "    BRW");
  EXPECT_EQ(rows[1][2], "  Internal Transfer");
  EXPECT_EQ(rows[3][0], "    /01");
  EXPECT_EQ(rows[4][0], "    /02");
  EXPECT_EQ(rows[4][2], "  Inter-Bar Transfer");
}

TEST_F(Suppliers, CodeChecksNameWhatIsWrong) {
  openScreen();
  struct Case { const char* code; bool mustBeNew; const char* message; };
  // The trailing blank in "AB " does not count towards the three characters. The flag turns the
  // lookup round: a code that must be new is refused when found, any other when missing.
  for (const Case& c : {Case{"AB ", true, "Supplier Code must be 3 characters long"},
                        Case{"BRW", true, "Supplier Code 'BRW' already exists"},
                        Case{"QQQ", false, "Supplier Code 'QQQ' not found"}}) {
    lastSnapFor({"snap box", "Enter"});
    EXPECT_FALSE(VALIDSUP(c.code, c.mustBeNew)) << c.code;
    EXPECT_NE(screen::lastSnap().find(c.message), std::string::npos) << screen::lastSnap();
  }
  EXPECT_TRUE(VALIDSUP("NEW", true));
  EXPECT_TRUE(VALIDSUP("BRW", false));
}

TEST_F(Suppliers, AddingThroughTheScreenAndDeletingWithF7) {
  openScreen();
  // Ctrl+Y clears the refused AB from the field before the full code is typed. No type is typed,
  // so the 1 checked below is what the form stores when Enter accepts its offer.
  lastSnapFor({"type AB", "Enter", "snap short", "Enter",            // refused: too short
               "Ctrl+Y", "type ABC", "Enter", "type CASH AND CARRY", "Enter", "Enter", "Enter",
               "Esc"});
  SUPPADD();
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_TRUE(found(13, "ABC"));
  EXPECT_EQ(text(13, "ABC", "DESC").substr(0, 14), "CASH AND CARRY");
  EXPECT_EQ(number(13, "ABC", "SUPPTYPE"), 1);

  // ABC is first in code order; nothing names it, so F7 removes it and the grid
  // starts again on BRW, which a product names: refused.
  named("PROD", "00011001", "BRW");
  lastSnapFor({"F7", "snap after", "F7", "snap refused", "Enter", "Esc"});
  SUPPAMEND();
  EXPECT_FALSE(found(13, "ABC"));
  EXPECT_TRUE(found(13, "BRW"));
  // The last snap is the one named refused, taken after the second F7 while the message is still
  // up.
  EXPECT_NE(screen::lastSnap().find("Current and/or Historical Records"), std::string::npos);
}

}  // namespace
}  // namespace qv
