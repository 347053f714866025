/*
 * Prints a bar's sales item by item for the current period and the earlier ones, as comparisons,
 * history, sales per 10,000 of takings, or daily or weekly averages. The transaction lines are
 * copied into memory with their raw quantities, and a separate set of columns holds each period's
 * date, days, takings and factor; the two are matched by index, 0 being the current period.
 * Scaling happens while a row is printed, so the same lines serve every kind of report. The
 * six-period layout goes its own way: it shows quantities unscaled and prints no category totals.
 * The bar must be recalculated before its record is read, and the lines must arrive grouped by
 * category, since a change of code prefix is what closes one.
 */
#include "app/reports/items/PRISALES.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/jobs/GETCODES.h"
#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBFILES.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/reports/items/ITEMPAGE.h"
#include "app/results/BARCALC.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PRNDOZEN.h"
#include "app/toolkit/REPHEAD.h"
#include "app/toolkit/STATUS.h"
#include "fields/BARSMSTR.h"
#include "fields/HISTMSTR.h"
#include "fields/HOUSMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace tb = qv::tables;
namespace tran = qv::fields::tran;
namespace prod = qv::fields::prod;
namespace bars = qv::fields::bars;
namespace hous = qv::fields::hous;
namespace hist = qv::fields::hist;

