/*
 * Sets each house's latest stock period beside its year to date on one line, with optional totals.
 * LATESTANDYTD offers the sort orders and, once the run is loaded, sorts its rows in place and
 * passes them to either the printer or the workbook writer. Each of these works out its own totals
 * from the sorted rows and picks between two column sets, one for full-results groups and one for
 * gross-profit-only groups. A house that isn't current has its period figures left blank but keeps
 * its stock on hand and year to date. The workbook's columns are described as data first, with
 * small cell writers that run later, when the sheet is filled.
 */
#include "app/reports/group/LATESTYT.h"

#include <vector>

#include "app/reports/audit/REPDRAW.h"
#include "app/reports/group/GRPFRAME.h"
#include "app/settings/SETGET.h"
#include "platform/printing/printing.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

constexpr const char* kMoney = "@Z 999999999.99";
constexpr const char* kTitle = "Latest Results & Year to Date";

// Each key here needs its matching test in sortRows, and the key also goes into the printed
// document's title.
std::vector<GroupSort> sortsFor(const GroupSettings& s) {
  std::vector<GroupSort> sorts = {
      {"Sorted by House Name", "AlphaName", "House Name"},
      {"Sorted by Location", "AlphaLoc", "Location"},
      {"Sorted by Latest GP Percentage - Highest First", "LatGP", "Latest GP Percentage - Highest to Lowest"},
      {"Sorted by YTD GP Percentage - Highest First", "YTDGP", "Year to Date GP Percentage - Highest to Lowest"}};
  // Result and yield are columns of the full layout only, so gross-profit-only groups aren't
  // offered a sort on them.
  if (s.fullResults()) {
    sorts.push_back({"Sorted by Latest Result Percentage - Highest First", "LatRes",
                     "Latest Result Percentage - Highest to Lowest"});
    sorts.push_back({"Sorted by YTD Result Percentage - Highest First", "YTDRes",
                     "Year to Date Result Percentage - Highest to Lowest"});
    sorts.push_back({"Sorted by Latest Yield - Highest First", "LatYie", "Latest Yield - Highest to Lowest"});
    sorts.push_back({"Sorted by YTD Yield - Highest First", "YTDYie", "Year to Date Yield  - Highest to Lowest"});
  }
  return sorts;
}

// A key that matches none of the tests leaves the rows in the order they came.
void sortRows(std::vector<GroupRow>& rows, const std::string& key) {
  // The location is joined on so that houses sharing a name come out in location order; the next
  // sort does the reverse.
  if (key == "AlphaName") SORTBYTEXT(rows, [](const GroupRow& r) { return r.name + " " + r.location; });
  if (key == "AlphaLoc") SORTBYTEXT(rows, [](const GroupRow& r) { return r.location + " " + r.name; });
  // The percentage sorts all run highest first. They read the figure from each row without looking
  // at `current`.
  if (key == "LatGP") SORTBYNUMBER(rows, [](const GroupRow& r) { return r.latest.gpPercent; }, true);
  if (key == "YTDGP") SORTBYNUMBER(rows, [](const GroupRow& r) { return r.ytd.gpPercent; }, true);
  if (key == "LatRes") SORTBYNUMBER(rows, [](const GroupRow& r) { return r.latest.resultPercent; }, true);
  if (key == "YTDRes") SORTBYNUMBER(rows, [](const GroupRow& r) { return r.ytd.resultPercent; }, true);
  if (key == "LatYie") SORTBYNUMBER(rows, [](const GroupRow& r) { return r.latest.yieldPercent; }, true);
  if (key == "YTDYie") SORTBYNUMBER(rows, [](const GroupRow& r) { return r.ytd.yieldPercent; }, true);
}

// ---------------------------------------------------------------- print

// The printed columns; gross-profit-only groups have their own positions.
struct Printed {
  // The struct is filled by position in print, so the order of these three fields matters.
  bool full;
  // The left margin: 6 for full results, 18 otherwise. Most positions are offsets from it, so the
  // two layouts end up close on paper: stock is at 6 + 119 = 125 or 18 + 106 = 124.
  int o;
  std::string tax;
  int stock() const { return full ? o + 119 : o + 106; }
  int stockHead() const { return full ? o + 121 : o + 108; }
  int from() const { return full ? o + 126 : o + 113; }
  int ytdTakings() const { return full ? o + 142 : o + 129; }
  int ytdTakingsHead() const { return full ? o + 140 : o + 127; }
  int ytdGross() const { return full ? o + 153 : o + 140; }
  int ytdGrossHead() const { return full ? o + 154 : o + 142; }
  int ytdGp() const { return full ? o + 159 : o + 146; }
};

