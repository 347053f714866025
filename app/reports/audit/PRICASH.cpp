/*
 * Prepares and prints the cash certificate in two stages. CERTIFICATEROWS turns a cash record into
 * the headings, rows and totals of the page without drawing anything; PRICASH reads the record,
 * adds up the counted money and then draws the blocks at fixed rows. The same counted sum goes to
 * the money block, the comparison with the expected cash and the declaration, so the three agree.
 */
#include "app/reports/audit/PRICASH.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/reports/audit/REPDRAW.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "platform/arith/ARITH.h"
#include "platform/printing/printing.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

constexpr int kUnderlined = printing::style::Heading;
constexpr int kBold = printing::style::Bold;
constexpr const char* kTakings = "@Z 9999999.99";
constexpr const char* kMoney = "@Z 999999999999.99";
constexpr const char* kLine = "@Z 999999.99";
constexpr double kAmountCols[] = {35, 45, 55};

bool hasTakings(const CashTakings& row) { return row.amounts[0] != 0 || row.amounts[1] != 0 || row.amounts[2] != 0; }

// An empty row in front and the last row dropped, when the last row is empty.
template <class Row, class Empty>
void partFromAbove(std::vector<Row>& rows, Empty isEmpty) {
  // Only the last row is tested and the number of rows stays the same: {a, b, empty} becomes
  // {empty, a, b}, while {a, empty, empty} becomes {empty, a, empty}.
  if (rows.empty() || !isEmpty(rows.back())) return;
  rows.insert(rows.begin(), Row{});
  rows.pop_back();
}

void takingsBlock(const CashCertificate& c) {
  LABEL(11, 14, "CASH RECEIVED", 0, kUnderlined);
  const bool any = c.totals[0] != 0 || c.totals[1] != 0 || c.totals[2] != 0;
  if (!any) return;
  LABEL(13, 14, "Date");
  // Ends as the number of the last column in use and sets the length of the rule: with two columns
  // it runs from 28 to 48.
  int used = 0;
  for (int k = 0; k < 3; ++k) {
    if (c.totals[k] == 0) continue;
    LABEL(13, kAmountCols[k] + 2, c.headings[k], 1);
    used = k + 1;
  }
  for (std::size_t n = 0; n < c.takings.size(); ++n) {
    const CashTakings& t = c.takings[n];
    if (!hasTakings(t)) continue;
    // Counts skipped rows too, so an empty first row leaves a gap at the top and the rest keep
    // their places.
    const double row = 14 + static_cast<double>(n);
    LABEL(row, 14, t.day);
    if (!c.weekly) LABEL(row, 19, t.date.dmy());
    for (int k = 0; k < 3; ++k) FIGURE(row, kAmountCols[k], t.amounts[k], kTakings);
  }
  RULEACROSS(21, 28, 28 + 10 * used);
  LABEL(22, 14, "Total Received");
  for (int k = 0; k < 3; ++k) FIGURE(22, kAmountCols[k], c.totals[k], kTakings);
}

void moneyBlock(const CashCertificate& c, double counted) {
  LABEL(11, 92, "CASH/VOUCHERS ON PREMISES", 0, kUnderlined);
  for (std::size_t n = 0; n < c.money.size(); ++n) {
    const double row = 13 + static_cast<double>(n);
    LABEL(row, 92, c.money[n].heading);
    FIGURE(row, 119, c.money[n].amount, kMoney);
  }
  RULEACROSS(28, 112, 122);
  LABEL(29, 92, "Total Cash/Vouchers");
  FIGURE(29, 119, counted, kMoney);
}

// Bankings or petty cash from `top` (its title's row): the rows and the total.
void linesBlock(const CashCertificate& c, double top, const std::string& title, const std::string& text,
                const std::vector<CashLine>& lines, bool onlyWithAmounts) {
  LABEL(top, 14, title, 0, kUnderlined);
  LABEL(top + 2, 14, "Date");
  if (c.weekly) {
    LABEL(top + 2, 37, "Amount", 1);
  } else {
    LABEL(top + 2, 24, text);
    LABEL(top + 2, 44, "Amount", 1);
  }
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const double row = top + 3 + static_cast<double>(n);
    const CashLine& l = lines[n];
    // Weekly rows carry their label in the text instead of a date, and are printed even when the
    // amount is zero.
    if (c.weekly) {
      LABEL(row, 14, l.text);
      FIGURE(row, 35, l.amount, kLine);
      continue;
    }
    // Used for petty cash, where a row without an amount is left blank; its place is kept because
    // the row comes from n.
    if (onlyWithAmounts && l.amount == 0) continue;
    LABEL(row, 14, l.date.dmy());
    LABEL(row, 24, trim(l.text));
    FIGURE(row, 42, l.amount, kLine);
  }
}

