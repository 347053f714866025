/*
 * Gathers the figures of one bar, or the sums over the house, into an Account and prints them as a
 * trading account with a year to date box and, where it applies, an analysis of purchases, credits
 * and allowances. PRIFOODT asks for the bar and recalculates; PRINTFOO then reads the results
 * through gather and, with delivery-note purchases, lets noteAnalysis replace the purchases and
 * credits. The tables are read before the report is opened, and the drawing functions work from
 * the Account. The analysis is measured beforehand, because its length decides the account's
 * column and whether a second page is needed.
 */
#include "app/reports/audit/PRIFOODT.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/jobs/GETCODES.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/results/BARCALC.h"
#include "app/results/FOODRULE.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/takings/TILLS.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "app/toolkit/STATUS.h"
#include "fields/BARSMSTR.h"
#include "fields/PURCMSTR.h"
#include "fields/SUPPMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/printing/printing.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace tb = qv::tables;
namespace bars = qv::fields::bars;
namespace purc = qv::fields::purc;
namespace supp = qv::fields::supp;

namespace {

constexpr int kBold = printing::style::Bold;
constexpr int kUnderlined = printing::style::Heading;
constexpr int kGrey = 8421504;  // red, green and blue 128
constexpr const char* kAmount = "999999999.99";
constexpr int kLongAnalysis = 56;  // lines beyond which the analysis takes its own page
// Limits of the first column of the analysis. The total prints one row below its rule, so with the
// rule at 58 it lands on 59.
constexpr int kLastEntryRow = 60, kLastRuleRow = 58;

struct Entry {
  std::string name;
  double value = 0;
};
struct Titled {
  std::string title;
  double value = 0;
  bool atRetail = false;  // allowances
};

// Everything the page shows.
struct Account {
  // Set even when the bar is not found; the other members then keep their zeros and empty lists.
  std::string bar, barName;
  bool consolidated = false;
  FoodAccount a;
  FoodFigures f;
  bool beforeTarget = false, afterTarget = false;  // for "00": set on every bar
  FoodTarget before, after;                        // for "00": the sums over the bars
  double beforePercent = 0, afterPercent = 0;      // the target percentages printed
  // Which surplus lines a target block shows: 0 both, 1 cost only, 2 retail only (see
  // targetLines).
  int costRetail = 0;
  // Read from the numbered fields of a single bar's record; they stay empty for "00".
  std::vector<Titled> purchaseLines, creditLines, allowanceLines;
  // Filled by noteAnalysis only, so empty unless purchases come from delivery notes.
  std::vector<Entry> purchases, credits;  // delivery notes by supplier
  bool tills = false;
  double tillNet = 0;
  Date ytdFrom;
  double ytdTakeInc = 0, ytdTakeExc = 0, ytdGrossProfit = 0;
};

// Reads fields such as PURC1 and PURC1TITLE from the selected record, so the caller must already
// stand on the right bar. Lines with a zero value are dropped, title and all.
std::vector<Titled> titledLines(const char* family, int count) {
  std::vector<Titled> lines;
  for (int n = 1; n <= count; ++n) {
    const std::string at = family + std::to_string(n);
    const double value = tb::FIELDN(at);
    if (value != 0) lines.push_back({trim(tb::FIELDC(at + "TITLE")), value});
  }
  return lines;
}

// Takes the check's difference off the takings of the current bar's tills. With takings of 1000
// and a difference of -20 it answers 1020; account() sets the result against the takings again.
double tillNet() {
  const TillFigures t = TILLLOAD();
  return t.takeInc - TILLCHECK(t).difference;
}

// The bar records: one bar's own figures, or the sums over the house.
Account gather(const std::string& bar) {
  Account acc;
  acc.bar = bar;
  acc.consolidated = bar == "00";
  tb::AreaGuard keep;
  tb::SELECT("BARS");
  if (!acc.consolidated) {
    // An unknown bar leaves here with only its code filled in, before any field of a wrong record
    // can be read.
    if (!tb::SEEK(bar)) return acc;
    acc.barName = trim(tb::FIELDC(bars::BARNAME));
    acc.a = FOODACCOUNT();
    acc.f = FOODFIGURES(acc.a, TAX());
    acc.beforeTarget = acc.a.targetBefore != 0;
    acc.afterTarget = acc.a.targetAfter != 0;
    acc.before = acc.f.before;
    acc.after = acc.f.after;
    acc.beforePercent = acc.a.targetBefore;
    acc.afterPercent = acc.a.targetAfter;
    acc.costRetail = acc.a.costRetail;
    acc.purchaseLines = titledLines("PURC", 5);
    acc.creditLines = titledLines("CRED", 3);
    for (int n = 1; n <= 8; ++n) {
      const std::string at = "ALLO" + std::to_string(n);
      const double value = tb::FIELDN(at);
      if (value != 0)
        acc.allowanceLines.push_back({trim(tb::FIELDC(at + "TITLE")), value,
                                      ALLOWATRETAIL(static_cast<int>(std::lround(tb::FIELDN(at + "TYPE"))))});
    }
    acc.tills = std::lround(tb::FIELDN(bars::TILLTYPE)) != kNoTills;
    acc.tillNet = tillNet();
    acc.ytdFrom = tb::FIELDD(bars::FYTDDATE);
    acc.ytdTakeInc = tb::FIELDN(bars::FYTDTAKINC);
    acc.ytdTakeExc = tb::FIELDN(bars::FYTDTAKEXC);
    acc.ytdGrossProfit = tb::FIELDN(bars::FYTDGROSPR);
  } else {
    acc.barName = "CONSOLIDATED RESULT";
    // Start true and are cleared by the first bar that lacks the target, so a house target prints
    // only when all the bars have one.
    acc.beforeTarget = acc.afterTarget = true;
    // 99 stands for "no bar with a target seen yet"; it lies above the valid settings, so the
    // first real one replaces it.
    int smallest = 99;
    bool first = true;
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      const FoodAccount b = FOODACCOUNT();
      const FoodFigures f = FOODFIGURES(b, TAX());
      acc.a.opening += b.opening;
      acc.a.purchases += b.purchases;
      acc.a.credits += b.credits;
      acc.a.closing += b.closing;
      acc.a.takeInc += b.takeInc;
      acc.a.takeExc += b.takeExc;
      acc.a.allowances += b.allowances;
      acc.beforeTarget = acc.beforeTarget && b.targetBefore != 0;
      acc.afterTarget = acc.afterTarget && b.targetAfter != 0;
      // Target surpluses are added up bar by bar, since each bar has its own target percentage and
      // the summed account in acc.a carries none.
      acc.before.grossProfit += f.before.grossProfit;
      acc.before.retail += f.before.retail;
      acc.before.cost += f.before.cost;
      acc.after.grossProfit += f.after.grossProfit;
      acc.after.retail += f.after.retail;
      acc.after.cost += f.after.cost;
      // Bars without either target have no say. Settings 2 and 1 give 1, while a single 0 among
      // them gives 0, which prints both lines.
      if (b.targetBefore != 0 || b.targetAfter != 0) smallest = std::min(smallest, b.costRetail);
      // The first bar's till type decides whether the house reconciliation prints, while the till
      // figures below are summed over all the bars.
      if (std::lround(tb::FIELDN(bars::TILLTYPE)) != kNoTills && first) acc.tills = true;
      acc.tillNet += tillNet();
      if (first) acc.ytdFrom = tb::FIELDD(bars::FYTDDATE);
      first = false;
      acc.ytdTakeInc += tb::FIELDN(bars::FYTDTAKINC);
      acc.ytdTakeExc += tb::FIELDN(bars::FYTDTAKEXC);
      acc.ytdGrossProfit += tb::FIELDN(bars::FYTDGROSPR);
    }
    if (first) acc.beforeTarget = acc.afterTarget = false;  // no bars
    // Still 99 when no bar has a target, which is turned into 0.
    acc.costRetail = smallest > 2 ? 0 : smallest;
    // Worked out afresh from the summed account, so the percentage belongs to the house as a whole
    // and is not a mean of the bars' percentages.
    acc.f = FOODFIGURES(acc.a, TAX());
    // The target percentage is weighted by takings: target profits of 600 and 300 on takings of
    // 1000 each give 900 on 2000, printed as 45.0%.
    acc.beforePercent = DIV(100 * acc.before.grossProfit, acc.a.takeExc);
    acc.afterPercent = DIV(100 * acc.after.grossProfit, acc.f.takingsAfter);
  }
  return acc;
}

