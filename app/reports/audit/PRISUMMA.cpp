/*
 * Builds and prints one summary sheet, for a single bar or, when the bar is 00, for the whole
 * house. gather collects the table figures into one Figures value, and the drawing functions place
 * them, with the house settings, on fixed rows and columns of the page. The order inside gather
 * matters, since supplierAnalysis corrects totals that readBars has filled. results both prints
 * and returns the period's gross profit and result, which yieldBox and yearToDate add to the
 * stored year. PRISUMMA recalculates before it prints; PRINTSUM does not and relies on the figures
 * already stored.
 */
#include "app/reports/audit/PRISUMMA.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/jobs/GETCODES.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/results/BARCALC.h"
#include "app/results/BARSUMS.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "app/toolkit/STATUS.h"
#include "fields/ALLOMSTR.h"
#include "fields/BARSMSTR.h"
#include "fields/CREDMSTR.h"
#include "fields/CTRNMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/PURCMSTR.h"
#include "fields/SUPPMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace tb = qv::tables;
namespace allo = qv::fields::allo;
namespace bars = qv::fields::bars;
namespace cred = qv::fields::cred;
namespace ctrn = qv::fields::ctrn;
namespace prod = qv::fields::prod;
namespace purc = qv::fields::purc;
namespace supp = qv::fields::supp;

namespace qv {

namespace {

constexpr int kNoteLines = 9;
// Seven entries fill rows 34 to 40, with the rule on 41 and the totals on 42, just inside the
// frame that ends at 43. PRINTSUM tests the same constant, so a longer analysis goes to the second
// page and is never drawn twice.
constexpr std::size_t kBoxEntries = 7;        // the first page's analysis box
// 52 entries cover rows 11 to 62, with the rule on 64 and the totals on 65, clear of the
// disclaimer on 70.
constexpr std::size_t kListEntries = 52;      // the second page's list; the last one "Other"
constexpr std::size_t kAdjustmentLines = 2;   // rows 32 and 33, above the total at row 34
constexpr std::size_t kAllowanceLines = 7;    // rows 38 to 44, above the total at row 45

// One line of the analysis: a supplier, or a credit type, whose purchases stay 0.
struct Entry {
  std::string name;
  double purchases = 0;
  double credits = 0;
};

// Kind "P" prints its stored percentage and "S" one worked out from the value; other kinds print
// no rate.
struct AllowanceRow {
  std::string name, kind, group;
  double percent = 0, value = 0;
};

// What the sheet needs from the tables. The family slots hold the categories from 1 to
// kCategoryCount and the total in kTotalSlot. The period's figures and the stored year-to-date
// figures stay apart until yieldBox and yearToDate add them.
struct Figures {
  std::string bar, barName;
  bool consolidated = false;
  bool mainstockHouse = false;   // house type 2
  FamilySlots consumption, receiptsInc, receiptsExc, stock, barrelage, purchases, credits;
  double takeInc = 0, takeExc = 0;
  double adjustments = 0, allowances = 0;
  std::vector<AllowanceRow> adjustmentRows, allowanceRows;   // a bar's rows, in table order
  double ytdTakeInc = 0, ytdTakeExc = 0, ytdGrossProfit = 0, ytdResult = 0, ytdAllowances = 0,
         ytdAdjustments = 0;
  Date ytdFrom;
  std::vector<std::string> notes;
  bool hasNotes = false;
  int noteStyle = 1;
  bool deliveryNotes = false;    // the analysis is of suppliers (else of credit types)
  std::vector<Entry> entries;
  double purchasesTotal = 0, creditsTotal = 0;
  bool hasTill = false;
  double till = 0;