double sum(const std::vector<CashLine>& lines) {
  double total = 0;
  for (const CashLine& l : lines) total += l.amount;
  return total;
}

// Takings 1000, other income 50, float 200 and 100 brought forward give 1350; bankings of 900
// leave 450 and petty cash of 30 leaves 420 expected. With 415 counted the last line reads
// DEFICIENCY 5.00.
void expectedBlock(const CashCertificate& c, double counted) {
  const double received = c.totals[0] + c.totals[1] + c.totals[2];
  RULEACROSS(24, 61, 71);
  LABEL(25, 22, "TOTAL TAKINGS RECEIVED");
  FIGURE(25, 68, received, "9999999.99");
  LABEL(27, 22, "plus Other Income");
  FIGURE(27, 68, c.other, kTakings);
  LABEL(28, 22, "plus Cash Float");
  FIGURE(28, 68, c.cashFloat, kTakings);
  LABEL(29, 22, "plus Cash Introduced");
  FIGURE(29, 68, c.introduced, kTakings);
  LABEL(30, 22, "plus B" + (c.weekly ? "rought Forward from " + ODATE.dmy()
                                     : "/fwd from week ending " + c.broughtForwardDate.dmy()));
  FIGURE(30, 68, c.broughtForward, "9999999.99");
  RULEACROSS(31, 61, 71);
  double running = received + c.other + c.cashFloat + c.introduced + c.broughtForward;
  LABEL(32, 22, "SUB TOTAL");
  FIGURE(32, 68, running, "9999999.99");

  linesBlock(c, 34, "less BANKINGS", "Reference", c.bankings, false);
  const double banked = sum(c.bankings);
  FIGURE(43, 68, banked, "@Z 999999.99");
  RULEACROSS(44, 61, 71);
  running -= banked;
  LABEL(45, 22, "SUB TOTAL");
  FIGURE(45, 68, running, "9999999.99");

  linesBlock(c, 47, "less PETTY CASH", "Description", c.petty, true);
  const double petty = sum(c.petty);
  FIGURE(56, 68, petty, "@Z 99999999.99");
  RULEACROSS(57, 61, 71);
  running -= petty;
  LABEL(58, 22, "TOTAL CASH EXPECTED");
  FIGURE(58, 68, running, "9999999.99");
  LABEL(59, 22, "CASH ON PREMISES");
  FIGURE(59, 68, counted, "9999999.99");
  RULEACROSS(60, 61, 71);

  // Rounded before the comparison, since sums of decimal amounts in floating point can leave a
  // tiny remainder that would turn a balanced certificate into a surplus or deficiency.
  const double difference = ROUND(counted - running, 2);
  const char* word = difference < 0 ? "DEFICIENCY" : difference == 0 ? "BALANCED  " : "SURPLUS   ";
  LABEL(61, 22, std::string("CASH ") + word, 0, kBold);
  // The word already tells the direction, so the amount prints without a sign.
  FIGURE(61, 68, std::fabs(difference), "@Z 99999999.99");
  RULEACROSS(62, 61, 71);
}

void declarations(double counted) {
  PSFRAMEEX(34, 81, 64, 132);
  LABEL(35, 88, "I certify that all monies due have been");
  LABEL(36, 88, "presented and have been checked on the");
  LABEL(37, 88, "date and time stated above.");
  const auto signLine = [](double row, const std::string& label) {
    LABEL(row, 97, label, 1);
    RULEACROSS(row + 1, 99, 130);
  };
  signLine(40, "Signed Manager");
  signLine(42, "Print Name");
  LABEL(46, 88, "I agree that this certificate is correct");
  LABEL(47, 88, "and that I have checked and received cash/");
  LABEL(48, 88, "vouchers totalling " + CURRENCY() + trim(printing::format(counted, "9999999.99")) + ".");
  signLine(51, "Signed Manager");
  signLine(53, "Print Name");
  const std::string signer = SIGNATURE(56, 99, 30);
  signLine(58, "Signed Auditor");
  LABEL(60, 97, "Print Name", 1);
  // The auditor's name is printed only if SIGNATURE returned one; otherwise the line stays free.
  if (!signer.empty()) LABEL(60, 100, signer);
  RULEACROSS(61, 99, 130);
}

}  // namespace

