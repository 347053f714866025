/*
 * Checks the arithmetic behind one stock line and the rules around it. A table of cases runs
 * LINEVALUES on a copy of the input figures and compares each resulting field, covering house
 * type, category exclusion and entry mode. The other tests cover how a category is matched for
 * exclusion, and the sales limits with the marks and messages shown beyond them.
 */
#include "app/products/LINEVALS.h"

#include <gtest/gtest.h>

#include "app/settings/HOUSEVAR.h"

namespace qv {
namespace {

struct LineCase {
  const char* story;
  bool fullResults;
  bool excluded;
  LineEntry entry;
  LineFigures in;
  double cost;
  LineFigures out;
};

// The story is put in the trace so that a failure names its case. Sale gets a tolerance because 10
// + 24 - 2 - 3.42 need not give the exact double written as 28.58.
void expectFigures(const LineFigures& got, const LineFigures& want, const char* story) {
  SCOPED_TRACE(story);
  EXPECT_DOUBLE_EQ(got.open, want.open);
  EXPECT_DOUBLE_EQ(got.purc, want.purc);
  EXPECT_DOUBLE_EQ(got.cred, want.cred);
  EXPECT_DOUBLE_EQ(got.clos, want.clos);
  EXPECT_NEAR(got.sale, want.sale, 1e-9);
  EXPECT_DOUBLE_EQ(got.opencost, want.opencost);
  EXPECT_DOUBLE_EQ(got.purccost, want.purccost);
  EXPECT_DOUBLE_EQ(got.credcost, want.credcost);
  EXPECT_DOUBLE_EQ(got.closcost, want.closcost);
  EXPECT_DOUBLE_EQ(got.salecost, want.salecost);
  EXPECT_DOUBLE_EQ(got.salesell, want.salesell);
  EXPECT_DOUBLE_EQ(got.sell, want.sell);
}

// Mass entry without full results gives sale 12 - 4.5 = 7.5, ignoring purchases 5 and credits 1;
// closing cost is 4.5 * 2.333 = 10.4985, rounded to 10.50, and the opening cost of 7 is left
// alone.
TEST(LineValues, RulesByHouseAndCategory) {
  // in: open purc cred clos sale | opencost purccost credcost closcost salecost salesell | sell
  const LineCase cases[] = {
      {"full results: every value from the quantities at cost and at the selling price",
       true, false, LineEntry::kIndividual,
       {10, 24, 2, 3.42, 0, 0, 0, 0, 0, 0, 0, 3.10}, 1.255,
       {10, 24, 2, 3.42, 28.58, 12.55, 30.12, 2.51, 4.29, 35.87, 88.60, 3.10}},
      {"full results: negative sales priced negative, halves rounded away from zero",
       true, false, LineEntry::kMass,
       {1, 0, 0, 1.5, 0, 0, 0, 0, 0, 0, 0, 0.25}, 0.125,
       {1, 0, 0, 1.5, -0.5, 0.13, 0, 0, 0.19, -0.06, -0.13, 0.25}},
      {"excluded category loses purchases and credits but keeps opening and closing values",
       true, true, LineEntry::kIndividual,
       {10, 24, 2, 3, 29, 0, 30, 2.5, 0, 36, 90, 3.10}, 1.25,
       {10, 0, 0, 3, 0, 12.5, 0, 0, 3.75, 0, 0, 3.10}},
      {"gross profit only, mass entry: closing at cost and sales from opening less closing",
       false, false, LineEntry::kMass,
       {12, 5, 1, 4.5, 0, 7, 0, 0, 0, 0, 0, 0}, 2.333,
       {12, 5, 1, 4.5, 7.5, 7, 0, 0, 10.50, 0, 0, 0}},
      {"gross profit only, individual entry: sales stay as they were",
       false, false, LineEntry::kIndividual,
       {12, 0, 0, 4.5, 9, 0, 0, 0, 0, 0, 0, 0}, 2,
       {12, 0, 0, 4.5, 9, 0, 0, 0, 9, 0, 0, 0}},
  };
  for (const LineCase& c : cases) {
    LineFigures line = c.in;
    LINEVALUES(line, c.cost, c.fullResults, c.excluded, c.entry);
    expectFigures(line, c.out, c.story);
  }
}

// CONSEXCLUDE is shared state, so it is cleared at both ends to keep a value from reaching other
// tests.
TEST(LineValues, ExcludedCategoryMatchesByNumber) {
  CLEARHOUSEVARS();
  EXPECT_FALSE(ISCONSEXCLUDED("05"));  // blank: nothing excluded
  CONSEXCLUDE = "05";
  EXPECT_TRUE(ISCONSEXCLUDED("05"));
  EXPECT_FALSE(ISCONSEXCLUDED("15"));
  CONSEXCLUDE = "5";
  EXPECT_TRUE(ISCONSEXCLUDED("05"));
  CLEARHOUSEVARS();
}

TEST(LineValues, SalesLimitsAndTheirTexts) {
  struct Case { double sale; bool ok; };
  // Both limits are inclusive. 99999.996 is refused although it is less than a penny over.
  for (const Case& c : {Case{99999.99, true}, Case{-9999.99, true}, Case{0, true},
                        Case{100000, false}, Case{-10000, false}, Case{99999.996, false}})
    EXPECT_EQ(SALEINLIMITS(c.sale), c.ok) << c.sale;

  // Every mark is eight characters wide, so one decimal place ends in a blank.
  EXPECT_EQ(SALEOVERFLOWMARK(100000, true, 1), "+****:**");
  EXPECT_EQ(SALEOVERFLOWMARK(100000, false, 2), "+****.**");
  EXPECT_EQ(SALEOVERFLOWMARK(-10000, false, 1), "-****.* ");
  EXPECT_EQ(SALELIMITMESSAGE(100000, true, 1), "Maximum value allowed for Sales is 99999/11");
  EXPECT_EQ(SALELIMITMESSAGE(-10000, false, 2), "Minimum value allowed for Sales is -9999.99");
  EXPECT_EQ(SALELIMITMESSAGE(-10000, false, 1), "Minimum value allowed for Sales is -9999.9");
}

}  // namespace
}  // namespace qv