// The name a delivery note's supplier prints under: a transfer ("/" and a
// bar) by the bar's name, or by its code when the bar is gone.
std::string supplierName(const std::string& code) {
  // This lookup selects BARS or SUPP while noteAnalysis is still stepping through PURC, so the
  // selection has to be back on PURC when it returns.
  tb::AreaGuard keep;
  if (!code.empty() && code[0] == '/') {
    const std::string from = trim(code.substr(1));
    tb::SELECT("BARS");
    return tb::SEEK(from) && !trim(tb::FIELDC(bars::BARNAME)).empty() ? trim(tb::FIELDC(bars::BARNAME)) : trim(code);
  }
  // Without a supplier table the list still prints, under the bare codes.
  if (!tb::SELECT("SUPP")) return trim(code);
  return tb::SEEK(code) ? trim(tb::FIELDC(supp::DESC)) : trim(code);
}

// Merges by printed name and not by code, so two suppliers of the same name share one line. A new
// name goes to the end, which keeps the list in the order the notes are read.
void addTo(std::vector<Entry>& list, const std::string& name, double value) {
  for (Entry& e : list)
    if (e.name == name) {
      e.value += value;
      return;
    }
  list.push_back({name, value});
}

// The delivery notes of the bar (or of the house, transfers left out) in
// supplier order: what each supplier delivered and took back.
void noteAnalysis(Account& acc) {
  tb::AreaGuard keep;
  // Without a delivery note table the purchases and credits from gather stand and the supplier
  // lists stay empty.
  if (tb::AREAOF("PURC") == 0 || !tb::SELECT("PURC")) return;
  // The previous order is kept so that it can be put back after the loop, while PURC is still
  // selected.
  const int order = tb::SETORDER("PUSUINDX");
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string code = tb::FIELDC(purc::SUPPLIER);
    const bool transfer = !code.empty() && code[0] == '/';
    // A transfer only moves stock between bars, so the house leaves it out. For one bar the test
    // is on the start of the field, so anything after the bar code, such as padding, does not
    // matter.
    if (acc.consolidated ? transfer : tb::FIELDC(purc::BARCODE).rfind(acc.bar, 0) != 0) continue;
    const double value = tb::FIELDN(purc::COST);
    const std::string name = supplierName(code);
    // The sign of the cost decides the list: 250 is a purchase, -40 a credit of 40, and a note of
    // zero appears in neither.
    if (value > 0)
      addTo(acc.purchases, transfer ? "Ex " + name : name, value);
    else if (value < 0)
      addTo(acc.credits, transfer ? "To " + name : name, -value);
  }
  tb::SETORDER(order);
  auto largestFirst = [](const Entry& x, const Entry& y) { return x.value > y.value; };
  // The stable sort keeps equal amounts in supplier order, so the page comes out the same on each
  // printing.
  std::stable_sort(acc.purchases.begin(), acc.purchases.end(), largestFirst);
  std::stable_sort(acc.credits.begin(), acc.credits.end(), largestFirst);
  acc.a.purchases = acc.a.credits = 0;  // the printed purchases and credits are the notes' sums
  for (const Entry& e : acc.purchases) acc.a.purchases += e.value;
  for (const Entry& e : acc.credits) acc.a.credits += e.value;
}