  // Estimated receipts incl. tax after adjustments and allowances (row 47).
  double receiptsAfter() const { return receiptsInc[kTotalSlot] + adjustments - allowances; }
};

// Adds the stored total along with the categories, so a printed total is the sum of stored totals
// and not of the category lines.
void addFamily(FamilySlots& into, ResultFamily family) {
  for (int n = 1; n <= kTotalSlot; ++n) into[n] += tb::FIELDN(BARFAMILYFIELD(family, n));
}

// Takings less what the tills say, so a positive figure is money over. For till type 1 the
// adjustment and opening amounts come off the readings first: takings 5000, readings 5100,
// adjustment 50 and opening 100 give 5000 - (5100 - 150) = 50 over.
double tillFigure() {
  double readings = 0;
  for (int n = bars::TILL.first(); n <= bars::TILL.last(); ++n) readings += tb::FIELDN(bars::TILL[n]);
  if (tb::FIELDN(bars::TILLTYPE) == 1) readings -= tb::FIELDN(bars::TILLADJUST) + tb::FIELDN(bars::TILLOPEN);
  return tb::FIELDN(bars::TAKEINC) - readings;
}

void readAllowances(Figures& f) {
  tb::AreaGuard keep;
  if (!tb::SELECT("ALLO")) return;
  // Order 0 walks the records in table order, which is the order the lines print in; the order
  // found is put back at the end.
  const int order = tb::SETORDER(0);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    if (!f.consolidated && tb::FIELDC(allo::BAR) != f.bar) continue;
    const bool allowance = tb::FIELDL(allo::ISALLOW);
    AllowanceRow row{tb::FIELDC(allo::NAME), tb::FIELDC(allo::ISPERC), tb::FIELDC(allo::GROUP), tb::FIELDN(allo::PERCENT),
                     tb::FIELDN(allo::VALUE)};
    (allowance ? f.allowances : f.adjustments) += row.value;
    // A consolidated sheet sums the values of the whole table but keeps no rows, so it prints the
    // two totals without lines above them.
    if (!f.consolidated) (allowance ? f.allowanceRows : f.adjustmentRows).push_back(row);
  }
  tb::SETORDER(order);
}

void readBars(Figures& f) {
  tb::AreaGuard keep;
  tb::SELECT("BARS");
  // A filter still set on the table would drop bars from the sums.
  tb::CLEARFILTER();
  // Category barrelage is summed from the bars' records, except in a mainstock house with
  // CALCBARREL other than 1, where it comes from record 00. The consolidated total of a mainstock
  // house comes from record 00 in both cases.
  const bool salesBasis = CALCBARREL == 1 || !f.mainstockHouse;
  const bool fromMainstock = f.consolidated && f.mainstockHouse;
  bool first = true;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string bar = tb::FIELDC(bars::BAR);
    if (!f.consolidated && bar != f.bar) continue;
    const bool mainstock = bar == "00";
    // The consolidated sheet dates its year from the first record read; a single bar uses its own
    // date further down.
    if (first && f.consolidated) f.ytdFrom = tb::FIELDD(bars::FYTDDATE);
    first = false;
    addFamily(f.stock, kStocHand);
    // On the consolidated sheet of a mainstock house only record 00 counts here, because the bars'
    // figures are transfers (categoryTable heads them so) and would come on top of the real
    // purchases. Otherwise the bars count and record 00 does not.
    if (fromMainstock == mainstock) {
      addFamily(f.purchases, kPurcCost);
      addFamily(f.credits, kCredCost);
    }
    if (mainstock) {
      if (!salesBasis)
        for (int n = 1; n <= kCategoryCount; ++n) f.barrelage[n] += tb::FIELDN(BARFAMILYFIELD(kBarrelag, n));
      if (fromMainstock) f.barrelage[kTotalSlot] = tb::FIELDN(bars::BARRELAGTL);
      // Record 00 gives stock, purchases and barrelage at most; the sales, takings and year
      // figures below are summed from the bars alone.
      continue;
    }
    addFamily(f.consumption, kConsCost);
    addFamily(f.receiptsInc, kEstiRece);
    addFamily(f.receiptsExc, kEstiExcl);
    if (salesBasis)
      for (int n = 1; n <= kCategoryCount; ++n) f.barrelage[n] += tb::FIELDN(BARFAMILYFIELD(kBarrelag, n));
    if (!fromMainstock) f.barrelage[kTotalSlot] += tb::FIELDN(bars::BARRELAGTL);
    f.takeInc += tb::FIELDN(bars::TAKEINC);
    f.takeExc += tb::FIELDN(bars::TAKEEXC);
    f.ytdTakeInc += tb::FIELDN(bars::FYTDTAKINC);
    f.ytdTakeExc += tb::FIELDN(bars::FYTDTAKEXC);
    f.ytdGrossProfit += tb::FIELDN(bars::FYTDGROSPR);
    f.ytdResult += tb::FIELDN(bars::FYTDRESULT);
    f.ytdAllowances += tb::FIELDN(bars::FYTDALLOWA);
    f.ytdAdjustments += tb::FIELDN(bars::FYTDADJUST);
    const bool tillBar = bar != "50" && tb::FIELDN(bars::TILLTYPE) > 0;
    if (tillBar) {
      f.hasTill = true;
      // A signed sum: on a consolidated sheet one bar's surplus offsets another's shortage.
      f.till += tillFigure();
    }
    if (!f.consolidated) {
      f.barName = tb::FIELDC(bars::BARNAME);
      f.ytdFrom = tb::FIELDD(bars::FYTDDATE);
      const int style = static_cast<int>(tb::FIELDN(bars::NOTESTYLE));
      // A style outside 1 to 4 counts as 1, so barNotes can rely on the range.
      f.noteStyle = style >= 1 && style <= 4 ? style : 1;
      for (int n = 1; n <= kNoteLines; ++n) {
        // Blank lines are stored too, so that barNotes can index all nine and keep each on its own
        // row.
        f.notes.push_back(tb::FIELDC("NOTES" + std::to_string(n)));
        if (!trim(f.notes.back()).empty()) f.hasNotes = true;
      }
    }
  }
}