// Takes the record by value because it rewrites the rows and then moves them into the result. A
// span of 3 gives weekly rows, and 2 can add a row for the preceding week.
CashCertificate CERTIFICATEROWS(CashRecord r, int span) {
  CashCertificate c;
  c.weekly = span == 3;
  for (int k = 0; k < 3; ++k) c.headings[k] = trim(r.headings[k]);
  c.money = r.money;
  c.broughtForward = r.broughtForward;
  c.other = r.other;
  c.cashFloat = r.cashFloat;
  c.introduced = r.introduced;
  if (c.weekly) {
    // The takings must be converted first, as the bankings and petty cash are worked out against
    // the weekly takings rows.
    r.takings = WEEKLYTAKE(r.takings);
    r.bankings = WEEKLYBANK(r.bankings, r.takings);
    r.petty = WEEKLYPETT(r.petty, r.takings);
  }
  for (const CashTakings& t : r.takings)
    for (int k = 0; k < 3; ++k) c.totals[k] += t.amounts[k];
  std::array<double, 3> week = r.weekTotals;
  // Closes the gap when the third column is used and the second is not: totals {500, 0, 80} become
  // {500, 80, 0}. Rows, week totals and headings have to move together, or amounts would stand
  // under the wrong heading.
  if (c.totals[2] != 0 && c.totals[1] == 0) {
    for (CashTakings& t : r.takings) t.amounts = {t.amounts[0], t.amounts[2], 0};
    week = {week[0], week[2], 0};
    c.totals = {c.totals[0], c.totals[2], 0};
    c.headings = {c.headings[0], c.headings[2], ""};
  }
  // The day before the first takings row. It must be read before the rows are moved away and
  // before a preceding-week row is put in front.
  c.broughtForwardDate = r.takings.empty() ? Date() : r.takings.front().date - 1;
  c.takings = std::move(r.takings);
  c.bankings = std::move(r.bankings);
  c.petty = std::move(r.petty);
  if (c.weekly) {
    // A short weekly list gets one blank row at the top. The return below keeps weekly rows out of
    // the adjustments for daily ones.
    if (c.takings.size() < kCashRows) c.takings.insert(c.takings.begin(), CashTakings{});
    if (c.bankings.size() < kCashRows) c.bankings.insert(c.bankings.begin(), CashLine{});
    if (c.petty.size() < kCashRows) c.petty.insert(c.petty.begin(), CashLine{});
    return c;
  }
  // No preceding-week row is added when CDATE falls on the start day of the week, or when there
  // are no takings to date it from.
  if (span == 2 && !CDATE.empty() && CDATE.dayOfWeek() != STARTDAY() && !c.takings.empty()) {
    const bool ending = WEEKENDING();
    CashTakings prior;
    prior.day = ending ? "W/E" : "W/C";
    // With the first row on the 8th, "W/E" shows the 7th, the last day of the week before, and
    // "W/C" the 1st, its first day.
    prior.date = c.takings.front().date - (ending ? 1 : 7);
    prior.amounts = week;
    // The preceding week counts in the totals, and through them in the expected cash.
    for (int k = 0; k < 3; ++k) c.totals[k] += week[k];
    c.takings.insert(c.takings.begin(), prior);
  }
  // Runs after the preceding-week row is in place, so that a blank row goes above it and not
  // between it and the days.
  partFromAbove(c.takings, [](const CashTakings& t) { return !hasTakings(t); });
  partFromAbove(c.bankings, [](const CashLine& l) { return l.amount == 0; });
  partFromAbove(c.petty, [](const CashLine& l) { return l.amount == 0; });
  return c;
}

void PRICASH(bool standalone) {
  QV_TRACE("PRICASH");
  if (standalone) HEADING("Print Cash Certificate");
  PROMPTTHIS("X");
  // Declared outside the block so that the rows outlast the CashTable, which is gone before the
  // print is opened.
  CashCertificate c;
  {
    const CashTable table;
    if (!table.ok()) return;
    // The clamp brings other settings into range: 0 is treated as 1, and 7 as 3.
    c = CERTIFICATEROWS(READCASH(), std::clamp(CASHREC(), 1, 3));
  }
  if (!BEGINREPORT(standalone, "Cash Certificate", "Cash")) return;
  double counted = 0;
  for (const MoneyLine& m : c.money) counted += m.amount;

  CERTIFICATEHEAD("CERTIFICATE OF CASH CHECKED", 6);
  char ref[8];
  std::snprintf(ref, sizeof ref, "%03d", static_cast<int>(REFNO) % 1000);
  CERTIFICATEFIELD(3, "DATE", "");
  CERTIFICATEFIELD(5, "TIME", "");
  CERTIFICATEFIELD(7, "REF", HOUSE() + "/" + ref);
  {
    const Grid80 grid;
    // The date is drawn here because its field above was left empty; the time gets only a rule.
    LABEL(3, 57, CDATE.dmy());
    RULEACROSS(4, 56, 71);
    RULEACROSS(6, 56, 71);
  }
  PSFRAMEEX(9, 10, 64, 132);
  takingsBlock(c);
  moneyBlock(c, counted);
  expectedBlock(c, counted);
  declarations(counted);
  ENDPRINT(standalone);
}

}  // namespace qv