// Estimates the rows the analysis needs, with headings, rules and gaps. Three allowances, 20
// suppliers and 5 credits make 4 + 3 + 22 + 9 = 38, which still fits beside the account. A change
// to the spacing in Analysis has to be matched here.
int analysisLines(const Account& acc) {
  int lines = 4;
  if (!acc.consolidated) lines += static_cast<int>(acc.allowanceLines.size());
  if (!acc.purchases.empty()) lines += 2 + static_cast<int>(acc.purchases.size());
  if (!acc.credits.empty()) lines += 4 + static_cast<int>(acc.credits.size());
  return lines;
}

void greyLabel(double row, double col, const std::string& text) {
  PSTEXTOUT(row, col, text, {}, 1, {}, {}, {}, kGrey);
}
void greyFigure(double row, double col, double value) {
  PSTEXTOUT(row, col, value, kAmount, 3, {}, {}, {}, kGrey);
}

// A target block from `row`: the heading and the retail and cost lines the
// switch asks for; answers the number of surplus lines.
int targetLines(double row, double a, double percent, const FoodTarget& t, int costRetail) {
  const std::string tax = TAXNAME();
  greyLabel(row, a, "Target GP " + trim(printing::format(percent, "999.9")) + "%");
  int lines = 0;
  if (costRetail == 0 || costRetail == 2) {
    ++lines;
    greyLabel(row + lines, a, SURPLUSWORD(t.retail) + " (at retail incl. " + tax + ")");
    greyFigure(row + lines, a + 10, t.retail);
  }
  if (costRetail == 0 || costRetail == 1) {
    ++lines;
    // The surplus word is left out when the retail line above already carries it, and printed only
    // when this line stands alone.
    greyLabel(row + lines, a, (costRetail == 1 ? SURPLUSWORD(t.cost) : std::string()) + " (at cost excl. " + tax + ")");
    greyFigure(row + lines, a + 10, t.cost);
  }
  return lines;
}