std::string barName(const std::string& bar) {
  tb::AreaGuard keep;
  tb::SELECT("BARS");
  return tb::SEEK(bar) ? tb::FIELDC(bars::BARNAME) : std::string(20, ' ');
}

std::string supplierName(const std::string& code) {
  // A code starting with "/" names another bar by its last two characters: "/03" looks up bar 03.
  if (!code.empty() && code[0] == '/') return barName(code.substr(code.size() >= 2 ? code.size() - 2 : 0));
  tb::AreaGuard keep;
  if (!tb::SELECT("SUPP")) return std::string(20, ' ');
  return tb::SEEK(code) ? tb::FIELDC(supp::DESC) : std::string(20, ' ');
}

// The category with the largest value (the first of equals), 0 when none.
int largest(const FamilySlots& slots) {
  // Starts from category 1 and moves only to a strictly larger value, so a table of equal or zero
  // values gives 1.
  int best = 1;
  for (int n = 2; n <= kCategoryCount; ++n)
    if (slots[n] > slots[best]) best = n;
  return best;
}

// The delivery notes per supplier, in order of first appearance; the category
// table then takes the difference so that both totals agree.
void supplierAnalysis(Figures& f) {
  tb::AreaGuard keep;
  if (!tb::SELECT("PURC")) return;
  std::vector<std::string> codes;
  tb::SETORDER(1);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    // The barcode begins with the bar, so a prefix match picks out one bar's lines.
    if (!f.consolidated && tb::FIELDC(purc::BARCODE).rfind(f.bar, 0) != 0) continue;
    const std::string code = tb::FIELDC(purc::SUPPLIER);
    // `codes` and `f.entries` grow together: the same index is the same supplier in both, which
    // the naming loop below relies on.
    auto it = std::find(codes.begin(), codes.end(), code);
    if (it == codes.end()) {
      codes.push_back(code);
      f.entries.push_back({});
      it = codes.end() - 1;
    }
    Entry& e = f.entries[static_cast<std::size_t>(it - codes.begin())];
    const double quantity = tb::FIELDN(purc::QUANTITY), cost = tb::FIELDN(purc::COST);
    // A negative quantity is a credit and is stored with its sign turned: -3 at 2.50 adds 7.50 to
    // the credits.
    if (quantity >= 0) {
      e.purchases += quantity * cost;
      f.purchasesTotal += quantity * cost;
    } else {
      e.credits -= quantity * cost;
      f.creditsTotal -= quantity * cost;
    }
  }
  tb::SETORDER(2);
  // Without this return a bar with no notes would have its stored totals corrected down to zero.
  if (f.entries.empty()) return;

  // With notes of 1000.05 against a stored total of 1000.00, the 0.05 goes to the largest category
  // and to the total. The category lines and the total move by the same amount, and the table's
  // total then equals the analysis total.
  const double purchasesRest = f.purchasesTotal - f.purchases[kTotalSlot];
  const double creditsRest = f.creditsTotal - f.credits[kTotalSlot];
  f.purchases[largest(f.purchases)] += purchasesRest;
  f.purchases[kTotalSlot] += purchasesRest;
  f.credits[largest(f.credits)] += creditsRest;
  f.credits[kTotalSlot] += creditsRest;

  for (std::size_t i = 0; i < f.entries.size(); ++i) f.entries[i].name = supplierName(codes[i]);
  // With 55 suppliers, entry 52 takes in the amounts of 53 to 55 and becomes "Other", so the list
  // still adds up to its totals. This runs after the naming, which would otherwise overwrite
  // "Other".
  if (f.entries.size() > kListEntries) {
    Entry& other = f.entries[kListEntries - 1];
    for (std::size_t i = kListEntries; i < f.entries.size(); ++i) {
      other.purchases += f.entries[i].purchases;
      other.credits += f.entries[i].credits;
    }
    other.name = "Other";
    f.entries.resize(kListEntries);
  }
}

