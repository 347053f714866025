// Price lists: a bar's selling prices and the price tariff printed from a
// house's real files and read back from the recorded document, and the tariff
// grid driven by keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/jobs/MAKEFILE.h"
#include "app/jobs/SETFILES.h"
#include "app/products/PRICELIST.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"
#include "tests/app/products/print_house_fixture.h"

namespace qv {
namespace {

namespace tb = tables;

class PriceLists : public HousePrintTest {
 protected:
  // A field of product `code`.
  template <class Value>
  static void set(const std::string& code, const std::string& field, const Value& value) {
    tb::AreaGuard keep;
    tb::SELECT(Area::Prod);
    ASSERT_TRUE(tb::SEEK(code)) << code;
    tb::REPLACE(field, value);
    tb::COMMIT();
  }
  // An item of bar 01 on the tariff.
  void tariffItem(const std::string& code, const std::string& tariff, double abv, double price) {
    product(code, 1, 1);
    tb::AreaGuard keep;
    tb::SELECT(Area::Prod);
    tb::GOTO(tb::LASTREC());
    tb::REPLACE("TARIFFDES", tariff);
    tb::REPLACE("TARIFFSIZ", "  1PT");
    tb::REPLACE("ABV", abv);
    tb::SELECT(Area::Tran);
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("BAR", "01");
    tb::REPLACE("ITEMCODE", code);
    tb::REPLACE("BARCODE", "01" + code);
    tb::REPLACE("GROUP", code.substr(0, 2));
    tb::REPLACE("OPEN", 1.0);
    tb::REPLACE("SELL", price);
    tb::REPLACE("BARPRICE", price);
  }
  // Items 011000 to 011020 on bar 01: a page of the tariff grid and one more.
  void twentyOneLines() {
    for (int n = 0; n < 21; ++n) {
      const std::string code = "01" + std::to_string(1000 + n);
      product(code, 1, 1);
      line("01", code, {1, 0, 0, 0, 2});
    }
  }
  // The entries printed from a column (texts "ITEM ..." at that column).
  static int entriesAt(double col) {
    int n = 0;
    for (const auto& page : doc().pages)
      for (const auto& op : page)
        if (op.kind == printing::Operation::Kind::Text && op.col == col && op.text.rfind("Item ", 0) == 0) ++n;
    return n;
  }
  static std::string category(int n) { return trim(AGROUPNAME[n]); }
};

TEST_F(PriceLists, SellingPricesListTheLinesThatHoldAQuantityByCategory) {
  product("010000", 0, 0);
  set("010000", "KEEP", "H");
  set("010000", "DESC", "BEERS");
  line("01", "010000", {0, 0, 0, 0, 0});  // a heading line: listed without quantities
  product("010010", 1.0, 1);
  line("01", "010010", {2, 0, 0, 0, 2.5});
  product("010020", 1.0, 1);
  line("01", "010020", {0, 0, 0, 0, 3.0});  // nothing moved: left out
  product("010030", 1.0, 0);                // yield 0 counts as 1, in the file too
  line("01", "010030", {1, 0, 0, 0, 4.0});
  product("020010", 3.0, 1);                // priced below its cost
  line("01", "020010", {0, 1, 0, 0, 2.0});
  screen::loadScript("type 1\nEnter\n");
  SELLPRINT();
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_NE(doc().title.find("Selling Prices for Bar 01"), std::string::npos);
  EXPECT_NE(doc().find(1, "SELLING PRICES"), nullptr);
  EXPECT_EQ(rowText(1, 8), category(1));
  EXPECT_EQ(rowText(1, 9), "10000|BEERS");
  EXPECT_EQ(rowText(1, 10), "10010|ITEM 010010|2.50|1.0|1.000|52.0");
  EXPECT_EQ(rowText(1, 11), "10030|ITEM 010030|4.00|1.0|1.000|70.0");
  EXPECT_EQ(rowText(1, 12), "");  // a blank line before the next category
  EXPECT_EQ(rowText(1, 13), category(2));
  EXPECT_EQ(rowText(1, 14), "20010|ITEM 020010|2.00|1.0|3.000|LOSS");
  EXPECT_EQ(rowText(1, 15), "");
  EXPECT_NE(rowText(1, 64).find("LC 004 Ref:"), std::string::npos);
  EXPECT_NE(rowText(1, 64).find("Page  1"), std::string::npos);
  EXPECT_DOUBLE_EQ(number(2, "010030", "YIELD"), 1);
}

TEST_F(PriceLists, ABarWithNothingMovedPrintsItsHeadedPageAlone) {
  product("010010", 1.0, 1);
  line("01", "010010", {0, 0, 0, 0, 2.5});
  screen::loadScript("type 1\nEnter\n");
  SELLPRINT();
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_NE(doc().find(1, "SELLING PRICES"), nullptr);
  EXPECT_EQ(rowText(1, 8), "");
  EXPECT_NE(rowText(1, 64).find("LC 000"), std::string::npos);
}

TEST_F(PriceLists, ACategoryRunsOnToTheNextPageUnderItsNameContinued) {
  for (int n = 0; n < 53; ++n) {
    char code[8];
    std::snprintf(code, sizeof code, "01%04d", 10 + n);
    product(code, 1, 1);
    line("01", code, {1, 0, 0, 0, 2});
  }
  screen::loadScript("type 1\nEnter\n");
  SELLPRINT();
  ASSERT_EQ(doc().pages.size(), 2u);
  EXPECT_EQ(rowText(1, 8), category(1));
  EXPECT_NE(rowText(1, 60).find("10061"), std::string::npos);  // the 52nd line on the last row
  EXPECT_NE(rowText(1, 64).find("LC 052"), std::string::npos);
  EXPECT_EQ(rowText(2, 8), category(1) + " Contd.");
  EXPECT_NE(rowText(2, 9).find("10062"), std::string::npos);
  EXPECT_NE(rowText(2, 64).find("LC 053"), std::string::npos);
}

TEST_F(PriceLists, TheTariffGridCopiesTheDescriptionAndRightJustifiesTheSize) {
  // A gross-profit-only house of 30-character descriptions: its long layout.
  PLONGDESC(true);
  tb::CLOSEALL();
  ASSERT_TRUE(PRODMAKE(kHouse));
  ASSERT_TRUE(SETFILES(false));
  STOCKTYPE(3);
  PLONGDESC(true);
  product("010010", 1, 1);
  set("010010", "DESC", "DRY GIN-TONIC MIX^CAN");
  line("01", "010010", {1, 0, 0, 0, 2});
  screen::loadScript("type 1\nEnter\nF3\nsnap copied\ntype 70cl\nEnter\ntype 40\nEnter\nEsc\n");
  TARIFFSETUP();
  // The row from its columns: code, description, size and the copy in place.
  const std::string shown = screen::lastSnap();
  EXPECT_NE(shown.find("CODE"), std::string::npos) << shown;
  EXPECT_NE(shown.find("%ABV"), std::string::npos) << shown;
  EXPECT_NE(shown.find("   10010 DRY GIN-TONIC MIX"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Dry Gin-Tonic M"), std::string::npos) << shown;
  EXPECT_EQ(text(2, "010010", "TARIFFDES"), padRight("Dry Gin-Tonic Mixcan", 30));
  EXPECT_EQ(text(2, "010010", "TARIFFSIZ"), " 70cl");
  EXPECT_DOUBLE_EQ(number(2, "010010", "ABV"), 40);
  EXPECT_EQ(TSIZRJUST("  1pt   "), "  1pt");
}

TEST_F(PriceLists, TheTariffGridPagesTwentyRowsAtATime) {
  twentyOneLines();
  // PgDn to the second page: its one row at the top, entered; then Up goes
  // back to the last row of the first page.
  screen::loadScript(
      "type 1\nEnter\nPgDn\ntype Gin\nEnter\nEnter\nUp\nUp\nUp\n"
      "type Rum\nEnter\nEnter\nEnter\nEsc\nEsc\n");
  TARIFFSETUP();
  EXPECT_EQ(text(2, "011020", "TARIFFDES"), padRight("Gin", 30));
  EXPECT_EQ(text(2, "011019", "TARIFFDES"), padRight("Rum", 30));
  EXPECT_EQ(trim(text(2, "011000", "TARIFFDES")), "");
}

TEST_F(PriceLists, TheSecondPageOfTheTariffGridShowsOnlyItsRow) {
  twentyOneLines();
  screen::loadScript("type 1\nEnter\nPgDn\nsnap second\nEsc\nEsc\n");
  TARIFFSETUP();
  const std::string second = screen::lastSnap();
  EXPECT_NE(second.find("11020"), std::string::npos) << second;
  EXPECT_EQ(second.find("11000"), std::string::npos) << second;
}

TEST_F(PriceLists, TheTariffInOneOrTwoColumns) {
  struct Case {
    const char* what;
    int entries;
    bool warns;
    std::vector<std::pair<double, int>> columns;  // where each starts, and its entries
  };
  const Case cases[] = {
      {"forty lines", 38, false, {{24, 38}}},
      // Spacing 1 still leaves 119 lines: each column cut to 55, the first
      // holding the category name.
      {"one hundred and twenty lines", 118, true, {{3, 54}, {43, 55}}},
  };
  for (const Case& c : cases) {
    tb::SELECT(Area::Tran);
    tb::ZAP();
    for (int n = 0; n < c.entries; ++n) {
      const std::string code = "01" + std::to_string(1000 + n);
      if (c.entries == 38 || n >= 38) tariffItem(code, "Item " + std::to_string(n), n == 0 ? 40 : 4.75, 3.2);
      else line("01", code, {1, 0, 0, 0, 3.2});  // the products of the first case
    }
    tb::COMMITALL();
    TAX(1.175);
    screen::loadScript(std::string("type 1\nEnter\ntype 010424\nEnter\n") + (c.warns ? "snap warned\nEnter\n" : "") +
                       "Esc\n");
    TARIFFPRINT();
    ASSERT_EQ(doc().pages.size(), 1u) << c.what;
    EXPECT_NE(doc().title.find("Price Tariff for Bar 01"), std::string::npos) << c.what;
    if (c.warns) {
      EXPECT_NE(screen::lastSnap().find("Price Tariff will be truncated"), std::string::npos) << c.what;
    }
    for (const auto& [col, count] : c.columns) {
      EXPECT_EQ(entriesAt(col), count) << c.what << " column " << col;
      const printing::Operation* heading = nullptr;
      for (const auto& op : doc().pages[0])
        if (op.text == "%ABV" && op.col == col + 24) heading = &op;
      EXPECT_NE(heading, nullptr) << c.what;
    }
    const auto* foot = doc().find(1, "Prices include VAT @ 17.5%.   Subject to availability.   Effective 01/04/24.");
    EXPECT_NE(foot, nullptr) << c.what;
    EXPECT_NE(doc().find(1, "PRICE TARIFF"), nullptr) << c.what;
  }
  // The first case's first entry: strength 40.00 as "40.0 ", price on its point.
  const auto* first = doc().find(1, "Item 0");
  ASSERT_NE(first, nullptr);
  bool strength = false;
  for (const auto& op : doc().textsAt(1, first->row)) strength = strength || op.text == "40.0 ";
  EXPECT_TRUE(strength) << first->row;
}

TEST_F(PriceLists, NoTariffDescriptionsNamesTheBar) {
  product("010010", 1, 1);
  line("01", "010010", {1, 0, 0, 0, 2});
  const std::string before = doc().title;
  screen::loadScript("type 1\nEnter\nEnter\nsnap none\nEnter\nEsc\n");
  TARIFFPRINT();
  EXPECT_NE(screen::lastSnap().find("No tariff descriptions have been setup for Bar 01"), std::string::npos);
  EXPECT_EQ(doc().title, before);  // nothing printed
}

}  // namespace
}  // namespace qv
