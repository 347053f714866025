/*
 * Prints the stock held at the close of the period, valued at cost, as a list by category with
 * category totals and a final total, for one bar or for the whole house. PRIINVEN settles the bar
 * and hands it to printList, which recalculates, copies the held lines into rows, and only then
 * opens the report and walks the rows. A Page carries the print position, page number and row
 * count through the walk, and the row and total helpers start further pages when they run out of
 * room. VALUATIONMENU offers the list, the certificate, or both in one document.
 */
#include "app/reports/items/PRIINVEN.h"

#include <vector>

#include "app/jobs/GETCODES.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/reports/items/ITEMLINE.h"
#include "app/reports/items/ITEMPAGE.h"
#include "app/reports/items/VALUCERT.h"
#include "app/results/BARCALC.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PRNDOZEN.h"
#include "app/toolkit/REPHEAD.h"
#include "app/toolkit/STATUS.h"
#include "platform/arith/ARITH.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

// Marks the whole-house list. It is not "00", which would be read here as an ordinary bar and list
// that bar's lines alone.
constexpr const char* kConsolidated = "90";
constexpr int kFirstRow = 9;
constexpr int kLastRow = 66;
// A heading takes two rows, so a category begun on row 62 still gets its first item on row 64
// instead of leaving the heading alone at the foot.
constexpr int kLastCategoryRow = 62;

// Columns from the base, for short and long descriptions.
struct Layout {
  bool food = false;  // gross profit only with selling prices
  // The frame columns are absolute; only the text columns below are shifted by base, through
  // Page::at.
  int cpi = 10, base = 3;
  int frameLeft = 5, frameRight = 77;
  // The last four are set only when food is true, and must be read only then.
  int desc, size, cost, closing, value, itemPrice = 0, yield = 0, selling = 0, gp = 0;
};

Layout layoutFor() {
  const bool longDesc = PLONGDESC();
  Layout l;
  if (STOCKTYPE() > 1 && PFOODSELL()) {
    l.food = true;
    l.cpi = 17;
    l.base = 6;
    l.frameLeft = 12;
    l.frameRight = 127;
    l.desc = longDesc ? 9 : 13;
    l.size = longDesc ? 50 : 41;
    l.cost = longDesc ? 56 : 47;
    l.closing = longDesc ? 66 : 57;
    l.value = longDesc ? 76 : 67;
    l.itemPrice = longDesc ? 87 : 78;
    l.yield = longDesc ? 96 : 87;
    l.selling = longDesc ? 105 : 96;
    l.gp = longDesc ? 114 : 105;
  } else {
    l.desc = longDesc ? 4 : 7;
    l.size = longDesc ? 41 : 35;
    l.cost = longDesc ? 47 : 42;
    l.closing = longDesc ? 57 : 52;
    l.value = longDesc ? 67 : 63;
  }
  return l;
}

// A row of the list: one line, or one item's lines of every bar added up.
struct ValuationRow {
  ItemLine item;
  double closing = 0;  // CLOS + CONTCLOS
  double value = 0;    // CLOSCOST
};

// The two closing figures are tested apart, so -2 and 2 still give a row although they add up to
// 0. Heading lines stay whatever their stock.
bool held(const ItemLine& l) { return l.f.clos != 0 || l.contclos != 0 || l.heading(); }

std::vector<ValuationRow> readRows(const std::string& bar) {
  std::vector<ValuationRow> rows;
  const bool consolidated = bar == kConsolidated;
  for (ItemLine& l : consolidated ? ALLLINES() : BARLINES(bar)) {
    if (!held(l)) continue;
    // Only the previous row is compared, so an item's lines must arrive next to each other. Bars
    // holding 5 and 3 become one row of 8, with the description, cost and selling price of the
    // first held line.
    if (consolidated && !rows.empty() && rows.back().item.code == l.code) {
      rows.back().closing += l.f.clos + l.contclos;
      rows.back().value += l.f.closcost;
      continue;
    }
    // Taken before the line is moved into the row, because the braces below are evaluated from
    // left to right.
    const double closing = l.f.clos + l.contclos, value = l.f.closcost;
    rows.push_back({std::move(l), closing, value});
  }
  return rows;
}

struct Page {
  // A reference, so the layout must outlive the page; printList declares it first.
  const Layout& l;
  std::string bar, barName;
  int page = 0;
  // Never reset between pages, so each footer shows the count so far, heading lines included.
  int itemRows = 0;
  double row = kFirstRow;

