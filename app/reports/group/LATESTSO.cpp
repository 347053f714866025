/*
 * Breaks each house's latest stock down by category, either as stock on hand or as days of stock,
 * one line per house. Both reports hand RUNGROUPREPORT a list of sort orders and a callback that
 * does the work on the loaded run. The callback reads the category headings, fills the rows'
 * category values from the run's records, picks the categories to keep, sorts the rows and then
 * draws them. That order matters, because records and rows are matched by position until the sort
 * moves the rows. The kept list holds category numbers, which index the names and the row values
 * alike.
 */
#include "app/reports/group/LATESTSO.h"

#include <array>
#include <vector>

#include "app/jobs/JOBFILES.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/reports/group/GRPFRAME.h"
#include "app/settings/SETTBL.h"
#include "app/toolkit/PRINTKIT.h"
#include "fields/GROUMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/printing/printing.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

namespace tb = qv::tables;
namespace grou = qv::fields::grou;

using Values = std::array<double, kGroupCategories + 1>;

// The category headings: the built-in names, or those of the first house's
// category table, with its days-of-stock switches (all on without one).
struct Categories {
  std::array<std::string, kGroupCategories + 1> names = DEFAULTGROUPCATEGORIES();
  std::array<bool, kGroupCategories + 1> showDays{};
};

// One set of headings serves the whole group, read from the table of the first house in the list.
// With no houses, a bad house number, no such file or a table that will not open, the defaults
// come back unchanged.
Categories categoriesOf(const std::vector<std::string>& houses) {
  Categories c;
  // The array starts out all false, so it is filled before the first early return; otherwise a
  // group without a table would have its days switches off.
  c.showDays.fill(true);
  if (houses.empty() || !HOUSENUMBEROK(houses.front())) return c;
  const std::string file = "GROUFILE." + houses.front();
  if (!DATAEXISTS(file)) return c;
  // Declared ahead of the table use so that it outlives it: locals are destroyed in reverse order.
  const QuietTableErrors quiet;
  tb::ScopedUse use(DATAPATH(file));
  if (!use.ok()) return c;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string code = tb::FIELDC(grou::GROUP);
    // Only a code of exactly two digits counts: "07" gives 0 * 10 + 7 = 7, while "7" or "A1" gives
    // 0 and is skipped by the range test below. Slot 0 of the arrays is therefore never filled
    // from the table.
    const int n = code.size() == 2 && code[0] >= '0' && code[0] <= '9' && code[1] >= '0' && code[1] <= '9'
                      ? (code[0] - '0') * 10 + (code[1] - '0')
                      : 0;
    if (n < 1 || n > kGroupCategories) continue;
    // A blank name in the table replaces the built-in one, and if a code occurs twice the later
    // record wins.
    c.names[static_cast<std::size_t>(n)] = trim(tb::FIELDC(grou::GROUPNAME));
    c.showDays[static_cast<std::size_t>(n)] = tb::FIELDL(grou::SHOWDAYS);
  }
  return c;
}

// The rows' per-category values: stock on hand, or days of stock.
void categoryValues(GroupRun& run, bool days) {
  // Row i must still belong to record i here. Sorting moves the rows but not the records, so
  // calling this after sortStock would give houses each other's figures.
  for (std::size_t i = 0; i < run.records.size(); ++i) {
    const SummaryFigures& r = run.records[i];
    GroupRow& row = run.rows[i];
    for (int n = 1; n <= kGroupCategories; ++n) {
      const auto at = static_cast<std::size_t>(n);
      row.byCategory[at] = days ? CATEGORYDAYS(r.stockByCategory[at], r.consumptionByCategory[at], r.days)
                                : r.stockByCategory[at];
    }
    // Set in both modes from the house's overall stock and consumption, not by adding up the
    // category days.
    row.totalDays = CATEGORYDAYS(r.stockOnHand, r.consumption, r.days);
  }
}

// Reads byCategory, so categoryValues has to run first. Stock on hand passes null for `shown`;
// days of stock passes the switches from the category table.
std::vector<int> keptOf(const std::vector<GroupRow>& rows, const std::array<bool, kGroupCategories + 1>* shown) {
  std::vector<Values> values;
  for (const GroupRow& r : rows) values.push_back(r.byCategory);
  return KEPTCATEGORIES(values, shown);
}

// Sorted as the menu asks: by name, or by `number` ascending or descending.
void sortStock(std::vector<GroupRow>& rows, const std::string& key, double (*number)(const GroupRow&)) {
  // Any key but "Alpha" sorts by number, and only "Dec" turns on the descending flag, so "Asc"
  // falls through to ascending.
  if (key == "Alpha")
    SORTBYTEXT(rows, [](const GroupRow& r) { return r.name; });
  else
    SORTBYNUMBER(rows, number, key == "Dec");
}

// A heading that climbs from its first character at the angle.
void slanted(double row, double col, const std::string& text, double angle) {
  PSTEXTOUT(row, col, text, {}, 0, {}, {}, {}, {}, printing::colour::None, angle);
}

