// The tariff's texts and layout, and the projection formulas, on their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/products/PRICERULE.h"

namespace qv {
namespace {

TEST(TariffRules, TheDescriptionBecomesATariffText) {
  struct Case {
    const char* desc;
    const char* tariff;
  };
  const Case cases[] = {
      {"DRY GIN-TONIC MIX^CAN", "Dry Gin-Tonic Mixcan"},
      {"GIN & TONIC        ", "Gin & Tonic "},  // the field's blanks made one
      {"VODKA/LIME+SODA", "Vodka/Lime+Soda"},
      {"A      B", "A B"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TARIFFTEXT(c.desc), c.tariff) << c.desc;
}

TEST(TariffRules, StrengthTexts) {
  struct Case {
    double abv;
    const char* text;
  };
  const Case cases[] = {{40.0, "40.0 "}, {4.75, " 4.75"}, {0, "     "}, {-1, "     "}, {4.5, " 4.5 "}, {12.34, "12.34"}};
  for (const Case& c : cases) EXPECT_EQ(STRENGTHTEXT(c.abv), c.text) << c.abv;
}

// `counts[k]` entries in category k + 1.
std::vector<TariffEntry> entries(const std::vector<int>& counts) {
  std::vector<TariffEntry> out;
  for (std::size_t k = 0; k < counts.size(); ++k)
    for (int n = 0; n < counts[k]; ++n) out.push_back({static_cast<int>(k) + 1, "ITEM", "  70", 0, 1});
  return out;
}

std::size_t lineCount(const std::vector<TariffLine>& column) { return column.size(); }

TEST(TariffRules, TheColumnsAndTheirSpacing) {
  struct Case {
    const char* what;
    std::vector<int> counts;
    std::size_t columns;
    int spacing;
    bool truncated;
    std::size_t firstLines, secondLines;  // secondLines only with two columns
  };
  const Case cases[] = {
      // 40 lines: one column (category, empty, 38 entries).
      {"forty lines", {38}, 1, 3, false, 40, 0},
      // One category of 60 lines: split at line 56, nothing lost.
      {"one category of sixty", {58}, 2, 3, false, 55, 5},
      // Two categories: the second column starts with the second category.
      {"two categories", {30, 30}, 2, 3, false, 32, 32},
      // 120 lines at spacing 3 that do not fit at spacing 1 either: 55 a column.
      {"one hundred and twenty", {118}, 2, 1, true, 55, 55},
  };
  for (const Case& c : cases) {
    const auto given = entries(c.counts);
    const TariffLayout layout = TARIFFLAYOUT(given);
    ASSERT_EQ(layout.columns.size(), c.columns) << c.what;
    EXPECT_EQ(layout.spacing, c.spacing) << c.what;
    EXPECT_EQ(layout.truncated, c.truncated) << c.what;
    EXPECT_EQ(lineCount(layout.columns[0]), c.firstLines) << c.what;
    if (c.columns == 2) {
      EXPECT_EQ(lineCount(layout.columns[1]), c.secondLines) << c.what;
    } else {
      EXPECT_EQ(layout.shift, 0) << c.what;
    }
    // Every entry is printed once unless the tariff is cut short.
    std::size_t shown = 0;
    for (const auto& column : layout.columns)
      for (const auto& line : column) shown += line.kind == TariffLine::Kind::Entry;
    if (!c.truncated) {
      EXPECT_EQ(shown, given.size()) << c.what;
    }
  }
  // Two columns of 32 lines leave 23 empty lines at the bottom of both: moved
  // down 23 / 2 - 1 = 10 lines.
  EXPECT_EQ(TARIFFLAYOUT(entries({30, 30})).shift, 10);
  // The second column starts with the category name.
  EXPECT_EQ(TARIFFLAYOUT(entries({30, 30})).columns[1].front().kind, TariffLine::Kind::Category);
}

TEST(ProjectionRules, TheWorkedCases) {
  // Target 60 %, cost 10.00, yield 28, tax 1.2: 1.08, which makes 60.3 %.
  EXPECT_DOUBLE_EQ(PRICEFORTARGET(10, 28, 60, 1.2), 1.08);
  EXPECT_NEAR(PROJECTEDGP(1.08, 28, 10, 1.2), 60.317, 0.001);
  // Bar price 1.10, yield 28, tax 1.2, cost 10: 61.09.
  EXPECT_DOUBLE_EQ(ACTUALGP(1.10, 28, 10, 1.2), 61.09);
  // Cost 0.80 to 0.90 on a bar price of 2.00 needs 2.25; an old cost of 0 gives 0.
  EXPECT_DOUBLE_EQ(PRICEONNEWCOST(2.00, 0.80, 0.90), 2.25);
  EXPECT_DOUBLE_EQ(PRICEONNEWCOST(2.00, 0, 0.90), 0);
  // A margin below cost is a loss; otherwise the percentage net of tax.
  EXPECT_DOUBLE_EQ(PREVIOUSGP(1.00, 1.00, 1.2), -1);
  EXPECT_NEAR(PREVIOUSGP(2.40, 1.00, 1.2), 50.0, 1e-9);
  // Nothing divides by zero.
  EXPECT_DOUBLE_EQ(ACTUALGP(0, 28, 10, 1.2), 0.05);
  EXPECT_DOUBLE_EQ(PRICEFORTARGET(10, 0, 60, 1.2), 0.01);
}

}  // namespace
}  // namespace qv