namespace qv {

namespace {

constexpr int kFirstRow = 8;
// Items print on rows below this one; a category's closing rule and totals may still run just past
// it.
constexpr int kPageEnd = 67;

// A transaction line of the bar with its product.
struct SalesLine {
  std::string itemCode, description, size;
  double yield = 0, cost = 0, sell = 0, clos = 0;
  // In units, with index 0 for this period and higher indexes going back in time.
  std::array<double, kSalesColumns> sales{};
};

// Entry k - 1 belongs to column k, because column 0 has fields of its own. Both lists need one
// name fewer than there are columns, or the loops would read past their end.
const char* const kOldSales[] = {"OLDSALE", "OLDSAL2", "OLDSAL3", "OLDSAL4", "OLDSAL5"};
const char* const kOldTakings[] = {"LASTTAKINC", "LASTTAKIN2", "LASTTAKIN3", "LASTTAKIN4", "LASTTAKIN5"};

std::vector<SalesLine> readLines(const std::string& bar, bool sixPeriods) {
  tb::AreaGuard keep;
  std::vector<SalesLine> lines;
  tb::SELECT(Area::Tran);
  // Relies on the transactions being in bar order: the walk starts at the bar's first line and
  // stops at the first line of another.
  for (tb::SEEK(bar); !tb::ISEOF() && tb::FIELDC(tran::BAR) == bar; tb::SKIP()) {
    SalesLine l;
    l.itemCode = tb::FIELDC(tran::ITEMCODE);
    l.clos = tb::FIELDN(tran::CLOS);
    l.sell = tb::FIELDN(tran::SELL);
    l.sales[0] = tb::FIELDN(tran::SALE);
    for (int k = 1; k < kSalesColumns; ++k) l.sales[static_cast<std::size_t>(k)] = tb::FIELDN(kOldSales[k - 1]);
    // A line with no closing stock and no sales in any period would print an empty row.
    if (l.clos == 0 && std::all_of(l.sales.begin(), l.sales.end(), [](double s) { return s == 0; })) continue;
    lines.push_back(l);
  }
  tb::SELECT(Area::Prod);
  for (SalesLine& l : lines) {
    // A product that is not found keeps its line, with a blank description and a yield of 0.
    if (!SEEKEXACT(l.itemCode)) continue;
    l.description = tb::FIELDC(prod::DESC);
    l.size = tb::FIELDC(prod::SIZE);
    l.yield = tb::FIELDN(prod::YIELD);
    l.cost = tb::FIELDN(prod::COST);
  }
  if (sixPeriods)
    std::stable_sort(lines.begin(), lines.end(), [](const SalesLine& a, const SalesLine& b) {
      // Categories stay in code order and items go by description within them. Sorting by
      // description alone would scatter a category and print its heading again and again.
      if (a.itemCode.substr(0, 2) != b.itemCode.substr(0, 2)) return a.itemCode < b.itemCode;
      return a.description < b.description;
    });
  return lines;
}

// The history record of a period that closed on `closing` and has days.
bool historyOf(Date closing, SalesColumn& c) {
  tb::AreaGuard keep;
  if (!tb::SELECT("HIST")) return false;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    // The first record with the right date and some days wins; if there is none, the column's
    // takings stay as they were.
    if (tb::FIELDD(hist::CLOSDATE) != closing || tb::FIELDN(hist::NODAYS) == 0) continue;
    c.actual = tb::FIELDN(hist::TAKEINCL);
    c.result = tb::FIELDN(hist::RESULT);
    // Worked back from the result: takings of 1,000 with a result of -50 give an estimate of
    // 1,050.
    c.estimated = c.actual - c.result;
    return true;
  }
  return false;
}

// The sales figure of a column as the report prints it: in measures or units,
// scaled by the column's factor or averaged over its days.
double shown(const SalesLine& l, int k, const SalesColumn& c, const SalesChoice& choice) {
  // The yield turns units into measures: 3 units of yield 20 are 60 measures.
  const double quantity = l.sales[static_cast<std::size_t>(k)] * (choice.units ? 1 : l.yield);
  // An average ignores the column's factor: 60 measures over 30 days come to 14 a week.
  if (choice.average) return DIV(quantity, c.days) * choice.daysPerAverage;
  return quantity * c.factor;
}
double closingStock(const SalesLine& l, const SalesChoice& choice) {
  // Stock is a level at one moment, so neither a factor nor the days apply to it.
  return l.clos * (choice.units ? 1 : l.yield);
}
// A column prints its figures when it has days; the scaled reports also need a factor.
bool printsFigures(const SalesColumn& c, const SalesChoice& choice) {
  return c.days > 0 && (choice.average || c.hasFactor);
}

// Whole measures in measures, the quantity as it stands in units.
double asPrinted(double value, const SalesChoice& choice) { return choice.units ? value : ROUND(value, 0); }

void rightFigure(double row, double col, double value, const std::string& picture, int style = 0) {
  if (style)
    PSTEXTOUT(row, col, value, picture, 1, {}, {}, style);
  else
    PSTEXTOUT(row, col, value, picture, 1);
}

std::string title(const SalesChoice& choice) {
  // The average is tested before the other choices, and namesOf keeps the same order, so the page
  // title and the document name agree when several flags are set.
  if (choice.average) return choice.daysPerAverage == 1 ? "AVERAGE DAILY SALES" : "AVERAGE WEEKLY SALES";
  if (choice.per10000) return "SALES PER " + CURRENCY() + "10,000 TAKINGS";
  return choice.history ? "SALES HISTORY" : "SALES COMPARISONS";
}

std::string daysText(int days) { return "(" + std::to_string(days) + (days == 1 ? " day)" : " days)"); }

int totalDays(const SalesColumns& columns) {
  int total = 0;
  for (const SalesColumn& c : columns) total += c.days;
  return total;
}

void perPeriodHeadings(const SalesColumns& columns, const SalesChoice& choice) {
  PSFRAMEEX(4, 8, 6, 133);
  LABEL(5, 18, "Code", 1);
  LABEL(5, 20, "Description");
  LABEL(5, 48, "Size", 1);
  LABEL(5, 55, "Yield", 1);
  for (int k = 1; k <= kSalesColumns; ++k) {
    const SalesColumn& c = columns[static_cast<std::size_t>(k - 1)];
    // A period without days keeps its place but gets no date, so later columns do not shift.
    if (c.days > 0) LABEL(5, 55 + 9 * k, c.label.dmy(), 2);
  }
  LABEL(5, 123, choice.history ? "Total" : "Closing Stock", 2);
}

void sixPeriodHeadings(const SalesColumns& columns) {
  PSFRAMEEX(4, 6, 7, 135);
  const auto pair = [](double col, const char* top, const char* bottom, int justify) {
    LABEL(5, col, top, justify);
    LABEL(6, col, bottom, justify);
  };
  LABEL(5, 7, "Description");
  LABEL(5, 35, "Size", 1);
  pair(42, "Cost", "Price", 1);
  LABEL(5, 48, "Yield", 1);
  pair(53, "Bar", "Price", 2);
  LABEL(5, 60, "GP%", 2);
  pair(67, "Closing", "Stock", 2);
  pair(74, "Days", "Stock", 2);
  pair(81, "Average", "Weekly", 2);
  for (int k = 1; k <= kSalesColumns; ++k) {
    const SalesColumn& c = columns[static_cast<std::size_t>(k - 1)];
    // This layout shows a period as soon as it has a date, even with 0 days; sixPeriodRow makes
    // the same test and must stay in step.
    if (c.label.empty()) continue;
    LABEL(5, 81 + 8 * k, c.label.dmy(), 2);
    LABEL(6, 81 + 8 * k, daysText(c.days), 2);
  }
  std::string band = "  Actual Sales  (" + std::to_string(totalDays(columns)) + " days)  ";
  // Dashes fill the band to 74 characters, the odd one going to the right: a text of 27 leaves 47,
  // split 23 and 24.
  const std::size_t pad = band.size() < 74 ? 74 - band.size() : 0;
  band = std::string(pad / 2, '-') + band + std::string(pad - pad / 2, '-');
  LABEL(4, 109, band, 2);
}

// The takings rows of the per-period averages, on the first page.
int takingsRows(int row, const SalesColumns& columns, const SalesChoice& choice) {
  const std::string per = choice.daysPerAverage == 1 ? "Daily" : "Weekly";
  const struct {
    std::string text;
    // A pointer to member lets one loop print three different figures of a column.
    double SalesColumn::*figure;
  } rows[] = {{"Average Actual " + per + " Takings", &SalesColumn::actual},
              {"Average Estimated " + per + " Takings", &SalesColumn::estimated},
              {"Average " + per + " Surplus/Shortage", &SalesColumn::result}};
  for (const auto& r : rows) {
    LABEL(row, 14, r.text);
    for (int k = 1; k <= kSalesColumns; ++k) {
      const SalesColumn& c = columns[static_cast<std::size_t>(k - 1)];
      if (c.days > 0)
        rightFigure(row, 57 + 9 * k, DIV(c.*r.figure, c.days) * choice.daysPerAverage, "@Z 999999999");
    }
    ++row;
  }
  // Leaves two blank rows: started on row 8, the three rows end on 10 and the listing begins on
  // 13.
  return row + 2;
}

// Prints the listing page by page; answers the number of pages.
class SalesListing {
 public:
  SalesListing(const std::string& bar, const std::string& barName, const SalesColumns& columns,
               const SalesChoice& choice)
      : bar_(bar), barName_(barName), columns_(columns), choice_(choice) {}

