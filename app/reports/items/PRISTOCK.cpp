/*
 * Turns the item lines of a bar into worksheet pages and prints them. PRISTOCK picks the bars and
 * either opens a document or uses the caller's; sheetLines then builds a bar's complete list of
 * lines, padded to full sheets, and printBar walks that list, calling HEADERLINE at the top of a
 * sheet and printLine for a row. Two layouts run through all of it: the Geometry, taken from the
 * lines-per-sheet setting, and the column stops, taken from the worksheet kind and stock type.
 * Header, rules and lines agree only while they are given the same pair.
 */
#include "app/reports/items/PRISTOCK.h"

#include <cmath>
#include <cstdio>

#include "app/jobs/AREPFILE.h"
#include "app/jobs/GETCODES.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/reports/items/ITEMLINE.h"
#include "app/results/BARCALC.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PRNDOZEN.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "app/toolkit/STATUS.h"
#include "fields/ALLOMSTR.h"
#include "fields/BARSMSTR.h"
#include "fields/HOUSMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace tb = qv::tables;
namespace allo = qv::fields::allo;
namespace bars = qv::fields::bars;
namespace hous = qv::fields::hous;

namespace qv {

namespace {

constexpr int kStockForward = 1, kGoodsReceived = 2, kPluAudit = 3, kInformation = 4, kBlank = 9;
// Not a real page number: HEADERLINE prints "NEW ITEMS" in place of the page for it and, for Stock
// Forward, draws the shorter grid that leaves room for the summary.
constexpr int kNewItemPage = 9999;
constexpr int kMargin = 13;
constexpr int kFirstRow = 7;
// When NGRIDCOLOUR answers this, the frame, the rules and the split lines are all left out.
constexpr int kNoGrid = -255;

// The bottoms follow from the other figures: first row 7 plus lines times rowsPerLine, so 7 + 20 *
// 6 = 127, and for the new-item page 7 + 14 * 6 = 91. Change one of them and the others must
// follow, or the rules run past the frame.
struct Geometry {
  int lines = 20, lpi = 12, rowsPerLine = 6, frameBottom = 127, newItemBottom = 91, newItemRules = 14;
};
Geometry geometry(int linesPerSheet) {
  if (linesPerSheet == 30) return {30, 18, 6, 187, 145, 23};
  if (linesPerSheet == 40) return {40, 12, 3, 127, 91, 28};
  return {};
}
// A setting other than 30 or 40 counts as 20, which is also the default that geometry falls back
// to.
int linesPerSheet() {
  const int n = SFWDLINES();
  return n == 30 || n == 40 ? n : 20;
}

bool foodSelling() { return STOCKTYPE() > 1 && PFOODSELL(); }

// Offsets from the margin; the last is the right edge of the frame. A 0 after the first marks a
// column the layout does not have. It keeps its place so that the stop numbers mean the same in
// the three stock layouts: cost is at stop 6 in each, at 88, 81 or 111.
std::vector<int> stopsFor(int kind) {
  if (kind == kGoodsReceived || kind == kPluAudit) return {0, 8, 58, 66, 74, 82, 90, 98, 106, 114, 122};
  if (STOCKTYPE() == 1) return {0, 6, 58, 68, 78, 88, 97, 104, 113, 122};
  if (foodSelling()) return {0, 0, 61, 71, 0, 81, 90, 98, 107, 116};
  return {0, 0, 91, 0, 101, 111, 121};
}

// The column of stop n (from 1) plus an offset.
struct Stops {
  const std::vector<int>& s;
  double operator()(int n, double offset = 0) const {
    // With the liquor stops s(2, 3) is 13 + 6 + 3 = 22. A stop beyond the list counts as 0 and
    // lands on the margin instead of reading outside the vector.
    const auto i = static_cast<std::size_t>(n - 1);
    return kMargin + (i < s.size() ? s[i] : 0) + offset;
  }
};

// Grey prints as the kit's lighter grey on split lines.
int splitColour(int grid) { return grid == -9 ? -8 : grid; }

// The marker decides which fields of a SheetLine count: item for Item, label for Heading, and
// label, name and value for Adjustment. A default line is Blank, which the padding and the
// category gaps rely on.
enum class Marker { Item, Blank, Heading, Adjustment };
struct SheetLine {
  Marker kind = Marker::Blank;
  ItemLine item;
  std::string label, name;
  double value = 0;
};

// A line whose figures are all zero still gets its place when the item is marked as kept.
bool onSheet(const ItemLine& l) {
  const LineFigures& f = l.f;
  return f.open != 0 || f.sale != 0 || f.clos != 0 || f.cred != 0 || l.kept();
}

// The named adjustment and allowance rows, or the bar's titled allowances.
std::vector<SheetLine> adjustmentLines(const std::string& bar) {
  std::vector<SheetLine> out;
  tb::AreaGuard keep;
  // Liquor houses keep these as rows of ALLO, any number per bar; the other stock types have five
  // numbered fields in the bar's own record.
  if (STOCKTYPE() == 1) {
    if (!tb::SELECT("ALLO")) return out;
    const tb::ViewGuard view("ALLO");
    tb::CLEARFILTER();
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      if (tb::FIELDC(allo::BAR) != bar || trim(tb::FIELDC(allo::NAME)).empty()) continue;
      SheetLine l;
      l.kind = Marker::Adjustment;
      l.label = tb::FIELDL(allo::ISALLOW) ? "Allowance" : "Adjustment";
      l.name = trim(tb::FIELDC(allo::NAME));
      l.value = tb::FIELDN(allo::VALUE);
      out.push_back(l);
    }
    // The heading is put in front only when there is something under it, so an empty answer means
    // that there is nothing to print.
    if (!out.empty()) out.insert(out.begin(), SheetLine{Marker::Heading, {}, "Adjustments & Allowances", "", 0});
    return out;
  }
  if (!tb::SELECT("BARS")) return out;
  const tb::ViewGuard view("BARS");
  tb::CLEARFILTER();
  tb::SETORDER(1);
  if (!tb::SEEK(bar)) return out;
  // An amount without a title is passed over. The label keeps the field's number, so titles in
  // fields 1 and 3 print as 1 and 3.
  for (int n = 1; n <= 5; ++n) {
    const std::string title = trim(tb::FIELDC("ALLO" + std::to_string(n) + "TITLE"));
    if (title.empty()) continue;
    out.push_back({Marker::Adjustment, {}, std::to_string(n), title + (STOCKTYPE() == 1 ? " @ cost" : " @ retail"),
                   tb::FIELDN("ALLO" + std::to_string(n))});
  }
  if (!out.empty()) out.insert(out.begin(), SheetLine{Marker::Heading, {}, "Allowances", "", 0});
  return out;
}

// 23 lines at 20 per sheet grow to 40. A list that already ends on a full sheet, or is empty,
// stays as it is.
void fillSheet(std::vector<SheetLine>& lines, int perSheet) {
  while (lines.size() % static_cast<std::size_t>(perSheet) != 0) lines.push_back({});
}

// Every printed line of a bar's sheets, built before any is printed.
std::vector<SheetLine> sheetLines(int kind, const std::string& bar, int perSheet) {
  std::vector<SheetLine> out;
  const auto per = static_cast<std::size_t>(perSheet);
  if (kind == kBlank) {
    out.resize(per);
    return out;
  }
  const bool gaps = STKFWDGAPS();
  int category = -1;
  for (ItemLine& l : BARLINES(bar)) {
    if (!onSheet(l)) continue;
    // A blank line parts two categories, but not at the top of a sheet, where it would waste the
    // first row, nor before the first item, when category is still -1.
    if (gaps && category != -1 && l.category != category && out.size() % per != 0) out.push_back({});
    category = l.category;
    SheetLine s;
    s.kind = Marker::Item;
    // The item is moved out, so l must not be read after this; its category was noted above for
    // the next round.
    s.item = std::move(l);
    out.push_back(std::move(s));
  }
  if (gaps && out.size() % per != 0) out.push_back({});
  if (kind == kStockForward && bar != "00") {
    const std::vector<SheetLine> adjustments = adjustmentLines(bar);
    if (!adjustments.empty()) {
      // Keeps the adjustments together on one sheet where they fit. With 20 per sheet and 34 lines
      // so far, 14 rows are used and 6 free: a block of 7 fills the sheet up and starts on the
      // next, while a block of 6 goes straight on. When used is 0 the block begins a new sheet
      // anyway.
      const std::size_t used = out.size() % per;
      const std::size_t free = used == 0 ? 0 : per - used;
      if (used != 0 && free < adjustments.size()) fillSheet(out, perSheet);
      out.insert(out.end(), adjustments.begin(), adjustments.end());
    }
  }
  fillSheet(out, perSheet);
  return out;
}

// Right-aligned in three places, so that page 7 prints as "Page  7" and the numbers line up from
// sheet to sheet.
std::string threePlaces(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", n);
  return text;
}

std::string periodDays() {
  const int days = CDATE - ODATE;
  return std::to_string(days) + (days == 1 ? " Day" : " Days");
}

void columnHeadings(int kind, const std::string& bar, const Stops& s) {
  const bool st1 = STOCKTYPE() == 1, food = foodSelling();
  // The mainstock of a house with a cellar has no GP% column. The same test stands in
  // itemLineKind1 and the two must stay alike, or figures appear without a heading.
  const bool mainstock2 = bar == "00" && HOUSETYPE() == 2;
  if (kind == kStockForward) {
    if (st1) LABEL(4, s(1, 3), "Qty/B", 2);
    if ((st1 || food) && !mainstock2) LABEL(4, s(2, 3), "GP%", 2);
    LABEL(4, s(2, 12), "Code", 1);
    LABEL(4, s(2, 18), "Size", 1);
    LABEL(4, s(2, 20), "Description");
    LABEL(4, s(3, 5), st1 ? "Open/Purc" : "Opening", 2);
    LABEL(4, s(3, 15), st1 ? "Cred/Clos" : "Closing", 2);
    if (st1) LABEL(4, s(5, 5), bar == "00" ? "Out" : "Sales", 2);
    LABEL(4, s(6, 5), "Cost", 2);
    if (st1 || food) {
      LABEL(4, s(7, 4), "Yield", 2);
      if (bar != "00") {
        LABEL(4, s(8, 5), "Bar", 2);
        LABEL(4, s(9, 5), "Selling", 2);
      }
    }
  } else if (kind == kGoodsReceived) {
    LABEL(4, s(1, 6), "COST", 1);
    LABEL(4, s(3, -2), "DELIVERY DATE ->", 1);
  } else if (kind == kPluAudit) {
    LABEL(4, s(1, 4), "YIELD", 2);
    LABEL(4, s(3, -2), "Bar Price", 1);
    LABEL(4, s(4, -2), "Sales", 1);
  }
}

// The split lines of one sheet line (kind 1).
void splitLines(double r, const Stops& s, const Geometry& g, int grid) {
  if (grid == kNoGrid) return;
  const int colour = splitColour(grid);
  // The vertical line halves the stock cell for its whole height, with the carried-forward figure
  // to its left.
  PSLINE(r, s(3, 16), r + g.rowsPerLine, s(3, 16), 0.25, colour);
  // Starts two rows lower, because the last sale or "NIL" is printed at row r right where this
  // line would run.
  if (STOCKTYPE() == 1) PSLINE(r + 2, s(5, 6), r + g.rowsPerLine, s(5, 6), 0.25, colour);
}

void starIf(bool changed) {
  if (changed) AFTER("*");
}

void itemLineKind1(double r, const ItemLine& l, const std::string& bar, const Stops& s, const Geometry& g) {
  const bool st1 = STOCKTYPE() == 1, food = foodSelling();
  const bool mainstock2 = bar == "00" && HOUSETYPE() == 2;
  const LineFigures& f = l.f;
  if (st1) FIGURE(r, s(1, 4), l.qtypb, "@Z 999.9");
  if ((st1 || food) && !mainstock2) {
    // The selling price is divided by the tax factor of the item's category before it is set
    // against the cost; category 0 has no factor and uses 1. A negative percentage is printed as
    // the word "LOSS".
    const double gp = GPPERCENT(DIV(f.sell, l.category ? ATAX[l.category] : 1.0), l.cost, true);
    if (gp < 0)
      LABEL(r, s(2, 3), "LOSS", 2);
    else
      FIGURE(r, s(2, 4), gp, "@Z 999.9");
  }
  LABEL(r, s(2, 13), SAYCODE(l.code), 1);
  // AFTER takes no position, so it has to follow directly on the print it belongs to; a print in
  // between would move the mark to another column.
  if (!l.keep.empty()) AFTER(l.keep);
  LABEL(r, s(2, 19), trim(l.size), 1);
  PRINTDESC(l.desc, r, s(2, 20), PLONGDESC() ? 6 : 2);
  LABEL(r, s(3, -5), l.supplier);
  // The closing stock of the last stocktake goes under the opening heading: it is what the new
  // period starts with.
  PRINTDOZEN(f.clos, r, s(3, 7), 5, l.mode(), l.yield);
  splitLines(r, s, g, NGRIDCOLOUR());
  if (st1) {
    if (f.sale == 0)
      LABEL(r, s(5, 7), "NIL", 1);
    else
      PRINTDOZEN(f.sale, r, s(5, 6), 5, l.mode(), l.yield);
  }
  FIGURE(r, s(6, 5), l.cost, "@Z 9999.99");
  // A star tells the stocktaker that the cost differs from the earlier one held with the item; the
  // selling price below is marked the same way.
  starIf(l.cost != l.oldcost);
  if (st1 || food) {
    FIGURE(r, s(7, 5), l.yield, "@Z 999.9");
    if (!mainstock2) {
      FIGURE(r, s(8, 5), l.barprice, "@Z 9999.99");
      FIGURE(r, s(9, 5), f.sell, "@Z 9999.99");
      starIf(f.sell != l.oldsell);
    }
  }
}

void itemLineKind23(double r, int kind, const ItemLine& l, const Stops& s) {
  // Both kinds share one set of stops, so the first column carries the cost for Goods Received and
  // the yield for PLU Audit.
  FIGURE(r, s(1, 5), kind == kGoodsReceived ? l.cost : l.yield, "@Z 999.99");
  LABEL(r, s(2, 6), SAYCODE(l.code), 1);
  if (!l.keep.empty()) AFTER(l.keep);
  LABEL(r, s(2, 12), trim(l.size), 1);
  PRINTDESC(l.desc, r, s(2, 13));
  if (kind == kGoodsReceived) {
    LABEL(r, s(3, -5), l.supplier);
  } else {
    FIGURE(r, s(3, -4), l.barprice, "@Z 9999.99");
    // Sales are turned into yield units to compare with the till: 3 sold of an item with a yield
    // of 24 prints 72.
    PSTEXTOUT(r, s(4, -5), l.yield * l.f.sale, "@Z 999999", 2);
  }
}

void printLine(double r, int kind, const SheetLine& line, const std::string& bar, const Stops& s, const Geometry& g) {
  // PSSETFONT answers the font that was in force. It is put back at the end, so the next page's
  // header does not come out in the line font.
  const printing::Font was = PSSETFONT("Arial", PSFWDBOLD() ? 1 : 0, 8.5);
  switch (line.kind) {
    case Marker::Item:
      if (kind == kStockForward || kind == kBlank)
        itemLineKind1(r, line.item, bar, s, g);
      else
        itemLineKind23(r, kind, line.item, s);
      break;
    case Marker::Heading: LABEL(r, s(2, 7), line.label, 0, 4); break;
    case Marker::Adjustment:
      LABEL(r, s(2, 7), line.label);
      FIGURE(r, s(2, 24), line.value, "9999999.99");
      LABEL(r, s(2, 28), line.name);
      break;
    case Marker::Blank: break;
  }
  PSSETFONT(was.name, was.style, was.size);
}

// ---------------------------------------------------------------- the summary

struct Summary {
  // Set from the till type of the bar asked for. The figures below stay 0 when the bar's record
  // cannot be found, so the summary still prints.
  bool tills = false;
  double tillTotal = 0, tillDifference = 0;
  double takeInc = 0, takeExc = 0, stockOnHand = 0, consumption = 0, receipts = 0, netAdjustments = 0;
  double result = 0, grossProfit = 0;
};

// Works on the BARS record currently selected, so the caller must have positioned it. The opening
// amounts are taken off the till total for till type 1 alone. Takings of 1000, tills of 1050 and
// 60 of opening amounts give 1000 - 990 = 10, printed as "Over".
double tillDifference(double& total) {
  total = 0;
  for (int n = 1; n <= 10; ++n) total += tb::FIELDN(bars::TILL[n]);
  const double open = tb::FIELDN(bars::TILLTYPE) == 1 ? tb::FIELDN(bars::TILLADJUST) + tb::FIELDN(bars::TILLOPEN) : 0;
  return tb::FIELDN(bars::TAKEINC) - (total - open);
}

double netAdjustments(const std::string& bar) {
  double net = 0;
  tb::AreaGuard keep;
  if (!tb::SELECT("ALLO")) return 0;
  const tb::ViewGuard view("ALLO");
  tb::CLEARFILTER();
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (bar == "00" || tb::FIELDC(allo::BAR) == bar)
      net += tb::FIELDL(allo::ISALLOW) ? -tb::FIELDN(allo::VALUE) : tb::FIELDN(allo::VALUE);
  return net;
}

Summary summaryOf(const std::string& bar) {
  Summary s;
  // For bar "00" and in a single-bar house the figures are summed over all the bar records.
  const bool whole = bar == "00" || HOUSETYPE() == 1;
  if (STOCKTYPE() == 1) {
    // Recalculated before BARS is selected and positioned below, so that the calculation cannot
    // move the record being read.
    if (whole) BARCALCALL();
    else BARCALC(bar);
  }
  tb::AreaGuard keep;
  if (!tb::SELECT("BARS")) return s;
  const tb::ViewGuard view("BARS");
  tb::CLEARFILTER();
  tb::SETORDER(1);
  if (tb::SEEK(bar)) s.tills = tb::FIELDN(bars::TILLTYPE) != 0;
  if (STOCKTYPE() == 1) {
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      const std::string code = tb::FIELDC(bars::BAR);
      if (!whole && code != bar) continue;
      s.stockOnHand += tb::FIELDN(bars::STOCHAND.total());
      // The order of the two skips decides what a bar adds: bar 00 stock on hand alone, bar 50
      // also consumption and receipts, and the others takings and tills as well.
      if (code == "00") continue;
      s.consumption += tb::FIELDN(bars::CONSCOST.total());
      s.receipts += tb::FIELDN(bars::ESTIRECE.total());
      if (code == "50") continue;
      s.takeInc += tb::FIELDN(bars::TAKEINC);
      s.takeExc += tb::FIELDN(bars::TAKEEXC);
      if (tb::FIELDN(bars::TILLTYPE) != 0) {
        double total = 0;
        s.tillDifference += tillDifference(total);
        s.tillTotal += total;
      }
    }
    s.netAdjustments = netAdjustments(bar);
    // The net adjustments go into the receipts before the result is taken. With takings of 1000,
    // receipts of 980 and an allowance of 20, receipts become 960 and the result is a surplus of
    // 40.
    s.receipts += s.netAdjustments;
    s.result = s.takeInc - s.receipts;
    s.grossProfit = s.takeExc - s.consumption;
    return s;
  }
  if (!tb::SEEK(bar)) return s;
  double total = 0;
  s.tillDifference = tillDifference(total);
  s.tillTotal = total;
  s.takeInc = tb::FIELDN(bars::TAKEINC);
  s.takeExc = tb::FIELDN(bars::TAKEEXC);
  double purchases = 0, credits = 0;
  for (int n = 1; n <= 5; ++n) purchases += tb::FIELDN("PURC" + std::to_string(n));
  for (int n = 1; n <= 3; ++n) credits += tb::FIELDN("CRED" + std::to_string(n));
  s.stockOnHand = tb::FIELDN(bars::STOCHAND.total());
  // Cost of sales is opening stock plus purchases, less credits and closing stock. Opening 500,
  // purchases 300, credits 20 and closing 480 make 300, so takings of 1000 before tax leave a
  // gross profit of 700. The result and receipts stay 0 here, and printSummary does not print them
  // for these stock types.
  s.grossProfit = s.takeExc - ((tb::FIELDN(bars::OPENSTOCK) + purchases) - (credits + s.stockOnHand));
  return s;
}

