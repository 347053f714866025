// Selling price projections: the rows of the new-cost and target lists from
// transaction lines, their page make-up, the lists drawn on the recording
// device (standalone from the menu's screens, and inside a report set's
// document) and one list as a real PDF read back with pdftotext.
#include "app/reports/items/PROJECTN.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/entry/PURCPOST.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/shell/TASKS.h"
#include "items_fixture.h"

namespace qv::testing {

namespace {

// ------------------------------------------------------------ rows

ItemLine itemLine(const std::string& bar, const std::string& code, double cost, double yield, double barPrice,
                  double sell = 1, double open = 1) {
  ItemLine l;
  l.bar = bar;
  l.code = code;
  l.group = code.substr(0, 2);
  l.desc = "ITEM " + code;
  l.cost = l.oldcost = cost;
  l.yield = yield;
  l.barprice = barPrice;
  l.f.sell = sell;
  l.f.open = open;
  return l;
}

std::vector<double> targets(std::initializer_list<std::pair<int, double>> set) {
  std::vector<double> t(21, 0);
  for (const auto& [category, target] : set) t[static_cast<std::size_t>(category)] = target;
  return t;
}

TEST(ProjectionRows, TargetListsTakeEachItemOnceAndOnlyWhatTheyList) {
  struct Case {
    const char* what;
    std::vector<ItemLine> lines;
    bool belowOnly;
    std::vector<std::string> codes;  // listed, in order
  };
  const auto t = targets({{2, 60}, {3, 62}});
  ItemLine still = itemLine("01", "020003", 10, 28, 1.10, 1, 0);  // nothing moved
  ItemLine noCost = itemLine("01", "020004", 0, 28, 1.10);
  ItemLine noSell = itemLine("01", "020005", 10, 28, 1.10, 0);
  const Case cases[] = {
      {"the worked case is listed", {itemLine("01", "020001", 10, 28, 1.10)}, false, {"020001"}},
      {"above target: not below", {itemLine("01", "020001", 10, 28, 1.10)}, true, {}},
      {"61.09 is below a target of 62", {itemLine("01", "030001", 10, 28, 1.10)}, true, {"030001"}},
      {"a category without target", {itemLine("01", "010001", 10, 28, 1.10)}, false, {}},
      {"nothing moved, no cost, no price", {still, noCost, noSell}, false, {}},
      {"two bars: once", {itemLine("01", "020001", 10, 28, 1.10), itemLine("02", "020001", 10, 28, 1.50)}, false,
       {"020001"}},
      {"sorted by code", {itemLine("01", "030001", 10, 28, 1), itemLine("01", "020002", 10, 28, 1)}, false,
       {"020002", "030001"}},
  };
  for (const Case& c : cases) {
    const auto rows = TARGETGPROWS(c.lines, t, 1.2, c.belowOnly, false);
    std::vector<std::string> codes;
    for (const auto& r : rows) codes.push_back(r.code);
    EXPECT_EQ(codes, c.codes) << c.what;
  }
  // Target 60 %, cost 10.00, yield 28, tax 1.2: 1.08, which makes 60.3 %; a
  // bar price of 1.10 makes 61.09 %. The first bar's line is the one listed.
  const auto rows = TARGETGPROWS(cases[5].lines, t, 1.2, false, false);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_DOUBLE_EQ(rows[0].requiredPrice, 1.08);
  EXPECT_NEAR(rows[0].projectedGP, 60.317, 0.001);
  EXPECT_DOUBLE_EQ(rows[0].actualGP, 61.09);
  EXPECT_DOUBLE_EQ(rows[0].barPrice, 1.10);
  EXPECT_DOUBLE_EQ(rows[0].target, 60);
}

TEST(ProjectionRows, ExistingAgainstTargetSortsByCategoryThenActualGP) {
  // Bar prices giving 61.09 %, a loss of about -25 %, 42.1 %, and 61.09 again
  // in category 3; a loss sorts before a margin, the greater loss first.
  const std::vector<ItemLine> lines = {
      itemLine("01", "020001", 10, 28, 1.10), itemLine("01", "020002", 10, 28, 0.40),
      itemLine("01", "020003", 10, 28, 0.20), itemLine("01", "020004", 10, 28, 0.74),
      itemLine("01", "030001", 10, 28, 1.10),
  };
  const auto rows = TARGETGPROWS(lines, targets({{2, 90}, {3, 90}}), 1.2, false, true);
  std::vector<std::string> codes;
  for (const auto& r : rows) codes.push_back(r.code);
  EXPECT_EQ(codes, (std::vector<std::string>{"020003", "020002", "020004", "020001", "030001"}));
  EXPECT_LT(rows[0].actualGP, rows[1].actualGP);
  EXPECT_LT(rows[1].actualGP, 0);
}

TEST(ProjectionRows, NewCostListsChangedCostsAtThePriceThatKeepsTheMargin) {
  ItemLine changed = itemLine("01", "020001", 0.90, 28, 2.00, 2.40);
  changed.oldcost = 0.80;
  ItemLine noOldCost = changed;
  noOldCost.code = "020002";
  noOldCost.oldcost = 0;
  ItemLine unchanged = itemLine("01", "020003", 0.90, 28, 2.00, 2.40);
  ItemLine loss = changed;  // sold below its old cost
  loss.code = "020004";
  loss.f.sell = 0.90;
  ItemLine backToOld = changed;  // delivered again at the old cost
  backToOld.code = "020005";
  const auto rows = COSTPROJECTIONROWS({loss, changed, noOldCost, unchanged, backToOld}, 1.2,
                                       [](const std::string& code, double cost) {
                                         return code == "020005" ? 0.80 : cost;
                                       });
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].code, "020001");
  EXPECT_DOUBLE_EQ(rows[0].requiredPrice, 2.25);
  EXPECT_NEAR(rows[0].previousGP, 60, 1e-9);  // 2.40 / 1.2 = 2.00 on 0.80
  EXPECT_EQ(rows[1].code, "020004");
  EXPECT_DOUBLE_EQ(rows[1].previousGP, -1);
}

