// The year-to-date barrelage report on the recording device: which lines
// count, the barrels of an item over its lines, the columns of single- and
// multi-bar houses, category subtotals, "Contd." headings and page feet, and
// the transaction table left as it was found.
#include "app/reports/audit/PRIBARREL.h"

#include "report_fixture.h"

namespace qv::testing {

namespace {

class BarrelageReport : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    REFNO = 7;
  }
  // A single-bar house (bar "01") with categories 01 BEER and 02 SPIRITS.
  void singleBarHouse() {
    makeHouse(1, 1);
    bar("01");
  }
  void item(const std::string& code, double perBarrel, double sold, const std::string& keep = "",
            const std::string& supplier = "") {
    product(code, {.cost = 1.5, .qtypb = perBarrel});
    {
      tb::AreaGuard keepArea;
      tb::SELECT("PROD");
      ASSERT_TRUE(tb::SEEK(code));
      tb::REPLACE("DESC", "ITEM " + code);
      tb::REPLACE("SIZE", "PT");
      tb::REPLACE("KEEP", keep);
      tb::REPLACE("SUPPLIER", supplier);
    }
    line("01", code, 0, sold, 0, 0, 2.2);
    lineField("01", code, "BARPRICE", 2.2);
  }
  static void lineField(const std::string& barCode, const std::string& code, const char* field, double value) {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    ASSERT_TRUE(tb::SEEK(barCode + code));
    tb::REPLACE(field, value);
  }
  // The texts of a page in drawing order.
  static std::vector<std::string> texts(int page) {
    std::vector<std::string> out;
    for (const auto& o : doc().pages.at(static_cast<std::size_t>(page - 1)))
      if (o.kind == printing::Operation::Kind::Text) out.push_back(trim(o.text));
    return out;
  }
  static bool has(int page, const std::string& text) {
    const auto all = texts(page);
    return std::find(all.begin(), all.end(), text) != all.end();
  }
};

TEST_F(BarrelageReport, WhichItemsPrintAndWhatTheyAddUpTo) {
  makeFixtureHouse();
  product("010002", {.cost = 2, .qtypb = 2});        // a heading item without figures
  product("010003", {.cost = 2, .qtypb = 2});        // a normal item without figures
  product("010004", {.cost = 2, .qtypb = 0});        // no barrel measure, though a heading
  {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    for (const auto& [code, k] : {std::pair{"010002", "H"}, {"010003", ""}, {"010004", "H"}}) {
      ASSERT_TRUE(tb::SEEK(code));
      tb::REPLACE("KEEP", k);
      tb::REPLACE("DESC", std::string("ITEM ") + code);
    }
    tb::SELECT("GROU");
  }
  for (const char* code : {"010002", "010003", "010004"}) line("01", code, 0, 0, 0, 0, 0);
  lineField("01", "010001", "FYTDSALE", 30);
  lineField("00", "010001", "FYTDPURC", 40);
  lineField("00", "010001", "FYTDCRED", 2);
  {
    // A line Start New Period has hidden keeps its year to date.
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    ASSERT_TRUE(tb::SEEK("02010001"));
    tb::REPLACE("FYTDSALE", 6);
    tb::DELETE();
  }

  const Barrelage sales = BARRELAGEITEMS(true);
  ASSERT_EQ(sales.items.size(), 2u);
  EXPECT_EQ(sales.items[0].code, "010001");
  EXPECT_DOUBLE_EQ(sales.items[0].period, 14);      // bars 01 and 02, not the mainstock
  EXPECT_DOUBLE_EQ(sales.items[0].yearToDate, 50);  // 14 + 30 + 6
  EXPECT_EQ(sales.items[1].code, "010002");
  EXPECT_TRUE(sales.items[1].heading);
  EXPECT_EQ(sales.yearFrom, Date::fromYMD(2024, 1, 7));  // the mainstock's earlier year start

  const Barrelage purchases = BARRELAGEITEMS(false);
  ASSERT_EQ(purchases.items.size(), 1u);  // the heading item has no mainstock line
  EXPECT_DOUBLE_EQ(purchases.items[0].period, 19);      // 20 bought, 1 returned
  EXPECT_DOUBLE_EQ(purchases.items[0].yearToDate, 57);  // 19 + 40 - 2

  // The deleted switch and the order are as they were.
  EXPECT_TRUE(tb::SETDELETED());
  tb::SELECT("TRAN");
  EXPECT_EQ(tb::INDEXORD(), 1);

  PRIBARREL(true, true);
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Barrelage");
  const printing::Operation* heading = nullptr;
  for (const auto& o : doc().pages[0])
    if (trim(o.text) == "ITEM 010002") heading = &o;
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->font.style, printing::style::Heading);
  EXPECT_FALSE(has(1, "ITEM 010003"));
  EXPECT_FALSE(has(1, "ITEM 010004"));
  // A house with a mainstock: no bar price, the columns 6 inward, no supplier.
  const double w = 6;
  expectCells({{1, 4, 42, "SALES BARRELAGE"},
               {1, 11, 31 + w, "BEER"},
               {1, 12, 28 + w, "10001"},
               {1, 12, 88 - w, "1.0"},
               {1, 12, 101 - w, "14.00"},
               {1, 12, 113 - w, "50.00"},
               {1, 8, 112 - w, "from 07/01/24"},
               {1, 70, 7, "Ref:007"},
               {1, 70, 126, "Page   1"}});
  EXPECT_EQ(at(1, 12, 77), "");  // no bar price
}