// Draws one arrow per half of the page, with the caption in the gap. In the full layout the first
// runs from o + 48 to o + 121 and its caption is centred on o + 84, about midway. Moving a column
// at either end means changing the dash counts and the centre too.
void banners(const Printed& p) {
  const int o = p.o;
  LABEL(4, o + 48, "<" + std::string(p.full ? 42 : 32, '-'));
  LABEL(4, p.full ? o + 84 : o + 77, "Latest Stock Period", 2);
  LABEL(4, p.full ? o + 121 : o + 108, std::string(p.full ? 42 : 33, '-') + ">", 1);
  LABEL(4, p.from(), "<" + std::string(p.full ? 35 : 27, '-'));
  LABEL(4, p.full ? o + 155 : o + 136, "Year to Date", 2);
  LABEL(4, p.full ? o + 185 : o + 159, std::string(p.full ? 36 : 26, '-') + ">", 1);
}

// Takes rows 4 to 6, which leaves row 7 for the rule and row 8 for the first house, as set in
// print.
void headings(const Printed& p) {
  const int o = p.o;
  banners(p);
  LABEL(6, o, "House Name");
  LABEL(6, o + 24, "Location");
  LABEL(5, o + 48, "Stock");
  LABEL(6, o + 48, "Date");
  // A last argument of 1 ends the text at the column, to sit over right-aligned figures; 2 centres
  // it on the column.
  LABEL(5, o + 59, "No of", 1);
  LABEL(6, o + 59, "Days", 1);
  LABEL(5, o + 66, "Takings", 2);
  LABEL(6, o + 66, "Excl. " + p.tax, 2);
  LABEL(5, o + 79, "Gross", 2);
  LABEL(6, o + 79, "Profit", 2);
  if (p.full) {
    LABEL(6, o + 96, "Result", 2);
    LABEL(6, o + 108, "Yield", 2);
  } else {
    LABEL(5, o + 92, "GP% After", 2);
    LABEL(6, o + 92, "Allowances", 2);
  }
  LABEL(5, p.stockHead(), "Stock on", 1);
  LABEL(6, p.stockHead(), "Hand", 1);
  LABEL(5, p.from(), "Date");
  LABEL(6, p.from(), "From");
  LABEL(5, p.ytdTakingsHead(), "Takings", 2);
  LABEL(6, p.ytdTakingsHead(), "Excl. " + p.tax, 2);
  LABEL(5, p.ytdGrossHead(), "Gross", 2);
  LABEL(6, p.ytdGrossHead(), "Profit", 2);
  if (p.full) {
    LABEL(6, o + 171, "Result", 2);
    LABEL(6, o + 183, "Yield", 2);
  } else {
    LABEL(5, o + 154, "GP% After", 2);
    LABEL(6, o + 154, "Allowances", 2);
  }
}

// Serves both a house line and the totals line. It doesn't test whether the house is current, so
// houseLine has to do that before calling.
void latest(const Printed& p, int row, const LatestFigures& f) {
  const int o = p.o;
  FIGURE(row, o + 68, f.takeExcl, kMoney);
  FIGURE(row, o + 78, f.grossProfit, kMoney);
  PRINTPERCENT(row, o + 84, f.gpPercent);
  if (p.full) {
    FIGURE(row, o + 94, f.result, kMoney);
    // Result and yield percentages are left blank when there were no takings, while the result
    // itself is still printed. The test uses takings including tax, though the printed column
    // excludes it.
    if (f.takeIncl != 0) {
      FIGURETHEN(row, o + 100, f.resultPercent, "9999.9", "%");
      FIGURETHEN(row, o + 108, f.yieldPercent, "9999.9", "%");
    }
  } else {
    PRINTPERCENT(row, o + 94, f.gpAfterAllowances);
  }
}