// A whole number ending at the column, unless 0.
void wholeAt(double row, double col, double value, const char* picture) {
  // The test is on the rounded value, so 0.4 leaves the cell blank while 0.6 prints as 1. Negative
  // stock still shows.
  if (ROUND(value, 0) == 0) return;
  LABEL(row, col, printing::format(ROUND(value, 0), picture), 1);
}

// Headings stand on rows 7 and 8, the rule on 9 and the first house on 10, so these row numbers
// have to change together with commonHeadings.
GroupPrint layoutFor(const std::string& title, const std::string& reportTitle, const std::string& description) {
  GroupPrint p;
  p.documentTitle = title;
  p.reportTitle = reportTitle;
  p.sortDescription = description;
  p.rowsPerPage = 35;
  p.firstRow = 10;
  p.headingRuleRow = 9;
  return p;
}

void commonHeadings(int o, int stockCentre) {
  LABEL(8, o + 1, "House Name");
  LABEL(8, o + 26, "Location");
  LABEL(7, o + 51, "Stock");
  LABEL(8, o + 51, "Date");
  LABEL(7, stockCentre, "Stock on", 2);
  LABEL(8, stockCentre, "Hand", 2);
}

void commonCells(int o, int row, const GroupRow& r, int stockCol) {
  LABEL(row, o + 1, r.name);
  LABEL(row, o + 26, r.location);
  LABEL(row, o + 51, r.closing.dmy());
  FIGURE(row, stockCol, r.latest.stockOnHand, "@Z 9999999.99");
}

// ---------------------------------------------------------------- stock on hand

void printStock(const std::string& code, const GroupSettings& s, const GroupSort& sort,
                const std::vector<GroupRow>& rows, const std::vector<int>& kept, const Categories& c) {
  // Gross-profit-only groups start 20 columns further right; everything below is placed relative
  // to this margin.
  const int o = s.fullResults() ? 6 : 26;
  const int w = CATEGORYWIDTH(static_cast<int>(kept.size()));
  const GroupPrint layout = layoutFor("Grp" + code + "SOH" + sort.key, "Latest Stock on Hand", sort.description);
  PRINTGROUPREPORT(
      layout, static_cast<int>(rows.size()),
      [&] {
        commonHeadings(o, o + 65);
        // A slanted name starts at o + 74 + n * w and its figures end five columns further right.
        // With o = 6 and w = 8, the third kept category (n = 2) has its name at 96 and its figures
        // ending at 101.
        for (std::size_t n = 0; n < kept.size(); ++n)
          slanted(8, o + 74 + static_cast<int>(n) * w, c.names[static_cast<std::size_t>(kept[n])], 33);
      },
      [&](int i, int row) {
        const GroupRow& r = rows[static_cast<std::size_t>(i)];
        commonCells(o, row, r, o + 67);
        for (std::size_t n = 0; n < kept.size(); ++n)
          wholeAt(row, o + 79 + static_cast<int>(n) * w, r.byCategory[static_cast<std::size_t>(kept[n])], "99999999");
      });
}

void writeStockBook(const std::string& code, const GroupSettings& s, const GroupSort& sort,
                    const std::vector<GroupRow>& rows, const std::vector<int>& kept, const Categories& c) {
  using Sheet = XmlWorkbook_Sheet;
  const std::string reportName = "Latest Stock on Hand";
  XmlWorkbook book("my file.xml");
  GROUPBOOKPROPERTIES(book, code);
  GROUPSTYLES(book, true);
  Sheet& sheet = book.addSheet(reportName);
  std::vector<BookColumn> columns;
  columns.push_back({"date", 64, {{5, "Stock", "headleft_style"}, {6, "Date", ""}},
                     [](Sheet& sh, int row, int col, const GroupRow& r) {
                       sh.writeDateTime(row, col, r.closing.dmy(true), "date_style");
                     },
                     {}});
  columns.push_back({"stock", 60, {{5, "Stock on", "headright_style"}, {6, "Hand", "headright_style"}},
                     [](Sheet& sh, int row, int col, const GroupRow& r) {
                       sh.writeNumber(row, col, r.latest.stockOnHand, "dec_style");
                     },
                     {}});
  columns.push_back({"gap", 10, {}, {}, {}});
  // A column is added for each possible category, not just the kept ones, so the keys and the
  // sheet's width don't depend on how many were kept. The key counts positions, not category
  // numbers: if the first kept category is 3, "cat1" shows category 3. Columns past the kept ones
  // get neither heading nor cells.
  for (int n = 0; n < kGroupCategories; ++n) {
    BookColumn category{"cat" + std::to_string(n + 1), 40, {}, {}, {}};
    if (n < static_cast<int>(kept.size())) {
      const auto at = static_cast<std::size_t>(kept[static_cast<std::size_t>(n)]);
      category.headings = {{5, c.names[at], "rotate_style"}};
      // The index is captured by value because the cell writer runs later, when this pass of the
      // loop is over.
      category.house = [at](Sheet& sh, int row, int col, const GroupRow& r) {
        const double value = r.byCategory[at];
        if (ROUND(value, 0) != 0) sh.writeNumber(row, col, ROUND(value, 0), "catsoh_style");
      };
    }
    columns.push_back(category);
  }
  const int first = GROUPNAMECOLUMNS(sheet, s);
  // The result turns a column's key into its place on the sheet, so the top block can only be
  // written after the columns. The false leaves out a totals row.
  const auto col = WRITEBOOKCOLUMNS(sheet, first, columns, rows, false, s);
  const bool full = s.fullResults(), lineClean = full && s.lineClean;
  GROUPBOOKTOP(sheet, code, s, reportName, col("stock"), !full ? 7 : lineClean ? 12 : 10, sort.description,
               col(lineClean ? "cat12" : "cat11"), full ? 4 : 3);
  SAVEGROUPBOOK(book, code, reportName);
}

