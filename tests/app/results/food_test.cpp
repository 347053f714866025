// The trading account of a gross-profit-only bar: the worked figures of the
// account as one table of cases over the rule, and the live screen driven by
// keys through real tables (the opening stock worked out from the bar's lines,
// purchases, credits and main takings typed, the figures shown as typed, the
// tax named as the house names it, an allowance type 0 stored as at cost).
#include <gtest/gtest.h>

#include "../entry/entry_fixture.h"
#include "app/jobs/MAKEFILE.h"
#include "app/results/FOODRULE.h"
#include "app/results/FOODTRAD.h"
#include "app/takings/TAKEROWS.h"
#include "platform/screen/screen.h"

namespace qv::testing {
namespace {

TEST(FoodFigures, TheWorkedAccount) {
  // Opening 1,000.00, purchases 500.00, credits 50.00, closing 900.00, takings
  // excluding tax 1,100.00, tax factor 1.2.
  FoodAccount base;
  base.opening = 1000;
  base.purchases = 500;
  base.credits = 50;
  base.closing = 900;
  base.takeExc = 1100;
  base.takeInc = 1320;
  struct Case {
    const char* what;
    double targetBefore, retailAllowance, costAllowance;
    double gpAfter, takingsAfter, retail, cost;
  };
  const std::vector<Case> cases = {
      {"no target, no allowances", 0, 0, 0, 550, 1100, 0, 0},
      {"target 60%: a shortage at retail and at cost", 60, 0, 0, 550, 1100, -330, -110},
      {"a retail allowance of 120.00 adds 100.00", 0, 120, 0, 650, 1200, 0, 0},
      {"and one of 10.00 at cost adds 10.00", 0, 120, 10, 660, 1200, 0, 0},
  };
  for (const Case& c : cases) {
    FoodAccount a = base;
    a.targetBefore = c.targetBefore;
    a.allowances = {c.costAllowance, c.retailAllowance};
    const FoodFigures f = FOODFIGURES(a, 1.2);
    EXPECT_DOUBLE_EQ(f.consumption, 550.00) << c.what;
    EXPECT_DOUBLE_EQ(f.grossProfit, 550.00) << c.what;
    EXPECT_DOUBLE_EQ(f.gpPercent, 50.00) << c.what;
    EXPECT_NEAR(f.grossProfitAfter, c.gpAfter, 1e-9) << c.what;
    EXPECT_NEAR(f.takingsAfter, c.takingsAfter, 1e-9) << c.what;
    EXPECT_NEAR(f.before.retail, c.retail, 1e-9) << c.what;
    EXPECT_NEAR(f.before.cost, c.cost, 1e-9) << c.what;
  }
  // The same target after allowances, measured against the takings after them.
  FoodAccount after = base;
  after.targetAfter = 60;
  after.allowances = {10, 120};
  const FoodTarget t = FOODFIGURES(after, 1.2).after;
  EXPECT_NEAR(t.cost, (1200 - 540) - 720, 1e-9);
  EXPECT_NEAR(t.retail, (1200 - 540 / 0.4) * 1.2, 1e-9);
}

TEST(FoodFigures, Stockholding) {
  struct Case {
    double days, consumption, closing;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{{7, 550, 900, "  11"},
                                         {7, 550, 0, " NIL"},
                                         {7, 0, 900, "300+"},
                                         {7, -50, 900, "300+"},  // negative consumption: never negative days
                                         {70, 10, 900, "300+"}})
    EXPECT_EQ(STOCKHOLDING(c.days, c.consumption, c.closing), c.shown) << c.consumption << " " << c.closing;
}

class FoodScreenTest : public EntryScreenTest {
 protected:
  void SetUp() override {
    EntryScreenTest::SetUp();
    ASSERT_TRUE(TAKEMAKE(kHouse));
    ASSERT_TRUE(XTAKMAKE(kHouse));
    makeHouse(2, 1);
    FOODTRADING(true);
    TAX(1.2);
    TAXNAME("GST");
    ODATE = Date::fromYMD(2023, 3, 6);
    CDATE = Date::fromYMD(2023, 3, 13);
    NNODAYS = 7;
    DIRECTTAKE(0);
    product("010001", {.cost = 1.00});
    bar("01");
    line("01", "010001", 1000, 0, 0, 900, 0);  // closing 900.00 at cost
    {
      tb::AreaGuard keep;  // the opening at cost, as Start New Period leaves it
      tb::SELECT("TRAN");
      ASSERT_TRUE(tb::SEEK("01010001"));
      tb::REPLACE("OPENCOST", 1000.0);
    }
    ASSERT_TRUE(CREATETAKINGS({"01"}, true));
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    ASSERT_TRUE(tb::SEEK("01"));
    tb::REPLACE("TARGETGPBE", 60.0);
    tb::REPLACE("ALLO1", 10.0);  // type 0, as older files leave it: at cost
    tb::REPLACE("ALLO2", 120.0);
    tb::REPLACE("ALLO2TYPE", 2.0);
  }
};

TEST_F(FoodScreenTest, TheAccountIsWorkedOutAsItIsTyped) {
  std::vector<std::string> script = {"F3", "1",  // the opening stock from the bar's lines
                                     "Enter", "type 500", "Enter"};
  for (int n = 0; n < 8; ++n) script.push_back("Enter");  // purchases 2 to 5
  script.insert(script.end(), {"Enter", "type 50", "Enter", "Enter", "Enter", "Enter", "Enter",  // credits
                               "type 1320", "Enter",  // main takings including tax
                               "snap account", "PgDn", "snap end", "Esc"});
  keys(script);
  FOODTRAD("01");
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_DOUBLE_EQ(barField("01", "OPENSTOCK"), 1000.00);
  EXPECT_DOUBLE_EQ(barField("01", "PURC1"), 500.00);
  EXPECT_DOUBLE_EQ(barField("01", "CRED1"), 50.00);
  EXPECT_DOUBLE_EQ(barField("01", "TAKEINC"), 1320.00);
  EXPECT_DOUBLE_EQ(barField("01", "TAKEEXC"), 1100.00);
  EXPECT_DOUBLE_EQ(barField("01", "ALLO1TYPE"), 1);  // read as at cost, stored as at cost
  EXPECT_DOUBLE_EQ(barField("01", "ALLO2TYPE"), 2);

  const std::string account = screen::lastSnap();  // "snap end" shows the same figures
  const std::vector<std::string> r = rows(account);
  ASSERT_GT(r.size(), 33u);
  const auto cell = [&r](int row, int col, int width) { return r[row].size() > static_cast<std::size_t>(col) ? r[row].substr(col, width) : ""; };
  EXPECT_EQ(cell(4, 46, 10), "   1000.00") << r[4];
  EXPECT_EQ(cell(9, 46, 10), "    500.00") << r[9];
  EXPECT_EQ(cell(16, 46, 10), "    900.00") << r[16];
  EXPECT_EQ(cell(18, 46, 10), "    550.00") << r[18];
  EXPECT_EQ(cell(27, 46, 10), "   1100.00") << r[27];
  EXPECT_EQ(cell(29, 36, 7), " 50.00%") << r[29];
  EXPECT_EQ(cell(29, 46, 10), "    550.00") << r[29];
  EXPECT_EQ(cell(32, 36, 7), " 55.00%") << r[32];  // (550 + 10 + 120 / 1.2) / (1100 + 100)
  EXPECT_NE(r[21].find("less GST @ 20.0%"), std::string::npos) << r[21];
  EXPECT_NE(r[25].find("Stockholding   11 days"), std::string::npos) << r[25];
  EXPECT_NE(r[28].find("Target GP 60.0% before allowances"), std::string::npos) << r[28];
  EXPECT_NE(r[29].find("SHORTAGE (at retail inc.GST)    -330.00"), std::string::npos) << r[29];
  EXPECT_NE(r[30].find("         (at cost exc.GST)      -110.00"), std::string::npos) << r[30];
  EXPECT_EQ(account.find("VAT"), std::string::npos);
}

}  // namespace
}  // namespace qv::testing
