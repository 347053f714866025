/*
 * Prints a bar's extended stock sheet, in quantities or, as the cost variant, in values at cost.
 * printSheet takes the bar's lines, has sheetFor settle the layout for the whole sheet, and walks
 * the lines once, drawing items and closing each category with its totals. The Walk carries row,
 * page and final sums from one step to the next, and whatever draws moves its row on. Page breaks
 * are decided before drawing, so the functions that count rows must agree with those that print
 * them. The menu entries ask for bars first, while PRINTEXT and PRINTEXTCOST print a given one.
 */
#include "app/reports/items/PRIEXTEN.h"

#include <cstdio>
#include <vector>

#include "app/products/LINEVALS.h"
#include "app/house/INFOMENU.h"
#include "app/jobs/GETCODES.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/reports/items/ITEMLINE.h"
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
#include "platform/arith/ARITH.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

constexpr int kFirstRow = 8;
constexpr int kLastRow = 66;
constexpr int kLastStartRow = 63;  // a category or heading item starts no lower
// Red is in the lowest byte and blue in the highest, which gives 686090.
constexpr int kGreen = 10 + 120 * 256 + 10 * 65536;  // RGB 10, 120, 10
const std::string kBullet = "\x95";                  // code page 1252

// Columns that move right when the sheet has a supplier column.
struct Columns {
  int bullet, desc, size, costHead, cost, sellHead, sell, barHead, bar, gpHead, gp, openHead, open;
  int purcHead, inHead, transInHead2, outHead, outHead2, crCode, crDesc;
};
// The values are matched to the fields of Columns by position only, so a field added or moved
// there must be added or moved in both sets.
constexpr Columns kWithSupplier{11, 12, 40, 47, 45, 55, 53, 62, 61, 68, 69, 74, 78, 82, 82, 86, 91, 94, 13, 16};
constexpr Columns kWithoutSupplier{6, 7, 35, 42, 40, 51, 49, 58, 57, 66, 67, 73, 77, 81, 81, 85, 91, 94, 8, 11};
// From purchases rightwards the figures stand in the same place on both layouts.
constexpr int kPurc = 87, kCred = 96, kClos = 105, kSale = 114, kSaleSell = 125, kDays = 133;
constexpr int kTotalLabel = 122, kTotalValue = 130;

// How the sheet is laid out for the bar.
struct Sheet {
  std::string bar, barName;
  bool costVariant = false;
  bool mainstock = false;      // "00": no selling, bar price, GP% or sales values
  bool transfers = false;      // a bar of a house with mainstock: transfers in and out
  bool creditTypes = false;    // credit-type lines under items that have credits
  bool twelfths = false;       // some printed category shows twelfths
  // itemLine compares this address to decide whether to print the supplier, so it must point at
  // one of the two constants, not at a copy.
  const Columns* c = &kWithoutSupplier;
  std::vector<std::string> creditNames;  // types 1..9 from index 0
};

struct Totals {
  double open = 0, purc = 0, cred = 0, clos = 0, sale = 0;  // quantities, or values at cost
  double consumption = 0;                                   // the cost variant's sales-value column
  double saleSell = 0, closCost = 0, saleCost = 0;
  bool allDozen = true;  // every line of the category is counted in twelfths
  // Assigning a fresh object also sets allDozen back to true, which the next category needs.
  void clear() { *this = Totals{}; }
};

// What the walk has drawn so far.
struct Walk {
  double row = kFirstRow;
  int page = 0;
  int lines = 0;
  bool mustStockSeen = false;
  double finalSaleSell = 0, finalClosCost = 0, finalSaleCost = 0;
};

// Opening stock or purchases alone do not bring a line onto the sheet, whereas a heading is shown
// even with no figures. sheetFor and printSheet both use this test, so lines that are not printed
// cannot affect the layout.
bool includes(const ItemLine& l) {
  const LineFigures& f = l.f;
  return f.sale != 0 || f.clos != 0 || l.contclos != 0 || f.cred != 0 || l.contcred != 0 || l.heading();
}

