/*
 * Prints the lines of bar "50" that have purchases or credits, with quantity, cost and selling
 * value in an OVER or a SHORT block. PRINTCEL reads everything into a Cellar first, then draws the
 * pages and finally the totals. Selling totals are summed from the lines, while cost totals come
 * from the bar's own record. The text grid is switched during a page: headings and footers use 6
 * lines per inch, the item lines and totals 8, so a row number has meaning only with the grid in
 * force.
 */
#include "app/reports/items/PRICELLA.h"

#include <string>
#include <vector>

#include "app/reports/audit/REPDRAW.h"
#include "app/reports/items/ITEMLINE.h"
#include "app/results/BARCALC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PRNDOZEN.h"
#include "app/toolkit/REPHEAD.h"
#include "app/jobs/GETCODES.h"
#include "fields/BARSMSTR.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace tb = qv::tables;
namespace bars = qv::fields::bars;

namespace qv {

namespace {

// Row 16 at 8 lines per inch is as far down as row 12 at 6, which is below the heading frame that
// ends at row 10.
constexpr int kFirstLineRow = 16;  // of the 8-lines-per-inch grid
constexpr int kLastLineRow = 81;
constexpr const char* kMoney = "@Z 99999999.99";

// The columns of the OVER and SHORT blocks: quantity, cost, selling.
struct Block {
  int quantity, cost, selling;
};
constexpr Block kOver{74, 85, 96};
constexpr Block kShort{107, 118, 129};

struct CellarLine {
  ItemLine item;
  bool over = false;  // no purchases: stock found
};

struct Cellar {
  std::vector<CellarLine> lines;
  double overSelling = 0, shortSelling = 0;
  double overCost = 0, shortCost = 0;  // CREDCOSTTL and PURCCOSTTL of bar "50"
};

// A line with neither purchases nor credits is dropped even if it has sales.
Cellar readCellar() {
  Cellar c;
  for (ItemLine& l : BARLINES("50")) {
    const LineFigures& f = l.f;
    if (f.sale == 0 && f.purc == 0 && f.cred == 0) continue;
    if (f.purc == 0 && f.cred == 0) continue;
    c.overSelling += f.cred * f.sell;
    c.shortSelling += f.purc * f.sell;
    c.lines.push_back({std::move(l), f.purc == 0});
  }
  tb::AreaGuard keep;
  if (tb::SELECT("BARS")) {
    const tb::ViewGuard view("BARS");
    // A filter left on the table could hide the record of bar "50". If the record is not found,
    // both cost totals stay 0.
    tb::CLEARFILTER();
    tb::SETORDER(1);
    if (tb::SEEK("50")) {
      c.overCost = tb::FIELDN(bars::CREDCOST.total());
      c.shortCost = tb::FIELDN(bars::PURCCOST.total());
    }
  }
  return c;
}

// Leaves the 8-line grid in force for the lines that follow. It starts no page itself, so
// continued() must do that first.
void pageHead() {
  QVSQSETLPICPI(6, 17);
  PRINTHEADING("", "");
  {
    const Grid80 grid;
    LABEL(4, 42, "CELLAR DIFFERENCES", 2, 4);
  }
  PSFRAMEEX(7, 6, 10, 135);
  LABEL(8, 13, "Item", 1);
  LABEL(8, 17, "Description");
  LABEL(8, 45, "Size", 1);
  LABEL(8, 49, "Cost");
  LABEL(8, 58, "Selling");
  const std::string banner = "<--------- O V E R -------->     <-------- S H O R T ------->";
  // Each character is placed on its own column to keep the banner over its blocks. OVER starts at
  // 71, and the second half, 33 characters on, starts at 104, the column of the SHORT quantity
  // heading.
  for (std::size_t i = 0; i < banner.size(); ++i)
    if (banner[i] != ' ') LABEL(8, 71 + static_cast<double>(i), std::string(1, banner[i]));
  LABEL(9, 13, "Code", 1);
  LABEL(9, 49, "Price");
  LABEL(9, 59, "Price");
  LABEL(9, 71, "Quantity");
  LABEL(9, 87, "Cost", 1);
  LABEL(9, 99, "Selling", 1);
  LABEL(9, 104, "Quantity");
  LABEL(9, 120, "Cost", 1);
  LABEL(9, 132, "Selling", 1);
  QVSQSETLPICPI(8, 17);
}

// Closes a page that the lines continue on.
void continued() {
  // The footer rows 69 and 70 are counted at 6 lines per inch; on the 8-line grid they would fall
  // among the item lines.
  QVSQSETLPICPI(6, 17);
  RULEACROSS(69, 7, 135);
  LABEL(70, 116, "Continued ...");
  PSNEWPAGE();
  pageHead();
}

void printLine(double row, const CellarLine& c) {
  const ItemLine& l = c.item;
  const LineFigures& f = l.f;
  LABEL(row, 13, SAYCODE(l.code), 1);
  PRINTDESC(l.desc, row, 17);
  LABEL(row, 45, trim(l.size), 1);
  FIGURE(row, 51, l.cost, "@Z 9999.99");
  FIGURE(row, 61, f.sell, "@Z 9999.99");
  if (c.over) {
    PRINTDOZEN(f.cred, row, kOver.quantity, 5, l.mode(), l.yield);
    FIGURE(row, kOver.cost, f.credcost, kMoney);
    FIGURE(row, kOver.selling, f.cred * f.sell, kMoney);
  } else {
    PRINTDOZEN(f.purc, row, kShort.quantity, 5, l.mode(), l.yield);
    FIGURE(row, kShort.cost, f.purccost, kMoney);
    FIGURE(row, kShort.selling, f.purc * f.sell, kMoney);
  }
}

void rules(double row, const Block& b) {
  RULEACROSS(row, b.cost - 6, b.cost + 3);
  RULEACROSS(row, b.selling - 6, b.selling + 3);
}
void pair(double row, const Block& b, double cost, double selling) {
  FIGURE(row, b.cost, cost, kMoney);
  FIGURE(row, b.selling, selling, kMoney);
}

// The totals under the two blocks and the net difference under the larger.
void totals(double r, const Cellar& c) {
  rules(r - 4, kOver);
  rules(r - 4, kShort);
  pair(r - 3, kOver, c.overCost, c.overSelling);
  pair(r - 3, kShort, c.shortCost, c.shortSelling);
  if (c.overSelling >= c.shortSelling) {
    pair(r - 2, kOver, c.shortCost, c.shortSelling);
    rules(r - 1, kOver);
    pair(r, kOver, c.overCost - c.shortCost, c.overSelling - c.shortSelling);
  } else {
    pair(r - 2, kShort, c.overCost, c.overSelling);
    rules(r - 1, kShort);
    pair(r, kShort, c.shortCost - c.overCost, c.shortSelling - c.overSelling);
  }
}

}  // namespace

// The order matters: the transactions are related first, then bar "50" is calculated, and only
// then does the report read the results.
void PRICELLA() {
  HEADING("Print Cellar Differences");
  RELATETRANSACTIONS(true);
  BARCALC("50");
  PRINTCEL(true);
}

void PRINTCEL(bool standalone) {
  const Cellar c = readCellar();
  if (!BEGINREPORT(standalone, "Cellar Differences", "Cellar")) return;
  pageHead();
  double row = kFirstLineRow;
  for (const CellarLine& line : c.lines) {
    // Tested before a line is drawn, so a full page is continued only when another line follows.
    if (row > kLastLineRow) {
      continued();
      row = kFirstLineRow;
    }
    printLine(row++, line);
  }
  // Keeps the five rows of totals on one page. After a last line on row 77, r would be 82, so they
  // move to a new page and start at its first line row.
  double r = row + 4;
  if (r > kLastLineRow) {
    continued();
    r = kFirstLineRow + 4;
  }
  totals(r, c);
  QVSQSETLPICPI(6, 17);
  RULEACROSS(69, 7, 135);
  LABEL(70, 107, std::to_string(c.lines.size()) + " Cellar Differences");
  ENDPRINT(standalone);
}

}  // namespace qv
