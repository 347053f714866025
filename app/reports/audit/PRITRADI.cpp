/*
 * Prints the trading account of the whole house: a table of categories, the results of each bar,
 * the net result, notes and the year to date. PRITRADI recalculates the bars first, while PRINTTRA
 * only prints from figures already calculated. readBarTable copies what is needed from the bar
 * table into one BarTable, and the drawing functions work from that copy and from HOUSETOTALS.
 * finalTotals also changes the shared sums by adding the cellar differences, so the net result and
 * the year to date must be drawn after it.
 */
#include "app/reports/audit/PRITRADI.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/reports/audit/REPDRAW.h"
#include "app/results/BARCALC.h"
#include "app/results/BARSUMS.h"
#include "app/results/TOTCALC.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/REPHEAD.h"
#include "fields/BARSMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace tb = qv::tables;
namespace bars = qv::fields::bars;

namespace qv {

namespace {

constexpr int kFirstCategoryRow = 10;
constexpr int kFirstBarRow = 39;
constexpr int kBarsPerPage = 9;   // rows 39 to 47, above the rule at row 48
constexpr int kNoteLines = 9;

// Reads slots 1 to kTotalSlot from whichever record is current, so the caller must have found the
// right bar first.
FamilySlots currentFamily(ResultFamily family) {
  FamilySlots slots;
  for (int n = 1; n <= kTotalSlot; ++n) slots[n] = tb::FIELDN(BARFAMILYFIELD(family, n));
  return slots;
}

// Figures copied from record "00". The receipts are not printed; they only help decide whether a
// category gets a row.
struct Mainstock {
  FamilySlots purchases, credits, receipts, barrelage;
  std::vector<std::string> notes;  // NOTES1..NOTES9
  bool hasNotes = false;
  Date ytdFrom;
};

struct BarLine {
  std::string name;
  double takeInc = 0, takeExc = 0, consumption = 0, receipts = 0, barrelage = 0, netAdjustment = 0;
  // Positive is a surplus, negative a shortage. Takings of 1000 against receipts of 1020 and a net
  // adjustment of -30 give 1000 - 990 = 10 surplus.
  double result() const { return takeInc - (receipts + netAdjustment); }
};

// Surplus and shortage are both kept as positive amounts and are not netted per bar: results of
// +50 and -20 give surplus 50 and shortage 20. The ytd fields hold only the stored figures;
// yearToDate adds the current period.
struct HouseSums {
  double takeInc = 0, takeExc = 0, grossProfit = 0, receipts = 0, consumption = 0, barrelage = 0,
         netAdjustments = 0, surplus = 0, shortage = 0;
  double ytdTakeInc = 0, ytdTakeExc = 0, ytdGrossProfit = 0, ytdResult = 0;
};

// The figures the report reads from the bar table: the cellar differences of
// "50", the mainstock "00" (appended when missing), and every other bar.
struct BarTable {
  double cellarReceipts = 0, cellarGrossProfit = 0;
  Mainstock mainstock;
  std::vector<BarLine> bars;
  HouseSums sums;
};

// Leaves BARS selected, its filter cleared and record "00" current. The filter goes before the
// first search and the loop, so that both see every bar.
BarTable readBarTable() {
  BarTable t;
  tb::SELECT("BARS");
  tb::REINDEX();
  tb::CLEARFILTER();
  // Without a bar "50" both cellar figures stay zero and the later adjustments change nothing.
  if (tb::SEEK("50")) {
    t.cellarReceipts = tb::FIELDN(bars::ESTIRECETL);
    t.cellarGrossProfit = tb::FIELDN(bars::CREDCOSTTL) - tb::FIELDN(bars::PURCCOSTTL);
  }
  // The new record is indexed and sought again, so the reads below are made from "00" in either
  // case.
  if (!tb::SEEK("00")) {
    tb::APPENDBLANK();
    tb::REPLACE(bars::BAR, "00");
    tb::REPLACE(bars::BARNAME, "MAINSTOCK");
    tb::REINDEX();
    tb::SEEK("00");
  }
  Mainstock& m = t.mainstock;
  m.purchases = currentFamily(kPurcCost);
  m.credits = currentFamily(kCredCost);
  m.receipts = currentFamily(kEstiRece);
  m.barrelage = currentFamily(kBarrelag);
  for (int n = 1; n <= kNoteLines; ++n) {
    m.notes.push_back(tb::FIELDC("NOTES" + std::to_string(n)));
    if (!trim(m.notes.back()).empty()) m.hasNotes = true;
  }
  m.ytdFrom = tb::FIELDD(bars::FYTDDATE);
  // Remembered because the loop below runs past the last record.
  const int mainstockRecord = tb::RECNO();

  const auto net = NETADJUSTMENTS();
  HouseSums& s = t.sums;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string bar = tb::FIELDC(bars::BAR);
    if (bar == "00") continue;
    s.ytdTakeInc += tb::FIELDN(bars::FYTDTAKINC);
    s.ytdTakeExc += tb::FIELDN(bars::FYTDTAKEXC);
    s.ytdGrossProfit += tb::FIELDN(bars::FYTDGROSPR);
    s.ytdResult += tb::FIELDN(bars::FYTDRESULT);
    // Bar "50" adds to the year to date but gets no row of its own; its current figures enter the
    // sums in finalTotals.
    if (bar == "50") continue;
    BarLine b;
    b.name = tb::FIELDC(bars::BARNAME);
    b.takeInc = tb::FIELDN(bars::TAKEINC);
    b.takeExc = tb::FIELDN(bars::TAKEEXC);
    b.consumption = tb::FIELDN(bars::CONSCOSTTL);
    b.receipts = tb::FIELDN(bars::ESTIRECETL);
    b.barrelage = tb::FIELDN(bars::BARRELAGTL);
    // A bar with no entry keeps a net adjustment of zero.
    if (const auto it = net.find(bar); it != net.end()) b.netAdjustment = it->second;
    s.takeInc += b.takeInc;
    s.takeExc += b.takeExc;
    s.grossProfit += b.takeExc - b.consumption;
    s.receipts += b.receipts;
    s.consumption += b.consumption;
    s.barrelage += b.barrelage;
    s.netAdjustments += b.netAdjustment;
    (b.result() >= 0 ? s.surplus : s.shortage) += std::abs(b.result());
    t.bars.push_back(b);
  }
  tb::GOTO(mainstockRecord);
  return t;
}

void title80(double row, const std::string& text) {
  const Grid80 grid;
  LABEL(row, 42, text, 2, 4);
}

// Per-category trading account of the whole house.
void categoryTable(const Mainstock& m) {
  // These totals are taken as they stand, so they must be calculated before PRINTTRA is called.
  const HouseTotals& h = HOUSETOTALS;
  PSFRAMEEX(6, 6, 30, 135);
  RULEACROSS(9, 6, 135);
  RULEACROSS(30, 6, 135);
  RULEDOWN(6, 30, 32);
  RULEDOWN(135, 30, 32);
  // The total row hangs below the main frame. The rule under it is broken from 39 to 47, where the
  // GP% column has no total.
  RULEACROSS(32, 6, 39);
  RULEACROSS(32, 47, 135);
  for (int col : {32, 39, 47, 55, 68, 80, 92, 104, 115, 128}) RULEDOWN(col, 6, 32);

  LABEL(7, 8, "CATEGORY");
  LABEL(7, 36, "Sales", 2);
  LABEL(8, 38, "Ratio%", 1);
  LABEL(7, 43, "Category", 2);
  LABEL(8, 43, "GP%", 2);
  LABEL(7, 51, CALCBARREL == 1 ? "Sales" : "Purchase", 2);
  LABEL(8, 51, "Barrelge", 2);
  LABEL(7, 61, "Revalued", 2);
  LABEL(8, 61, "Opening Stk", 2);
  LABEL(7, 74, "Purchases", 2);
  LABEL(7, 86, "Credits", 2);
  LABEL(7, 98, "Closing", 2);
  LABEL(8, 98, "Stock", 2);
  LABEL(7, 109, "Sales at", 2);
  LABEL(8, 109, "Cost Price", 2);
  LABEL(7, 121, "Bar Sales at", 2);
  LABEL(8, 121, "Cost Price", 2);
  LABEL(7, 131, "Days", 2);
  LABEL(8, 131, "Stock", 2);

  const double days = CDATE - ODATE;
  // The ratio is each category's share of the house, by cost of consumption when SALERATIO is 1,
  // otherwise by receipts: 250 out of 1000 prints 25.0.
  const bool costRatio = SALERATIO == 1;
  const FamilySlots& ratioBase = costRatio ? h.consumption : h.receipts;
  auto daysStock = [](double row, double value, const std::string& picture) {
    PSTEXTOUT(row, 133, value, picture, 1);
    // The plus sign marks exactly 300 and goes behind the figure just printed, so nothing may be
    // printed between the two calls.
    if (value == 300) AFTER("+");
  };

  // Moves on only when a category is printed, so skipped ones leave no gap. Rows 10 to 29 fit
  // above the rule at 30, which is room for twenty categories.
  int row = kFirstCategoryRow;
  for (int n = 1; n <= kCategoryCount; ++n) {
    if (h.consumption[n] == 0 && h.barConsumption[n] == 0 && h.closingStock[n] == 0 &&
        m.credits[n] == 0 && m.receipts[n] == 0)
      continue;
    LABEL(row, 8, AGROUPNAME[n]);
    if (ratioBase[n] != 0 && ratioBase[kTotalSlot] != 0)
      FIGURE(row, 36, 100 * ratioBase[n] / ratioBase[kTotalSlot], "@Z 9999.9");
    // Receipts are divided by ATAX[n] before being set against cost: with a factor of 1.15,
    // receipts of 115 count as 100. A zero percentage prints nothing.
    const double gp = GPPERCENT(DIV(h.receipts[n], ATAX[n]), h.consumption[n]);
    if (gp < 0)
      LABEL(row, 45, "LOSS", 1);
    else if (gp != 0)
      FIGURE(row, 44, gp, "9999.9");
    FIGURE(row, 51, CALCBARREL == 1 ? h.salesBarrelage[n] : m.barrelage[n], "@Z 9999.99");
    FIGURE(row, 64, h.openingStock[n], "@Z 99999999.99");
    FIGURE(row, 76, m.purchases[n], "@Z 9999999.99");
    FIGURE(row, 88, m.credits[n], "@Z 9999999.99");
    FIGURE(row, 100, h.closingStock[n], "@Z 9999999.99");
    FIGURE(row, 111, h.consumption[n], "@Z 999999.99");
    FIGURE(row, 124, h.barConsumption[n], "@Z 9999999.99");
    daysStock(row, DAYSSTOCK(days, DISPLDAYS[n], h.consumption[n], h.closingStock[n]), "@Z 999");
    ++row;
  }

  constexpr int t = kTotalSlot;
  FIGURE(31, 36, 100.0, "999.9");
  FIGURE(31, 51, m.barrelage[t], "@Z 9999.99");
  FIGURE(31, 64, h.openingStock[t], "@Z 99999999.99");
  FIGURE(31, 76, m.purchases[t], "@Z 9999999.99");
  FIGURE(31, 88, m.credits[t], "@Z 9999999.99");
  FIGURE(31, 100, h.closingStock[t], "@Z 9999999.99");
  FIGURE(31, 111, h.consumption[t], "@Z 999999.99");
  FIGURE(31, 124, h.barConsumption[t], "@Z 9999999.99");
  // Without "@Z" a zero is printed here, while the category rows leave it blank.
  daysStock(31, DAYSSTOCK(days, 1, h.consumption[t], h.closingStock[t]), "999");
}

// The percentage and allowance columns end at row 50, since the cellar and final rows do not fill
// them. The box around the net result is left open on purpose: netResultBlock closes it on the
// surplus or the shortage side.
void barTableFrame() {
  PSFRAMEEX(35, 6, 52, 116);
  RULEACROSS(38, 6, 135);
  RULEACROSS(54, 6, 92);
  RULEDOWN(6, 52, 54);
  for (int col : {32, 44, 56, 69, 76, 83, 92, 104}) RULEDOWN(col, 35, 54);
  RULEDOWN(104, 54, 58);
  PSFRAMEEX(35, 124, 50, 135);
  RULEACROSS(35, 116, 124);
  RULEACROSS(50, 116, 124);
  RULEACROSS(48, 92, 135);
}

// Also used on continuation pages, so the rows and columns here must match both frames.
void barTableHeadings() {
  const std::string tax = TAXNAME();
  LABEL(36, 8, "BAR");
  LABEL(36, 38, "Takings", 2);
  LABEL(37, 38, "Incl. " + tax, 2);
  LABEL(36, 50, "Takings", 2);
  LABEL(37, 50, "Excl. " + tax, 2);
  LABEL(36, 63, "Gross", 2);
  LABEL(37, 63, "Profit", 2);
  LABEL(36, 72, "Est", 2);
  LABEL(37, 72, "GP %", 2);
  LABEL(36, 79, "Actual", 2);
  LABEL(37, 79, "GP %", 2);
  if (CALCBARREL == 1) {
    LABEL(36, 88, "Sales", 2);
    LABEL(37, 88, "Barrelage", 2);
  }
  LABEL(36, 98, "Surplus", 2);
  LABEL(36, 110, "Shortage", 2);
  LABEL(36, 120, "%age", 2);
  LABEL(37, 120, "+/-", 2);
  LABEL(36, 130, "Allowances", 2);
  LABEL(37, 130, "Incl " + tax, 2);
}

void barRow(double row, const BarLine& b) {
  LABEL(row, 8, b.name);
  FIGURE(row, 40, b.takeInc, "@Z 99999999.99");
  FIGURE(row, 52, b.takeExc, "@Z 99999999.99");
  FIGURE(row, 65, b.takeExc - b.consumption, "@Z 99999999.99");
  // The estimate takes the adjustment in before removing tax: with a factor of 1.15, receipts of
  // 1150 and an adjustment of -115 give 1035 / 1.15 = 900. The actual figure below uses the
  // takings excluding tax directly.
  const double estimated = GPPERCENT(DIV(b.receipts + b.netAdjustment, TAX()), b.consumption);
  if (estimated < 0)
    LABEL(row, 72, "LOSS", 2);
  else
    FIGURE(row, 73, estimated, "@Z 999.9");
  const double actual = GPPERCENT(b.takeExc, b.consumption);
  if (actual < 0)
    LABEL(row, 79, "LOSS", 2);
  else
    FIGURE(row, 80, actual, "@Z 999.9");
  if (CALCBARREL == 1) FIGURE(row, 89, b.barrelage, "@Z 9999.99");
  // The column shows the sign, so a shortage is printed as a positive amount; the percentage after
  // it keeps its minus.
  const double result = b.result();
  if (result >= 0)
    FIGURE(row, 100, result, "@Z 9999999.99");
  else
    FIGURE(row, 112, -result, "@Z 9999999.99");
  if (b.takeInc != 0) FIGURE(row, 121, result * 100 / b.takeInc, "@Z 9999.9");
  // The sign is turned round: a net adjustment of -30 prints as an allowance of 30.00.
  FIGURE(row, 131, -b.netAdjustment, "@Z 999999.99");
}

// Bars past the ninth continue on pages of their own under the same headings;
// the totals, the cellar differences and the net result stay on the first page.
void continuedBars(const std::vector<BarLine>& bars) {
  // Nine bars or fewer add no page. With 20 bars the first page holds 9, and two more hold 9 and
  // 2.
  for (std::size_t first = kBarsPerPage; first < bars.size(); first += kBarsPerPage) {
    PSNEWPAGE();
    PRINTHEADING("", "");
    title80(33, "BAR RESULTS Contd.");
    PSFRAMEEX(35, 6, 48, 135);
    RULEACROSS(38, 6, 135);
    for (int col : {32, 44, 56, 69, 76, 83, 92, 104, 116, 124}) RULEDOWN(col, 35, 48);
    barTableHeadings();
    for (std::size_t i = first; i < bars.size() && i < first + kBarsPerPage; ++i)
      barRow(kFirstBarRow + static_cast<double>(i - first), bars[i]);
    PRINTDISCLAIMER();
  }
}

// Changes t.sums, so it must run once only, before netResultBlock and yearToDate. Row 49 is
// printed first because it totals the bars alone.
void finalTotals(BarTable& t) {
  HouseSums& s = t.sums;
  const Mainstock& m = t.mainstock;
  FIGURE(49, 100, s.surplus, "@Z 9999999.99");
  FIGURE(49, 112, s.shortage, "@Z 9999999.99");
  if (s.takeInc != 0) FIGURE(49, 121, (s.surplus - s.shortage) * 100 / s.takeInc, "@Z 9999.9");
  FIGURE(49, 131, -s.netAdjustments, "@Z 999999.99");

  LABEL(51, 8, "CELLAR DIFFERENCES");
  FIGURE(51, 65, t.cellarGrossProfit, "@Z 99999999.99");
  if (CALCBARREL == 1) FIGURE(51, 89, m.barrelage[kTotalSlot] - s.barrelage, "@Z 9999.99");
  // The sign runs opposite to a bar's result: cellar receipts of 40 are a shortage of 40, and -40
  // a surplus of 40.
  if (t.cellarReceipts >= 0) {
    FIGURE(51, 112, t.cellarReceipts, "@Z 9999999.99");
    s.shortage += t.cellarReceipts;
  } else {
    FIGURE(51, 100, -t.cellarReceipts, "9999999.99");
    s.surplus += -t.cellarReceipts;
  }
  // Profit and consumption move by the same amount in opposite directions, so takings less
  // consumption still equals profit: 1000 - 600 = 400 becomes 1000 - 550 = 450 for a cellar profit
  // of 50. Adding the cellar receipts likewise keeps the estimate in step with the surplus and
  // shortage.
  s.grossProfit += t.cellarGrossProfit;
  s.consumption -= t.cellarGrossProfit;
  s.receipts += t.cellarReceipts;

  LABEL(53, 8, "FINAL TOTALS");
  FIGURE(53, 40, s.takeInc, "@Z 99999999.99");
  FIGURE(53, 52, s.takeExc, "@Z 99999999.99");
  FIGURE(53, 65, s.grossProfit, "@Z 99999999.99", 1);
  const double estimated = GPPERCENT(DIV(s.receipts + s.netAdjustments, TAX()), s.consumption);
  if (estimated < 0)
    LABEL(53, 74, "LOSS", 1);
  else
    FIGURE(53, 73, estimated, "@Z 999.9");
  const double actual = GPPERCENT(s.takeExc, s.consumption);
  if (actual < 0)
    LABEL(53, 81, "LOSS", 1, 1);
  else
    FIGURE(53, 80, actual, "@Z 999.9", 1);
  if (CALCBARREL == 1) FIGURE(53, 89, m.barrelage[kTotalSlot], "@Z 9999.99");
  FIGURE(53, 100, s.surplus, "9999999.99");
  FIGURE(53, 112, s.shortage, "9999999.99");
}

double netResult(const HouseSums& s) { return s.surplus - s.shortage; }

// The smaller total is printed under the larger one, so the column reads as a subtraction: surplus
// 120, less shortage 50, leaves 70. The rules close the box on that same side.
void netResultBlock(const HouseSums& s) {
  const double net = netResult(s);
  const double percent = DIV(net * 100, s.takeInc);
  if (net >= 0) {
    RULEDOWN(116, 52, 54);
    RULEACROSS(54, 104, 116);
    RULEDOWN(92, 54, 58);
    RULEACROSS(56, 92, 104);
    RULEACROSS(58, 92, 104);
    FIGURE(55, 100, s.shortage, "9999999.99");
    LABEL(57, 89, "NET RESULT SURPLUS", 1, 1);
    FIGURE(57, 100, net, "9999999.99", 1);
    FIGURETHEN(57, 109, percent, "9999.9", "% OF SALES", 1);
  } else {
    RULEACROSS(54, 92, 104);
    RULEDOWN(116, 52, 58);
    RULEACROSS(56, 104, 116);
    RULEACROSS(58, 104, 116);
    FIGURE(55, 112, s.surplus, "9999999.99");
    LABEL(57, 101, "NET RESULT SHORTAGE", 1, 1);
    FIGURE(57, 112, net, "9999999.99", 1);
    FIGURETHEN(57, 121, percent, "9999.9", "% OF SALES", 1);
  }
}

void notesBlock(const Mainstock& m) {
  // One note with text is enough to draw the box; blank notes keep their line, so the others stay
  // in place.
  if (!m.hasNotes) return;
  PSFRAMEEX(58, 6, 68, 48);
  for (int n = 1; n <= kNoteLines; ++n) LABEL(58 + n, 27, m.notes[static_cast<std::size_t>(n - 1)], 2);
}

void yearToDate(const BarTable& t) {
  const HouseSums& s = t.sums;
  const std::string tax = TAXNAME();
  PSFRAMEEX(60, 94, 68, 135);
  LABEL(61, 115, "YEAR TO DATE FROM " + t.mainstock.ytdFrom.dmy(), 2, 4);
  // The current period is added to the stored figures here. Gross profit and result already
  // include the cellar differences, as finalTotals has run.
  const double takeInc = s.ytdTakeInc + s.takeInc;
  const double takeExc = s.ytdTakeExc + s.takeExc;
  const double grossProfit = s.ytdGrossProfit + s.grossProfit;
  const double result = s.ytdResult + netResult(s);
  LABEL(63, 97, "TAKINGS Incl " + tax);
  FIGURE(63, 123, takeInc, "999999999.99");
  LABEL(64, 97, "TAKINGS Excl " + tax);
  FIGURE(64, 123, takeExc, "999999999.99");
  // The wording carries the sign and the figures are printed as absolute values. Profit is a
  // percentage of takings excluding tax, the result of takings including tax.
  LABEL(66, 97, std::string("GROSS ") + (grossProfit < 0 ? "LOSS" : "PROFIT"));
  FIGURE(66, 123, std::abs(grossProfit), "999999999.99");
  if (takeExc != 0) FIGURETHEN(66, 130, std::abs(grossProfit * 100 / takeExc), "9999.9", "%");
  LABEL(67, 97, std::string("RESULT ") + (result < 0 ? "SHORTAGE" : "SURPLUS"));
  FIGURE(67, 123, std::abs(result), "999999999.99");
  if (takeInc != 0) FIGURETHEN(67, 130, std::abs(result * 100 / takeInc), "9999.9", "%");
}

}  // namespace