// Counts the extra rows itemLine will draw, one for each credit type from 1 to 9 that is not 0.
// The two must stay in step, as the page break relies on this count. If the credit total is 0
// there are no such rows, even where single types cancel out.
int creditLinesOf(const Sheet& s, const ItemLine& l) {
  if (!s.creditTypes || l.credtl == 0) return 0;
  int n = 0;
  for (int t = 1; t <= 9; ++t)
    if (l.credits[static_cast<std::size_t>(t)] != 0) ++n;
  return n;
}

void headings(const Sheet& s) {
  const Columns& c = *s.c;
  PSFRAMEEX(4, 6, 7, 135);
  LABEL(5, c.desc, "Description");
  LABEL(5, c.size, "Size", 1);
  LABEL(5, c.costHead, "Cost", 1);
  LABEL(6, c.costHead, "Price", 1);
  if (!s.mainstock) {
    LABEL(5, c.sellHead, "Selling", 1);
    LABEL(6, c.sellHead, "Price", 1);
    LABEL(5, c.barHead, "Bar", 1);
    LABEL(6, c.barHead + 1, "Price", 1);
    LABEL(5, c.gpHead, "Gross", 2);
    LABEL(6, c.gpHead, "Profit%", 2);
  }
  LABEL(5, c.openHead, "Opening");
  LABEL(6, c.openHead + 1, "Stock");
  if (s.transfers) {
    LABEL(5, c.inHead, "Transfers");
    LABEL(6, c.transInHead2, "In");
    LABEL(5, c.outHead, "Transfers");
    LABEL(6, c.outHead2, "Out");
  } else {
    LABEL(5, c.purcHead, "Purchases");
    LABEL(5, 92, "Credits");
  }
  LABEL(5, 101, "Closing");
  LABEL(6, 102, "Stock");
  LABEL(5, 111, s.bar == "00" ? "Issues" : "Sales");
  if (s.costVariant) {
    LABEL(5, 121, "Sales Cost");
    LABEL(6, 121, "Calculated");
  } else if (!s.mainstock) {
    LABEL(5, 121, "Sales at");
    LABEL(6, 121, "Selling");
  }
  LABEL(5, kDays, "Days", 1);
  LABEL(6, kDays, "Stock", 1);
}

// Puts the footer on the page being left, which is why the first call draws none and the last page
// gets its footer from finalTotals.
void newPage(const Sheet& s, Walk& w) {
  if (w.page > 0) {
    EXTEFOOTER(w.page, 1, 6, w.mustStockSeen, s.twelfths);
    PSNEWPAGE();
  }
  ++w.page;
  PRINTHEADING(s.bar, s.barName);
  headings(s);
  w.row = kFirstRow;
}

void categoryHeading(const Walk& w, int category, bool continued) {
  // Category 0 has no group name and gets an empty one.
  CATEGORYHEADING(w.row, 7, category ? AGROUPNAME[category] : std::string(), continued);
}

void quantity(double value, double row, int col, const ItemLine& l, int width = 5) {
  PRINTDOZEN(value, row, col, width, l.mode(), l.yield);
}