std::string twoDecimals(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}
std::string oneDecimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

void printSummary(const std::string& bar, int linesPerSheetNow) {
  const Summary s = summaryOf(bar);
  // The summary starts just under the shortened new-item grid, which ends at row 145 with 30 lines
  // and at 91 otherwise. Move newItemBottom and this row has to move too.
  const double R = linesPerSheetNow == 30 ? 152 : 93;
  const bool overall = bar == "00";
  constexpr double c = 113;
  if (s.tills) {
    LABEL(R, 98, "TILLS", 2, 4);
    for (int n = 1; n <= 8; ++n) LABEL(R + 3 * n, 87, std::to_string(n));
    RULEACROSS(R + 27, 87, 109);
    RULEACROSS(R + 33, 87, 109);
    FIGURE(R + 31, 105, s.tillTotal, "@Z 999999999.99");
    LABEL(R + 31, c, overall ? "Overall Till Recon." : "Till Reconciliation", 0, 4);
    LABEL(R + 33, c, twoDecimals(std::abs(s.tillDifference)) + (s.tillDifference > 0 ? " Over" : " Short"));
  }
  LABEL(R, c, "LAST STOCK (" + periodDays() + ")", 0, 4);
  LABEL(R + 3, c, "Stock Auditor: " + trim(INITIALS));
  LABEL(R + 7, c, "Takings (Incl. " + trim(TAXNAME()) + ")", 0, 4);
  LABEL(R + 9, c, twoDecimals(s.takeInc));
  if (STOCKTYPE() == 1) {
    LABEL(R + 13, c, overall ? "Overall Result" : "Result", 0, 4);
    // The sign becomes a word and the amount prints positive: -25 on takings of 5000 reads "25.00
    // SHORTAGE  0.5%". The percentage is left out when there are no takings to divide by.
    std::string result = twoDecimals(std::abs(s.result)) + (s.result < 0 ? " SHORTAGE" : " SURPLUS");
    if (s.takeInc != 0) result += "  " + oneDecimal(std::abs(s.result) * 100 / s.takeInc) + "%";
    LABEL(R + 15, c, result);
    LABEL(R + 19, c, std::string(overall ? "Overall " : "") + (s.grossProfit < 0 ? "Gross Loss" : "Gross Profit"), 0, 4);
  } else {
    LABEL(R + 17, c, s.grossProfit < 0 ? "Gross Loss" : "Gross Profit", 0, 4);
    LABEL(R + 19, c, "(before allowances)");
  }
  LABEL(R + 21, c, twoDecimals(s.grossProfit) + "  " + oneDecimal(DIV(s.grossProfit * 100, s.takeExc)) + "%");
  LABEL(R + 25, c, overall ? "Overall Stock on Hand" : "Stock on Hand", 0, 4);
  LABEL(R + 27, c, twoDecimals(s.stockOnHand));
}