// `totals` matters only in the gross-profit-only layout, where it keeps GP% after allowances off
// the totals line. On a house line that figure appears when gpAfterShown is set.
void yearToDate(const Printed& p, int row, const YtdFigures& y, bool totals) {
  const int o = p.o;
  FIGURE(row, p.ytdTakings(), y.takeExcl, kMoney);
  FIGURE(row, p.ytdGross(), y.grossProfit, kMoney);
  PRINTPERCENT(row, p.ytdGp(), y.gpPercent);
  if (p.full) {
    FIGURE(row, o + 169, y.result, kMoney);
    if (y.takeIncl != 0) {
      FIGURETHEN(row, o + 175, y.resultPercent, "9999.9", "%");
      FIGURETHEN(row, o + 183, y.yieldPercent, "9999.9", "%");
    }
  } else if (!totals && y.gpAfterShown) {
    FIGURE(row, o + 155, y.gpAfterAllowances, "@Z 9999.9");
  }
}

void houseLine(const Printed& p, int row, const GroupRow& r) {
  const int o = p.o;
  LABEL(row, o, r.name);
  LABEL(row, o + 24, r.location);
  // Date, days and period figures belong to the latest stock period, so they are skipped together
  // for a house that isn't current. The stock and year-to-date parts below are outside this test.
  if (r.current) {
    LABEL(row, o + 48, r.closing.dmy());
    LABEL(row, o + 59, printing::format(r.days, "999"), 1);
    latest(p, row, r.latest);
  }
  FIGURE(row, p.stock(), r.latest.stockOnHand, "@Z 9999999.99");
  // A house with no start date for its year gets a blank here rather than an empty date.
  if (!r.ytdFrom.empty()) LABEL(row, p.from(), r.ytdFrom.dmy());
  yearToDate(p, row, r.ytd, false);
}

void print(const std::string& code, const GroupSettings& s, const GroupSort& sort, const std::vector<GroupRow>& rows) {
  // The tax name is trimmed once here, as it is joined onto "Excl. " in two headings.
  const Printed p{s.fullResults(), s.fullResults() ? 6 : 18, trim(TAXNAME())};
  const LatestFigures totals = LATESTTOTALS(rows);
  const YtdFigures ytdTotals = YTDTOTALS(rows);
  const int houses = static_cast<int>(rows.size());
  GroupPrint layout;
  layout.documentTitle = "Grp" + code + "ResultsYTD" + sort.key;
  layout.reportTitle = kTitle;
  layout.sortDescription = sort.description;
  layout.rowsPerPage = 37;
  layout.firstRow = 8;
  layout.headingRuleRow = 7;
  // Totals add two lines to the count, the rule and the figures. With 5 houses there are 7 lines:
  // 0 to 4 are houses, 5 is the rule and 6 the totals. Without totals the count stops at the
  // houses, so the last two branches are never reached.
  PRINTGROUPREPORT(layout, houses + (s.totals ? 2 : 0), [&] { headings(p); }, [&](int i, int row) {
    if (i < houses) {
      houseLine(p, row, rows[static_cast<std::size_t>(i)]);
    } else if (i == houses) {
      RULEACROSS(row, p.o + 47, p.full ? p.o + 185 : p.o + 148);
    } else {
      LABEL(row, p.o + 48, "Totals");
      latest(p, row, totals);
      FIGURE(row, p.stock(), totals.stockOnHand, "@Z 9999999.99");
      yearToDate(p, row, ytdTotals, true);
    }
  });
}

// ---------------------------------------------------------------- workbook

using Sheet = XmlWorkbook_Sheet;
using LatestField = double LatestFigures::*;
using YtdField = double YtdFigures::*;

