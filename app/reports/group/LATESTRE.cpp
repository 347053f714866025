/*
 * Produces the latest results of a group's houses, a line for each house and optional totals, on
 * paper or as a workbook. LATESTRESULT hands RUNGROUPREPORT the sort menu and a callback; once a
 * sort is chosen and the rows are made, the callback orders them in place and passes them to print
 * or writeBook. Both take their totals from LATESTTOTALS and follow the same two layouts, chosen
 * by fullResults(): a wide one with barrelage, result and yield, and a narrow one with GP% after
 * allowances. A house that is not current keeps its line but shows only its name, location and
 * stock figures.
 */
#include "app/reports/group/LATESTRE.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "app/reports/audit/REPDRAW.h"
#include "app/reports/group/GRPFRAME.h"
#include "app/settings/SETGET.h"
#include "platform/printing/printing.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

constexpr const char* kMoney = "@Z 999999999.99";
constexpr const char* kPercent = "@Z 9999.9";

// The second text of each entry is the key that sortRows tests and that print puts at the end of
// the document title, so a new order needs the same key here and in sortRows. The result and yield
// orders come only with full results, since the narrow layout has no such columns.
std::vector<GroupSort> sortsFor(const GroupSettings& s) {
  std::vector<GroupSort> sorts = {
      {"Sorted by House Name", "AlphaName", "House Name"},
      {"Sorted by Location", "AlphaLoc", "Location"},
      {"Sorted by GP Percentage - Highest First", "GPDes", "GP Percentage - Highest to Lowest"},
      {"Sorted by GP Percentage - Lowest First", "GPAsc", "GP Percentage - Lowest to Highest"}};
  if (s.fullResults()) {
    sorts.push_back({"Sorted by Result Percentage - Highest First", "ResDes", "Result Percentage - Highest to Lowest"});
    sorts.push_back({"Sorted by Result Percentage - Lowest First", "ResAsc", "Result Percentage - Lowest to Highest"});
    sorts.push_back({"Sorted by Yield - Highest First", "YieDes", "Yield - Highest to Lowest"});
    sorts.push_back({"Sorted by Yield - Lowest First", "YieAsc", "Yield - Lowest to Highest"});
  }
  return sorts;
}

// A key that matches none of the tests leaves the rows in list order. GROUPROW fills the latest
// block for every house, so a number sort also places a house that is not current, by percentages
// its own line leaves out.
void sortRows(std::vector<GroupRow>& rows, const std::string& key) {
  const auto latest = [](double LatestFigures::*field) {
    return [field](const GroupRow& r) { return r.latest.*field; };
  };
  if (key == "AlphaName") SORTBYTEXT(rows, [](const GroupRow& r) { return r.name; });
  if (key == "AlphaLoc") SORTBYTEXT(rows, [](const GroupRow& r) { return r.location; });
  if (key == "GPDes") SORTBYNUMBER(rows, latest(&LatestFigures::gpPercent), true);
  if (key == "GPAsc") SORTBYNUMBER(rows, latest(&LatestFigures::gpPercent), false);
  if (key == "ResDes") SORTBYNUMBER(rows, latest(&LatestFigures::resultPercent), true);
  if (key == "ResAsc") SORTBYNUMBER(rows, latest(&LatestFigures::resultPercent), false);
  if (key == "YieDes") SORTBYNUMBER(rows, latest(&LatestFigures::yieldPercent), true);
  if (key == "YieAsc") SORTBYNUMBER(rows, latest(&LatestFigures::yieldPercent), false);
}

// ---------------------------------------------------------------- print

struct Printed {
  const GroupSettings& settings;
  int o;  // the offset of every column
  std::string tax;
  bool full() const { return settings.fullResults(); }
  // Stock and days are placed here and not in figures() because they also print for houses that
  // are not current. House lines and the totals line share stockCol(), which keeps the sum under
  // its column: 179 in the wide layout with its offset of 6.
  int stockCol() const { return full() ? o + 173 : o + 127; }
  int daysCol() const { return full() ? o + 181 : o + 135; }
};

