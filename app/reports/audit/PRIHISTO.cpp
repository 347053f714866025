/*
 * Prints the stock audit history: one row for each closed period from the history table, a last
 * row for the current period, then totals and weekly averages. HISTDATE asks for a starting date
 * within the recorded range and calls PRIHISTO, which reads both sources into PeriodLine values
 * before it opens the report. The liquor layout (stock type 1) shows barrelage and result, the
 * other a gross profit after allowances. The drawing functions share the left edge `e` and fixed
 * offsets from it, so a column moved in one has to be moved in the others.
 */
#include "app/reports/audit/PRIHISTO.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/jobs/JOBFILES.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/results/BARCALC.h"
#include "app/results/GPALLOW.h"
#include "app/results/HISTMENU.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "fields/ALLOMSTR.h"
#include "fields/BARSMSTR.h"
#include "fields/HISTMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/forms/forms.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace allo = qv::fields::allo;
namespace bars = qv::fields::bars;
namespace hist = qv::fields::hist;

namespace {

constexpr int kDecimal = 3;
// Also the mark for "this many or more": periodRow adds a "+" when a row reaches exactly this
// value.
constexpr double kMostDaysOfStock = 300;

// One printed row: a closed period, or the current one.
struct PeriodLine {
  Date closing;
  double days = 0;
  double takeIncl = 0, takeExcl = 0, gross = 0, grossPercent = 0;
  // Barrelage and result are printed for liquor only, gpAfter for the other layout only, where 0
  // leaves the column blank.
  double barrelage = 0, result = 0, gpAfter = 0;
  double stock = 0, consumption = 0;
};

double percentOf(double part, double whole) { return DIV(part * 100, whole); }

// Stock on hand in days of consumption: 0 without stock or days, the most
// without consumption, never above the most.
double daysOfStock(double stock, double consumption, double days) {
  // Stock of 3000 with a consumption of 2100 in 7 days is 3000 / 300 = 10 days. The two tests
  // before the division settle the cases that have no daily rate.
  if (stock == 0 || days == 0) return 0;
  if (consumption == 0) return kMostDaysOfStock;
  return std::min(kMostDaysOfStock, DIV(stock, DIV(consumption, days)));
}

// Reads the history record the table stands on and does not move it. The gross profit is not read
// but derived from takings and consumption.
PeriodLine fromHistory() {
  tb::SELECT(Area::Hist);
  PeriodLine p;
  p.closing = tb::FIELDD(hist::CLOSDATE);
  p.days = tb::FIELDN(hist::NODAYS);
  p.takeIncl = tb::FIELDN(hist::TAKEINCL);
  p.takeExcl = tb::FIELDN(hist::TAKEEXCL);
  p.consumption = tb::FIELDN(hist::CONSCOST);
  p.gross = p.takeExcl - p.consumption;
  p.grossPercent = percentOf(p.gross, p.takeExcl);
  p.barrelage = tb::FIELDN(hist::BARRELAGE);
  p.result = tb::FIELDN(hist::RESULT);
  p.gpAfter = tb::FIELDN(hist::GPAFTERALL);
  p.stock = tb::FIELDN(hist::CLOSCOST);
  return p;
}

struct History {
  std::vector<PeriodLine> lines;
  Date start;
};

History readHistory(std::optional<Date> from) {
  History h;
  tb::AreaGuard keep;
  tb::SELECT(Area::Hist);
  // Without a history table the list is empty and has no start date, and the page then shows the
  // current period alone.
  if (!tb::USED()) return h;
  if (!from) tb::REINDEX();
  if (from) tb::SEEK(from->dtos(), true);
  else tb::GOTOP();
  // Read before the loop moves on from the first record. With a date given, the heading shows that
  // date and not the opening date of the record found.
  h.start = from ? *from : tb::FIELDD(hist::OPENDATE);
  // Runs from the record found to the end of the table, so closed periods after the start are all
  // included.
  for (; !tb::ISEOF(); tb::SKIP()) h.lines.push_back(fromHistory());
  return h;
}

// The current period from the calculated bar table.
PeriodLine currentPeriod(bool liquor) {
  tb::AreaGuard keep;
  PeriodLine p;
  p.closing = CDATE;
  p.days = NNODAYS;
  double netAdjustment = 0;
  if (liquor && tb::AREAOF("ALLO")) {
    tb::SELECT("ALLO");
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      netAdjustment += tb::FIELDL(allo::ISALLOW) ? -tb::FIELDN(allo::VALUE) : tb::FIELDN(allo::VALUE);
  }
  GpAllowances allowances;
  double mainstockBarrelage = 0, barsBarrelage = 0, estimated = 0;
  tb::SELECT("BARS");
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    // Stock and, outside liquor, allowances are added before the test for "00", so the main stock
    // counts in them but not in takings or profit.
    p.stock += tb::FIELDN(bars::STOCHANDTL);
    if (!liquor) allowances += BARALLOWANCES();
    if (tb::FIELDC(bars::BAR) == "00") {
      // Kept apart from the bars' barrelage, because the house type decides below which of the two
      // is printed.
      mainstockBarrelage = tb::FIELDN(bars::BARRELAGTL);
      continue;
    }
    p.takeIncl += tb::FIELDN(bars::TAKEINC);
    p.takeExcl += tb::FIELDN(bars::TAKEEXC);
    if (liquor) {
      p.gross += tb::FIELDN(bars::TAKEEXC) - tb::FIELDN(bars::CONSCOSTTL);
      estimated += tb::FIELDN(bars::ESTIRECETL);
      barsBarrelage += tb::FIELDN(bars::BARRELAGTL);
    } else {
      double purchases = 0, credits = 0;
      for (int i = 1; i <= 5; ++i) purchases += tb::FIELDN("PURC" + std::to_string(i));
      for (int i = 1; i <= 3; ++i) credits += tb::FIELDN("CRED" + std::to_string(i));
      // Cost of sales is opening stock and purchases less closing stock and credits. Opening 800,
      // purchases 2000, closing 700 and credits 100 make 2000, so takings of 5000 leave a profit
      // of 3000.
      p.gross += tb::FIELDN(bars::TAKEEXC) - (tb::FIELDN(bars::OPENSTOCK) + purchases - (tb::FIELDN(bars::STOCHANDTL) + credits));
    }
  }
  // Worked back from the profit, so it holds for both ways of reaching it: 5000 - 3000 gives 2000
  // again.
  p.consumption = p.takeExcl - p.gross;
  p.grossPercent = p.takeExcl > 0 ? p.gross * 100 / p.takeExcl : 0;
  if (liquor) {
    // Takings of 10000 against an estimate of 10200 with an allowance of 150 give 10000 - 10200 +
    // 150 = -50, a shortage of 50.
    p.result = p.takeIncl - estimated - netAdjustment;
    p.barrelage = HOUSETYPE() == 2 ? mainstockBarrelage : barsBarrelage;
  } else if (p.takeExcl + allowances.retail > 0) {
    p.gpAfter = GPAFTERALLOWANCES(p.takeExcl, p.consumption, allowances, TAX());
  }
  return p;
}

