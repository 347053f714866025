// The full report sets: which reports a set prints, in which order and into
// which documents, for each kind of house; and whole sets printed from real
// house tables into recorded documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/reports/items/PRIFULLR.h"
#include "app/reports/items/items_fixture.h"
#include "app/settings/REPCODES.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PRINTSES.h"
#include "platform/printing/printing.h"

namespace qv::testing {
namespace {

// A plan as one line per report ("SY 01", "PL 00 2": code, bar, and a digit
// above 1) and one per document after the first ("= <title>").
std::vector<std::string> lines(const std::vector<FullSetDocument>& plan) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (i > 0) out.push_back("= " + plan[i].title);
    for (const FullSetReport& r : plan[i].reports) {
      std::string line = r.code;
      if (!r.bar.empty()) line += " " + r.bar;
      if (!r.barName.empty()) line += " " + r.barName;
      if (r.digit > 1) line += " " + std::to_string(r.digit);
      out.push_back(line);
    }
  }
  return out;
}

// Every code at 1.
std::string allCodes() {
  ReportCodes codes;
  for (auto code : kReportCodes) codes.set(code, 1);
  return codes.text();
}

FullSetHouse house(int houseType, int stockType = 1) {
  FullSetHouse h;
  h.houseType = houseType;
  h.stockType = stockType;
  h.bars = houseType == 1 ? std::vector<std::pair<std::string, std::string>>{{"01", "BAR"}}
                          : std::vector<std::pair<std::string, std::string>>{{"01", "LOUNGE"}, {"02", "PUBLIC"}};
  return h;
}

TEST(FullSetPlan, EachKindOfHousePrintsItsReportsInTheFixedOrder) {
  struct Case {
    const char* what;
    std::string codes;
    FullSetHouse house;
    std::vector<std::string> expected;
  };
  FullSetHouse cellar = house(2);
  cellar.takingsEntry = 2;
  cellar.directPurchases = true;
  cellar.pluTable = true;
  cellar.pluBars = {"00", "01", "02"};
  FullSetHouse onePluBar = house(3);
  onePluBar.pluTable = true;
  onePluBar.pluBars = {"01"};
  FullSetHouse noPluTable = house(2);
  FullSetHouse single = house(1);
  single.pluTable = true;  // open, with no PLU figures
  FullSetHouse perBar = house(3);
  perBar.perBarPdf = true;
  perBar.directPurchases = true;
  FullSetHouse food = house(1, 2);
  food.directPurchases = true;

  const std::vector<Case> cases = {
      {"a house with a mainstock, every report",
       allCodes(),
       cellar,
       {"TI", "TA", "CE", "VC", "EX 00", "SY 00", "PL 00", "TT 00", "TG 00",                //
        "SY 01", "TK 01", "EX 01", "VL 01", "PL 01", "TT 01", "TG 01", "ET 01", "PB 01",  //
        "SY 02", "TK 02", "EX 02", "VL 02", "PL 02", "TT 02", "TG 02", "ET 02", "PB 02",  //
        "HI", "FB", "DS 00 MAINSTOCK", "DD 00 MAINSTOCK", "AR", "CR"}},
      {"a string of an earlier version: no valuation list, no target-GP lists",
       "TI1TA1CE1SY1TK0VC0EX1HI0PL0SH0SC0ST0AS0TT0TG0FB0DS0DD0AR0CR0",
       house(2),
       {"TI", "TA", "CE", "EX 00", "SY 00", "SY 01", "EX 01", "SY 02", "EX 02"}},
      {"the certificate once, in a house without a mainstock after the consolidated summary",
       "TI1VC1SY1",
       house(3),
       {"TI", "SY 00", "VC", "SY 01", "SY 02"}},
      {"the audit report first, the top 30 of the bars only and consolidated only",
       "AR2TT3TG2SY0",
       house(3),
       {"AR 2", "TG 00 2", "TT 01 3", "TT 02 3"}},
      {"one bar with PLU figures: no consolidated comparison",
       "PL1",
       onePluBar,
       {"PL 01"}},
      {"no PLU table: no comparison",
       "PL1SY1",
       noPluTable,
       {"SY 00", "SY 01", "SY 02"}},
      {"a single bar: the comparison with an open PLU table, the sales reports",
       "TI1AR2SY1VC1EX1VL1PL2SH2SC1ST1AS2TT1TG3ET1PB1HI2FB3",
       single,
       {"TI", "AR 2", "SY 01", "VC", "EX 01", "VL", "PL 01 2", "HI 2", "SH 01 2", "SC 01", "ST 01", "AS 01 2",
        "TT 01", "ET 01", "PB 01", "FB", "FB 2"}},
      {"a gross-profit house: neither liquor reports nor sales barrelage",
       allCodes().replace(allCodes().find("FB1"), 3, "FB3"),
       food,
       {"TI", "SY 01", "VC", "VL", "HI", "FB 2", "DS 01", "AR", "CR"}},
      {"one PDF per bar: the house's reports and the barrelage in the house's document",
       "TI1SY1VC1VL1HI1FB3AR1CR1DS2",
       perBar,
       {"TI", "SY 00", "VC", "HI", "FB", "FB 2", "AR", "CR",            //
        "= Stock Report 2 Bar 01", "SY 01", "VL 01", "DS 01 LOUNGE 2",  //
        "= Stock Report 2 Bar 02", "SY 02", "VL 02", "DS 02 PUBLIC 2"}},
  };
  for (const Case& c : cases) {
    const auto plan = FULLSETPLAN(ReportCodes(c.codes), 2, c.house);
    EXPECT_EQ(plan.at(0).title, "Stock Report 2") << c.what;
    EXPECT_EQ(lines(plan), c.expected) << c.what;
  }
}