// The credit lines valued at their products' cost, per credit type 1 to 9.
void creditAnalysis(Figures& f) {
  tb::AreaGuard keep;
  if (!tb::SELECT("CTRN")) return;
  // The consolidated sheet of a mainstock house takes the lines of bar 00 only; in other houses
  // the empty prefix lets the lines of each bar through.
  const std::string only = f.consolidated ? (f.mainstockHouse ? "00" : "") : f.bar;
  double values[10] = {};
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string barcode = tb::FIELDC(ctrn::BARCODE);
    if (!only.empty() && barcode.rfind(only, 0) != 0) continue;
    double cost = 0;
    {
      // The guard is confined to this block so that CTRN is selected again before its CRED1 to
      // CRED9 are read and the loop skips on.
      tb::AreaGuard product;
      tb::SELECT("PROD");
      // The last six characters are the product's key. A product that is not found leaves the cost
      // at 0, and its credits then add nothing.
      if (tb::SEEK(barcode.size() >= 6 ? barcode.substr(barcode.size() - 6) : barcode)) cost = tb::FIELDN(prod::COST);
    }
    for (int n = 1; n <= 9; ++n) values[n] += tb::FIELDN("CRED" + std::to_string(n)) * cost;
  }
  for (int n = 1; n <= 9; ++n) {
    // Only the analysis total is built here; unlike supplierAnalysis this leaves the category
    // table as it was.
    f.creditsTotal += values[n];
    if (values[n] == 0) continue;
    std::string name;
    if (tb::SELECT("CRED")) {
      tb::LOCATE([n] { return tb::FIELDN(cred::CREDTYPE) == n; });
      name = tb::FOUND() ? tb::FIELDC(cred::CREDDESC) : std::string();
    }
    f.entries.push_back({name, 0, values[n]});
  }
}

Figures gather(const std::string& bar) {
  Figures f;
  f.bar = bar;
  f.consolidated = bar == "00";
  f.mainstockHouse = HOUSETYPE() == 2;
  f.barName = f.consolidated ? "CONSOLIDATED SUMMARY" : "";
  readAllowances(f);
  // Must come before the analysis, which compares the notes with the purchases and credits filled
  // in here.
  readBars(f);
  // A single bar of a mainstock house has transfers and not supplier purchases, so it gets no
  // analysis and its entries stay empty.
  if (!f.mainstockHouse || f.consolidated) {
    f.deliveryNotes = DIRECTPURC();
    if (f.deliveryNotes)
      supplierAnalysis(f);
    else
      creditAnalysis(f);
  }
  return f;
}

std::string fixed(double value, const std::string& picture) { return printing::format(value, picture); }

void daysStock(double row, double value) {
  PSTEXTOUT(row, 38, value, "999", 1);
  // A value of exactly 300 prints as "300+".
  if (value == 300) AFTER("+");
}

// The lines of the table and of the build-up below it. The column figures in categoryTable and
// receiptsBuildUp are set to fall between these, so the two must change together.
void rules() {
  for (int row : {4, 7, 28, 30}) RULEACROSS(row, 6, 135);
  RULEDOWN(6, 4, 30);
  RULEDOWN(135, 4, 30);
  RULEDOWN(32, 4, 46);
  for (int col : {40, 48, 56, 98, 111, 124}) RULEDOWN(col, 4, 30);
  for (int col : {72, 88}) RULEDOWN(col, 4, 48);
  RULEACROSS(35, 32, 88);
  RULEACROSS(46, 32, 88);
  RULEACROSS(48, 72, 88);
}