// A latest-period cell of current houses, and the totals' cell.
auto latestCell(LatestField field, const char* style) {
  // The field is a pointer to member, so one helper serves any figure of the period. Field and
  // style are captured by value because the writer is kept in the column and called after this
  // function has returned.
  return [field, style](Sheet& sh, int row, int col, const GroupRow& r) {
    if (r.current) sh.writeNumber(row, col, r.latest.*field, style);
  };
}
// Holds the totals by reference, so the object passed in must live until the columns have been
// written.
auto latestTotal(const LatestFigures& t, LatestField field, const char* style) {
  return [&t, field, style](Sheet& sh, int row, int col) { sh.writeNumber(row, col, t.*field, style); };
}
// Does not look at `current`, since the year to date stands even when the latest period is not
// shown. With `ofTakings` the cell stays empty if the house had no takings in the year;
// percentages of takings use it.
auto ytdCell(YtdField field, const char* style, bool ofTakings = false) {
  return [field, style, ofTakings](Sheet& sh, int row, int col, const GroupRow& r) {
    if (!ofTakings || r.ytd.takeIncl != 0) sh.writeNumber(row, col, r.ytd.*field, style);
  };
}
// The totals' counterpart of ytdCell, with the takings test made on the group's total. It too
// refers to the caller's totals and does not copy them.
auto ytdTotal(const YtdFigures& t, YtdField field, const char* style, bool ofTakings = false) {
  return [&t, field, style, ofTakings](Sheet& sh, int row, int col) {
    if (!ofTakings || t.takeIncl != 0) sh.writeNumber(row, col, t.*field, style);
  };
}