// The texts take rows 4 and 5, above the rule on row 6 and the first line on row 7 that print
// sets. Moving a column means changing it here and in figures(), houseLine, stockCol() or
// daysCol(), wherever its values are placed.
void headings(const Printed& p) {
  const int o = p.o;
  LABEL(5, o + 1, "House Name");
  LABEL(5, o + 26, "Location");
  LABEL(4, o + 51, "Stock");
  LABEL(5, o + 51, "Date");
  LABEL(4, o + 62, "No of", 1);
  LABEL(5, o + 62, "Days", 1);
  LABEL(4, o + 71, "Takings", 2);
  LABEL(5, o + 71, "Incl. " + p.tax, 2);
  LABEL(4, o + 83, "Takings", 2);
  LABEL(5, o + 83, "Excl. " + p.tax, 2);
  LABEL(4, o + 99, "Gross", 2);
  LABEL(5, o + 99, "Profit", 2);
  if (p.full()) {
    LABEL(4, o + 111, "Barrel", 2);
    LABEL(5, o + 111, "-age", 2);
    LABEL(5, o + 125, "Result", 2);
    LABEL(5, o + 139, "Yield", 2);
    LABEL(5, o + 154, "Allowances", 2);
    LABEL(4, o + 171, "Stock on", 2);
    LABEL(5, o + 171, "Hand", 2);
    LABEL(4, o + 182, "Days", 1);
    LABEL(5, o + 182, "Stock", 1);
  } else {
    LABEL(4, o + 112, "GP% After", 2);
    LABEL(5, o + 112, "Allowances", 2);
    LABEL(4, o + 126, "Stock on", 2);
    LABEL(5, o + 126, "Hand", 2);
    LABEL(4, o + 136, "Days", 1);
    LABEL(5, o + 136, "Stock", 1);
  }
}

// The latest-period figures of a current house or of the totals row.
void figures(const Printed& p, int row, const LatestFigures& f) {
  const int o = p.o;
  FIGURE(row, o + 72, f.takeIncl, kMoney);
  FIGURE(row, o + 84, f.takeExcl, kMoney);
  FIGURE(row, o + 96, f.grossProfit, kMoney);
  PRINTPERCENT(row, o + 103, f.gpPercent);
  if (p.full()) {
    FIGURE(row, o + 112, f.barrelage, "@Z 999999.9");
    FIGURE(row, o + 122, f.result, kMoney);
    // Result and yield use a picture without @Z, so a result of exactly 0 prints as 0.0%. The test
    // on takings is what leaves both out when there is nothing to divide by.
    if (f.takeIncl != 0) {
      FIGURETHEN(row, o + 129, f.resultPercent, "9999.9", "%");
      FIGURETHEN(row, o + 140, f.yieldPercent, "9999.9", "%");
    }
    FIGURE(row, o + 152, f.netAllowances, kMoney);
    if (f.takeIncl != 0) PRINTPERCENT(row, o + 159, f.allowancePercent);
  } else {
    // LATESTTOTALS leaves this figure at 0, which PRINTPERCENT does not print, so the totals line
    // stays empty here.
    PRINTPERCENT(row, o + 113, f.gpAfterAllowances);
  }
}

void houseLine(const Printed& p, int row, const GroupRow& r) {
  const int o = p.o;
  LABEL(row, o + 1, r.name);
  LABEL(row, o + 26, r.location);
  // Only the period's figures depend on this test. The stock below prints for each house, in step
  // with LATESTTOTALS, which sums stock over all rows.
  if (r.current) {
    LABEL(row, o + 51, r.closing.dmy());
    LABEL(row, o + 62, printing::format(r.days, "999"), 1);
    figures(p, row, r.latest);
  }
  FIGURE(row, p.stockCol(), r.latest.stockOnHand, "@Z 9999999.99");
  PRINTDAYS(row, p.daysCol(), r.latest.daysOfStock);
}