// ---------------------------------------------------------------- information sheet

std::string houseField(const std::string& name) {
  tb::AreaGuard keep;
  // A missing table, record or field answers an empty string, so the callers print house fields
  // without checking, and infoPage then answers no.
  if (!tb::AREAOF("HOUS") || !tb::SELECT("HOUS") || tb::ISEOF() || !tb::FIELDEXISTS(name)) return {};
  return trim(tb::FIELDC(name));
}

std::string twoDigit(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

void informationSheet() {
  QVSQSETLPICPI(6, 10);
  LABEL(4, 7, "House Number");
  LABEL(4, 20, ":");
  LABEL(4, 22, HOUSE());
  LABEL(6, 7, "House Name");
  LABEL(6, 20, ":");
  LABEL(6, 22, trim(HNAME));
  LABEL(7, 22, trim(LOCTN));
  // Columns count in the pitch in force, so the calls that change it must stay where they are
  // among the labels.
  QVSQSETLPICPI(6, 17);
  auto item = [](double row, const std::string& label, const std::string& value) {
    LABEL(row, 13, label);
    LABEL(row, 26, ":");
    LABEL(row, 28, value);
  };
  const int type = STOCKTYPE();
  item(9, "Stock Type", type == 1 ? "Liquor" : type == 2 ? "GP only - Food" : "GP only - Non-Food");
  const int ht = HOUSETYPE();
  item(10, "Structure", ht == 1 ? "Single Bar" : ht == 2 ? "Multi-bar with mainstock" : "Multi-bar without mainstock");
  for (int n = 1; n <= 2; ++n) {
    const std::string title = houseField("TITLE" + std::to_string(n));
    LABEL(10 + n, 66, title + (title.empty() ? "" : " - ") + houseField("CONTACT" + std::to_string(n)));
  }
  item(12, "Address", houseField("ADDRESS1"));
  for (int n = 2; n <= 4; ++n) LABEL(11 + n, 28, houseField("ADDRESS" + std::to_string(n)));
  LABEL(16, 28, houseField("POSTCODE"));
  for (int n = 1; n <= 3; ++n) {
    const std::string label = houseField("TELDESC" + std::to_string(n));
    if (!label.empty()) {
      LABEL(13 + n, 66, label);
      LABEL(13 + n, 79, ":");
    }
    LABEL(13 + n, 81, houseField("TEL" + std::to_string(n)));
  }
  item(19, "Last Stock", ODATE.dmy() + " to " + CDATE.dmy() + "  (" + periodDays() + ")");
  LABEL(19, 66, "This Stock");
  LABEL(19, 79, ":");
  // The end date and the number of days are not known yet; the slashes and the rules under them
  // leave space to write them in.
  LABEL(19, 81, CDATE.dmy() + " to ");
  LABEL(19, 98, "/");
  LABEL(19, 104, "/");
  LABEL(19, 117, "Days");
  RULEACROSS(20, 93, 109);
  RULEACROSS(20, 111, 115);
  item(20, "Stock Auditor", trim(INITIALS));

  const std::vector<std::string> audit = MAKEAUDREP();
  // Lines of nothing but blanks do not count as an audit report. The answer decides the layout
  // below: notes beside the report, or notes alone in larger type.
  bool anyAudit = false;
  for (const std::string& l : audit)
    if (!trim(l).empty()) anyAudit = true;
  double notesCol = 13;
  if (anyAudit) {
    LABEL(24, 66, "AUDIT REPORT FROM LAST STOCKTAKE", 0, 4);
    AFTER(":");
    const std::string font = AREPFONT() == 1 ? "Verdana" : FIXEDFONT();
    // At most 40 lines, which fill rows 26 to 65; the rest of a longer report is not printed.
    for (std::size_t i = 0; i < audit.size() && i < 40; ++i) {
      std::string text = audit[i];
      const bool heading = ISAUDITHEADING(text);
      // Cuts the heading mark up to and including ">". Without a ">" find answers npos, npos + 1
      // is 0, and nothing is cut.
      if (heading) text.erase(0, text.find('>') + 1);
      PSTEXTOUT(26 + static_cast<double>(i), 66, text, "", 0, font, {}, heading ? 5 : 0);
    }
  } else {
    QVSQSETLPICPI(6, 10);
    // Column 7 at 10 characters an inch lies about where column 13 does at 17, at 0.70 and 0.76
    // inch, so the notes keep their left edge.
    notesCol = 7;
  }
  LABEL(24, notesCol, "GENERAL NOTES", 0, 4);
  AFTER(":");
  for (int n = 1; n <= 12; ++n) LABEL(25 + n, notesCol, houseField("PERMNOTE" + twoDigit(n)));
  LABEL(42, notesCol, "NOTES FROM LAST STOCKTAKE", 0, 4);
  AFTER(":");
  for (int n = 1; n <= 5; ++n) LABEL(43 + n, notesCol, houseField("NEXTNOTE" + twoDigit(n)));
  if (MASTERPROD || MASTERDESC) {
    LABEL(56, notesCol, "PLEASE NOTE", 0, 4);
    AFTER(":");
    if (MASTERPROD) {
      LABEL(58, notesCol, "THIS HOUSE IS CONTROLLED BY");
      LABEL(59, notesCol, "MASTER PRODUCT FILE '" + trim(MASTER) + "'");
    } else {
      LABEL(58, notesCol, "NEW ITEMS FOR THIS HOUSE ARE LINKED");
      LABEL(59, notesCol, "TO MASTER DESCRIPTION FILE NO. " + (DMASTER.size() > 2 ? DMASTER.substr(2) : DMASTER));
    }
  }
  QVSQSETLPICPI(6, 17);
}

// ---------------------------------------------------------------- a bar's sheets

bool infoPage() { return houseField("INFOPAGE") == "T"; }

// Prints one bar's sheets from the top of the current page.
void printBar(int kind, const std::string& bar, const std::vector<SheetLine>& lines) {
  const Geometry g = geometry(linesPerSheet());
  const std::vector<int> stops = stopsFor(kind);
  const Stops s{stops};
  const std::string name = kind == kBlank ? std::string() : REPORTBARNAME(bar);
  int page = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int k = static_cast<int>(i % static_cast<std::size_t>(g.lines));
    if (k == 0) {
      if (page > 0) PSNEWPAGE();
      HEADERLINE(kind, bar, name, ++page, stops, g.lines);
    }
    printLine(kFirstRow + k * g.rowsPerLine, kind, lines[i], bar, s, g);
  }
  // One extra sheet per bar for items not yet on file. For Stock Forward it also carries the
  // summary, under the shorter grid.
  if ((kind == kStockForward || kind == kGoodsReceived) && NEWITEMSHEET()) {
    PSNEWPAGE();
    HEADERLINE(kind, bar, name, kNewItemPage, stops, g.lines);
    if (kind == kStockForward) printSummary(bar, g.lines);
  }
}

