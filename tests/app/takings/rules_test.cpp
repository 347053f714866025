// The takings rules of the worked examples: inclusive and exclusive methods,
// the till check short and over, the weekly and monthly entry lines, and the
// compaction of adjustment and allowance rows.
#include <gtest/gtest.h>

#include "app/takings/TAKEALLO.h"
#include "app/takings/TAKEENTR.h"
#include "app/takings/TAKERULE.h"
#include "app/takings/TILLS.h"

namespace qv::testing {
namespace {

Date d(int y, int m, int day) { return Date::fromYMD(y, m, day); }

TEST(TakingsRule, InclusiveAndExclusiveMethods) {
  struct Case {
    int method;
    double amount, tax, inc, exc;
  } const cases[] = {
      {1, 100.00, 1.2, 120.00, 100.00},  // excluding tax: TAKEINC = x TAX
      {0, 120.00, 1.2, 120.00, 100.00},  // including tax: TAKEEXC = / TAX
      {3, 50.00, 1.175, 58.75, 50.00},
      {6, 0.00, 1.2, 0.00, 0.00},
      {4, 100.00, 0.0, 100.00, 0.00},    // a zero factor divides to 0, never a fault
  };
  for (const Case& c : cases) {
    const TakingsPair pair = TAKINGSPAIR(c.amount, c.method, c.tax);
    EXPECT_DOUBLE_EQ(pair.inc, c.inc) << c.method;
    EXPECT_DOUBLE_EQ(pair.exc, c.exc) << c.method;
  }
}

TEST(TakingsRule, MainTakingsAndSundryNet) {
  const std::vector<TakingsRow> weekly = {{d(2023, 2, 27), 2, false, 30}, {d(2023, 2, 27), 7, true, 100},
                                          {d(2023, 3, 6), 7, true, 120}, {d(2023, 3, 27), 2, true, 40}};
  EXPECT_DOUBLE_EQ(MAINTAKINGS(2, weekly), 230);  // 260 of additions less 30 deducted
  EXPECT_DOUBLE_EQ(MAINTAKINGS(0, {{d(2023, 3, 1), 0, true, 75}}), 75);

  SundryRow row;
  row.additions[0] = {"Part Day", 100, true, 0};
  row.deductions[0] = {"Float", 30, false, 0};
  EXPECT_DOUBLE_EQ(SUNDRYSUMS(row).net(), 70);
  // Carried from last period: an addition taken off again, a deduction added back.
  row.additions[1] = {"Last part day", 0, true, 50};
  row.deductions[1] = {"Held back", 0, true, 10};
  const SundrySums sums = SUNDRYSUMS(row);
  EXPECT_DOUBLE_EQ(sums.plus, 110);
  EXPECT_DOUBLE_EQ(sums.minus, 80);
}

TEST(TillCheck, ShortAndOver) {
  struct Case {
    const char* name;
    TillFigures f;
    double total, difference;
    const char* word;
  };
  TillFigures grand;
  grand.type = kGrandTotals;
  grand.opening = 10000;
  grand.tills[0] = 10500;
  grand.tills[1] = 1000;
  grand.overrings = 20;
  grand.takeInc = 1470;
  TillFigures z;
  z.type = kZReadings;
  z.tills[0] = 300;
  z.tills[9] = 200;
  z.takeInc = 500;
  TillFigures zIgnoresOpening = z;
  zIgnoresOpening.opening = 400;  // only grand-total tills carry an opening figure
  zIgnoresOpening.takeInc = 510;
  const Case cases[] = {
      {"grand totals, 10.00 short", grand, 11500, -10, "Short"},
      {"Z readings level", z, 500, 0, " Over"},
      {"Z readings over", zIgnoresOpening, 500, 10, " Over"},
  };
  for (const Case& c : cases) {
    const TillCheck check = TILLCHECK(c.f);
    EXPECT_DOUBLE_EQ(check.total, c.total) << c.name;
    EXPECT_DOUBLE_EQ(check.difference, c.difference) << c.name;
    EXPECT_EQ(check.word(), c.word) << c.name;
  }
}

// label, days, editable, amount of each line.
using Line = std::tuple<std::string, std::string, bool, double>;
std::vector<Line> lines(const TakingsEntries& e) {
  std::vector<Line> out;
  for (const TakingsEntry& entry : e.entries)
    out.emplace_back(entry.separator ? "---" : entry.label, entry.days, entry.editable, entry.amount);
  return out;
}

TEST(TakingsEntryLines, WeeklyAndMonthlyLayouts) {
  constexpr int kMonday = 2;
  // Wednesday 1 March to Saturday 4 March, weeks from Monday: no full week.
  std::vector<TakingsRow> rows = NEWTAKINGSROWS(2, kMonday, d(2023, 3, 1), d(2023, 3, 4), false);
  rows[0].take = 20;  // the Monday and Tuesday counted last period
  rows[1].take = 90;
  TakingsEntries e = TAKINGSENTRIES(2, rows, false);
  EXPECT_EQ(lines(e), (std::vector<Line>{{"ODD", "5", true, 90}, {"-", "2", false, 20}, {"---", "", false, 0},
                                         {"3", "", false, 0}}));
  EXPECT_DOUBLE_EQ(PERIODTAKINGS(e), 70);

  // The worked month of weeks: first-week net, full weeks, the part-week "+".
  rows = NEWTAKINGSROWS(3, kMonday, d(2023, 3, 1), d(2023, 3, 29), false);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].take = 10.0 * static_cast<double>(i);
  e = TAKINGSENTRIES(3, rows, true);
  EXPECT_EQ(lines(e), (std::vector<Line>{{"05/03", "7", true, 10},
                                         {"-", "2", false, 0},
                                         {"---", "", false, 0},
                                         {"", "5", false, 10},
                                         {"12/03", "7", true, 20},
                                         {"19/03", "7", true, 30},
                                         {"26/03", "7", true, 40},
                                         {"+", "2", true, 50},
                                         {"---", "", false, 0},
                                         {"28", "", false, 0}}));
  EXPECT_EQ(e.netEntry, 3);