  void print(const std::vector<SalesLine>& lines) {
    row_ = SALESHEADING(++page_, bar_, barName_, columns_, choice_);
    // Drawn here and not in newPage, so the takings stand on the first page alone.
    if (choice_.average && !choice_.sixPeriods) row_ = takingsRows(row_, columns_, choice_);
    std::string category;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const SalesLine& l = lines[i];
      const std::string code = l.itemCode.substr(0, 2);
      if (code != category) {
        // Totals are closed when the next category appears, so the first has nothing to close and
        // the last is closed after the loop.
        if (!category.empty()) endCategory();
        category = code;
        // An empty code asks for a plain page, because the category's own heading comes next.
        if (row_ >= kPageEnd) newPage("");
        CATEGORYHEADING(row_, descriptionColumn(), ITEMCATEGORY(l.itemCode));
        row_ += 2;
      }
      // The item's code makes the new page repeat its category heading as continued.
      if (row_ >= kPageEnd) newPage(l.itemCode);
      if (choice_.sixPeriods)
        sixPeriodRow(l);
      else
        perPeriodRow(l);
      ++row_;
    }
    if (!category.empty()) endCategory();
  }

 private:
  double descriptionColumn() const { return choice_.sixPeriods ? 7 : 20; }

  void newPage(const std::string& continuing) {
    row_ = SALESHEADING(++page_, bar_, barName_, columns_, choice_);
    if (continuing.empty()) return;
    CATEGORYHEADING(row_, descriptionColumn(), ITEMCATEGORY(continuing), true);
    row_ += 2;
  }

  void quantity(double value, double col, const SalesLine& l) {
    if (choice_.units)
      PRINTDOZEN(value, row_, col, 6, ITEMQTYMODE(l.itemCode), l.yield);
    else
      rightFigure(row_, col + 2, value, "@Z 99999999");
  }