// ------------------------------------------------------------ page make-up

TEST(ProjectionPages, CategoriesTakeAHeadingAndNeverStartInTheLastTwoRows) {
  struct Slot {
    int page, row;
    bool heading;
    int category;
  };
  struct Case {
    const char* what;
    std::vector<int> categories;
    int rows;
    std::vector<Slot> slots;
  };
  const Case cases[] = {
      {"an empty row between categories",
       {1, 1, 2},
       10,
       {{1, 0, true, 1}, {1, 1, false, 1}, {1, 2, false, 1}, {1, 4, true, 2}, {1, 5, false, 2}}},
      {"three rows left: the category starts there",
       {1, 1, 1, 2},
       7,
       {{1, 0, true, 1}, {1, 1, false, 1}, {1, 2, false, 1}, {1, 3, false, 1}, {1, 5, true, 2}, {1, 6, false, 2}}},
      {"two rows left: a new page",
       {1, 1, 1, 1, 2},
       7,
       {{1, 0, true, 1}, {1, 1, false, 1}, {1, 2, false, 1}, {1, 3, false, 1}, {1, 4, false, 1}, {2, 0, true, 2},
        {2, 1, false, 2}}},
      {"a category runs on to the next page",
       {1, 1, 1, 1},
       3,
       {{1, 0, true, 1}, {1, 1, false, 1}, {1, 2, false, 1}, {2, 0, false, 1}, {2, 1, false, 1}}},
  };
  for (const Case& c : cases) {
    const auto pages = PROJECTIONPAGES(c.categories, c.rows);
    std::vector<Slot> got;
    std::size_t next = 0;
    for (std::size_t p = 0; p < pages.size(); ++p)
      for (const ListSlot& s : pages[p]) {
        got.push_back({static_cast<int>(p) + 1, s.row, s.heading, s.category});
        if (!s.heading) {
          EXPECT_EQ(s.item, next++) << c.what;
        }
      }
    ASSERT_EQ(got.size(), c.slots.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].page, c.slots[i].page) << c.what << " slot " << i;
      EXPECT_EQ(got[i].row, c.slots[i].row) << c.what << " slot " << i;
      EXPECT_EQ(got[i].heading, c.slots[i].heading) << c.what << " slot " << i;
      EXPECT_EQ(got[i].category, c.slots[i].category) << c.what << " slot " << i;
    }
  }
  EXPECT_TRUE(PROJECTIONPAGES({}, 55).empty());
}

// ------------------------------------------------------------ the lists

