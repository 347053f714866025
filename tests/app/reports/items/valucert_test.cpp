// The valuation certificate: the close-of-business adjustment as a table of
// cases (valuation date on, before and after the day before the stock date, a
// negative spread, takings found or not), the certificate on the recording
// device with its letterhead layouts and "BLANK", a letterhead picture that is
// not a bare name, and an unreadable layouts table.
#include "app/reports/items/VALUCERT.h"

#include <fstream>

#include "app/jobs/MAKEFILE.h"
#include "app/reports/items/LETTHEAD.h"
#include "app/settings/SETGET.h"
#include "fields/HOUSMSTR.h"
#include "fields/INVDMSTR.h"
#include "app/jobs/JOBFILES.h"
#include "items_fixture.h"

namespace qv::testing {

namespace hous = qv::fields::hous;

namespace {

CobInput baseInput() {
  CobInput in;
  in.autoAdjust = true;
  in.dayBefore = Date::fromYMD(2024, 3, 30);
  in.valuation = in.dayBefore;
  in.takeMethod = 5;  // daily, excluding tax
  in.takingsBasis = 1000;
  in.costOfSales = 400;  // 40% of takings at cost
  in.names[1] = "BEER";
  in.names[2] = "SPIRITS";
  in.stockOnHand[1] = 800;
  in.stockOnHand[2] = 100;
  in.categoryCost[1] = 300;
  in.categoryCost[2] = 100;
  return in;
}

double line(const CobResult& r, int number) {
  for (const auto& l : r.lines)
    if (l.number == number) return l.value;
  return -12345;
}

TEST(CobAdjust, TheCasesOfTheCloseOfBusinessAdjustment) {
  struct Case {
    const char* what;
    int valuationDay;  // of March 2024; the day before the stock date is the 30th
    double takings, manualTakings;
    bool direct, purchasesAuto;
    double purchasesFound, manualPurchases, purchBeer;
    double adjustment, beer, spirits, purch, sales;
  };
  const Case cases[] = {
      {"V equal to E: nothing after it", 30, 0, 0, false, false, 0, 0, 0, 0, 800, 100, 0, 0},
      {"two days of takings, 40% at cost", 28, 200, 0, false, false, 0, 0, 0, 80, 800, 100, 0, 80},
      {"manual purchases counted against them", 28, 200, 50, false, false, 0, 30, 0, 70, 800, 100, -30, 100},
      {"after the stock date: signs reversed", 31, 0, 100, false, false, 0, 30, 0, -10, 800, 100, 30, -40},
      {"spread over categories by their cost of sales", 28, 200, 0, true, true, 40, 0, 40, 40, 820, 120, -12345,
       -12345},
      // BEER: 800 + 60 - 900 = -40 becomes 0; its deficit comes off SPIRITS.
      {"a negative spread is taken from the others", 28, 200, 0, true, true, 900, 0, 900, -820, 0, 80, -12345,
       -12345},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CobInput in = baseInput();
    in.valuation = Date::fromYMD(2024, 3, c.valuationDay);
    in.takingsAfter = c.takings;
    in.manualTakings = c.manualTakings;
    in.directPurc = c.direct;
    in.purchasesAuto = c.purchasesAuto;
    in.purchasesFound = c.purchasesFound;
    in.manualPurchases = c.manualPurchases;
    in.purchasesAfter[1] = c.purchBeer;
    const CobResult r = COBADJUST(in);
    EXPECT_DOUBLE_EQ(r.adjustment, c.adjustment);
    EXPECT_DOUBLE_EQ(line(r, 1), c.beer);
    EXPECT_DOUBLE_EQ(line(r, 2), c.spirits);
    EXPECT_DOUBLE_EQ(line(r, 50), c.purch);
    EXPECT_DOUBLE_EQ(line(r, 51), c.sales);
    for (const auto& l : r.lines) EXPECT_GE(l.value, l.number <= 20 ? 0 : -1e9) << l.name;
  }
}

TEST(CobAdjust, ASecondNegativeAfterTheFirstSpreadIsClampedToo) {
  // Three categories: A goes negative; spreading its deficit makes B negative in
  // turn; in the end only C holds the rest and nothing is below 0.
  CobInput in = baseInput();
  in.directPurc = in.purchasesAuto = true;
  in.valuation = Date::fromYMD(2024, 3, 28);
  in.takingsAfter = 300;  // S = 120
  in.names[3] = "WINE";
  in.stockOnHand = {};
  in.stockOnHand[1] = 10;
  in.stockOnHand[2] = 5;
  in.stockOnHand[3] = 500;
  in.categoryCost = {};
  in.categoryCost[1] = 10;
  in.categoryCost[2] = 50;
  in.categoryCost[3] = 40;  // shares 12, 60, 48
  in.purchasesAfter[1] = 100;
  in.purchasesAfter[2] = 60;
  in.purchasesFound = 160;
  const CobResult r = COBADJUST(in);
  for (int c = 1; c <= 3; ++c) EXPECT_GE(line(r, c), 0) << c;
  EXPECT_DOUBLE_EQ(line(r, 1) + line(r, 2) + line(r, 3), 10 + 5 + 500 + 120 - 160);
}

TEST(CobAdjust, AutoAdjustOffKeepsTheStockOnHand) {
  CobInput in = baseInput();
  in.autoAdjust = false;
  in.takingsAfter = 500;
  const CobResult r = COBADJUST(in);
  EXPECT_EQ(r.lines.size(), 20u);
  EXPECT_EQ(r.adjustment, 0);
  EXPECT_EQ(line(r, 1), 800);
}

class Certificate : public ItemReportTest {
 protected:
  void SetUp() override {
    ItemReportTest::SetUp();
    tb::CLOSEALL();
    ASSERT_TRUE(HOUSMAKE(kHouse));
    ASSERT_TRUE(TAKEMAKE(kHouse));
    ASSERT_TRUE(FILEMAKE(kHouse, "PURC"));
    reopen();
    {
      tb::AreaGuard keep;
      tb::SELECT("HOUS");
      if (tb::ISEOF()) tb::APPENDBLANK();
      tb::REPLACE(hous::NAME, HNAME);
    }
    BARCALCALL();
  }
  static void reopen() {
    ALLOPEN();
    tb::SELECT("TRAN");
    tb::SETRELATION("PROD", "ITEMCODE");
  }
  static void house(const std::vector<std::pair<std::string, std::string>>& fields) {
    tb::AreaGuard keep;
    tb::SELECT("HOUS");
    for (const auto& [name, value] : fields) tb::REPLACE(name, value);
  }
  // A layouts table with the layouts named.
  void layouts(const std::vector<std::pair<std::string, std::string>>& nameAndLetterhead) {
    ASSERT_TRUE(INVOICEMAKE());  // closes every table, as the creators do
    reopen();
    tb::ScopedUse t(SETTINGS() + "INVOICE.DAT", "INVD");
    ASSERT_TRUE(t.ok());
    for (const auto& [name, letterhead] : nameAndLetterhead) {
      tb::APPENDBLANK();
      tb::REPLACE(fields::invd::INVNAME, name);
      tb::REPLACE(fields::invd::NAME1, "Ledger & Cask " + name);
      tb::REPLACE(fields::invd::HEADING01, "Stock audits of " + name);
      tb::REPLACE(fields::invd::LETTERHEAD, letterhead);
    }
  }
  void picture(const std::string& name) {
    std::filesystem::create_directories(root_ / "images");
    std::ofstream(root_ / "images" / ("LETTERHEAD - " + name)) << "not really a picture";
  }
};

TEST_F(Certificate, TheCertificateListsTheCategoriesAndTheTotal) {
  layouts({{"MAIN", "Text Only"}});
  house({{"CERTLINE01", "Cellar meter 12345"}, {"ADDGROUP1", "GLASSWARE"}});
  {
    tb::AreaGuard keep;
    tb::SELECT("HOUS");
    tb::REPLACE("ADDVALUE1", 25.0);
  }
  inDocument([] { VALUATIONCERT(false); });
  ASSERT_EQ(doc().pages.size(), 1u);
  const auto* title = doc().find(1, "CERTIFICATE OF VALUATION");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->gridCols, 80);
  // The first layout's text letterhead; notes move the lines to column 39.
  expectCells({{1, 1, 50, "Ledger & Cask MAIN"}, {1, 1, 13, "Stock audits of MAIN"}, {1, 18, 30, "31st March 2024"},
               {1, 20, 30, "001/007"}, {1, 22, 30, "The Crown & Anchor, Harbour Street"},
               {1, 29, 39, "BEER"}, {1, 29, 66, "850.00"}, {1, 30, 39, "GLASSWARE"}, {1, 30, 66, "25.00"},
               {1, 33, 39, "TOTAL STOCK VALUE"}, {1, 33, 66, "875.00"},
               {1, 36, 39, "(At cost value and excluding VAT)"}, {1, 47, 10, "Cellar meter 12345"}});
  EXPECT_TRUE(has(1, "Saturday 30th March 2024"));
}

TEST_F(Certificate, LetterheadLayoutsAndPictures) {
  picture("crest.jpg");
  struct Case {
    const char* layout;
    const char* letterhead;
    bool picture;
    const char* name;  // the text letterhead's name line, "" for none
  };
  const Case cases[] = {
      {"SECOND", "Text Only", false, "Ledger & Cask SECOND"},
      {"MISSING", "Text Only", false, "Ledger & Cask MAIN"},  // not in the table: the first
      {"BLANK", "Text Only", false, ""},
      {"SECOND", "crest.jpg", true, ""},
      {"SECOND", "gone.jpg", false, "Ledger & Cask SECOND"},       // no such picture: the text
      {"SECOND", "../crest.jpg", false, "Ledger & Cask SECOND"},   // not a bare name: the text
      {"SECOND", "/etc/passwd", false, "Ledger & Cask SECOND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " " + c.letterhead);
    std::filesystem::remove(root_ / "settings" / "INVOICE.DAT");
    layouts({{"MAIN", "Text Only"}, {"SECOND", c.letterhead}});
    house({{"CERTLAYOUT", c.layout}});
    inDocument([] { VALUATIONCERT(false); });
    bool drawn = false;
    for (const auto& o : doc().pages[0])
      if (o.kind == printing::Operation::Kind::Bitmap) drawn = true;
    EXPECT_EQ(drawn, c.picture);
    EXPECT_EQ(at(1, 1, 50), c.name);
  }
}

TEST_F(Certificate, AnUnreadableLayoutsTableGivesABlankCertificateAndAMessage) {
  std::ofstream(root_ / "settings" / "INVOICE.DAT") << "this is no table";
  screen::stuff("\r");  // the message box
  inDocument([] { VALUATIONCERT(false); });
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(at(1, 1, 50), "");
  EXPECT_TRUE(has(1, "CERTIFICATE OF VALUATION"));
}

TEST_F(Certificate, TakingsAfterTheValuationDateFromTheTakingsRows) {
  // Daily takings excluding tax: rows for the 28th, 29th and 30th.
  AUTOSOHADJ(true);
  DIRECTTAKE(5);
  {
    tb::AreaGuard keep;
    ASSERT_TRUE(FILEOPEN(kHouse, 16));
    for (int day = 28; day <= 30; ++day) {
      tb::APPENDBLANK();
      tb::REPLACE("BAR", "01");
      tb::REPLACE("DATEFROM", Date::fromYMD(2024, 3, day));
      tb::REPLACE("DAYS", 1.0);
      tb::REPLACE("ADDITION", true);
      tb::REPLACE("TAKE1", 100.0);
    }
    tb::CLOSE();
  }
  struct Case {
    int method, valuationDay;
    bool found;
    double takings;
  };
  const Case cases[] = {
      {5, 28, true, 200},  // daily: the rows starting after the 28th
      {5, 30, true, 0},    // V equal to E
      {3, 28, true, 200},  // weekly: a row ends on the 28th
      {3, 27, false, 0},   // no row ends on the 27th: not found
      {5, 31, false, 0},   // after the stock date: never found
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.method) + "/" + std::to_string(c.valuationDay));
    DIRECTTAKE(c.method);
    {
      tb::AreaGuard keep;
      tb::SELECT("HOUS");
      tb::REPLACE(hous::TAKEAUTO, false);
      tb::REPLACE(hous::TAKEADJUST, 0.0);
      tb::REPLACE(hous::VALUDATE, Date::fromYMD(2024, 3, c.valuationDay));
    }
    VALUATIONCERT(false, false);
    tb::AreaGuard keep;
    tb::SELECT("HOUS");
    EXPECT_EQ(tb::FIELDL(hous::TAKEAUTO), c.found);
    EXPECT_EQ(tb::FIELDN(hous::TAKEADJUST), c.takings);
  }
}

}  // namespace

}  // namespace qv::testing