// Draws the account downwards in fixed rows as far as 41; `a` is the left column. From there `m`
// counts the rows taken by target blocks and pushes the later parts down.
void account(const Account& acc, double a) {
  const std::string tax = TAXNAME();
  const FoodAccount& x = acc.a;
  const FoodFigures& f = acc.f;
  auto line = [a](double row, const std::string& label, double value, int style = 0) {
    LABEL(row, a, label, 1, style);
    FIGURE(row, a + 10, value, kAmount, style);
  };
  auto rule = [a](double row) { RULEACROSS(row, a + 2, a + 12); };
  line(10, "OPENING STOCK " + ODATE.dmy(), x.opening);
  line(12, "PURCHASES", x.purchases);
  rule(14);
  FIGURE(15, a + 10, x.opening + x.purchases, kAmount);
  line(17, "CREDITS", x.credits);
  rule(19);
  FIGURE(20, a + 10, x.opening + x.purchases - x.credits, kAmount);
  line(22, "CLOSING STOCK " + CDATE.dmy(), x.closing);
  rule(24);
  line(25, "CONSUMPTION AT COST", f.consumption);
  line(29, "TAKINGS (incl " + tax + ")", x.takeInc);
  // TAX() is a multiplier, so a value of 1.2 prints as 20.0%.
  line(31, "less " + tax + " @" + printing::format((TAX() - 1) * 100, "999.9") + "%", x.takeInc - x.takeExc);
  rule(33);
  FIGURE(34, a + 10, x.takeExc, kAmount);
  line(36, "CONSUMPTION AT COST", f.consumption);
  rule(38);
  line(39, printing::format(f.gpPercent, "9999.99") + "% GROSS PROFIT", f.grossProfit, kBold);
  const bool allowances = x.allowances.cost != 0 || x.allowances.retail != 0;
  if (allowances) LABEL(40, a, "(before allowances)", 1);
  rule(41);

  int m = 0;
  // With no allowances to part the two profits, an after-allowances target standing alone is
  // printed in the place of the missing first one.
  const bool afterInstead = !acc.beforeTarget && acc.afterTarget && !allowances;
  if (acc.beforeTarget || afterInstead)
    m = targetLines(42, a, afterInstead ? acc.afterPercent : acc.beforePercent,
                    afterInstead ? acc.after : acc.before, acc.costRetail) + 3;
  if (allowances) {
    LABEL(42 + m, a, printing::format(DIV(f.grossProfitAfter * 100, f.takingsAfter), "9999.99") + "% GROSS PROFIT", 1);
    LABEL(43 + m, a, "(after allowances)", 1);
    // The after block is measured from the shifted row. With both targets and both surplus lines m
    // becomes 2 + 3 = 5, then 5 + 2 + 2 = 9, and the stockholding prints on row 55.
    if (acc.afterTarget) m += targetLines(45 + m, a, acc.afterPercent, acc.after, acc.costRetail) + 2;
  }
  LABEL(46 + m, a, "STOCKHOLDING", 1);
  LABEL(46 + m, a + 12, trim(STOCKHOLDING(NNODAYS, f.consumption, x.closing)) + " days", 1);
  if (acc.tills) {
    const double difference = x.takeInc - acc.tillNet;
    LABEL(49 + m, a, "TILL RECONCILIATION", 1);
    FIGURE(49 + m, a + 10, std::fabs(difference), kAmount);
    // The figure above is printed without its sign, so this word alone tells the direction; an
    // exact match reads 0.00 OVER.
    LABEL(50 + m, a + 12, difference < 0 ? "SHORT" : "OVER", 1);
  }
}