void print(const std::string& code, const GroupSettings& s, const GroupSort& sort, const std::vector<GroupRow>& rows) {
  const Printed p{s, s.fullResults() ? 6 : 26, trim(TAXNAME())};
  const LatestFigures totals = LATESTTOTALS(rows);
  const int houses = static_cast<int>(rows.size());
  const int lines = houses + (s.totals ? 2 : 0);
  GroupPrint layout;
  layout.documentTitle = "Grp" + code + "Results" + sort.key;
  layout.reportTitle = "Latest Results";
  layout.sortDescription = sort.description;
  layout.rowsPerPage = 38;
  layout.firstRow = 7;
  layout.headingRuleRow = 6;
  PRINTGROUPREPORT(layout, lines, [&] { headings(p); }, [&](int i, int row) {
    if (i < houses) {
      houseLine(p, row, rows[static_cast<std::size_t>(i)]);
    } else if (i == houses) {
      // The rule stops short of the days of stock column, which has no total.
      RULEACROSS(row, p.o + 50, s.fullResults() ? p.o + 176 : p.o + 130);
    } else {
      LABEL(row, p.o + 51, "Totals");
      figures(p, row, totals);
      FIGURE(row, p.stockCol(), totals.stockOnHand, "@Z 9999999.99");
    }
  });
}

// ---------------------------------------------------------------- workbook

using Sheet = XmlWorkbook_Sheet;