void itemLine(const Sheet& s, Walk& w, const ItemLine& l) {
  const Columns& c = *s.c;
  const LineFigures& f = l.f;
  const double row = w.row;
  if (s.c == &kWithSupplier) LABEL(row, 7, l.supplier);
  if (l.keep == "M") {
    PSTEXTOUT(row, c.bullet, kBullet, "", 0, {}, {}, {}, kGreen);
    w.mustStockSeen = true;
  }
  if (l.heading()) {
    PSSETFONTSTYLE(4);
    PRINTDESC(l.desc, row, c.desc);
    PSSETFONTSTYLE(0);
  } else {
    PRINTDESC(l.desc, row, c.desc);
  }
  LABEL(row, c.size, trim(l.size), 1);
  FIGURE(row, c.cost, l.cost, "@Z 9999.99");
  // AFTER adds to the figure just printed, so it has to follow that FIGURE directly.
  if (l.cost != l.oldcost) AFTER("*");
  if (!s.mainstock) {
    FIGURE(row, c.sell, f.sell, "@Z 9999.99");
    if (f.sell != l.oldsell) AFTER("*");
    FIGURE(row, c.bar, DIV(f.sell, l.yield), "@Z 9999.99");
    if (!l.heading()) {
      // The selling price is divided by the category's tax factor first: 12.00 at a factor of 1.2
      // goes in as 10.00. Category 0 uses a factor of 1. A negative result is shown as LOSS.
      const double gp = GPPERCENT(DIV(f.sell, l.category ? ATAX[l.category] : 1.0), l.cost, true);
      if (gp < 0)
        LABEL(row, c.gpHead, "LOSS", 2);
      else
        FIGURE(row, c.gp, gp, "9999.9");
    }
  }
  const int lines = creditLinesOf(s, l);
  if (s.costVariant) {
    constexpr const char* money = "@Z 999999.99";
    FIGURE(row, c.open, f.opencost, money);
    FIGURE(row, kPurc, f.purccost, money);
    FIGURE(row, kCred, f.credcost, money);
    FIGURE(row, kClos, f.closcost, money);
    FIGURE(row, kSale, f.salecost, money);
    // Consumption worked out from stock movement: 100 opening and 50 purchases, less 10 credits
    // and 60 closing, give 80. It stands beside the sales cost for comparison.
    FIGURE(row, kSaleSell, (f.opencost + f.purccost) - (f.credcost + f.closcost), money);
  } else {
    quantity(f.open, row, c.open, l);
    quantity(f.purc + l.contpurc, row, kPurc, l);
    // With credit-type lines below, the total is left out here so that the column does not show
    // the same credits twice.
    if (lines == 0) quantity(f.cred + l.contcred, row, kCred, l);
    quantity(f.clos + l.contclos, row, kClos, l);
    quantity(f.sale, row, kSale, l);
    if (!s.mainstock) FIGURE(row, kSaleSell, f.salesell, "@Z 999999.99");
  }
  if (!l.heading()) {
    const double days =
        DAYSSTOCK(CDATE - ODATE, l.category ? DISPLDAYS[l.category] : 1.0, f.sale, f.clos + l.contclos);
    PSTEXTOUT(row, kDays, days, "@Z 999", 1);
    if (days == 300) AFTER("+");
  }
  ++w.row;
  ++w.lines;
  // These rows show quantities in the cost variant as well. A type beyond the list of names still
  // prints its code and quantity, without a description.
  for (int t = 1; t <= 9 && lines; ++t) {
    const double q = l.credits[static_cast<std::size_t>(t)];
    if (q == 0) continue;
    LABEL(w.row, c.crCode, "CR");
    if (static_cast<std::size_t>(t) <= s.creditNames.size())
      LABEL(w.row, c.crDesc, trim(s.creditNames[static_cast<std::size_t>(t - 1)]));
    quantity(q, w.row, kCred, l, 4);
    ++w.row;
  }
}

void addToTotals(Totals& t, const ItemLine& l, bool costVariant) {
  const LineFigures& f = l.f;
  if (costVariant) {
    t.open += f.opencost;
    t.purc += f.purccost;
    t.cred += f.credcost;
    t.clos += f.closcost;
    t.sale += f.salecost;
    t.consumption += (f.opencost + f.purccost) - (f.credcost + f.closcost);
  } else {
    t.open += f.open;
    t.purc += f.purc + l.contpurc;
    t.cred += f.cred + l.contcred;
    t.clos += f.clos + l.contclos;
    t.sale += f.sale;
  }
  // A single line not counted in twelfths is enough to clear the flag for the whole category.
  if (!ISDOZENFORM(l.mode(), l.yield)) t.allDozen = false;
  t.closCost += f.closcost;
  // An excluded group still counts in the column totals and in closing at cost, which are added
  // above; only the two sales sums leave it out.
  if (ISCONSEXCLUDED(l.group)) return;  // its sales count for nothing here
  t.saleSell += f.salesell;
  t.saleCost += f.salecost;
}

void moneyTotal(double row, const std::string& label, double value) {
  LABEL(row, kTotalLabel, label, 1);
  FIGURE(row, kTotalValue, value, "9999999.99");
}