// True means that a document is open and the caller must close it with ENDPRINT(true). When the
// document cannot be begun, the session is ended here and the caller has nothing to close.
bool beginSheets(int kind, const std::string& bar) {
  const std::string title = SHEETKIND(kind) + " Sheets";
  if (!INITPRINT(title + " for Bar " + bar, 2)) return false;
  if (BEGINDOCUMENT(2, true, SHEETKIND(kind), true)) {
    PROMPTTHIS("Printing " + title + " for Bar " + bar, true);
    return true;
  }
  ENDPRINT(false);
  return false;
}

// The bars printed for "all bars".
std::vector<std::string> allBars(int kind) {
  std::vector<std::string> out;
  for (const std::string& b : BARCODES()) {
    if (b == "50" || (kind == kPluAudit && b == "00")) continue;
    if (BARHASLINES(b)) out.push_back(b);
  }
  return out;
}

// The bars' sheets into the open document, one bar after another.
void printBars(int kind, const std::vector<std::string>& list, bool information) {
  bool first = true;
  for (const std::string& bar : list) {
    PROMPTTHIS("XCreating " + SHEETKIND(kind) + " Sheets for Bar " + bar);
    const std::vector<SheetLine> lines = sheetLines(kind, bar, linesPerSheet());
    if (!first) PSNEWPAGE();
    // The information sheet comes once, in front of the first bar, and is followed by its own page
    // break because printBar starts on the page it finds.
    if (information && first) {
      informationSheet();
      PSNEWPAGE();
    }
    first = false;
    printBar(kind, bar, lines);
  }
}