  // A period that starts on the first day of the week: no deducted line.
  rows = NEWTAKINGSROWS(2, kMonday, d(2023, 3, 6), d(2023, 3, 20), false);
  e = TAKINGSENTRIES(2, rows, false);
  EXPECT_EQ(lines(e), (std::vector<Line>{{"06/03", "7", true, 0}, {"13/03", "7", true, 0}, {"---", "", false, 0},
                                         {"14", "", false, 0}}));

  // Months: 15 March to 12 April.
  rows = NEWTAKINGSROWS(6, kMonday, d(2023, 3, 15), d(2023, 4, 12), false);
  e = TAKINGSENTRIES(6, rows, false);
  EXPECT_EQ(lines(e), (std::vector<Line>{{"    March 2023", "31", true, 0},
                                         {"-", "14", false, 0},
                                         {"---", "", false, 0},
                                         {"", "17", false, 0},
                                         {"+", "11", true, 0},
                                         {"---", "", false, 0},
                                         {"28", "", false, 0}}));

  // Typed amounts go back to the rows they stand for.
  e.entries[0].amount = 310;
  e.entries[4].amount = 110;
  PUTTAKINGSENTRIES(e, rows);
  EXPECT_DOUBLE_EQ(rows[1].take, 310);
  EXPECT_DOUBLE_EQ(rows[2].take, 110);
  EXPECT_DOUBLE_EQ(rows[0].take, 0);  // the deduction row is never typed here
}

TEST(Allowances, BlankRowsMoveToTheBottom) {
  auto row = [](const char* name, double value) { return AllowanceLine{name, "V", "  ", 0, value}; };
  std::vector<AllowanceLine> lines = {row("Wastage", 5), row("", 0), row("Staff", 3)};
  COMPACTALLOWANCES(lines);
  EXPECT_EQ(lines, (std::vector<AllowanceLine>{row("Wastage", 5), row("Staff", 3), AllowanceLine{}}));
  // A position is not looked at again after a move: two blanks in a row leave one behind.
  lines = {row("", 0), row("", 0), row("Pipes", 2), row("", 0)};
  COMPACTALLOWANCES(lines);
  EXPECT_EQ(lines, (std::vector<AllowanceLine>{row("", 0), row("Pipes", 2), AllowanceLine{}, AllowanceLine{}}));
  // A blank description with an amount stays.
  lines = {row("", 4), row("Pipes", 2)};
  COMPACTALLOWANCES(lines);
  EXPECT_EQ(lines, (std::vector<AllowanceLine>{row("", 4), row("Pipes", 2)}));
}

}  // namespace
}  // namespace qv::testing