  int at(int col) const { return l.base + col; }

  void footer() {
    QVSQSETLPICPI(6, 17);
    RULEACROSS(69, 7, 135);
    LABEL(70, 7, "Ref:" + STOCKREF() + "    LC " + THREEDIGITS(itemRows));
    LABEL(70, 126, PAGETEXT(page));
  }

  // Closes the page before, if there is one, so the last page's footer is left to printList. The
  // first page is drawn on the page already current.
  void start() {
    if (page > 0) {
      footer();
      PSNEWPAGE();
    }
    ++page;
    PRINTTITLEHEADING(bar, barName, "STOCK ON HAND");
    LABEL(2, 68, "as at " + TEXTDATE(CDATE), 2);
    // Set again for each page, since the footer leaves its own pitch behind.
    QVSQSETLPICPI(6, l.cpi);
    PSFRAMEEX(4, l.frameLeft, 8, l.frameRight);
    LABEL(5, at(l.desc), "Description");
    LABEL(5, at(l.size), "Size", 1);
    LABEL(5, at(l.cost) + 2, "Cost", 1);
    LABEL(6, at(l.cost) + 2, "Price", 1);
    LABEL(5, at(l.closing) + 1, "Closing", 1);
    LABEL(6, at(l.closing) + 1, "Stock", 1);
    LABEL(5, at(l.value) + 3, "Valuation", 1);
    LABEL(6, at(l.value) + 2, "at Cost", 1);
    if (l.food) {
      LABEL(5, at(l.itemPrice) + 2, "Item", 1);
      LABEL(6, at(l.itemPrice) + 2, "Price", 1);
      LABEL(5, at(l.yield), "Yield", 2);
      LABEL(5, at(l.selling), "Selling", 2);
      LABEL(6, at(l.selling), "Price", 2);
      LABEL(5, at(l.gp) + 1, "GP%", 1);
    }
    row = kFirstRow;
  }
  bool atTop() const { return row == kFirstRow; }
  void heading(int category, bool continued) {
    CATEGORYHEADING(row, at(l.desc), category ? AGROUPNAME[category] : "", continued);
    row += 2;
  }
};

void itemRow(Page& p, const ValuationRow& r) {
  const Layout& l = p.l;
  const ItemLine& i = r.item;
  PRINTDESC(i.desc, p.row, p.at(l.desc));
  if (!i.heading()) {
    LABEL(p.row, p.at(l.size), trim(i.size), 1);
    FIGURE(p.row, p.at(l.cost), i.cost, "9999.999");
    PRINTDOZEN(r.closing, p.row, p.at(l.closing), 7, i.mode(), i.yield);
    FIGURE(p.row, p.at(l.value), r.value, "999999.99");
    if (l.food) {
      // A yield of 0 counts as 1, which also keeps the division below sound. A selling price of 12
      // with yield 4 shows an item price of 3.
      const double yield = i.yield == 0 ? 1 : i.yield;
      const double sell = i.f.sell;
      if (sell != 0) {
        FIGURE(p.row, p.at(l.itemPrice), sell / yield, "9999.99");
        FIGURE(p.row, p.at(l.selling), sell, "9999.99");
      }
      FIGURE(p.row, p.at(l.yield), yield, "999.9");
      // The tax divisor of the category is taken off the selling price first; category 0 has none
      // and uses 1.
      const double gp = GPPERCENT(DIV(sell, i.category ? ATAX[i.category] : 1.0), i.cost, true);
      if (gp < 0)
        LABEL(p.row, p.at(l.gp) + 1, "LOSS", 1);
      else
        FIGURE(p.row, p.at(l.gp), gp, "999.9");
    }
  }
  ++p.row;
  ++p.itemRows;
}

void categoryTotal(Page& p, int category, double total) {
  // The rule and figure follow a blank row: with the last item on row 20 they stand on 22 and 23,
  // and the next category starts on 25. From row 64 they just fit, on 65 and 66.
  if (p.row + 2 > kLastRow) {
    p.start();
    p.heading(category, true);
  } else if (p.atTop()) {
    p.heading(category, true);
  } else {
    ++p.row;
  }
  const int col = p.at(p.l.value);
  RULEACROSS(p.row, col - 7, col + 3);
  FIGURE(p.row + 1, col, total, "99999999.99");
  p.row += 3;
}