// ---------------------------------------------------------------- drawing

void decimalText(double row, double col, const std::string& text) { PSTEXTOUT(row, col, text, {}, kDecimal); }

void frame(double top, double left, double bottom, double right) { PSFRAMEEX(top, left, bottom, right); }

// Draws the column boxes in rows 4 to 7, above the first period on row 8. Liquor reaches e + 111,
// the other layout e + 88.
void headings(int e, bool liquor) {
  const std::string tax = trim(TAXNAME());
  frame(4, e, 7, e + 13);
  LABEL(5, e + 1, "Stock");
  LABEL(6, e + 1, "Date");
  LABEL(5, e + 12, "No of", 1);
  LABEL(6, e + 12, "Days", 1);
  LABEL(5, e + 22, "Takings", 2);
  LABEL(6, e + 22, "Incl. " + tax, 2);
  LABEL(5, e + 33, "Av. Daily", 2);
  LABEL(6, e + 33, "Takings", 2);
  LABEL(5, e + 49, "Gross", 2);
  LABEL(6, e + 49, "Profit", 2);
  if (liquor) {
    frame(4, e + 15, 7, e + 56);
    frame(4, e + 57, 7, e + 91);
    LABEL(5, e + 61, "Barrel", 2);
    LABEL(6, e + 61, "-age", 2);
    LABEL(5, e + 77, "Result", 2);
    frame(4, e + 93, 7, e + 111);
    LABEL(5, e + 99, "Stock on", 2);
    LABEL(6, e + 99, "Hand", 2);
    LABEL(5, e + 109, "Days", 1);
    LABEL(6, e + 109, "Stock", 1);
  } else {
    LABEL(5, e + 62, "GP% After", 2);
    LABEL(6, e + 62, "Allowances", 2);
    frame(4, e + 15, 7, e + 68);
    frame(4, e + 70, 7, e + 88);
    LABEL(5, e + 76, "Stock on", 2);
    LABEL(6, e + 76, "Hand", 2);
    LABEL(5, e + 86, "Days", 1);
    LABEL(6, e + 86, "Stock", 1);
  }
}