// A house of three bars: the mainstock, the lounge and the public bar, with the
// audit reports' figures, printed through PRIFULLR into recorded documents.
class FullSetTest : public ItemReportTest {
 protected:
  void SetUp() override {
    ItemReportTest::SetUp();
    PRINTDEVICE("PDF");
  }
  static const std::deque<printing::RecordedDocument>& docs() { return printing::kit().recordings(); }
  static bool pageHas(const printing::RecordedDocument& d, std::size_t page, const std::string& text) {
    for (const auto& o : d.pages.at(page))
      if (o.kind == printing::Operation::Kind::Text && trim(o.text) == text) return true;
    return false;
  }
  // Each page as the first of `titles` it holds ("" none).
  static std::vector<std::string> pageTitles(const printing::RecordedDocument& d,
                                             const std::vector<std::string>& titles) {
    std::vector<std::string> out;
    for (std::size_t p = 0; p < d.pages.size(); ++p) {
      std::string found;
      for (const auto& t : titles)
        if (found.empty() && pageHas(d, p, t)) found = t;
      out.push_back(found);
    }
    return out;
  }
  static std::size_t count(const std::vector<std::string>& all, const std::string& one) {
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), one));
  }
  static void expectNoBlankPage(const printing::RecordedDocument& d) {
    for (std::size_t p = 0; p < d.pages.size(); ++p) EXPECT_FALSE(d.pages[p].empty()) << d.title << " page " << p + 1;
  }
  static std::string pdfOf(const std::string& title) { return PDFLOCATION() + DATEHOUSE(HNAME) + title + ".pdf"; }

  // The till PLU table, made and opened with the house's other tables the
  // first time, with PLU figures for these bars only.
  void pluFigures(const std::vector<std::string>& barsWithFigures) {
    if (!tb::AREAOF("PLUS")) {
      ASSERT_TRUE(FILEMAKE(kHouse, "PLUS"));  // closes every table
      ALLOPEN();
    }
    tb::AreaGuard keep;
    tb::SELECT("PLUS");
    ASSERT_TRUE(tb::ZAP());
    for (const std::string& bar : barsWithFigures) {
      tb::SELECT("TRAN");
      ASSERT_TRUE(tb::SEEK(bar + "010001"));
      tb::REPLACE("BARPRICE", 2.0);
      tb::SELECT("PLUS");
      ASSERT_TRUE(tb::APPENDBLANK());
      tb::REPLACE("BAR", bar);
      tb::REPLACE("ITEMCODE", "010001");
      tb::REPLACE("BARCODE", bar + "010001");
      tb::REPLACE("TILL1", 8.0);
      tb::REPLACE("TILLTL", 8.0);
    }
  }
  // The bars of the PLU comparisons printed, in print order ("HOUSE": a
  // single-bar house's, which names no bar).
  static std::vector<std::string> pluBarsPrinted() {
    std::vector<std::string> bars;
    for (const auto& d : docs())
      for (std::size_t p = 0; p < d.pages.size(); ++p) {
        if (!pageHas(d, p, "TILL PLU TO ACTUAL SALES COMPARISON")) continue;
        std::string bar = "HOUSE";
        for (const char* name : {"CONSOLIDATED REPORT", "LOUNGE", "PUBLIC BAR"})
          if (pageHas(d, p, name)) bar = name;
        bars.push_back(bar);
      }
    return bars;
  }
};