void PRITRADI() {
  HEADING("Print Trading Account");
  RELATETRANSACTIONS(false);
  // Must come before PRINTTRA, which does no recalculation of its own.
  BARCALCALL();
  PRINTTRA(true);
}

void PRINTTRA(bool standalone) {
  // If the report is not begun, nothing is read or printed and ENDPRINT is not called. Both calls
  // must get the same standalone value.
  if (!BEGINREPORT(standalone, "Trading Account", "T Acc")) return;
  // Declared before readBarTable selects BARS, and lives until the function returns.
  tb::AreaGuard keep;
  PRINTHEADING("", "");
  title80(4, "LIQUOR TRADING ACCOUNT");

  BarTable t = readBarTable();
  categoryTable(t.mainstock);

  title80(33, "BAR RESULTS");
  barTableFrame();
  barTableHeadings();
  for (std::size_t i = 0; i < t.bars.size() && i < kBarsPerPage; ++i)
    barRow(kFirstBarRow + static_cast<double>(i), t.bars[i]);
  finalTotals(t);
  netResultBlock(t.sums);
  notesBlock(t.mainstock);
  yearToDate(t);
  PRINTDISCLAIMER();
  // Comes last because each continuation starts a new page, after which nothing more can go on the
  // first.
  continuedBars(t.bars);
  ENDPRINT(standalone);
}

}  // namespace qv