void categoryTable(const Figures& f) {
  const bool barOfMainstockHouse = f.mainstockHouse && !f.consolidated;
  const bool barrelageShown = CALCBARREL == 1 || !barOfMainstockHouse;
  LABEL(5, 8, "CATEGORY");
  LABEL(5, 38, "Days", 1);
  LABEL(6, 38, "Stock", 1);
  LABEL(5, 46, "Sales", 1);
  LABEL(6, 46, "Ratio", 1);
  LABEL(5, 52, "Gross", 2);
  LABEL(6, 52, "Profit%", 2);
  LABEL(5, 64, "Consumption", 2);
  LABEL(6, 64, "at Cost", 2);
  LABEL(5, 80, "Estimated", 2);
  LABEL(6, 80, "Receipts", 2);
  if (barrelageShown) {
    LABEL(5, 93, CALCBARREL == 1 ? "Sales" : "Purchase", 2);
    LABEL(6, 93, "Barrelage", 2);
  }
  LABEL(5, 105, "Stock on", 2);
  LABEL(6, 99, "Hand at Cost");
  LABEL(5, 118, barOfMainstockHouse ? "Transfers" : "Purchases", 2);
  LABEL(6, 118, barOfMainstockHouse ? "In at Cost" : "at Cost", 2);
  LABEL(5, 130, barOfMainstockHouse ? "Transfers" : "Credits", 2);
  LABEL(6, 130, barOfMainstockHouse ? "Out at Cost" : "at Cost", 2);

  const double days = CDATE - ODATE;
  // The base of the ratio column, named at the foot of notesFrame. A category with 250 out of a
  // total of 1000 shows 25.0.
  const FamilySlots& ratioBase = SALERATIO == 1 ? f.consumption : f.receiptsInc;
  // A negative percentage prints as "LOSS". A zero is left out on category lines and printed on
  // the total line, which passes `zero` as true.
  auto gpPercent = [](double row, double gp, bool zero) {
    if (gp < 0)
      LABEL(row, 52, "LOSS", 2);
    else if (gp != 0 || zero)
      FIGURE(row, 53, gp, "9999.9");
  };
  // Moves on only when a category is printed, so those passed over leave no gaps. The lines start
  // under the rule on 7 and the total has its own row, 29.
  int row = 8;
  for (int n = 1; n <= kCategoryCount; ++n) {
    if (f.consumption[n] == 0 && f.stock[n] == 0 && f.credits[n] == 0 && f.receiptsInc[n] == 0 &&
        f.barrelage[n] == 0)
      continue;
    LABEL(row, 8, AGROUPNAME[n]);
    daysStock(row, DAYSSTOCK(days, DISPLDAYS[n], f.consumption[n], f.stock[n]));
    if (ratioBase[n] != 0 && ratioBase[kTotalSlot] != 0)
      FIGURE(row, 45, 100 * ratioBase[n] / ratioBase[kTotalSlot], "9999.9");
    gpPercent(row, GPPERCENT(f.receiptsExc[n], f.consumption[n]), false);
    FIGURE(row, 68, f.consumption[n], "@Z 99999999999.99");
    FIGURE(row, 83, f.receiptsInc[n], "@Z 999999999.99");
    // The star stands for tax included, as notesFrame explains, so a category whose tax factor is
    // 1 goes without it.
    if (f.receiptsInc[n] != 0 && ATAX[n] != 1) LABEL(row, 86, "*");
    if (barrelageShown) FIGURE(row, 94, f.barrelage[n], "@Z 99999.99");
    FIGURE(row, 107, f.stock[n], "@Z 99999999.99");
    FIGURE(row, 120, f.purchases[n], "@Z 99999999.99");
    FIGURE(row, 131, f.credits[n], "@Z 9999999.99");
    ++row;
  }
  constexpr int t = kTotalSlot;
  daysStock(29, DAYSSTOCK(days, 1, f.consumption[t], f.stock[t]));
  LABEL(29, 46, "100%", 1);
  gpPercent(29, GPPERCENT(f.receiptsExc[t], f.consumption[t]), true);
  FIGURE(29, 68, f.consumption[t], "99999999999.99");
  FIGURE(29, 83, f.receiptsInc[t], "999999999.99");
  LABEL(29, 86, "*");
  if (barrelageShown) FIGURE(29, 94, f.barrelage[t], "@Z 99999.99");
  FIGURE(29, 107, f.stock[t], "99999999.99");
  FIGURE(29, 120, f.purchases[t], "99999999.99");
  FIGURE(29, 131, f.credits[t], "9999999.99");
}

void notesFrame() {
  const std::string tax = TAXNAME();
  PSFRAMEEX(38, 6, 46, 28);
  LABEL(39, 8, "NOTES", 0, 4);
  LABEL(40, 8, "AUDITOR - " + INITIALS);
  LABEL(41, 8, "CURRENCY - " + CURRENCY());
  // TAX() is a factor: 1.2 prints as 20.0%.
  LABEL(42, 8, tax + " @ " + fixed((TAX() - 1) * 100, "99.9") + "%");
  LABEL(43, 8, "* INCLUDING " + tax);
  LABEL(44, 8, "GP% EXCLUDES " + tax);
  LABEL(45, 8, std::string("RATIO% AT ") + (SALERATIO == 1 ? "COST" : "SELLING"));
}

void starred(double row, double value) {
  FIGURE(row, 83, value, "999999999.99");
  LABEL(row, 86, "*");
}

// The lines printed above a total: the rows with a value, in table order. When
// there are more than `room`, the last line is `otherName` with the sum of the
// rest, so that the lines printed always add up to the total printed below them.
std::vector<AllowanceRow> fitLines(const std::vector<AllowanceRow>& rows, std::size_t room,
                                   const std::string& otherName) {
  std::vector<AllowanceRow> lines;
  for (const AllowanceRow& a : rows)
    if (a.value != 0) lines.push_back(a);
  // The test for a room of 0 also keeps `room - 1` below from wrapping round, since the type is
  // unsigned.
  if (lines.size() <= room || room == 0) return lines;
  // With nine rows and room for seven, six print as they are and the seventh holds the sum of the
  // last three. Kind "V" keeps allowanceLines from printing a rate for the mixture.
  AllowanceRow other{otherName, "V", "", 0, 0};
  for (std::size_t i = room - 1; i < lines.size(); ++i) other.value += lines[i].value;
  lines.resize(room - 1);
  lines.push_back(other);
  return lines;
}