// Reports that print nothing in this house (the title page without a style,
// the cash certificate without a cash record) leave no blank page, before the
// first report or between two.
TEST_F(FullSetTest, ASetPrintsEachReportOnItsOwnPagesWithoutABlankPage) {
  FULLRESULT(1, "TI1TA1CE1SY1VC1VL0EX0HI0CR1");
  PRIFULLR(true, 1);
  ASSERT_EQ(docs().size(), 1u);
  const printing::RecordedDocument& d = docs().front();
  EXPECT_EQ(d.device, printing::Device::Pdf);
  EXPECT_EQ(d.fileName, pdfOf("Stock Report 1"));
  expectNoBlankPage(d);
  const auto titles = pageTitles(d, {"LIQUOR TRADING ACCOUNT", "CELLAR DIFFERENCES", "CERTIFICATE OF VALUATION",
                                     "CONSOLIDATED SUMMARY", "STOCK ON HAND"});
  ASSERT_GE(titles.size(), 5u);
  EXPECT_EQ(titles[0], "LIQUOR TRADING ACCOUNT");
  EXPECT_EQ(titles[1], "CELLAR DIFFERENCES");
  EXPECT_EQ(titles[2], "CERTIFICATE OF VALUATION");  // once, after the cellar differences
  EXPECT_EQ(count(titles, "CERTIFICATE OF VALUATION"), 1u);
  EXPECT_EQ(count(titles, "CONSOLIDATED SUMMARY"), 1u);
  EXPECT_EQ(count(titles, "STOCK ON HAND"), 0u);
}

// The target-GP lists of each bar on pages of their own, after the bar's
// summary; with no category target they print nothing and leave no page.
TEST_F(FullSetTest, TheTargetListsOfEachBarPrintOnPagesOfTheirOwn) {
  FULLRESULT(1, "SY1ET1PB1");
  const std::vector<std::string> titles = {"SELLING PRICES - ACTUAL vs TARGET GP%",
                                           "SELLING PRICES - PRODUCTS BELOW TARGET GP%", "LOUNGE", "PUBLIC BAR",
                                           "CONSOLIDATED SUMMARY"};
  PRIFULLR(true, 1);
  ASSERT_EQ(docs().size(), 1u);
  EXPECT_EQ(pageTitles(docs().front(), titles),
            (std::vector<std::string>{"CONSOLIDATED SUMMARY", "LOUNGE", "PUBLIC BAR"}));
  // The bitter, priced at nothing at the bar, is below a target of 80 % in both bars.
  ATARGETGP[1] = 80;
  printing::kit().clearRecordings();
  PRIFULLR(true, 1);
  ASSERT_EQ(docs().size(), 1u);
  expectNoBlankPage(docs().front());
  EXPECT_EQ(pageTitles(docs().front(), titles),
            (std::vector<std::string>{"CONSOLIDATED SUMMARY", "LOUNGE", titles[0], titles[1], "PUBLIC BAR", titles[0],
                                      titles[1]}));
}

TEST_F(FullSetTest, APdfPerBarPutsTheHousesReportsAndTheBarrelageInTheHousesFile) {
  HOUSETYPE(3);
  FULLSEPB(2, true);
  FULLRESULT(2, "SY1VL1HI1FB1");
  PRIFULLR(true, 2);
  ASSERT_EQ(docs().size(), 3u);
  const std::vector<std::string> files = {pdfOf("Stock Report 2"), pdfOf("Stock Report 2 Bar 01"),
                                          pdfOf("Stock Report 2 Bar 02")};
  const std::vector<std::string> titles = {"CONSOLIDATED SUMMARY", "STOCK AUDIT HISTORY", "SALES BARRELAGE",
                                           "STOCK ON HAND", "LOUNGE", "PUBLIC BAR"};
  const std::vector<std::vector<std::string>> pages = {
      {"CONSOLIDATED SUMMARY", "STOCK AUDIT HISTORY", "SALES BARRELAGE"},
      {"LOUNGE", "STOCK ON HAND"},
      {"PUBLIC BAR", "STOCK ON HAND"}};
  for (std::size_t i = 0; i < docs().size(); ++i) {
    EXPECT_EQ(docs()[i].fileName, files[i]);
    expectNoBlankPage(docs()[i]);
    EXPECT_EQ(pageTitles(docs()[i], titles), pages[i]) << files[i];
  }

  // Not for a house with a mainstock, nor on the printer.
  for (const auto& [houseType, device] : std::vector<std::pair<int, std::string>>{{2, "PDF"}, {3, "PRN"}}) {
    HOUSETYPE(houseType);
    PRINTDEVICE(device);
    printing::kit().clearRecordings();
    PRIFULLR(true, 2);
    EXPECT_EQ(docs().size(), 1u) << houseType << " " << device;
  }
}