  void perPeriodRow(const SalesLine& l) {
    // Kept after the row is done: endCategory prints the totals in units with the mode and yield
    // of the last item.
    mode_ = ITEMQTYMODE(l.itemCode);
    yield_ = l.yield;
    PSTEXTOUT(row_, 18, SAYCODE(l.itemCode), {}, 1);
    PRINTDESC(l.description, row_, 20);
    LABEL(row_, 48, trim(l.size), 1);
    FIGURE(row_, 54, l.yield, "999.9");
    double total = 0;
    for (int k = 1; k <= kSalesColumns; ++k) {
      const SalesColumn& c = columns_[static_cast<std::size_t>(k - 1)];
      if (!printsFigures(c, choice_)) continue;
      // Rounded before it is added, so the total equals the sum of the figures on the page: 10.4
      // and 10.4 print as 10 and 10 and total 20, not 21.
      const double value = asPrinted(shown(l, k - 1, c, choice_), choice_);
      if (value == 0) continue;
      if (choice_.units)
        PRINTDOZEN(value, row_, 55 + 9 * k, 6, mode_, l.yield);
      else
        rightFigure(row_, 57 + 9 * k, value, "@Z 99999999");
      totals_[static_cast<std::size_t>(k - 1)] += value;
      total += value;
    }
    // The last column holds the sum over the periods in a history and the closing stock in the
    // other reports.
    const bool scaled = !choice_.average && choice_.history;
    const double last = scaled ? total : closingStock(l, choice_);
    if (scaled) historyTotal_ += total;
    if (choice_.units)
      PRINTDOZEN(last, row_, scaled ? 124 : 126, scaled ? 8 : 6, mode_, l.yield);
    else
      rightFigure(row_, 126, asPrinted(last, choice_), scaled ? "@Z 9999999999" : "@Z 99999999");
  }

  void sixPeriodRow(const SalesLine& l) {
    const int n = ITEMCATEGORYNUMBER(l.itemCode);
    const int mode = ITEMQTYMODE(l.itemCode);
    PRINTDESC(l.description, row_, 7);
    LABEL(row_, 35, trim(l.size), 1);
    rightFigure(row_, 42, l.cost, "@Z 9999.99");
    FIGURE(row_, 47, l.yield, "999.9");
    rightFigure(row_, 55, DIV(l.sell, l.yield), "@Z 9999.99");
    // A category number of 0 divides by 1, which leaves the selling price as it is.
    const double gp = GPPERCENT(DIV(l.sell, n ? ATAX[n] : 1), l.cost, true);
    if (gp < 0)
      LABEL(row_, 60, "LOSS", 2);
    else
      FIGURE(row_, 61, gp, "@Z 9999.9");
    const double measure = choice_.units ? 1 : l.yield;
    if (choice_.units)
      PRINTDOZEN(l.clos, row_, 68, 6, mode, l.yield);
    else
      rightFigure(row_, 69, l.clos * measure, "@Z 99999999");
    // Days of stock are judged by the current period's sales and days, not by the longer average
    // beside them.
    const double days = DAYSSTOCK(columns_[0].days, n ? DISPLDAYS[n] : 1, l.sales[0], l.clos);
    rightFigure(row_, 75, days, "@Z 999");
    // A result of exactly 300 is shown as "300+".
    if (days == 300) AFTER("+");
    double sum = 0;
    for (double s : l.sales) sum += s;
    // All periods are pooled before dividing, so a long period weighs more than a short one: 540
    // measures over 180 days are 3 a day, or 21 a week.
    const double weekly = DIV(sum * measure, totalDays(columns_)) * 7;
    if (choice_.units)
      PRINTDOZEN(weekly, row_, 82, 6, mode, l.yield);
    else
      rightFigure(row_, 83, weekly, "@Z 99999999", 1);
    for (int k = 1; k <= kSalesColumns; ++k) {
      if (columns_[static_cast<std::size_t>(k - 1)].label.empty()) continue;
      // The quantity as sold, without the factor that the other layout applies.
      const double value = l.sales[static_cast<std::size_t>(k - 1)] * measure;
      if (choice_.units)
        PRINTDOZEN(value, row_, 82 + 8 * k, 6, mode, l.yield);
      else
        rightFigure(row_, 84 + 8 * k, value, "@Z 99999999");
    }
  }

  void endCategory() {
    // The six-period layout skips the rules and totals but still needs the reset and the spacing
    // below.
    if (!choice_.sixPeriods) {
      for (int k = 1; k <= kSalesColumns; ++k)
        if (columns_[static_cast<std::size_t>(k - 1)].days > 0) RULEACROSS(row_, 50 + 9 * k, 58 + 9 * k);
      const bool history = !choice_.average && choice_.history;
      if (history && historyTotal_ != 0) RULEACROSS(row_, 117, 127);
      ++row_;
      for (int k = 1; k <= kSalesColumns; ++k) {
        const SalesColumn& c = columns_[static_cast<std::size_t>(k - 1)];
        if (c.days <= 0) continue;
        const double total = totals_[static_cast<std::size_t>(k - 1)];
        if (choice_.units)
          PRINTDOZEN(total, row_, 55 + 9 * k, 6, mode_, yield_);
        else
          rightFigure(row_, 57 + 9 * k, total, "@Z 999999999");
      }
      if (history) {
        if (choice_.units)
          PRINTDOZEN(historyTotal_, row_, 124, 9, mode_, yield_);
        else
          rightFigure(row_, 126, historyTotal_, "@Z 99999999999");
      }
    }
    // Cleared for the next category, which would otherwise start from this one's sums.
    totals_.fill(0);
    historyTotal_ = 0;
    row_ += 2;
    if (row_ >= kPageEnd) row_ = kPageEnd;  // the next category begins a page
  }