void allowanceLines(const Figures& f, const std::vector<AllowanceRow>& rows, int firstRow) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AllowanceRow& a = rows[i];
    const int row = firstRow + static_cast<int>(i);
    LABEL(row, 34, a.name);
    if (a.kind == "P" || a.kind == "S") {
      // No matching category means that the rate applies to all sales: it is taken over the total
      // receipts and marked "A" in place of the category's first letter. A value of 50 on receipts
      // of 2000 gives 2.50%.
      const int category = CATEGORYNO(a.group);
      const std::string rate =
          a.kind == "P" ? fixed(a.percent, "999.9")
                        : fixed(DIV(100 * a.value, f.receiptsInc[category ? category : kTotalSlot]), "99.99");
      const std::string scope = category ? trim(AGROUPNAME[category]).substr(0, 1) : "A";
      LABEL(row, 60, rate + "%" + scope, 1);
    }
    if (a.value != 0) {
      FIGURE(row, 67, a.value, "99999.99");
      LABEL(row, 70, "*");
    }
  }
}

void shareOfTakings(double row, const Figures& f, double value, const std::string& words) {
  // Without takings there is nothing to divide by, and a zero share is not worth a line.
  if (f.takeInc != 0 && value != 0) LABEL(row, 70, fixed(100 * value / f.takeInc, "999.9") + words, 1);
}

// Works down from the table's total receipts: 10000 with adjustments of 200 gives 10200 on row 36,
// and allowances of 300 leave 9900 on row 47. The totals are those summed by readAllowances, not
// the sums of the lines printed.
void receiptsBuildUp(const Figures& f) {
  LABEL(31, 34, "ADJUSTMENTS", 0, 4);
  shareOfTakings(31, f, f.adjustments, "% OF TAKINGS");
  allowanceLines(f, fitLines(f.adjustmentRows, kAdjustmentLines, "OTHER ADJUSTMENTS"), 32);
  starred(34, f.adjustments);
  starred(36, f.receiptsInc[kTotalSlot] + f.adjustments);
  LABEL(37, 34, "ALLOWANCES", 0, 4);
  shareOfTakings(37, f, f.allowances, "% OF TAKINGS ");
  allowanceLines(f, fitLines(f.allowanceRows, kAllowanceLines, "OTHER ALLOWANCES"), 38);
  starred(45, f.allowances);
  starred(47, f.receiptsAfter());
}

void analysisBox(const Figures& f) {
  if (f.entries.empty() || f.entries.size() > kBoxEntries) return;
  const bool suppliers = f.deliveryNotes;
  PSFRAMEEX(31, suppliers ? 91 : 102, 43, 135);
  LABEL(32, suppliers ? 113 : 114, suppliers ? "ANALYSIS OF PURCHASES & CREDITS" : "ANALYSIS OF CREDITS", 2, 4);
  const int m = static_cast<int>(f.entries.size());
  for (int k = 1; k <= m; ++k) {
    const Entry& e = f.entries[static_cast<std::size_t>(k - 1)];
    LABEL(33 + k, suppliers ? 93 : 104, e.name);
    if (suppliers) FIGURE(33 + k, 120, e.purchases, "@Z 99999999.99");
    FIGURE(33 + k, 131, e.credits, "@Z 99999999.99");
  }
  if (suppliers) RULEACROSS(34 + m, 113, 122);
  RULEACROSS(34 + m, 124, 133);
  if (suppliers) FIGURE(35 + m, 120, f.purchasesTotal, "999999999.99");
  FIGURE(35 + m, 131, f.creditsTotal, "999999999.99");
}

// The word after a percentage at the left of a result line: a column clear of
// the "%", so that "79.5% PROFIT" reads as two words.
constexpr int kPercentWordCol = 19;

// A percentage of gross profit or of sales at the left of a result line.
void resultPercent(double row, double percent, const std::string& word, int style) {
  // Prints the size only, since the word beside it says profit or loss. A percentage below -9999.9
  // would not fit the picture and is left out, while the word still prints.
  if (percent >= -9999.9) FIGURETHEN(row, 15, std::abs(percent), "9999.9", "%", style);
  LABEL(row, kPercentWordCol, word, 0, style);
}

void resultLine(double row, const std::string& label, const std::string& taxWords, double value,
                int style = 0) {
  LABEL(row, 33, label, 0, style);
  LABEL(row, 69, taxWords, 1, style);
  FIGURE(row, 83, value, "99999999999.99", style);
}

struct Results {
  double grossProfit = 0;  // G
  double result = 0;       // R
};