// The totals writers capture t by reference, so it must live until WRITEBOOKCOLUMNS has run; s is
// read only while the list is built. A heading with a 1 after its style is merged over the next
// column, which holds the matching percentage or second amount, so those pairs must stay side by
// side.
std::vector<BookColumn> bookColumns(const GroupSettings& s, const LatestFigures& t) {
  const std::string tax = trim(TAXNAME());
  // Adapts a writer of one LatestFigures block to the form a house row needs and, given true,
  // leaves the cell empty for a house that is not current.
  const auto when = [](bool current, auto write) {
    return [current, write](Sheet& sh, int row, int col, const GroupRow& r) {
      if (!current || r.current) write(sh, row, col, r.latest);
    };
  };
  const auto money = [](double LatestFigures::*field, const char* style) {
    return [field, style](Sheet& sh, int row, int col, const LatestFigures& f) {
      sh.writeNumber(row, col, f.*field, style);
    };
  };
  const auto total = [&t](double LatestFigures::*field, const char* style) {
    return [&t, field, style](Sheet& sh, int row, int col) { sh.writeNumber(row, col, t.*field, style); };
  };
  std::vector<BookColumn> c;
  c.push_back({"date", 55, {{5, "Stock", "headleft_style"}, {6, "Date", ""}},
               [](Sheet& sh, int row, int col, const GroupRow& r) {
                 if (r.current) sh.writeDateTime(row, col, r.closing.dmy(true), "date_style");
               },
               [](Sheet& sh, int row, int col) { sh.writeString(row, col, "Totals"); }});
  // Has no totals writer and no rule: the days of different houses are not added up.
  c.push_back({"days", 28, {{5, "No of", "headright_style"}, {6, "Days", "headright_style"}},
               [](Sheet& sh, int row, int col, const GroupRow& r) {
                 if (r.current) sh.writeNumber(row, col, r.days);
               },
               {}, false});
  c.push_back({"incl", 60, {{5, "Takings", "headright_style"}, {6, "incl. " + tax, "headright_style"}},
               when(true, money(&LatestFigures::takeIncl, "dec_style")), total(&LatestFigures::takeIncl, "dec_style")});
  c.push_back({"excl", 60, {{5, "Takings", "headright_style"}, {6, "excl. " + tax, "headright_style"}},
               when(true, money(&LatestFigures::takeExcl, "dec_style")), total(&LatestFigures::takeExcl, "dec_style")});
  c.push_back({"gross", 60, {{5, "Gross", "headcenter_style", 1}, {6, "Profit", "headcenter_style", 1}},
               when(true, money(&LatestFigures::grossProfit, "dec_style")),
               total(&LatestFigures::grossProfit, "dec_style")});
  c.push_back({"gp", 30, {{7, "%", "headrightbold_style"}}, when(true, money(&LatestFigures::gpPercent, "gpbold_style")),
               total(&LatestFigures::gpPercent, "gpbold_style")});
  if (s.fullResults()) {
    // Blank without takings, as in print, so that a 0 in the cell is a real percentage.
    const auto ofTakings = [](double LatestFigures::*field, const char* style) {
      return [field, style](Sheet& sh, int row, int col, const LatestFigures& f) {
        if (f.takeIncl != 0) sh.writeNumber(row, col, f.*field, style);
      };
    };
    c.push_back({"barrel", 36, {{5, "Barrel", "headcenter_style"}, {6, "-age", "headcenter_style"}},
                 when(true, money(&LatestFigures::barrelage, "gp_style")), total(&LatestFigures::barrelage, "gp_style")});
    c.push_back({"result", 60, {{5, "Result", "headcenter_style", 1}, {6, "incl. " + tax, "headcenter_style", 1}},
                 when(true, money(&LatestFigures::result, "deccolour_style")),
                 total(&LatestFigures::result, "deccolour_style")});
    c.push_back({"resultpc", 30, {{7, "%", "headright_style"}},
                 when(true, ofTakings(&LatestFigures::resultPercent, "gpcolour_style")),
                 [&t](Sheet& sh, int row, int col) {
                   if (t.takeIncl != 0) sh.writeNumber(row, col, t.resultPercent, "deccolour_style");
                 }});
    c.push_back({"yield", 36, {{6, "Yield", "headrightbold_style"}, {7, "%", "headrightbold_style"}},
                 when(true, ofTakings(&LatestFigures::yieldPercent, "gpbold_style")),
                 [&t](Sheet& sh, int row, int col) {
                   if (t.takeIncl != 0) sh.writeNumber(row, col, t.yieldPercent, "gpbold_style");
                 }});
    // The columns that use this leave a 0 blank, on house rows and in the totals alike.
    const auto unlessZero = [](double value) { return value != 0; };
    if (s.lineClean)
      c.push_back({"lineclean", 44, {{5, "Line", "headright_style"}, {6, "Clean", "headright_style"}},
                   [=](Sheet& sh, int row, int col, const GroupRow& r) {
                     if (r.current && unlessZero(r.latest.lineClean))
                       sh.writeNumber(row, col, r.latest.lineClean, "dec_style");
                   },
                   [&t, unlessZero](Sheet& sh, int row, int col) {
                     if (unlessZero(t.lineClean)) sh.writeNumber(row, col, t.lineClean, "dec_style");
                   }});
    std::vector<BookHeading> allowanceHeads = {{6, "Allowances", "headcenter_style", 1}};
    if (s.lineClean) allowanceHeads.insert(allowanceHeads.begin(), {5, "Total", "headcenter_style", 1});
    c.push_back({"allowances", 60, allowanceHeads,
                 [=](Sheet& sh, int row, int col, const GroupRow& r) {
                   if (r.current && unlessZero(r.latest.netAllowances))
                     sh.writeNumber(row, col, r.latest.netAllowances, "dec_style");
                 },
                 [&t, unlessZero](Sheet& sh, int row, int col) {
                   if (unlessZero(t.netAllowances)) sh.writeNumber(row, col, t.netAllowances, "dec_style");
                 }});
    const auto allowancePc = [](Sheet& sh, int row, int col, const LatestFigures& f) {
      if (f.takeIncl != 0 && f.allowancePercent != 0) sh.writeNumber(row, col, f.allowancePercent, "gp_style");
    };
    c.push_back({"allowancepc", 30, {{7, "%", "headright_style"}}, when(true, allowancePc),
                 [&t, allowancePc](Sheet& sh, int row, int col) { allowancePc(sh, row, col, t); }});
  } else {
    // The row 5 heading spans both amounts: adjustment is the one headed as cost and allowances
    // the one headed as retail. GROUPROW takes the first from the second for the net figure of the
    // wide layout.
    c.push_back({"cost", 50, {{5, "Allowances", "headcenter_style", 1}, {6, "@cost", "headcenter_style"}},
                 when(true, money(&LatestFigures::adjustment, "dec_style")),
                 total(&LatestFigures::adjustment, "dec_style")});
    c.push_back({"retail", 50, {{6, "@retail", "headcenter_style"}},
                 when(true, money(&LatestFigures::allowances, "dec_style")),
                 total(&LatestFigures::allowances, "dec_style")});
    // A percentage cannot be summed and LATESTTOTALS makes none, so the totals cell is a fixed 0.
    c.push_back({"gpafter", 54, {{5, "GP% after", "headright_style"}, {6, "allowances", "headright_style"}},
                 when(true, money(&LatestFigures::gpAfterAllowances, "gp_style")),
                 [](Sheet& sh, int row, int col) { sh.writeNumber(row, col, 0.0, "gp_style"); }});
  }
  // Written for houses that are not current too, because the total includes their stock.
  c.push_back({"stock", 60, {{5, "Stock", "headright_style"}, {6, "on Hand", "headright_style"}},
               [](Sheet& sh, int row, int col, const GroupRow& r) {
                 if (r.latest.stockOnHand != 0) sh.writeNumber(row, col, r.latest.stockOnHand, "dec_style");
               },
               total(&LatestFigures::stockOnHand, "dec_style")});
  c.push_back({"daysstock", s.fullResults() ? 32.0 : 30.0, {{5, "Days", "headright_style"}, {6, "Stock", "headright_style"}},
               [](Sheet& sh, int row, int col, const GroupRow& r) { DAYSCELL(sh, row, col, r.latest.daysOfStock); },
               {}, false});
  return c;
}