  // These refer to the caller's objects, which must last until the printing is done.
  const std::string& bar_;
  const std::string& barName_;
  const SalesColumns& columns_;
  const SalesChoice& choice_;
  int page_ = 0;
  int row_ = kFirstRow;
  int mode_ = 0;
  double yield_ = 0;
  std::array<double, kSalesColumns> totals_{};
  double historyTotal_ = 0;
};

struct Names {
  std::string heading, session, document;
};
Names namesOf(const SalesChoice& c) {
  if (c.average && c.daysPerAverage != 1)
    return {std::string("Average Weekly Sales ") + (c.units ? "(units)" : "(measures)"), "Average Weekly Sales",
            std::string("AvWkySales") + (c.sixPeriods ? "6Period" : "")};
  if (c.average) return {"Average Daily Sales", "Average Daily Sales", std::string("AvDlySales") + (c.sixPeriods ? "6Period" : "")};
  if (c.per10000) return {"Sales per 10,000 T/s", "Sales per 10000 Takings", "Sales per 10000"};
  if (c.history) return {"Sales History", "Sales History", "Sales History"};
  // The name ends in a space because the bar may be added to it, as in "Sales 01".
  return {"Sales Comparisons", "Sales Comparison", "Sales "};
}

// The outcome steers the bar loop: Nil ends it, while NoLines and Cancelled let another bar be
// asked in a house with several.
enum class Outcome { Printed, Nil, NoLines, Cancelled };

// One bar's report. Deleted records are shown while it runs and hidden again
// however it ends.
Outcome printSales(bool standalone, const std::string& bar, const SalesChoice& choice) {
  const tb::DeletedGuard showDeleted(false);
  tb::AreaGuard keep;
  // Runs first, because the takings and the estimate are read from the bar's record afterwards,
  // here and in SALESCOLUMNS.
  BARCALC(bar);
  tb::SELECT(Area::Bars);
  // Without takings this period, the comparison factors would have nothing to scale to and the
  // sales per 10,000 no divisor.
  if (!SEEKEXACT(bar) || tb::FIELDN(bars::TAKEINC) == 0) {
    windows::messageBox("Takings this period are currently recorded as NIL\r\nSales Report cannot be produced",
                        "Error", windows::Buttons::Ok, windows::Icon::Stop);
    return Outcome::Nil;
  }
  const std::string barName = tb::FIELDC(bars::BARNAME);
  const std::vector<SalesLine> lines = readLines(bar, choice.sixPeriods);
  // Checked before the print session opens, so an empty bar does not start a document.
  if (lines.empty()) {
    windows::messageBox("No transactions found", "Error", windows::Buttons::Ok, windows::Icon::Stop);
    return Outcome::NoLines;
  }
  const SalesColumns columns = SALESCOLUMNS(bar, choice);
  const Names names = namesOf(choice);
  if (!BEGINREPORT(standalone, names.session, names.document + (HOUSETYPE() == 1 ? std::string() : bar)))
    return Outcome::Cancelled;
  SalesListing(bar, barName, columns, choice).print(lines);
  ENDPRINT(standalone);
  return Outcome::Printed;
}

}  // namespace