// In a run over many houses the set draws into the run's document; one PDF per
// bar there would end the run's document at the first bar. With a PDF per
// house the set owns its document, and its bars their files.
TEST_F(FullSetTest, InsideARunsDocumentTheSetKeepsToThatDocument) {
  HOUSETYPE(3);
  FULLSEPB(1, true);
  FULLRESULT(1, "SY1VL1");
  ASSERT_TRUE(BEGINREPORT(true, "Mass Reports", "Mass Reports"));
  PRIFULLR(false, 1);
  ENDPRINT(true);
  ASSERT_EQ(docs().size(), 1u);
  EXPECT_EQ(docs()[0].fileName, pdfOf("Mass Reports"));
  const auto titles = pageTitles(docs()[0], {"CONSOLIDATED SUMMARY", "STOCK ON HAND"});
  EXPECT_EQ(count(titles, "CONSOLIDATED SUMMARY"), 1u);
  EXPECT_EQ(count(titles, "STOCK ON HAND"), 2u);
  expectNoBlankPage(docs()[0]);

  printing::kit().clearRecordings();
  PRIFULLR(false, 1, true);
  ASSERT_EQ(docs().size(), 3u);
  EXPECT_EQ(docs()[2].fileName, pdfOf("Stock Report 1 Bar 02"));
}

TEST_F(FullSetTest, TheConsolidatedPluComparisonNeedsTwoBarsWithPluFigures) {
  FULLRESULT(1, "PL1SY0");
  struct Case {
    int houseType;
    std::vector<std::string> withFigures, printed;
  };
  for (const Case& c : std::vector<Case>{{2, {"01", "02"}, {"CONSOLIDATED REPORT", "LOUNGE", "PUBLIC BAR"}},
                                         {3, {"02"}, {"PUBLIC BAR"}},
                                         {2, {}, {}},
                                         {1, {}, {"HOUSE"}}}) {
    pluFigures(c.withFigures);
    HOUSETYPE(c.houseType);
    printing::kit().clearRecordings();
    PRIFULLR(true, 1);
    EXPECT_EQ(pluBarsPrinted(), c.printed) << c.houseType << " " << c.withFigures.size();
  }
  // Without the PLU table there is nothing to compare.
  tb::CLOSE("PLUS");
  printing::kit().clearRecordings();
  PRIFULLR(true, 1);
  EXPECT_TRUE(pluBarsPrinted().empty());
}

TEST_F(FullSetTest, ACancelledPrinterDialogPrintsNothing) {
  FULLRESULT(1, "TA1CE1SY1VL1");
  PRINTDEVICE("PRN");
  PRINTDIALOG(1, true);
  int shown = 0;
  printing::kit().setPrintDialog([&](printing::DialogChoice&) { return ++shown > 1; });
  PRIFULLR(true, 1);
  printing::kit().setPrintDialog({});
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(docs().empty());
}

// The history of the whole table, or from the first period opened on or after
// the house's year-to-date date (7th January 2024 in the fixture's mainstock).
TEST_F(FullSetTest, TheHistoryRunsFromTheFinancialYearWhenAsked) {
  ASSERT_TRUE(FILEMAKE(kHouse, "HIST"));  // closes every table
  ALLOPEN();
  {
    tb::AreaGuard keep;
    tb::SELECT(Area::Hist);
    const std::vector<std::pair<Date, Date>> periods = {{Date::fromYMD(2023, 12, 1), Date::fromYMD(2024, 1, 6)},
                                                        {Date::fromYMD(2024, 1, 6), Date::fromYMD(2024, 2, 3)},
                                                        {Date::fromYMD(2024, 2, 3), Date::fromYMD(2024, 3, 3)}};
    for (const auto& [open, close] : periods) {
      ASSERT_TRUE(tb::APPENDBLANK());
      tb::REPLACE("OPENDATE", open);
      tb::REPLACE("CLOSDATE", close);
    }
    tb::COMMIT();
  }
  for (const auto& [digit, from] : std::vector<std::pair<int, std::string>>{{1, "from 1st December 2023"},
                                                                              {2, "from 3rd February 2024"}}) {
    FULLRESULT(1, "HI" + std::to_string(digit));
    printing::kit().clearRecordings();
    PRIFULLR(true, 1);
    ASSERT_EQ(docs().size(), 1u);
    EXPECT_EQ(pageTitles(docs()[0], {"STOCK AUDIT HISTORY"}), std::vector<std::string>{"STOCK AUDIT HISTORY"});
    EXPECT_TRUE(pageHas(docs()[0], 0, from)) << digit;
  }
}

}  // namespace
}  // namespace qv::testing