// ---------------------------------------------------------------- days of stock

void printDays(const std::string& code, const GroupSort& sort, const std::vector<GroupRow>& rows,
               const std::vector<int>& kept, const Categories& c) {
  // The settings are not passed in, so the margin is fixed. It equals the full-results margin of
  // printStock, and the stock columns 71 and 73 are likewise 6 + 65 and 6 + 67.
  const int o = 6;
  const GroupPrint layout = layoutFor("Grp" + code + "DStock" + sort.key, "Latest Days Stockholding", sort.description);
  PRINTGROUPREPORT(
      layout, static_cast<int>(rows.size()),
      [&] {
        commonHeadings(o, 71);
        slanted(8, 79, "TOTAL", 30);
        // Counting from 1 leaves room for the TOTAL column. The first kept category has its
        // heading at 86 and its figure at 89, the next at 92 and 95, so the step of 6 must stay
        // the same in both loops.
        for (std::size_t n = 1; n <= kept.size(); ++n)
          slanted(8, 80 + 6 * static_cast<int>(n), c.names[static_cast<std::size_t>(kept[n - 1])], 30);
      },
      [&](int i, int row) {
        const GroupRow& r = rows[static_cast<std::size_t>(i)];
        commonCells(o, row, r, 73);
        PRINTDAYS(row, 82, r.totalDays);
        for (std::size_t n = 1; n <= kept.size(); ++n)
          PRINTDAYS(row, 83 + 6 * static_cast<int>(n), r.byCategory[static_cast<std::size_t>(kept[n - 1])]);
      });
}

}  // namespace

void LATESTSOH(const std::string& code, const GroupSettings& settings, bool workbook) {
  // The "Alpha", "Asc" and "Dec" keys are what sortStock tests, and they also end up in the
  // printed document's title.
  const std::vector<GroupSort> sorts = {
      {"Sorted by House Name", "Alpha", workbook ? "House Name" : ""},
      {"Sorted by Stock on Hand - Lowest First", "Asc", "Sorted Lowest to Highest"},
      {"Sorted by Stock on Hand - Highest First", "Dec", "Sorted Highest to Lowest"}};
  RUNGROUPREPORT(code, settings, std::string("Latest Stock on Hand") + (workbook ? " (Excel)" : ""), sorts,
                 LegacyMoves::StockOnly, true, [&](GroupRun& run) {
                   const Categories categories = categoriesOf(run.houses);
                   categoryValues(run, false);
                   // Worked out over the whole group, so the houses share one set of columns.
                   const std::vector<int> kept = keptOf(run.rows, nullptr);
                   sortStock(run.rows, run.sort.key, [](const GroupRow& r) { return r.latest.stockOnHand; });
                   if (workbook)
                     writeStockBook(code, settings, run.sort, run.rows, kept, categories);
                   else
                     printStock(code, settings, run.sort, run.rows, kept, categories);
                 });
}

void LATESTDSTOCK(const std::string& code, const GroupSettings& settings, bool) {
  const std::vector<GroupSort> sorts = {
      {"Sorted by House Name", "Alpha", ""},
      {"Sorted by Days Stockholding - Lowest First", "Asc", "Sorted Lowest to Highest"},
      {"Sorted by Days Stockholding - Highest First", "Dec", "Sorted Highest to Lowest"}};
  RUNGROUPREPORT(code, settings, "Latest Days Stock", sorts, LegacyMoves::All, true, [&](GroupRun& run) {
    const Categories categories = categoriesOf(run.houses);
    categoryValues(run, true);
    // The switches come from the same table as the names, so a category's heading and its switch
    // belong to the same record.
    const std::vector<int> kept = keptOf(run.rows, &categories.showDays);
    sortStock(run.rows, run.sort.key, [](const GroupRow& r) { return r.totalDays; });
    printDays(code, run.sort, run.rows, kept, categories);
  });
}

}  // namespace qv