Results results(const Figures& f) {
  const std::string excl = "EXCL. " + TAXNAME(), incl = "INCL. " + TAXNAME();
  // Adjustments and allowances include tax, so their balance is divided by the tax factor before
  // it joins the receipts without tax: 10000 + (120 - 600) / 1.2 = 9600.
  const double ee = f.receiptsExc[kTotalSlot] + DIV(f.adjustments - f.allowances, TAX());
  const double c = f.consumption[kTotalSlot];
  resultLine(50, "ESTIMATED RECEIPTS", excl, ee);
  resultLine(52, "CONSUMPTION AT COST", excl, c);
  RULEACROSS(53, 71, 87);
  const std::string estWord = PROFITORLOSS(ee - c);
  resultPercent(54, GPPERCENT(ee, c), estWord, 0);
  resultLine(54, "ESTIMATED GROSS " + padRight(estWord, 6), excl, ee - c);
  RULEACROSS(55, 71, 87);

  const double te = f.takeExc;
  resultLine(57, "ACTUAL RECEIPTS", excl, te);
  resultLine(59, "CONSUMPTION AT COST", excl, c);
  RULEACROSS(60, 71, 87);
  const std::string actWord = PROFITORLOSS(te - c);
  resultPercent(61, GPPERCENT(te, c), actWord, 1);
  resultLine(61, "ACTUAL GROSS " + padRight(actWord, 6), excl, te - c, 1);
  RULEACROSS(62, 71, 87);

  const double ti = f.takeInc, ei = f.receiptsAfter();
  resultLine(64, "ACTUAL RECEIPTS", incl, ti);
  resultLine(66, "ESTIMATED RECEIPTS", incl, ei);
  RULEACROSS(67, 71, 87);
  // Takings against estimated receipts, both with tax. A negative difference is a shortage, and
  // zero reads as a surplus; the amounts print without a sign because the word carries it.
  const double r = ti - ei;
  if (ti != 0) FIGURETHEN(68, 15, std::abs(r * 100 / ti), "9999.9", "%", 1);
  LABEL(68, kPercentWordCol, "OF SALES", 0, 1);
  resultLine(68, std::string("RESULT ") + (r < 0 ? "SHORTAGE" : "SURPLUS"), incl, std::abs(r), 1);
  RULEACROSS(69, 71, 87);
  // Returned with their signs, which the year-to-date sums need.
  return {te - c, r};
}

void barNotes(const Figures& f) {
  if (f.consolidated || !f.hasNotes) return;
  const std::string font = f.noteStyle <= 2 ? std::string("Verdana") : FIXEDFONT();
  // The old font name and size are kept and put back at the end, because the boxes drawn after
  // this one use the same print session.
  const std::string oldFont = PSSETFONTNAME(font);
  const double oldSize = PSSETFONTSIZE(PSGETFONTSIZE() - 1);
  PSFRAMEEX(44, 95, 54, 135);
  // Styles 1 and 3 are centred, 2 and 4 start at the left; 1 and 2 use Verdana, 3 and 4 the fixed
  // font.
  const bool centred = f.noteStyle == 1 || f.noteStyle == 3;
  for (int n = 1; n <= kNoteLines; ++n) {
    const std::string line = trim(f.notes[static_cast<std::size_t>(n - 1)]);
    // A blank line still keeps its row, since the row follows from the line's number: 45 to 53,
    // inside the frame from 44 to 54.
    if (line.empty()) continue;
    if (centred)
      LABEL(44 + n, 115, line, 2);
    else
      LABEL(44 + n, 97, line);
  }
  PSSETFONTNAME(oldFont);
  PSSETFONTSIZE(oldSize);
}

void tillReconciliation(const Figures& f) {
  if (!f.hasTill) return;
  PSFRAMEEX(55, 95, 57, 135);
  LABEL(56, 97, "TILL RECONCILIATION");
  FIGURE(56, 125, std::abs(f.till), "99999999.99");
  LABEL(56, 128, f.till < 0 ? "SHORT" : "OVER");
}

void percentAt(double row, double col, double value) { FIGURETHEN(row, col, value, "9999.9", "%"); }

void yieldBox(const Figures& f, const Results& r) {
  if (!SUMMYIELD()) return;
  PSFRAMEEX(58, 95, 60, 135);
  LABEL(59, 97, "YIELD");
  const double ti = f.takeInc;
  if (ti > 0) percentAt(59, 108, DIV(ti * 100, f.receiptsInc[kTotalSlot]));
  LABEL(59, 116, "YTD YIELD");
  // The result is takings less (receipts + adjustments - allowances), so the receipts before both
  // are takings - result + allowances - adjustments. Takings of 10000, a shortage of 200,
  // allowances of 300 and adjustments of 100 give 10000 + 200 + 300 - 100 = 10400, a yield of
  // 96.2%.
  const double yi = f.ytdTakeInc + ti;
  if (yi > 0)
    percentAt(59, 131,
              DIV(yi * 100, yi - (f.ytdResult + r.result) + (f.ytdAllowances + f.allowances) -
                                (f.ytdAdjustments + f.adjustments)));
}