// Standalone: one document for the bars given.
void printDocument(int kind, const std::vector<std::string>& list, bool information) {
  // Leaves before a session is opened, so that no bars means no empty document.
  if (list.empty()) return;
  if (!beginSheets(kind, list.size() == 1 ? list.front() : "ALL")) return;
  printBars(kind, list, information);
  ENDPRINT(true);
}

void informationOnly(bool standalone) {
  if (standalone) {
    if (!INITPRINT("Information Sheets for Bar 00", 2)) return;
    if (!BEGINDOCUMENT(2, true, SHEETKIND(kInformation), true)) {
      ENDPRINT(false);
      return;
    }
  }
  informationSheet();
  ENDPRINT(standalone);
}

}  // namespace

std::string SHEETKIND(int kind) {
  switch (kind) {
    case kGoodsReceived: return "Goods Received";
    case kPluAudit: return "PLU Audit";
    case kInformation: return "Information";
    case kBlank: return "Blank Stock Forward";
    default: return "Stock Forward";
  }
}

// The line pitch must be set before anything is placed, since rows count in it. The stops and the
// lines per sheet have to be those used for the lines that follow, or text and rules part company.
int HEADERLINE(int kind, const std::string& bar, const std::string& barName, int page,
               const std::vector<int>& stops, int linesPerSheetNow) {
  const Geometry g = geometry(linesPerSheetNow);
  QVSQSETLPICPI(g.lpi, 17);
  const Stops s{stops};
  LABEL(0, 13, HOUSE());
  LABEL(0, 18, trim(HNAME) + "  " + trim(LOCTN));
  if (HOUSETYPE() != 1) LABEL(0, 63, "/" + (kind == kBlank ? std::string("**") : bar) + " " + barName.substr(0, 20));
  LABEL(0, 87, "From " + TEXTDATE(CDATE) + " (" + periodDays() + ")");
  LABEL(0, 135, page == kNewItemPage ? "NEW ITEMS" : "Page" + threePlaces(page), 1);
  const int grid = NGRIDCOLOUR();
  const bool shortGrid = page == kNewItemPage && kind == kStockForward;
  const int bottom = shortGrid ? g.newItemBottom : g.frameBottom;
  const int rules = shortGrid ? g.newItemRules : g.lines;
  if (grid != kNoGrid) {
    const double left = s(1), right = s(static_cast<int>(stops.size()));
    PSFRAME(2, left, bottom, right, 0.5, grid, printing::colour::None, 1, 0);
    for (int k = 0; k < rules; ++k) {
      const bool half = linesPerSheetNow == 40 && k == 20;
      PSLINE(kFirstRow + k * g.rowsPerLine, left, kFirstRow + k * g.rowsPerLine, right, half ? 1.0 : 0.5,
             half ? -1 : grid);
    }
    // The first and last stops are the frame's own sides. A stop of 0 is a column this layout
    // lacks and gets no rule.
    for (std::size_t i = 1; i + 1 < stops.size(); ++i)
      if (stops[i] != 0) PSLINE(2, kMargin + stops[i], bottom, kMargin + stops[i], 0.5, grid);
    // Printed items draw their own split lines; the new-item page has no items, so its empty rows
    // get them here.
    if (shortGrid)
      for (int k = 0; k < rules; ++k) splitLines(kFirstRow + k * g.rowsPerLine, s, g, grid);
  }
  if (kind != kBlank) columnHeadings(kind, bar, s);
  return kFirstRow;
}