// The item reports' house: bitter (category 01 BEER, cost 50) in the lounge and
// the public bar, gin (02 SPIRITS, cost 10) in the lounge; tax 1.2.
class Projections : public ItemReportTest {
 protected:
  void SetUp() override {
    ItemReportTest::SetUp();
    details("010001", {"BITTER", "PT", "BRW", "", 88});
    details("020001", {"GIN", "25", "", "", 28});
    lineFields("01", "010001", {{"BARPRICE", 2.00}});
    lineFields("02", "010001", {{"BARPRICE", 2.10}});
    lineFields("01", "020001", {{"BARPRICE", 1.10}});
    ATARGETGP.fill(0);
  }
  // Runs the code under test on a key script; the snap named "shown" is kept.
  template <class Body>
  std::string onKeys(const std::string& script, Body body) {
    screen::setSnapDir(root_.string());
    screen::loadScript(script);
    body();
    EXPECT_TRUE(screen::scriptDone());
    std::ifstream in(root_ / "shown.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static int colourAt(int page, double row, double col) {
    const auto* o = op(page, row, col);
    return o ? o->font.colour : 0;
  }
};

TEST_F(Projections, BothMenusReachTheOneProjectionMenu) {
  SETTASKS(&LANDEDTASKS());
  for (const char* task : {"PROJMENU", "PROJECTIONMENU"}) {
    const std::string shown = onKeys("snap shown\nEsc\n", [task] { RUNTASK(task, "Selling Price Projections"); });
    EXPECT_NE(shown.find("Products Below Target GP%"), std::string::npos) << task << "\n" << shown;
  }
  SETTASKS(nullptr);
}

TEST_F(Projections, TargetListOfTheWholeHouseFromTheMenu) {
  ATARGETGP[1] = 50;
  ATARGETGP[2] = 60;
  const std::string shown =
      onKeys("2\nsnap shown\ntype 0\nEnter\nEsc\n", [] { PROJECTIONMENU(); });
  EXPECT_NE(shown.find("Category Number"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Categories with a Target GP% set to zero will be excluded."), std::string::npos) << shown;
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Selling Price Projections");
  ASSERT_EQ(doc().pages.size(), 1u);
  ASSERT_NE(doc().find(1, "SELLING PRICES REQUIRED TO ACHIEVE TARGET GP%"), nullptr);
  // The bitter's supplier moves the columns two to the right. Bitter once, at
  // the lounge's line; the mainstock's line has no price.
  // 50.00 / 88 at 50 %: 1.2 x 100 / 88 + 0.005 = 1.37, making 50.2 %.
  expectCells({
      {1, 9, 13, "Description"}, {1, 8, 62, "Required"}, {1, 9, 62, "Bar Price"},
      {1, 12, 8, "BEER (50%)"},
      {1, 13, 8, "BRW"}, {1, 13, 13, "BITTER"}, {1, 13, 41, "PT"}, {1, 13, 47, "50.000"}, {1, 13, 55, "88.0"},
      {1, 13, 62, "1.37"}, {1, 13, 70, "50.2"},
      {1, 14, 13, ""},
      {1, 15, 8, "SPIRITS (60%)"},
      {1, 16, 13, "GIN"}, {1, 16, 47, "10.000"}, {1, 16, 55, "28.0"}, {1, 16, 62, "1.08"}, {1, 16, 70, "60.3"},
      {1, 17, 13, ""},
  });
  EXPECT_EQ(at(1, 70, 116), "LAST PAGE");
}

TEST_F(Projections, RefusalsOfTheTargetScreens) {
  struct Case {
    const char* what;
    double beerTarget;
    std::string keys;
    const char* message;
  };
  const Case cases[] = {
      {"no target at all", 0, "2\nsnap shown\nEnter\nEsc\n", "Target GP% is currently set to zero for all categories"},
      {"the category chosen has none", 50, "2\ntype 2\nEnter\nsnap shown\nEnter\nEsc\n",
       "Target GP% is zero for Category 02"},
      {"a bar outside 1 to 49", 50, "3\ntype 55\nEnter\ntype 0\nEnter\nsnap shown\nEnter\nEsc\n",
       "Invalid Bar Number 55"},
      {"a bar without its record", 50, "3\ntype 7\nEnter\ntype 0\nEnter\nsnap shown\nEnter\nEsc\n",
       "Bar 07 not found"},
      {"nothing below target", 50, "4\ntype 1\nEnter\ntype 0\nEnter\nsnap shown\nEnter\nEsc\n",
       "actual GP% less than target GP% and"},
  };
  for (const Case& c : cases) {
    ATARGETGP[1] = c.beerTarget;
    const std::string shown = onKeys(c.keys, [] { PROJECTIONMENU(); });
    EXPECT_NE(shown.find(c.message), std::string::npos) << c.what << "\n" << shown;
    EXPECT_TRUE(doc().pages.empty() || doc().find(1, "SELLING PRICES - ACTUAL vs TARGET GP%") == nullptr) << c.what;
  }
}

TEST_F(Projections, InASetTheListsOfABarStartANewPageAndEndNothing) {
  // Every target 0: nothing printed in the set, no message.
  inDocument([] {
    LABEL(20, 10, "BEFORE");
    PROJECTEDGP(true, "01", true, false);
    PROJECTEDGP(true, "01", true, true);
  });
  EXPECT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Set");

  // Gin at 61.09 % below its target of 62 %; bitter at 2.00 / 88 well above 20 %.
  ATARGETGP[1] = 20;
  ATARGETGP[2] = 62;
  inDocument([] {
    LABEL(20, 10, "BEFORE");
    PROJECTEDGP(true, "01", true, false);
    PROJECTEDGP(true, "01", true, true);
  });
  ASSERT_EQ(doc().pages.size(), 3u);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Set");
  ASSERT_NE(doc().find(2, "SELLING PRICES - ACTUAL vs TARGET GP%"), nullptr);
  ASSERT_NE(doc().find(3, "SELLING PRICES - PRODUCTS BELOW TARGET GP%"), nullptr);
  // The lounge's list names the bar.
  EXPECT_EQ(at(2, 1, 34), "/01");
  EXPECT_EQ(at(2, 2, 34), "LOUNGE");
  // Sorted by actual GP% within each category; the gin's 61.09 % in the warning
  // colour, the bitter's in the normal one.
  // Bitter: 100 x (176 / 1.2 - 50) / (176 / 1.2) + 0.05 = 65.96; gin at 62 %:
  // 1.2 x (10 / 0.38) / 28 + 0.005 = 1.13.
  expectCells({
      {2, 12, 5, "BEER (20%)"}, {2, 13, 10, "BITTER"}, {2, 13, 44, "50.000"}, {2, 13, 58, "2.00"},
      {2, 13, 65, "66.0"}, {2, 15, 5, "SPIRITS (62%)"}, {2, 16, 10, "GIN"}, {2, 16, 58, "1.10"},
      {2, 16, 65, "61.1"}, {2, 16, 71, "1.13"},
      // Without the bitter no supplier: the columns stay where they are.
      {3, 12, 8, "SPIRITS (62%)"}, {3, 13, 8, "GIN"}, {3, 14, 8, ""},
  });
  EXPECT_EQ(colourAt(2, 16, 65), printing::colour::Warning);
  EXPECT_EQ(colourAt(2, 13, 65), printing::colour::Normal);

  // First in its document: no blank page before it.
  inDocument([] { PROJECTEDGP(true, "01", true, true); });
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_NE(doc().find(1, "SELLING PRICES - PRODUCTS BELOW TARGET GP%"), nullptr);
}

TEST_F(Projections, NewCostListFromTheLatestDelivery) {
  // A house that enters deliveries by note: the gin's cost went from 0.80 to
  // 0.85 on average, its latest delivery cost 0.90; a bar price of 2.00 needs
  // 2.25. A bitter sold below its old cost shows a loss.
  DIRECTPURC(true);
  ASSERT_TRUE(FILEMAKE(kHouse, "PURC"));  // which closes every table: the house is opened again
  ALLOPEN();
  tb::SELECT("PURC");
  for (const auto& [date, quantity, cost] : {std::tuple{5, 6.0, 0.80}, std::tuple{20, 6.0, 0.90},
                                             std::tuple{20, 6.0, 0.95}, std::tuple{25, -1.0, 0.70}}) {
    PurchaseLine p;
    p.supplier = "DIS";
    p.delnote = "1";
    p.date = Date::fromYMD(2024, 3, date);
    p.barcode = "01020001";
    p.quantity = quantity;
    p.cost = cost;
    ASSERT_TRUE(APPENDPURCHASE(p));
  }
  tb::SELECT("PROD");
  ASSERT_TRUE(tb::SEEK("020001"));
  tb::REPLACE("COST", 0.85);
  tb::REPLACE("OLDCOST", 0.80);
  ASSERT_TRUE(tb::SEEK("010001"));
  tb::REPLACE("OLDCOST", 60.0);
  lineFields("01", "020001", {{"BARPRICE", 2.00}});
  // Bar 01, then Esc at the next bar.
  const std::string shown = onKeys("1\ntype 1\nEnter\nsnap shown\nEsc\nEsc\n", [] { PROJECTIONMENU(); });
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Selling Price Projections 01");
  ASSERT_NE(doc().find(1, "SELLING PRICE PROJECTIONS ON NEW COST ITEMS"), nullptr);
  EXPECT_EQ(at(1, 1, 34), "/01");
  // Bitter: 120.00 / 1.2 = 100.00 on 60.00 is 40 %; the bitter's supplier
  // moves every column.
  expectCells({
      {1, 8, 43, "Old Cost"}, {1, 8, 74, "Required"},
      {1, 12, 5, "BEER"}, {1, 13, 5, "BRW"}, {1, 13, 10, "BITTER"}, {1, 13, 43, "60.000"}, {1, 13, 51, "50.000"},
      {1, 13, 60, "2.00"}, {1, 13, 68, "40.0"}, {1, 13, 75, "1.67"},
      {1, 15, 5, "SPIRITS"}, {1, 16, 10, "GIN"}, {1, 16, 43, "0.800"}, {1, 16, 51, "0.900"},
      {1, 16, 60, "2.00"}, {1, 16, 75, "2.25"},
  });
  EXPECT_EQ(at(1, 64, 116), "LAST PAGE");
  EXPECT_NE(shown.find("Bar Number"), std::string::npos) << shown;
}

TEST_F(Projections, NoCostChangesAndNoAmendedItems) {
  const std::string none = onKeys("1\nsnap shown\nEnter\nEsc\n", [] { PROJECTIONMENU(); });
  EXPECT_NE(none.find("No cost price changes entered this stock period"), std::string::npos) << none;
  // The public bar's bitter costs what it did: nothing to list there.
  {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    ASSERT_TRUE(tb::SEEK("020001"));
    tb::REPLACE("OLDCOST", 8.0);
  }
  const std::string shown = onKeys("1\ntype 2\nEnter\nsnap shown\nEnter\nEsc\nEsc\n", [] { PROJECTIONMENU(); });
  EXPECT_NE(shown.find("No items found in Bar 02 with amended Cost Price"), std::string::npos) << shown;
  EXPECT_TRUE(doc().pages.empty());
}

TEST_F(Projections, ALongListAsARealPdf) {
  printing::kit().setRecordEverything(false);
  std::vector<TargetGPRow> rows;
  for (int n = 1; n <= 57; ++n) {
    TargetGPRow r;
    r.code = (n <= 40 ? "02" : "03") + std::string(n < 10 ? "000" : "00") + std::to_string(n);
    r.desc = "SPIRIT " + std::to_string(n);
    r.size = "25";
    r.cost = 10;
    r.yield = 28;
    r.target = 60;
    r.requiredPrice = 1.08;
    r.projectedGP = 60.317;
    rows.push_back(r);
  }
  AGROUPNAME[3] = "WINES";
  PRINTPROJGP(false, rows, false);
  const std::string pdf = (root_ / "reports" / "240331-001-Crown & Anchor-Selling Price Projections.pdf").string();
  std::smatch m;
  const std::string info = run("pdfinfo '" + pdf + "'");
  ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) << info;
  EXPECT_EQ(m[1].str(), "2");
  const std::string text = run("pdftotext -layout '" + pdf + "' -");
  expectLines(text, {{"SELLING PRICES REQUIRED TO ACHIEVE TARGET GP%"},
                     {"Description", "Size", "Price", "Yield", "Bar Price", "GP%"},
                     {"SPIRITS (60%)"},
                     {"SPIRIT 1", "25", "10.000", "28.0", "1.08", "60.3"},
                     {"Continued ..."},
                     {"WINES (60%)"},
                     {"SPIRIT 57", "25", "10.000", "28.0", "1.08", "60.3"},
                     {"LAST PAGE"}});
}

}  // namespace

}  // namespace qv::testing