void categoryTotals(const Sheet& s, Walk& w, const Totals& t, int category) {
  // The block needs rows w.row to w.row + 3. From row 63 it ends on 66 and fits; from row 64 it
  // goes to a new page under a continued heading.
  if (w.row + 3 > kLastRow) {
    newPage(s, w);
    categoryHeading(w, category, true);
    w.row += 2;
  }
  const double r = w.row;
  const Columns& c = *s.c;
  if (s.costVariant) {
    constexpr const char* money = "@Z 99999999.99";
    FIGURE(r, c.open, t.open, money);
    FIGURE(r, kPurc, t.purc, money);
    FIGURE(r, kCred, t.cred, money);
    FIGURE(r, kClos, t.clos, money);
    FIGURE(r, kSale, t.sale, money);
    FIGURE(r, kSaleSell, t.consumption, money);
  } else {
    const int mode = category ? static_cast<int>(FRACTION[category]) : kTenths;
    // The dozen yield lets the total be shown in twelfths only if every line was; otherwise a
    // yield of 0 is passed.
    const double yield = t.allDozen ? kDozenYield : 0;
    for (const auto& [value, col] : {std::pair{t.open, c.open}, {t.purc, kPurc}, {t.cred, kCred},
                                     {t.clos, kClos}, {t.sale, kSale}})
      PRINTDOZEN(value, r, col, 7, mode, yield);
  }
  if (!s.mainstock) moneyTotal(r + 1, "SALES AT SELLING", t.saleSell);
  moneyTotal(r + 2, "CLOSING AT COST", t.closCost);
  moneyTotal(r + 3, "SALES AT COST", t.saleCost);
  w.row = r + 4;
}

// The final totals have fixed places in rows 63 to 66, so a page whose next free row is past 63
// cannot take them.
void finalTotals(const Sheet& s, Walk& w) {
  if (w.row > kLastStartRow) newPage(s, w);
  LABEL(63, 7, "FINAL TOTALS", 0, 4);
  if (!s.mainstock) moneyTotal(64, "SALES AT SELLING", w.finalSaleSell);
  LABEL(65, 7, "LC " + THREEDIGITS(w.lines));
  moneyTotal(65, "CLOSING AT COST", w.finalClosCost);
  moneyTotal(66, "SALES AT COST", w.finalSaleCost);
  EXTEFOOTER(w.page, 1, 6, w.mustStockSeen, s.twelfths);
}

// Looks through all printed lines before anything is drawn, because one supplier or one category
// in twelfths changes the columns or footer of every page.
Sheet sheetFor(const std::string& bar, const std::vector<ItemLine>& lines, bool costVariant) {
  Sheet s;
  s.bar = bar;
  s.barName = REPORTBARNAME(bar);
  s.costVariant = costVariant;
  s.mainstock = bar == "00" && HOUSETYPE() == 2;
  s.transfers = HOUSETYPE() == 2 && bar != "00";
  s.creditTypes = (HOUSETYPE() != 2 || bar == "00") && !DIRECTPURC();
  for (const ItemLine& l : lines) {
    if (!includes(l)) continue;
    if (!l.supplier.empty()) s.c = &kWithSupplier;
    const int mode = l.mode();
    if (mode == kTwelfths || mode == kTwelfthsIfDozenElseTenths || mode == kTwelfthsIfDozenElseHundredths)
      s.twelfths = true;
  }
  if (s.creditTypes) s.creditNames = CREDITTYPES();
  return s;
}