void writeBook(const std::string& code, const GroupSettings& s, const GroupSort& sort,
               const std::vector<GroupRow>& rows) {
  const std::string reportName = "Latest Results";
  XmlWorkbook book("my file.xml");
  GROUPBOOKPROPERTIES(book, code);
  GROUPSTYLES(book);
  Sheet& sheet = book.addSheet(reportName);
  const LatestFigures totals = LATESTTOTALS(rows);
  const int first = GROUPNAMECOLUMNS(sheet, s);
  // The columns are laid out before the top block because col, which gives the sheet column of an
  // id, is needed to place the title and the sort cell.
  const auto col = WRITEBOOKCOLUMNS(sheet, first, bookColumns(s, totals), rows, s.totals, s);
  // The title starts at "days" and must end before the sort cell: 4 more columns reach "gp" with
  // "cost" next, 6 reach "result" ahead of "yield", and 7 reach "resultpc" ahead of "lineclean".
  // In each layout the sort cell and its 4 further columns end on "daysstock", the last column, so
  // adding or removing a column in bookColumns means new counts here.
  const int titleAcross = !s.fullResults() ? 4 : s.lineClean ? 7 : 6;
  const int sortCol = !s.fullResults() ? col("cost") : s.lineClean ? col("lineclean") : col("yield");
  GROUPBOOKTOP(sheet, code, s, reportName, col("days"), titleAcross, sort.description, sortCol, 4);
  SAVEGROUPBOOK(book, code, reportName);
}

}  // namespace

// The workbook flag picks the output and marks the heading. With allCurrent false, the group's
// exclude days decide which houses are current. LegacyMoves::All is asked for because the rows use
// consumption and allowances as well as stock.
void LATESTRESULT(const std::string& code, const GroupSettings& settings, bool workbook) {
  RUNGROUPREPORT(code, settings, std::string("Latest Results") + (workbook ? " (Excel)" : ""), sortsFor(settings),
                 LegacyMoves::All, false, [&](GroupRun& run) {
                   sortRows(run.rows, run.sort.key);
                   if (workbook)
                     writeBook(code, settings, run.sort, run.rows);
                   else
                     print(code, settings, run.sort, run.rows);
                 });
}

}  // namespace qv