// The order of the pushes is the order on the sheet. writeBook looks up some columns by key and
// merges its banners over a fixed number of them, so adding, removing or moving a column here
// means checking the merge counts there.
std::vector<BookColumn> bookColumns(const GroupSettings& s, const LatestFigures& t, const YtdFigures& y) {
  const std::string tax = trim(TAXNAME());
  const bool full = s.fullResults();
  std::vector<BookColumn> c;
  // The word "Totals" goes in this column because a date has no total of its own.
  c.push_back({"date", 55, {{5, "Stock", "headleft_style"}, {6, "Date", ""}},
               [](Sheet& sh, int row, int col, const GroupRow& r) {
                 if (r.current) sh.writeDateTime(row, col, r.closing.dmy(true), "date_style");
               },
               [](Sheet& sh, int row, int col) { sh.writeString(row, col, "Totals"); }});
  c.push_back({"days", 28, {{5, "No of", "headright_style"}, {6, "Days", "headright_style"}},
               [](Sheet& sh, int row, int col, const GroupRow& r) {
                 if (r.current) sh.writeNumber(row, col, r.days);
               },
               {}});
  c.push_back({"excl", 60, {{5, "Takings", "headright_style"}, {6, "excl. " + tax, "headright_style"}},
               latestCell(&LatestFigures::takeExcl, "dec_style"), latestTotal(t, &LatestFigures::takeExcl, "dec_style")});
  // The 1 in the headings stretches them over the next column, which is why "gp" has just a "%" on
  // row 7. The result and allowances pairs work the same way, so the two columns of a pair must
  // stay next to each other.
  c.push_back({"gross", 60, {{5, "Gross", "headcenter_style", 1}, {6, "Profit", "headcenter_style", 1}},
               latestCell(&LatestFigures::grossProfit, "dec_style"),
               latestTotal(t, &LatestFigures::grossProfit, "dec_style")});
  c.push_back({"gp", 30, {{7, "%", "headrightbold_style"}}, latestCell(&LatestFigures::gpPercent, "gpbold_style"),
               latestTotal(t, &LatestFigures::gpPercent, "gpbold_style")});
  if (full) {
    // Like latestCell, but also leaves the cell empty when the house took nothing, matching the
    // test in the printed version.
    const auto ofTakings = [](LatestField field, const char* style) {
      return [field, style](Sheet& sh, int row, int col, const GroupRow& r) {
        if (r.current && r.latest.takeIncl != 0) sh.writeNumber(row, col, r.latest.*field, style);
      };
    };
    // The inner writer refers to the caller's totals, not to anything local, so it stays valid
    // after this function returns.
    const auto totalOfTakings = [&t](LatestField field, const char* style) {
      return [&t, field, style](Sheet& sh, int row, int col) {
        if (t.takeIncl != 0) sh.writeNumber(row, col, t.*field, style);
      };
    };
    c.push_back({"result", 60, {{5, "Result", "headcenter_style", 1}, {6, "incl. " + tax, "headcenter_style", 1}},
                 latestCell(&LatestFigures::result, "deccolour_style"),
                 latestTotal(t, &LatestFigures::result, "deccolour_style")});
    c.push_back({"resultpc", 28, {{7, "%", "headright_style"}}, ofTakings(&LatestFigures::resultPercent, "gpcolour_style"),
                 totalOfTakings(&LatestFigures::resultPercent, "gpcolour_style")});
    c.push_back({"yield", 32, {{6, "Yield", "headrightbold_style"}, {7, "%", "headrightbold_style"}},
                 ofTakings(&LatestFigures::yieldPercent, "gpbold_style"),
                 totalOfTakings(&LatestFigures::yieldPercent, "gpbold_style")});
  } else {
    // Gross-profit-only groups get allowances at cost and at retail here, which the printed
    // version has no columns for. Cost is read from `adjustment` and retail from `allowances`.
    c.push_back({"cost", 50, {{5, "Allowances", "headcenter_style", 1}, {6, "@cost", "headcenter_style"}},
                 latestCell(&LatestFigures::adjustment, "dec_style"),
                 latestTotal(t, &LatestFigures::adjustment, "dec_style")});
    c.push_back({"retail", 50, {{6, "@retail", "headcenter_style"}}, latestCell(&LatestFigures::allowances, "dec_style"),
                 latestTotal(t, &LatestFigures::allowances, "dec_style")});
    c.push_back({"gpafter", 60, {{5, "GP% after", "headright_style"}, {6, "Allowances", "headright_style"}},
                 latestCell(&LatestFigures::gpAfterAllowances, "gp_style"),
                 [](Sheet& sh, int row, int col) { sh.writeNumber(row, col, 0.0, "gp_style"); }});
  }
  // Written without the `current` test, as on the printed line, while its neighbours stay blank
  // for a house that isn't current.
  c.push_back({"stock", 60, {{5, "Stock", "headright_style"}, {6, "on Hand", "headright_style"}},
               [](Sheet& sh, int row, int col, const GroupRow& r) {
                 sh.writeNumber(row, col, r.latest.stockOnHand, "dec_style");
               },
               latestTotal(t, &LatestFigures::stockOnHand, "dec_style")});
  c.push_back({"daysstock", 32, {{5, "Days", "headright_style"}, {6, "Stock", "headright_style"}},
               [](Sheet& sh, int row, int col, const GroupRow& r) { DAYSCELL(sh, row, col, r.latest.daysOfStock); },
               {}, false});
  // The one column that depends on a setting other than the group's kind. It shifts everything
  // after it one place to the right, which is why writeBook finds columns by key.
  if (full && s.lineClean)
    c.push_back({"lineclean", 48, {{5, "Line", "headright_style"}, {6, "Clean", "headright_style"}},
                 latestCell(&LatestFigures::lineClean, "dec_style"), latestTotal(t, &LatestFigures::lineClean, "dec_style")});
  // Two empty columns keep the halves apart, and neither banner covers them.
  c.push_back({"gap1", 2, {}, {}, {}, false});
  c.push_back({"gap2", 15, {}, {}, {}, false});
  c.push_back({"from", 55, {{5, "Date", "headleft_style"}, {6, "From", ""}},
               [](Sheet& sh, int row, int col, const GroupRow& r) {
                 if (!r.ytdFrom.empty()) sh.writeDateTime(row, col, r.ytdFrom.dmy(true), "date_style");
               },
               {}, false});
  c.push_back({"ytdexcl", 72, {{5, "Takings", "headright_style"}, {6, "excl. " + tax, "headright_style"}},
               ytdCell(&YtdFigures::takeExcl, "dec_style"), ytdTotal(y, &YtdFigures::takeExcl, "dec_style")});
  c.push_back({"ytdgross", 72, {{5, "Gross", "headcenter_style", 1}, {6, "Profit", "headcenter_style", 1}},
               ytdCell(&YtdFigures::grossProfit, "dec_style"), ytdTotal(y, &YtdFigures::grossProfit, "dec_style")});
  c.push_back({"ytdgp", 30, {{7, "%", "headrightbold_style"}}, ytdCell(&YtdFigures::gpPercent, "gpbold_style"),
               ytdTotal(y, &YtdFigures::gpPercent, "gpbold_style")});
  if (full) {
    c.push_back({"ytdresult", 72, {{5, "Result", "headcenter_style", 1}, {6, "incl. " + tax, "headcenter_style", 1}},
                 ytdCell(&YtdFigures::result, "deccolour_style"), ytdTotal(y, &YtdFigures::result, "deccolour_style")});
    // The true asks for the takings test, so a house or group with no takings in the year shows an
    // empty cell rather than a percentage.
    c.push_back({"ytdresultpc", 28, {{7, "%", "headright_style"}},
                 ytdCell(&YtdFigures::resultPercent, "gpcolour_style", true),
                 ytdTotal(y, &YtdFigures::resultPercent, "gpcolour_style", true)});
    c.push_back({"ytdyield", 32, {{6, "Yield", "headrightbold_style"}, {7, "%", "headrightbold_style"}},
                 ytdCell(&YtdFigures::yieldPercent, "gpbold_style", true),
                 ytdTotal(y, &YtdFigures::yieldPercent, "gpbold_style", true)});
  } else {
    // Shown per house only when gpAfterShown is set, and given no totals cell, just as the printed
    // totals line leaves it out.
    c.push_back({"ytdgpafter", 60, {{5, "GP% after", "headright_style"}, {6, "Allowances", "headright_style"}},
                 [](Sheet& sh, int row, int col, const GroupRow& r) {
                   if (r.ytd.gpAfterShown) sh.writeNumber(row, col, r.ytd.gpAfterAllowances, "gp_style");
                 },
                 {}, false});
  }
  return c;
}