void printSheet(bool standalone, const std::string& bar, bool costVariant) {
  const std::vector<ItemLine> lines = BARLINES(bar, true);
  const Sheet s = sheetFor(bar, lines, costVariant);
  const std::string title = costVariant ? "Extended Cost" : "Extended";
  const std::string document = title + (HOUSETYPE() == 1 ? "" : bar);
  if (!BEGINREPORT(standalone, title + " Sheets for Bar " + bar, document)) return;
  Walk w;
  Totals t;
  // No line is expected to have category -1, so the first one opens a category, even category 0.
  // The flag any keeps that first change from printing totals.
  int category = -1;
  bool any = false;
  auto endCategory = [&] {
    if (!any) return;
    categoryTotals(s, w, t, category);
    w.finalSaleSell += t.saleSell;
    w.finalClosCost += t.closCost;
    w.finalSaleCost += t.saleCost;
    t.clear();
    any = false;
  };
  for (const ItemLine& l : lines) {
    if (!includes(l)) continue;
    const bool newCategory = l.category != category;
    // Comes before the page test because the totals move w.row and may start a page themselves.
    if (newCategory) endCategory();
    const bool startsLow = (newCategory || l.heading()) && w.row > kLastStartRow;
    // An item stays together with its credit lines: at row 64 with three of them it would reach
    // row 67, so a new page starts. A new category or a heading item also moves on if it would
    // start below row 63.
    if (w.page == 0 || w.row + creditLinesOf(s, l) > kLastRow || startsLow) {
      const bool wasOpen = w.page > 0;
      newPage(s, w);
      if (wasOpen && !newCategory) {
        categoryHeading(w, category, true);
        w.row += 2;
      }
    }
    if (newCategory) {
      category = l.category;
      categoryHeading(w, category, false);
      w.row += 2;
    }
    itemLine(s, w, l);
    addToTotals(t, l, costVariant);
    any = true;
  }
  endCategory();
  // With no lines to print, the sheet still gets a page with headings for the final totals.
  if (w.page == 0) newPage(s, w);
  finalTotals(s, w);
  ENDPRINT(standalone);
}

// Asks bars until Esc, printing each one's sheet.
void askBars(bool costVariant) {
  HEADING(costVariant ? "Extended Cost" : "Extended Sheets");
  RELATETRANSACTIONS(true);
  for (;;) {
    const std::string bar = GETBAR(HOUSETYPE() == 2 ? 0 : 1);
    if (bar == "99") return;
    // A bar without lines leads back to the question, except in a house of type 1, which leaves
    // after one answer whether or not a sheet was printed.
    if (!BARHASLINES(bar)) {
      if (HOUSETYPE() == 1) return;
      continue;
    }
    printSheet(true, bar, costVariant);
    HOUSELOC();
    if (HOUSETYPE() == 1) return;
  }
}

}  // namespace

void PRIEXTEN() { askBars(false); }
void PRIEXTCOST() { askBars(true); }

void PRINTEXT(bool standalone, const std::string& bar) { printSheet(standalone, bar, false); }
void PRINTEXTCOST(bool standalone, const std::string& bar) { printSheet(standalone, bar, true); }

// The offsets let callers with another grid origin share the footer. The sheets here pass 1 and 6,
// which puts the rule on row 69 and the text on row 70.
void EXTEFOOTER(int page, double rowOffset, double colOffset, bool mustStock, bool twelfths) {
  const double rule = 68 + rowOffset, row = 69 + rowOffset;
  RULEACROSS(rule, 1 + colOffset, 129 + colOffset);
  LABEL(row, 1 + colOffset, "Ref:" + STOCKREF());
  // The notes start further left when the twelfths note is needed, to leave room for it at column
  // 98. With an offset of 6 the shift is 9 instead of 24.
  const double shift = (twelfths ? 3 : 18) + colOffset;
  const double b1 = (mustStock ? 25 : 10) + shift, b2 = (mustStock ? 50 : 39) + shift,
               b3 = (mustStock ? 70 : 61) + shift;
  if (mustStock) {
    PSTEXTOUT(row, 7 + shift, kBullet, "", 0, {}, {}, {}, kGreen);
    LABEL(row, 9 + shift, "Must Stock Item");
  }
  LABEL(row, b1, "* New Cost or Selling Price");
  LABEL(row, b2, "LOSS Non-profit item");
  char rate[16];
  // TAX() is a factor, so 1.2 is printed as 20.0; trim removes the padding that the width of 4
  // adds to shorter rates.
  std::snprintf(rate, sizeof rate, "%4.1f", (TAX() - 1) * 100);
  LABEL(row, b3, "GP% excludes " + trim(rate) + "% " + trim(TAXNAME()));
  if (twelfths) LABEL(row, 98 + colOffset, ": Fractions in twelfths");
  LABEL(row, 120 + colOffset, PAGETEXT(page));
}

}  // namespace qv
