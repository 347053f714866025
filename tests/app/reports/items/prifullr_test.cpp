// The full report sets: which reports a set prints, in which order and into
// which documents, for each kind of house; and whole sets printed from real
// house tables into recorded documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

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
  // Whether a page holds a text that begins with `start`.
  static bool pageHas(const printing::RecordedDocument& d, std::size_t page, const std::string& start) {
    for (const auto& o : d.pages.at(page))
      if (o.kind == printing::Operation::Kind::Text && trim(o.text).rfind(start, 0) == 0) return true;
    return false;
  }
  // The pages of the documents, each as the first of `titles` it holds ("" none).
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
};

TEST_F(FullSetTest, ASetPrintsEachReportOnItsOwnPagesWithoutALeadingBlankPage) {
  FULLRESULT(1, "TA1CE1SY1VC1VL0EX0HI0");
  PRIFULLR(true, 1);
  ASSERT_EQ(docs().size(), 1u);
  const printing::RecordedDocument& d = docs().front();
  EXPECT_EQ(d.device, printing::Device::Pdf);
  EXPECT_EQ(d.fileName, PDFLOCATION() + DATEHOUSE(HNAME) + "Stock Report 1.pdf");
  for (std::size_t p = 0; p < d.pages.size(); ++p) EXPECT_FALSE(d.pages[p].empty()) << "page " << p + 1;
  const auto titles = pageTitles(d, {"LIQUOR TRADING ACCOUNT", "CELLAR DIFFERENCES", "CERTIFICATE OF VALUATION",
                                     "SUMMARY SHEET", "VALUATION LIST"});
  ASSERT_GE(titles.size(), 5u);
  EXPECT_EQ(titles[0], "LIQUOR TRADING ACCOUNT");
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "CERTIFICATE OF VALUATION"), 1);
  const auto cellar = std::find(titles.begin(), titles.end(), "CELLAR DIFFERENCES");
  const auto certificate = std::find(titles.begin(), titles.end(), "CERTIFICATE OF VALUATION");
  EXPECT_LT(cellar, certificate);
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "VALUATION LIST"), 0);
}

}  // namespace
}  // namespace qv::testing