void writeBook(const std::string& code, const GroupSettings& s, const GroupSort& sort,
               const std::vector<GroupRow>& rows) {
  XmlWorkbook book("my file.xml");
  GROUPBOOKPROPERTIES(book, code);
  GROUPSTYLES(book);
  Sheet& sheet = book.addSheet(kTitle);
  // Both totals must be declared here, ahead of the columns: the cell writers keep references to
  // them and run inside WRITEBOOKCOLUMNS.
  const LatestFigures totals = LATESTTOTALS(rows);
  const YtdFigures ytdTotals = YTDTOTALS(rows);
  const int first = GROUPNAMECOLUMNS(sheet, s);
  // The columns go in first because the calls below need `col` to find where each one landed.
  const auto col = WRITEBOOKCOLUMNS(sheet, first, bookColumns(s, totals, ytdTotals), rows, s.totals, s);
  const bool full = s.fullResults(), lineClean = full && s.lineClean;
  GROUPBOOKTOP(sheet, code, s, kTitle, col("days"), !full ? 7 : lineClean ? 12 : 10, sort.description,
               lineClean ? col("ytdgross") : col("ytdexcl"), full ? 4 : 3);
  sheet.writeString(4, col("date"), std::string(64, '-') + " Current Stock Period " + std::string(66, '-'),
                    "headspan_style");
  // The count is of further columns beyond the first. "date" to "daysstock" is ten columns in
  // either layout, so 9 more; line clean makes eleven, so 10.
  sheet.cellMerge(4, col("date"), lineClean ? 10 : 9, 0);
  sheet.writeString(4, col("from"), std::string(54, '-') + " Year to Date " + std::string(54, '-'), "headspan_style");
  // Full results run from "from" to "ytdyield", seven columns, so 6 more. Gross-profit-only groups
  // have five, ending at "ytdgpafter", so 4 more.
  sheet.cellMerge(4, col("from"), full ? 6 : 4, 0);
  SAVEGROUPBOOK(book, code, kTitle);
}

}  // namespace

void LATESTANDYTD(const std::string& code, const GroupSettings& settings, bool workbook) {
  RUNGROUPREPORT(code, settings, std::string("Latest Results & YTD") + (workbook ? " (Excel)" : ""),
                 sortsFor(settings), LegacyMoves::All, false, [&](GroupRun& run) {
                   // Sorted in place before either writer runs, so print and workbook list the
                   // houses in the same order for the same choice.
                   sortRows(run.rows, run.sort.key);
                   if (workbook)
                     writeBook(code, settings, run.sort, run.rows);
                   else
                     print(code, settings, run.sort, run.rows);
                 });
}

}  // namespace qv