TEST_F(BarrelageReport, ASingleBarHouseHasTheBarPriceAndASupplierColumnWhenAnyProductHasOne) {
  singleBarHouse();
  category(1, true);
  item("010001", 1, 3, "", "GUI");
  PRIBARREL(true, true);
  // With suppliers: code 25, supplier 27, description 33, bar price 79 ...
  expectCells({{1, 12, 25, "10001"}, {1, 12, 27, "GUI"}, {1, 12, 33, "ITEM 010001"}, {1, 12, 79, "2.20"},
               {1, 12, 90, "1.0"}, {1, 12, 103, "3.00"}, {1, 8, 81, "Price"}});
}

TEST_F(BarrelageReport, CategoriesAndPagesByTheRowsLeft) {
  struct Case {
    const char* what;
    int beers;  // category 01 items before the one spirit
    int spiritsPage;
    double spiritsRow;
    const char* continued;  // heads page 2
  };
  for (const Case& c : {
           // 47 beers end at row 58: subtotal 59-60, SPIRITS at 62; its
           // subtotal and the totals go over under "SPIRITS Contd."
           Case{"heading at 62 stays", 47, 1, 62, "SPIRITS Contd."},
           // 48 beers end at 59: SPIRITS would fall at 63, so the beers'
           // subtotal goes over under "BEER Contd."
           Case{"heading at 63 moves on", 48, 2, 15, "BEER Contd."},
           // rows beyond 65 continue on the next page
           Case{"beers beyond row 65", 60, 2, 21, "BEER Contd."},
       }) {
    SCOPED_TRACE(c.what);
    tb::CLOSEALL();
    std::filesystem::remove_all(root_ / "data");
    std::filesystem::create_directories(root_ / "data");
    singleBarHouse();
    for (int i = 1; i <= c.beers; ++i) item("01" + std::string(i < 10 ? "000" : "00") + std::to_string(i), 1, 1);
    item("020001", 1, 1);
    PRIBARREL(true, true);
    ASSERT_EQ(doc().pages.size(), 2u);
    EXPECT_EQ(at(c.spiritsPage, c.spiritsRow, 31), "SPIRITS");
    EXPECT_EQ(at(2, 11, 31), c.continued);
    EXPECT_EQ(at(1, 70, 126), "Page   1");
    EXPECT_EQ(at(2, 70, 126), "Page   2");
    EXPECT_TRUE(has(2, "TOTALS"));
    // The totals add every category.
    bool grand = false;
    for (const auto& o : doc().pages.back())
      grand = grand || (o.col == 101 && trim(o.text) == trim(printing::format(c.beers + 1.0, "999999.99")));
    EXPECT_TRUE(grand);
  }
}

TEST_F(BarrelageReport, PurchasesOfTheMainstock) {
  makeFixtureHouse();
  PRIBARREL(true, false);
  expectCells({{1, 4, 42, "PURCHASE BARRELAGE"}, {1, 6, 107 - 6, "Purchase Barrelage"}, {1, 12, 101 - 6, "19.00"}});
}

}  // namespace
}  // namespace qv::testing