// "(123.45 SHORTAGE" or "123.45 SURPLUS" on its point, then the percentage of
// takings with "%" (and ")" for a shortage).
void resultText(double row, int e, double result, double takeIncl) {
  // The bracket opens before the amount and closes after the percentage. A result of -123.45 on
  // takings of 10000 prints "(123.45 SHORTAGE" and "1.2%)"; zero counts as a surplus.
  const bool shortage = result < 0;
  const std::string amount = trim(printing::format(std::fabs(result), "9999999.99"));
  decimalText(row, e + 71, (shortage ? "(" : "") + amount + (shortage ? " SHORTAGE" : " SURPLUS"));
  decimalText(row, e + 87, printing::format(std::fabs(percentOf(result, takeIncl)), "9999.9") + "%" +
                               (shortage ? ")" : ""));
}

void periodRow(double row, int e, bool liquor, const PeriodLine& p) {
  // With COB() set the date is shown one day earlier; the change is for display and leaves the
  // stored date alone.
  const Date shown = COB() ? p.closing - 1 : p.closing;
  LABEL(row, e + 1, shown.dmy());
  LABEL(row, e + 12, printing::format(p.days, "999"), 1);
  FIGURE(row, e + 24, p.takeIncl, "@Z 999999999.99");
  FIGURE(row, e + 34, DIV(p.takeIncl, p.days), "@Z 9999999.99");
  FIGURE(row, e + 46, p.gross, "@Z 999999999.99");
  // The "@Z" picture blanks a zero figure but not the sign that follows it, so a zero percentage
  // is skipped altogether.
  if (p.grossPercent != 0) FIGURETHEN(row, e + 53, p.grossPercent, "@Z 9999.9", "%");
  if (liquor) {
    FIGURE(row, e + 62, p.barrelage, "@Z 999999.9");
    resultText(row, e, p.result, p.takeIncl);
  } else if (p.gpAfter != 0) {
    FIGURETHEN(row, e + 63, p.gpAfter, "@Z 9999.9", "%");
  }
  if (p.stock != 0) FIGURE(row, liquor ? e + 100 : e + 77, p.stock, "9999999.99");
  const double stockDays = daysOfStock(p.stock, p.consumption, p.days);
  // Under half a day rounds to 0 and leaves the column empty.
  if (std::lround(stockDays) != 0) {
    LABEL(row, liquor ? e + 108 : e + 85, printing::format(stockDays, "999"), 1);
    // Has to follow the label directly, as it continues the text just printed. The comparison is
    // exact because daysOfStock answers the constant itself at the limit.
    if (stockDays == kMostDaysOfStock) AFTER("+");
  }
}

struct Totals {
  // Stock is left out, since it is a level at each closing and adding it up would mean nothing.
  double days = 0, takeIncl = 0, takeExcl = 0, gross = 0, barrelage = 0, result = 0;
};

// Takes the row after the last period and uses three rows with its frame. The stock columns get no
// box.
void totalsRows(double row, int e, bool liquor, const Totals& t) {
  frame(row, e, row + 2, e + 13);
  if (liquor) {
    frame(row, e + 15, row + 2, e + 56);
    frame(row, e + 57, row + 2, e + 91);
  } else {
    frame(row, e + 15, row + 2, e + 68);
  }
  const double r = row + 1;
  LABEL(r, e + 1, "TOTALS");
  LABEL(r, e + 12, printing::format(t.days, "99999"), 1);
  FIGURE(r, e + 24, t.takeIncl, "@Z 99999999.99");
  FIGURE(r, e + 34, DIV(t.takeIncl, t.days), "@Z 9999999.99");
  FIGURE(r, e + 46, t.gross, "@Z 99999999.99");
  // Taken from the sums, so long periods weigh more: 600 on 1000 and 900 on 3000 give 1500 on
  // 4000, or 37.5%, not the mean of 60 and 30.
  const double percent = percentOf(t.gross, t.takeExcl);
  if (percent != 0) FIGURETHEN(r, e + 53, percent, "@Z 9999.9", "%");
  if (liquor) {
    FIGURE(r, e + 62, t.barrelage, "@Z 9999.9");
    resultText(r, e, t.result, t.takeIncl);
  }
}