void grandTotal(Page& p, double total) {
  if (p.row + 2 > kLastRow) p.start();
  const int col = p.at(p.l.value);
  RULEACROSS(p.row, col - 7, col + 3);
  LABEL(p.row + 1, col - 10, "TOTAL STOCK ON HAND AT COST", 1, 1);
  FIGURE(p.row + 1, col, total, "999999999.99", 1);
  RULEACROSS(p.row + 2, col - 7, col + 3);
}

void printList(bool standalone, const std::string& bar) {
  // Leaves before a report is opened, so a bar without lines produces no page.
  if (bar != kConsolidated && !BARHASLINES(bar)) return;
  if (bar == kConsolidated)
    BARCALCALL();
  else
    BARCALC(bar);
  // The rows are copies, so the recalculation has to come first.
  const std::vector<ValuationRow> rows = readRows(bar);
  const bool multiBar = HOUSETYPE() != 1;
  if (!BEGINREPORT(standalone, bar == kConsolidated ? "Consolidated Valuation" : "Valuation for Bar " + bar,
                   "Valuation" + (multiBar ? bar : std::string())))
    return;
  const Layout layout = layoutFor();
  Page p{layout, bar, bar == kConsolidated ? "CONSOLIDATED REPORT" : REPORTBARNAME(bar)};
  p.start();
  // No category has this number, so even category 0 gets its heading.
  int category = -1;
  double categoryValue = 0, total = 0;
  bool any = false;
  for (const ValuationRow& r : rows) {
    const int c = r.item.category;
    if (c != category) {
      if (any) categoryTotal(p, category, categoryValue);
      any = false;
      categoryValue = 0;
      if (p.row > kLastCategoryRow) p.start();
      category = c;
      p.heading(category, false);
    } else if (p.row > kLastRow) {
      p.start();
      p.heading(category, true);
    }
    itemRow(p, r);
    categoryValue += r.value;
    total += r.value;
    any = true;
  }
  if (any) categoryTotal(p, category, categoryValue);
  // Printed even without rows, as a total of zero.
  grandTotal(p, total);
  p.footer();
  ENDPRINT(standalone);
}

// The bar the stocktaker wants listed: "90" consolidated, "" none.
std::string askBar() {
  if (HOUSETYPE() == 1) return "01";
  const auto answer = windows::messageBox("Produce Consolidated Valuation List for entire house?", "Valuation List",
                                          windows::Buttons::YesNoCancel, windows::Icon::Question);
  if (answer == windows::Answer::Yes) return kConsolidated;
  // Cancelling gives no bar, as does "99" from GETBAR below.
  if (answer != windows::Answer::No) return {};
  const std::string bar = GETBAR(HOUSETYPE() == 2 ? 0 : 1);
  return bar == "99" ? std::string() : bar;
}

}  // namespace

void VALUATIONMENU() {
  const MenuItems items = {"Valuation List", "Certificate of Valuation", "Certificate & Valuation List"};
  int choice = 1;
  for (;;) {
    HEADING("Valuation");
    const int picked = DISPMENU(choice, items);
    if (picked < 1 || picked > 3) return;
    choice = picked;
    if (picked == 1) {
      PRIINVEN(true);
    } else if (picked == 2) {
      VALUATIONCERT(true, true);
    } else if (BEGINREPORT(true, "Certificate and Valuation List", "Cert and Val")) {
      // Both parts are drawn as in-document reports, so this branch alone opens and ends the
      // document and sets the page break between them.
      BARCALCALL();
      VALUATIONCERT(false, true);
      PSNEWPAGE();
      PRIINVEN(false, kConsolidated);
      ENDPRINT(true);
    }
    HOUSELOC();
  }
}

void PRIINVEN(bool standalone, const std::string& bar) {
  if (!standalone) {
    // A blank bar means the whole house, which is how PRIFULLR asks for the list of a single-bar
    // house. No relation is set on this path; PRIFULLR does that beforehand.
    printList(false, trim(bar).empty() ? std::string(kConsolidated) : bar);
    return;
  }
  HEADING("Valuation List");
  RELATETRANSACTIONS(false);
  const std::string chosen = askBar();
  if (chosen.empty()) return;
  printList(true, chosen);
  HOUSELOC();
}

}  // namespace qv