void yearToDate(const Figures& f, const Results& r) {
  const std::string tax = TAXNAME();
  PSFRAMEEX(61, 95, 69, 135);
  LABEL(62, 115, "YEAR TO DATE FROM " + f.ytdFrom.dmy(), 2, 4);
  // The current period is added to the stored year figures for printing only; nothing is written
  // back.
  const double yi = f.ytdTakeInc + f.takeInc, ye = f.ytdTakeExc + f.takeExc;
  const double gp = f.ytdGrossProfit + r.grossProfit, result = f.ytdResult + r.result;
  LABEL(64, 98, "TAKINGS Incl " + tax);
  FIGURE(64, 124, yi, "999999999.99");
  LABEL(65, 98, "TAKINGS Excl " + tax);
  FIGURE(65, 124, ye, "999999999.99");
  LABEL(67, 98, "GROSS " + PROFITORLOSS(gp));
  FIGURE(67, 124, std::abs(gp), "999999999.99");
  // Gross profit is measured against takings without tax, the result below against takings with
  // tax, and each is left out when its divisor is 0.
  if (ye != 0) percentAt(67, 131, std::abs(gp * 100 / ye));
  LABEL(68, 98, std::string("RESULT ") + (result < 0 ? "SHORTAGE" : "SURPLUS"));
  FIGURE(68, 124, std::abs(result), "999999999.99");
  if (yi != 0) percentAt(68, 131, std::abs(result * 100 / yi));
}

// The analysis that does not fit the first page's box. Credit types (eight or
// nine of them) are listed the same way, without the purchases column.
void analysisPage(const Figures& f) {
  const bool suppliers = f.deliveryNotes;
  PSNEWPAGE();
  PROMPTTHIS("Drawing Analysis of Credits for Bar " + f.bar);
  PRINTHEADING(f.consolidated ? "" : f.bar, f.barName);
  {
    // The grid applies to this block alone; the heading before it and the disclaimer after it are
    // placed without it.
    const Grid80 grid;
    LABEL(7, 40, suppliers ? "ANALYSIS OF PURCHASES & CREDITS" : "ANALYSIS OF CREDITS", 2, 4);
    const int m = static_cast<int>(f.entries.size());
    for (int k = 1; k <= m; ++k) {
      const Entry& e = f.entries[static_cast<std::size_t>(k - 1)];
      LABEL(10 + k, 18, e.name);
      if (suppliers) FIGURE(10 + k, 48, e.purchases, "@Z 99999999.99");
      FIGURE(10 + k, 59, e.credits, "@Z 99999999.99");
    }
    if (suppliers) RULEACROSS(12 + m, 41, 51);
    RULEACROSS(12 + m, 52, 62);
    if (suppliers) FIGURE(13 + m, 48, f.purchasesTotal, "999999999.99");
    FIGURE(13 + m, 59, f.creditsTotal, "999999999.99");
  }
  PRINTDISCLAIMER(70);
}

}  // namespace

void PRISUMMA() {
  HEADING("Summary Sheet");
  RELATETRANSACTIONS(!DIRECTPURC());
  for (;;) {
    const std::string bar = GETBAR(9);
    if (bar == "99") break;
    // PRINTSUM prints what the bar records hold, so the figures have to be brought up to date
    // first.
    if (bar == "00")
      BARCALCALL();
    else
      BARCALC(bar);
    PRINTSUM(true, bar);
    HOUSELOC();
    // A house of type 1 gets one sheet and leaves; the others are asked for a bar again until the
    // answer is 99.
    if (HOUSETYPE() == 1) break;
  }
}

void PRINTSUM(bool standalone, const std::string& bar) {
  tb::AreaGuard keep;
  PROMPTTHIS("Please wait a moment   Building Summary Sheet");
  // Everything is read before the print session opens, so the drawing that follows works from one
  // set of figures.
  const Figures f = gather(bar);
  const bool consolidated = bar == "00";
  const std::string session =
      consolidated ? std::string("Consolidated Summary Sheet ") : "Summary Sheet for Bar " + bar;
  // The bar is part of the document name except in a house of type 1, so that the sheets of
  // several bars have different names.
  const std::string document = HOUSETYPE() == 1 ? std::string("Summary") : "Summary" + bar;
  if (!BEGINREPORT(standalone, session, document)) return;

  PRINTHEADING(consolidated ? "" : bar, f.barName);
  rules();
  categoryTable(f);
  notesFrame();
  receiptsBuildUp(f);
  analysisBox(f);
  // Has to run before yieldBox and yearToDate, which take the values it returns.
  const Results r = results(f);
  barNotes(f);
  tillReconciliation(f);
  yieldBox(f, r);
  yearToDate(f, r);
  PRINTDISCLAIMER(70);
  if (f.entries.size() > kBoxEntries) analysisPage(f);
  ENDPRINT(standalone);
}

}  // namespace qv