void PRISTOCK(bool standalone, int kind) {
  const tb::ViewGuard tranView("TRAN");
  const std::string kindName = SHEETKIND(kind);
  // In a caller's document nothing is asked: a single-bar house prints bar 01, any other house the
  // bars that have lines.
  if (!standalone) {
    const std::vector<std::string> list = HOUSETYPE() == 1 ? std::vector<std::string>{"01"} : allBars(kind);
    const bool information = kind == kStockForward && infoPage();
    printBars(kind, list, information);
    ENDPRINT(false);
    return;
  }
  HEADING(kindName + " Sheets");
  if (kind == kInformation && HOUSETYPE() != 1) {
    informationOnly(true);
    HOUSELOC();
    return;
  }
  if (kind == kBlank) {
    // The blank sheet needs no items, just one page with header and grid, and "**" stands where
    // the bar number would.
    if (beginSheets(kind, "**")) {
      const Geometry g = geometry(linesPerSheet());
      HEADERLINE(kind, "**", "", 1, stopsFor(kind), g.lines);
      ENDPRINT(true);
    }
    HOUSELOC();
    return;
  }
  if (HOUSETYPE() == 1) {
    if (kind == kInformation) informationOnly(true);
    else if (BARHASLINES("01")) printDocument(kind, {"01"}, false);
    HOUSELOC();
    return;
  }
  // In a house with a mainstock, goods received are recorded on the mainstock's sheets alone, so
  // there is no question about bars.
  if (kind == kGoodsReceived && HOUSETYPE() == 2) {
    if (BARHASLINES("00")) printDocument(kind, {"00"}, false);
    HOUSELOC();
    return;
  }
  // Yes prints all bars and ends. No asks for one bar, prints it and comes back to the question,
  // so several can be done in turn. Cancel, or "99" for the bar, ends the loop.
  for (;;) {
    const auto answer = windows::messageBox("Do you want to produce " + kindName + " Sheets for ALL bars?", "",
                                            windows::Buttons::YesNoCancel, windows::Icon::Question);
    if (answer == windows::Answer::Yes) {
      printDocument(kind, allBars(kind), kind == kStockForward && infoPage());
      break;
    }
    if (answer != windows::Answer::No) break;
    const std::string bar = GETBAR(0);
    if (bar == "99") break;
    if (BARHASLINES(bar)) printDocument(kind, {bar}, false);
    HOUSELOC();
  }
  HOUSELOC();
}

}  // namespace qv