SalesColumns SALESCOLUMNS(const std::string& bar, const SalesChoice& choice) {
  SalesColumns columns{};
  tb::AreaGuard keep;
  double takings = 0;
  std::array<double, kSalesColumns> periodTakings{};
  // The comma selects the table first and then tests it; a bar that is not found leaves the
  // takings at 0 and the dates are still worked out.
  if (tb::SELECT(Area::Bars), tb::USED() && SEEKEXACT(bar)) {
    takings = tb::FIELDN(bars::TAKEINC);
    periodTakings[0] = takings;
    for (int k = 1; k < kSalesColumns; ++k) periodTakings[static_cast<std::size_t>(k)] = tb::FIELDN(kOldTakings[k - 1]);
    SalesColumn& now = columns[0];
    now.actual = takings;
    now.estimated = tb::FIELDN(bars::ESTIRECETL);
    const auto net = NETADJUSTMENTS();
    // The net adjustment joins the estimate before the result is taken, so the surplus or shortage
    // allows for it.
    if (const auto it = net.find(bar); it != net.end()) now.estimated += it->second;
    now.result = now.actual - now.estimated;
  }
  tb::SELECT(Area::Hous);
  if (!tb::USED()) return columns;
  // One more date than columns, because the days of a period are counted from the closing date
  // before it.
  std::array<Date, kSalesColumns + 1> dates{};  // the closing dates: this period's, then the opening dates
  dates[0] = READCLOSDATE();
  dates[1] = tb::FIELDD(hous::OPENDATE);
  for (int k = 2; k <= kSalesColumns; ++k) dates[static_cast<std::size_t>(k)] = tb::FIELDD("LASTDAT" + std::to_string(k));
  for (int k = 0; k < kSalesColumns; ++k) {
    if (k > 0 && columns[static_cast<std::size_t>(k - 1)].label.empty()) break;
    SalesColumn& c = columns[static_cast<std::size_t>(k)];
    c.label = dates[static_cast<std::size_t>(k)];
    // The first missing date ends the list; older columns stay without date or days and print
    // nothing.
    if (c.label.empty()) break;
    const Date before = dates[static_cast<std::size_t>(k + 1)];
    // This period's days are stored, the earlier ones are counted: closings on 3 March and 31
    // March give 28. Without an earlier date the column has a date but 0 days.
    c.days = k == 0 ? static_cast<int>(tb::FIELDN(hous::DAYS)) : (before.empty() ? 0 : c.label - before);
    const double t = periodTakings[static_cast<std::size_t>(k)];
    if (k == 0) {
      c.hasFactor = true;
      c.factor = choice.per10000 ? DIV(10000, takings) : 1;
    } else if (t != 0) {
      // A past period with no takings gets no factor, which leaves it blank in the scaled reports
      // and avoids dividing by zero.
      c.hasFactor = true;
      // For comparisons, takings of 12,000 now against 10,000 then give 1.2, so 50 sold print as
      // 60. Per 10,000, takings of 12,500 give 0.8, so 50 print as 40. History keeps the
      // quantities as sold.
      c.factor = choice.history ? 1 : choice.per10000 ? 10000 / t : takings / t;
      historyOf(c.label, c);
    }
  }
  return columns;
}

int SALESHEADING(int page, const std::string& bar, const std::string& barName, const SalesColumns& columns,
                 const SalesChoice& choice) {
  // Page 1 is drawn on the page that is already current; a page turn there would leave a blank
  // sheet in front.
  if (page > 1) PSNEWPAGE();
  PRINTTITLEHEADING(trim(barName).empty() ? std::string() : bar, barName, title(choice));
  LABEL(2, 68, choice.units ? "(in units)" : "(in measures)", 2);
  // The note holds for comparisons alone, since the other reports do not scale past sales to this
  // period's takings.
  const bool comparisons = !choice.average && !choice.per10000 && !choice.history;
  ITEMFOOTER(page, comparisons ? "NB. All sales figures are adjusted in line with latest period's takings for like comparison"
                               : "");
  if (choice.sixPeriods)
    sixPeriodHeadings(columns);
  else
    perPeriodHeadings(columns, choice);
  return kFirstRow;
}

void PRISALES(bool standalone, const SalesChoice& choice) {
  // Inside an open document there is no one to ask, so bar "01" is printed without the menu
  // heading or the bar loop.
  if (!standalone) {
    printSales(false, "01", choice);
    return;
  }
  // Covers the whole loop, including the bar prompt and the relating of transactions, where the
  // guard in printSales is not yet in force.
  const tb::DeletedGuard showDeleted(false);
  HEADING(namesOf(choice).heading);
  RELATETRANSACTIONS(false);
  for (;;) {
    const std::string bar = GETBAR(HOUSETYPE() == 2 ? 0 : 1);
    if (bar == "99") break;
    const Outcome outcome = printSales(true, bar, choice);
    HOUSELOC();
    if (outcome == Outcome::Nil || HOUSETYPE() == 1) break;
  }
  CLEARBELOW();
  HOUSELOC();
}

}  // namespace qv