// Adds the period on this page to the year's stored figures. A stored profit of 5400 on 9000 and a
// period of 500 on 1000 print as 5900 and 59.0%.
void yearToDate(const Account& acc) {
  const std::string tax = TAXNAME();
  const double takeInc = acc.ytdTakeInc + acc.a.takeInc;
  const double takeExc = acc.ytdTakeExc + acc.a.takeExc;
  const double grossProfit = acc.ytdGrossProfit + acc.f.grossProfit;
  PSFRAMEEX(62, 95, 69, 135);
  LABEL(63, 115, "YEAR to DATE FROM " + acc.ytdFrom.dmy(), 2, kUnderlined);
  LABEL(65, 98, "TAKINGS Incl " + tax);
  FIGURE(65, 124, takeInc, kAmount);
  LABEL(66, 98, "TAKINGS Excl " + tax);
  FIGURE(66, 124, takeExc, kAmount);
  LABEL(68, 98, std::string("GROSS ") + (grossProfit < 0 ? "LOSS" : "PROFIT"));
  FIGURE(68, 124, std::fabs(grossProfit), kAmount);
  // The figure has no sign here either, as the label already says LOSS or PROFIT.
  if (grossProfit != 0) FIGURETHEN(68, 131, std::fabs(DIV(grossProfit * 100, takeExc)), "9999.9", "%");
}

// The lists of the analysis, top to bottom down the first column and on into
// the second.
class Analysis {
 public:
  // The constructor argument tells whether the analysis has a page to itself, which only
  // creditsAtTop asks about.
  explicit Analysis(bool ownPage) : ownPage_(ownPage) {}

  // Prints heading, entries, rule and total, and leaves row_ where the next list starts. An empty
  // list prints nothing and does not count as used.
  void list(const std::string& heading, const std::vector<Entry>& entries, double total) {
    if (entries.empty()) return;
    LABEL(row_ + 1, col_, heading, 0, kUnderlined);
    double at = row_ + 3;
    for (const Entry& e : entries) {
      // From the top, entries run from row 12 to row 60, so the fiftieth is the first to go over,
      // to row 12 of the second column. The heading is not repeated, and the second column has no
      // further overflow.
      if (at > kLastEntryRow && col_ == kFirst) at = toSecond() + 3;
      LABEL(at, col_, e.name);
      FIGURE(at, col_ + 30, e.value, "9999999.99");
      ++at;
    }
    double ruleRow = at + 1;
    // The rule and total move together: after 46 entries the rule would fall on 59, so it goes to
    // row 9 of the second column with the total on 10.
    if (ruleRow > kLastRuleRow && col_ == kFirst) ruleRow = toSecond();
    RULEACROSS(ruleRow, col_ + 22, col_ + 32);
    FIGURE(ruleRow + 1, col_ + 30, total, "99999999.99");
    row_ = ruleRow + 3;
    used_ = true;
  }

  void allowances(const std::vector<Titled>& lines, bool toSecondColumn) {
    if (lines.empty()) return;
    // Moves only if something stands in the first column and the lists have not already gone over.
    if (toSecondColumn && used_ && col_ == kFirst) toSecond();
    LABEL(row_ + 1, col_, "Analysis of ALLOWANCES", 0, kUnderlined);
    double at = row_ + 3;
    for (const Titled& l : lines) {
      LABEL(at, col_, l.title);
      FIGURE(at, col_ + 24, l.value, "99999.99");
      AFTER(std::string(" @ ") + (l.atRetail ? "retail" : "cost  "));
      ++at;
    }
    row_ = at + 1;
  }