// Spreads the totals over the days covered, so uneven periods do not matter: takings of 52000 in
// 364 days are 1000.00 a week. The frame is two rows deeper for liquor, to hold the barrelage.
void weeklyAverages(double top, int e, bool liquor, const Totals& t) {
  const std::string tax = trim(TAXNAME());
  frame(top, e, top + (liquor ? 5 : 3), e + 56);
  auto line = [&](double row, const std::string& label, double value, const char* picture) {
    LABEL(row, e + 39, label, 1);
    LABEL(row, e + 42, ":");
    FIGURE(row, e + 50, DIV(7 * value, t.days), picture);
  };
  line(top + 1, "Average weekly Takings including " + tax, t.takeIncl, "999999.99");
  line(top + 2, "Average weekly Takings excluding " + tax, t.takeExcl, "999999.99");
  if (liquor) line(top + 4, "Average weekly Barrelage", t.barrelage, "999999.9");
}

}  // namespace

void PRIHISTO(bool standalone, int stockType, std::optional<Date> from, std::optional<Date>) {
  QV_TRACE("PRIHISTO");
  PROMPTTHIS("X");
  const bool liquor = stockType == 1;
  // The left edge. The narrower layout of stock type 2 starts further in, which brings it nearer
  // the middle of the page.
  const int e = stockType == 2 ? 24 : 14;
  // A report set has related the lines and recalculated the house already.
  if (standalone) {
    RELATETRANSACTIONS(false);
    BARCALCALL();
  }
  const History history = readHistory(from);
  const PeriodLine current = currentPeriod(liquor);
  if (!BEGINREPORT(standalone, "Stock Audit History", "History")) return;

  PRINTTITLEHEADING("", "", "STOCK AUDIT HISTORY");
  // Without a history start the opening date of the current stock is shown.
  LABEL(2, 68, "from " + TEXTDATE(history.start.empty() ? ODATE : history.start), 2);
  headings(e, liquor);
  std::vector<PeriodLine> lines = history.lines;
  // The current period goes last and is treated like the closed ones, so the totals and averages
  // include it.
  lines.push_back(current);
  Totals totals;
  double row = 8;
  for (const PeriodLine& p : lines) {
    periodRow(row++, e, liquor, p);
    totals.days += p.days;
    totals.takeIncl += p.takeIncl;
    totals.takeExcl += p.takeExcl;
    totals.gross += p.gross;
    totals.barrelage += p.barrelage;
    totals.result += p.result;
  }
  totalsRows(row, e, liquor, totals);
  // The totals frame ends at row + 2, so this leaves one row clear between the boxes.
  weeklyAverages(row + 4, e, liquor, totals);
  RULEACROSS(68, 6, 134);
  ENDPRINT(standalone);
}

namespace {
bool selectHistoryTable() {
  tb::SELECT(Area::Hist);
  return tb::USED();
}
}  // namespace

void HISTDATE(int stockType) {
  QV_TRACE("HISTDATE");
  HEADING("Historical Results");
  Date first, last;
  {
    tb::AreaGuard keep;
    if (!selectHistoryTable()) return;
    tb::GOTOP();
    first = tb::FIELDD(hist::OPENDATE);
    tb::GOBOTTOM();
    // The last period's opening date and not its closing date, as a later start would find no
    // closed period to list.
    last = tb::FIELDD(hist::OPENDATE);
  }
  if (first.empty()) {  // no closed period yet: the current one alone
    PRIHISTO(true, stockType, {}, {});
    return;
  }
  // Set once outside the loop, so after Retry the field offers the date last typed.
  Date from = first;
  for (;;) {
    const int row = MAXROW();
    screen::say(row, 0, std::string(static_cast<size_t>(MAXCOL() + 1), ' '), CCOLOUR(7));
    screen::say(row, 20, "Enter starting date ", CCOLOUR(7));
    // Placed at the cursor, right behind the prompt, so the prompt has to be written first.
    forms::add(forms::Field(row, screen::cursorCol(), forms::bind(from), "@D"));
    READPROMPT("");
    // Escape or an emptied date leaves without printing, before the range is tested.
    if (forms::exitKey() == screen::key::Esc || from.empty()) return;
    // Both ends are allowed, so the first and the last recorded opening dates can be chosen.
    if (from >= first && from <= last) break;
    if (windows::messageBox("History files for this house are dated from " + first.dmy() + " to " + last.dmy(),
                            "Date (" + from.dmy() + ") Out of Range", windows::Buttons::RetryCancel,
                            windows::Icon::Stop) != windows::Answer::Retry)
      return;
  }
  PRIHISTO(true, stockType, from, last);
}

}  // namespace qv