  void creditsAtTop() {
    // Moves across even when no credits follow, so the allowances then start the second column.
    if (ownPage_ && used_ && col_ == kFirst) toSecond();
  }

 private:
  static constexpr double kFirst = 5, kSecond = 45;
  // Resets both coordinates together and answers the top row, on which callers build their own
  // offsets.
  double toSecond() {
    col_ = kSecond;
    row_ = 9;
    return row_;
  }
  bool ownPage_;
  double row_ = 9, col_ = kFirst;
  bool used_ = false;
};

std::vector<Entry> asEntries(const std::vector<Titled>& lines) {
  std::vector<Entry> entries;
  for (const Titled& l : lines) entries.push_back({l.title, l.value});
  return entries;
}

void title(const std::string& text) {
  {
    // The inner block ends the grid before the rule is drawn, as the rule's columns up to 135
    // belong to the ordinary page.
    const Grid80 grid;
    LABEL(5, 41, text, 2, kBold | kUnderlined);
  }
  RULEACROSS(7, 6, 135);
}

}  // namespace

void PRIFOODT() {
  QV_TRACE("PRIFOODT");
  HEADING(std::string("Print ") + (FOODTRADING() ? "Food Trading A/c" : "Trading Account"));
  const std::string bar = GETBAR(9);
  if (bar == "99") return;
  // The lines are related before the bars are calculated, and both come before PRINTFOO, which
  // only reads the results.
  RELATETRANSACTIONS(false);
  if (bar == "00")
    BARCALCALL();
  else
    BARCALC(bar);
  PRINTFOO(true, bar);
  HOUSELOC();
}

void PRINTFOO(bool standalone, const std::string& bar) {
  tb::AreaGuard keep;
  PROMPTTHIS("Please wait a moment   Building Trading Account");
  Account acc = gather(bar);
  const bool direct = DIRECTPURC();
  if (direct) noteAnalysis(acc);
  // Stays 0 without delivery notes, so such an analysis never takes its own page or asks for the
  // second column.
  const int lines = direct ? analysisLines(acc) : 0;
  const bool longAnalysis = lines > kLongAnalysis;
  // The account stands at column 42 when nothing shares its page, and at 63 when the analysis
  // needs the left side.
  const double a = (acc.consolidated && !direct) || longAnalysis ? 42 : 63;

  const std::string food = FOODTRADING() ? "Food " : "";
  const std::string session = (acc.consolidated ? "Consolidated " : "") + food + "Trading Account";
  const std::string document = HOUSETYPE() == 1 ? std::string("Trading Ac") : "Trading Ac" + bar;
  if (!BEGINREPORT(standalone, session, document)) return;

  PRINTHEADING(bar, acc.barName);
  title(FOODTRADING() ? "FOOD TRADING ACCOUNT" : "TRADING ACCOUNT");
  {
    const Grid80 grid;
    account(acc, a);
  }
  yearToDate(acc);
  PRINTDISCLAIMER(70);

  // A consolidated account without delivery notes has no lists to show, as gather reads the titled
  // lines for single bars only.
  const bool analysis = !acc.consolidated || direct;
  if (analysis) {
    if (longAnalysis) {
      PSNEWPAGE();
      PRINTHEADING(bar, acc.barName);
      title(std::string("ANALYSIS OF PURCHASES") + (acc.credits.empty() ? "" : " & CREDITS"));
      PRINTDISCLAIMER(70);
    }
    const Grid80 grid;
    Analysis out(longAnalysis);
    if (direct) {
      out.list("Analysis of PURCHASES", acc.purchases, acc.a.purchases);
      out.creditsAtTop();
      out.list("Analysis of CREDITS", acc.credits, acc.a.credits);
    } else {
      out.list("Analysis of PURCHASES", asEntries(acc.purchaseLines), acc.a.purchases);
      out.list("Analysis of CREDITS", asEntries(acc.creditLines), acc.a.credits);
    }
    // From 52 lines on the allowances go to the second column, although up to 56 the analysis
    // still shares the account's page.
    if (!acc.consolidated) out.allowances(acc.allowanceLines, lines > 51);
  }
  ENDPRINT(standalone);
}

}  // namespace qv
