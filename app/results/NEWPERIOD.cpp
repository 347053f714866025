/*
 * Closes the stock period of a house and opens the next one across its tables. Roll does the work
 * as a fixed chain of steps: the house record first, then products, transaction lines, history,
 * year to date, tills and bars, and the remaining tables last. Early steps read figures that later
 * ones overwrite, and pass them on through members such as the closed dates, the product costs and
 * the sales lines, so the order cannot be changed freely. A step that fails throws, and ROLLPERIOD
 * turns that into false after closing the tables. TAKINGSENTERED answers beforehand whether the
 * closing period had takings, which decides if the past sales columns move on.
 */
#include "app/results/NEWPERIOD.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "app/entry/PURCPOST.h"
#include "app/jobs/AREPFILE.h"
#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBFILES.h"
#include "app/results/GPALLOW.h"
#include "app/results/HISTMENU.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/takings/SUNDRY.h"
#include "app/takings/TAKEROWS.h"
#include "platform/arith/ARITH.h"
#include "app/toolkit/PROMPT.h"
#include "platform/text/TEXTUTIL.h"
#include "fields/ALLOMSTR.h"
#include "fields/BARSMSTR.h"
#include "fields/CASHMSTR.h"
#include "fields/HIDAMSTR.h"
#include "fields/HISAMSTR.h"
#include "fields/HISTMSTR.h"
#include "fields/HOUSMSTR.h"
#include "fields/INVOMSTR.h"
#include "fields/LEDGMSTR.h"
#include "fields/PRODMSTR.h"
#include "fields/PURCMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/error/error.h"
#include "platform/tables/tables.h"

namespace qv {

namespace tb = qv::tables;
namespace allo = qv::fields::allo;
namespace bars = qv::fields::bars;
namespace cash = qv::fields::cash;
namespace hida = qv::fields::hida;
namespace hisa = qv::fields::hisa;
namespace hist = qv::fields::hist;
namespace hous = qv::fields::hous;
namespace invo = qv::fields::invo;
namespace ledg = qv::fields::ledg;
namespace prod = qv::fields::prod;
namespace purc = qv::fields::purc;
namespace tran = qv::fields::tran;

namespace {

// The sales and purchase histories reach this far back.
constexpr int kHistoryDays = 450;

// A step that could not be done ends the roll.
struct RollFailed {};

// Wraps the table calls of the roll, so that one refusal ends the whole chain instead of leaving a
// table half rolled and going on.
void check(bool ok) {
  if (!ok) throw RollFailed{};
}
template <class V>
void put(std::string_view field, V value) {
  check(tb::REPLACE(field, value));
}
double money(double v) { return ROUND(v, 2); }
std::string n(int i) { return std::to_string(i); }
// For field names numbered with two digits: 3 gives "03", 12 gives "12".
std::string n2(int i) { return i < 10 ? "0" + n(i) : n(i); }

bool fullResults() { return STOCKTYPE() == 1; }
// Products with one of these three marks keep their transaction lines even when nothing moved.
bool kept(const std::string& keep) { return keep == "K" || keep == "H" || keep == "M"; }

// Selects an area of the job file table; false when its table is not open.
bool area(Area a) {
  tb::SELECT(a);
  return tb::USED();
}
// Opens an area's table when the house has it (those ALLOPEN leaves closed).
bool openArea(Area a) {
  if (area(a)) return true;
  return FILEOPEN(HOUSE(), a);
}

// The body must leave the same area selected as it found, because SKIP and the end test work on
// the current area.
template <class Body>
void eachRecord(Body body) {
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) body();
}

// A date moved on by twelve months (29th February to the 28th).
Date nextYear(Date d) {
  // An impossible date comes back empty: 29 February 2024 tries 29 February 2025, finds it empty
  // and takes the 28th.
  Date moved = Date::fromYMD(d.year() + 1, d.month(), d.day());
  return moved.empty() ? Date::fromYMD(d.year() + 1, d.month(), d.day() - 1) : moved;
}

// The valuation date the setting asks for: 1 the last day of the month before
// the closing date, 2 to 8 the latest day before it with weekday setting - 1,
// anything else the day before it.
Date valuationDate(int setting, Date closing) {
  // A closing date of 15 March gives the last day of February, whatever the year, by stepping back
  // one day from 1 March.
  if (setting == 1) return Date::fromYMD(closing.year(), closing.month(), 1) - 1;
  // Seven days back meet each weekday once. The search starts at 1, so a closing date that itself
  // falls on the wanted weekday gives the date a week earlier.
  if (setting >= 2 && setting <= 8)
    for (int back = 1; back <= 7; ++back)
      if ((closing - back).dayOfWeek() == setting - 1) return closing - back;
  return closing - 1;
}

// What the closed period was, read before the house record rolls.
struct ClosedPeriod {
  // Filled by houseRecord before it overwrites the fields; later steps must use these and not the
  // house record or ODATE and CDATE, which by then describe the new period.
  Date opening, closing;
  int days = 0;
  int ref = 0;
  // The new period opens on the very date the old one closed, so neighbouring periods share that
  // date.
  Date newOpening() const { return closing; }
};

// A transaction line with sales, kept for the sales history.
struct SaleLine {
  // Copied out because transactions replaces SALE and its values with the new period's, long
  // before histories writes them away.
  std::string bar, item, barcode, newcode;
  double sell = 0, sale = 0, salecost = 0, salesell = 0;
};

// The period's totals for its history record.
struct PeriodTotals {
  // Result and barrelage are worked out for full results, gpAfter for the other stock types; the
  // unused ones stay 0.
  double takeIncl = 0, takeExcl = 0, consumption = 0, stock = 0, allowances = 0, adjustments = 0;
  double result = 0, barrelage = 0, gpAfter = 0;
};

class Roll {
 public:
  Roll(const NewPeriodChoice& choice, bool takingsEntered) : choice_(choice), takingsEntered_(takingsEntered) {}

  // Products must come before transactions, which needs the keep marks and costs. History and year
  // to date must come before tills and clearBars, which empty the bar fields they sum. The other
  // tables come last, as they use the lists gathered on the way.
  void run() {
    houseRecord();
    PROMPTUPDATE("Product");
    products();
    PROMPTUPDATE("Transaction");
    transactions();
    PROMPTUPDATE("History");
    history();
    PROMPTUPDATE("Year to Date");
    yearToDate();
    tills();
    clearBars();
    otherTables();
  }

 private:
  // ------------------------------------------------------------ house record
  void houseRecord() {
    check(area(Area::Hous));
    closed_.opening = tb::FIELDD(hous::OPENDATE);
    closed_.closing = READCLOSDATE();
    closed_.days = static_cast<int>(std::lround(tb::FIELDN(hous::DAYS)));
    closed_.ref = static_cast<int>(std::lround(tb::FIELDN(hous::REF)));
    if (takingsEntered_) {
      // Moves from the oldest down: 5 into 6, then 4 into 5, to 2 into 3. The other direction
      // would copy one date into all of them. The sales columns in transactions move under the
      // same condition, which keeps dates and sales side by side.
      for (int i = 6; i >= 3; --i) check(tb::REPLACE("LASTDAT" + n(i), tb::FIELDD("LASTDAT" + n(i - 1))));
      check(tb::REPLACE(hous::LASTDAT2, closed_.opening));
    }
    const Date opening = closed_.newOpening(), closing = choice_.newClosing;
    check(tb::REPLACE(hous::OPENDATE, opening));
    check(WRITECLOSDATE(closing));
    check(tb::REPLACE(hous::DAYS, closing - opening));
    // The reference runs from 1 to 999: 998 becomes 999, and 999 starts again at 1.
    check(tb::REPLACE(hous::REF, closed_.ref > 998 ? 1 : closed_.ref + 1));
    check(tb::REPLACE(hous::STOCKTAKER, choice_.initials));
    // The open-house variables are set along with the record, so code that reads them from here on
    // sees the new period.
    ODATE = opening;
    CDATE = closing;
    NNODAYS = closing - opening;
    check(tb::REPLACE(hous::VALUDATE, valuationDate(static_cast<int>(std::lround(tb::FIELDN(hous::SOHADJUST))), closing)));
    check(tb::REPLACE(hous::VALUTIME, ""));
    for (int i = 1; i <= 5; ++i) check(tb::REPLACE("ADDVALUE" + n(i), 0.0));
    const Date plan = tb::FIELDD(hous::PLANDATE);
    // A planned date that the new period already reaches is moved to the day after its closing.
    if (!plan.empty() && plan <= closing) check(tb::REPLACE(hous::PLANDATE, closing + 1));
    const Date yearEnd = tb::FIELDD(hous::YEAREND);
    // The year end moves on when it lies before the new closing date or nearer to it than one
    // period length. With a period of 28 days, a year end 12 days after closing moves a year, one
    // 40 days after it stays.
    if (choice_.newYear && !yearEnd.empty() && (yearEnd - closing < closing - opening || yearEnd < closing))
      check(tb::REPLACE(hous::YEAREND, nextYear(yearEnd)));
    for (int i = 1; i <= 5; ++i) {
      check(tb::REPLACE("LASTNOTE" + n2(i), tb::FIELDC("NEXTNOTE" + n2(i))));
      check(tb::REPLACE("NEXTNOTE" + n2(i), ""));
    }
    check(tb::COMMIT());
  }

  // ------------------------------------------------------------ products
  void products() {
    check(area(Area::Prod));
    // Both earlier costs start from the present cost; latestDeliveryCosts may then replace
    // PREVCOST, so it has to run after this walk.
    eachRecord([] {
      check(tb::REPLACE(prod::OLDCOST, tb::FIELDN(prod::COST)));
      check(tb::REPLACE(prod::PREVCOST, tb::FIELDN(prod::COST)));
      check(tb::REPLACE(prod::LEDGERNEW, false));
    });
    latestDeliveryCosts();
    // A linked master product file would refresh the products here; master
    // files are not kept by this program yet.
    PROMPTTHIS("X Checking Product File");
    check(area(Area::Prod));
    bool blankGroup = false;
    // A walk of its own, because whether any group is blank must be known before the next walk. A
    // single blank one makes that walk set the group of all products from the first two characters
    // of their codes.
    eachRecord([&] {
      if (tb::FIELDC(prod::KEEP) == "N") check(tb::REPLACE(prod::KEEP, ""));
      if (trim(tb::FIELDC(prod::GROUP)).empty()) blankGroup = true;
    });
    bool blankCode = false;
    eachRecord([&] {
      const std::string code = tb::FIELDC(prod::ITEMCODE);
      if (blankGroup) check(tb::REPLACE(prod::GROUP, code.substr(0, 2)));
      if (trim(code).empty()) {
        check(tb::DELETE());
        blankCode = true;
      }
    });
    // Packed after the walk has ended, so that records do not move while they are being stepped
    // through.
    if (blankCode) check(tb::PACK());
    check(tb::COMMIT());
    // Filled after the clean-up, so products without a code are not in it. The cost is COST, not
    // the previous cost set from deliveries.
    eachRecord([&] { keep_[tb::FIELDC(prod::ITEMCODE)] = trim(tb::FIELDC(prod::KEEP)); costs_[tb::FIELDC(prod::ITEMCODE)] = tb::FIELDN(prod::COST); });
  }

  // Houses entering deliveries by note: each product's latest delivered cost
  // (the first line of the latest date) becomes its previous cost.
  void latestDeliveryCosts() {
    if (!DIRECTPURC() || !area(Area::Purc) || tb::LASTREC() == 0) return;
    PROMPTTHIS("X Extracting latest cost prices");
    struct Latest {
      Date date;
      double cost = 0;
    };
    std::map<std::string, Latest> latest;
    // Record order makes "first line" mean the line entered first in the table.
    const int order = tb::SETORDER(0);
    eachRecord([&] {
      const PurchaseLine line = PURCHASELINE();
      // Lines without a positive quantity, such as returns, do not set a cost. The item code is
      // characters 3 to 8 of the barcode, as in "01AB1234" giving "AB1234", so a shorter barcode
      // cannot be used.
      if (line.quantity <= 0 || line.barcode.size() < 8) return;
      const std::string item = line.barcode.substr(2, 6);
      auto found = latest.find(item);
      // A strictly later date is needed to replace an entry, so of two lines on the same latest
      // date the first one stays.
      if (found == latest.end() || line.date > found->second.date) latest[item] = {line.date, line.cost};
    });
    tb::SETORDER(order);
    check(area(Area::Prod));
    eachRecord([&] {
      const auto found = latest.find(tb::FIELDC(prod::ITEMCODE));
      // A delivered cost of 0 is passed over and PREVCOST keeps the product's present cost.
      if (found != latest.end() && found->second.cost != 0) check(tb::REPLACE(prod::PREVCOST, found->second.cost));
    });
  }

  // ------------------------------------------------------------ transaction lines
  bool keptItem(const std::string& item) const {
    // A line whose product is no longer in the product table counts as not kept, so it can go once
    // it is idle.
    const auto found = keep_.find(item);
    return found != keep_.end() && kept(found->second);
  }
  double costOf(const std::string& item) const {
    const auto found = costs_.find(item);
    // A line without a product is valued at 0 instead of ending the roll.
    return found == costs_.end() ? 0 : found->second;
  }

  void transactions() {
    // Deleted lines have to be visible throughout this method: the first walk recalls those hidden
    // last period, and the later ones must still reach lines that get marked on the way.
    const tb::DeletedGuard showDeleted(false);
    check(area(Area::Tran));
    eachRecord([] { check(tb::RECALL()); });
    const bool newYear = choice_.newYear;
    auto allZero = [](std::initializer_list<const char*> fields) {
      return std::all_of(fields.begin(), fields.end(), [](const char* f) { return tb::FIELDN(f) == 0; });
    };
    bool removed = false;
    eachRecord([&] {
      // A line goes for good when it has no stock, no movement and no sales in the past columns.
      // Its year-to-date figures also hold it back, except at a new year, when they are about to
      // be set to 0 anyway.
      const bool idle = allZero({"OPEN", "SALE", "CLOS", "CRED", "OLDSALE", "OLDSAL2", "OLDSAL3", "OLDSAL4", "OLDSAL5"}) &&
                        (newYear || allZero({"FYTDSALE", "FYTDCRED", "FYTDPURC"}));
      if ((idle && !keptItem(tb::FIELDC(tran::ITEMCODE))) || tb::FIELDC(tran::BAR) == "99") {
        check(tb::DELETE());
        removed = true;
      }
    });
    // This must stay before the rolling walk below, which marks idle lines as deleted to hide
    // them. Packing after that would remove the hidden lines, which are meant to be recalled next
    // period.
    if (removed) check(tb::PACK());
    eachRecord([&] {
      if (tb::FIELDN(tran::SALE) != 0)
        sales_.push_back({tb::FIELDC(tran::BAR), tb::FIELDC(tran::ITEMCODE), tb::FIELDC(tran::BARCODE), tb::FIELDC(tran::NEWCODE),
                          tb::FIELDN(tran::SELL), tb::FIELDN(tran::SALE), tb::FIELDN(tran::SALECOST), tb::FIELDN(tran::SALESELL)});
    });
    // One line is rolled completely per step. A line hidden on the way still goes through the
    // rest, so it is up to date when it is recalled.
    eachRecord([&] {
      for (const char* f : {"FYTDPURC", "FYTDCRED", "FYTDSALE"}) {
        // The fifth character of the year-to-date name picks the period field: "FYTDPURC" has P
        // and adds PURC. This has to happen before PURC, CRED and SALE are reset further down.
        const char* period = f[4] == 'P' ? "PURC" : f[4] == 'C' ? "CRED" : "SALE";
        put(f, newYear ? 0.0 : tb::FIELDN(f) + tb::FIELDN(period));
      }
      // No stock and no movement: hidden, to be looked at again next period.
      if (allZero({"OPEN", "SALE", "CLOS", "CRED"}) && !keptItem(tb::FIELDC(tran::ITEMCODE))) check(tb::DELETE());
      if (takingsEntered_) {
        // Oldest first again: 4 into 5, 3 into 4, 2 into 3, and then below OLDSALE into 2 and SALE
        // into OLDSALE.
        for (int i = 5; i >= 3; --i) check(tb::REPLACE("OLDSAL" + n(i), tb::FIELDN("OLDSAL" + n(i - 1))));
        check(tb::REPLACE(tran::OLDSAL2, tb::FIELDN(tran::OLDSALE)));
        check(tb::REPLACE(tran::OLDSALE, tb::FIELDN(tran::SALE)));
      }
      const double cost = costOf(tb::FIELDC(tran::ITEMCODE));
      // Read before CLOS is set to 0 two lines on. A closing count of 12 at a cost of 1.50 becomes
      // OPEN 12 and OPENCOST 18.00.
      const double open = tb::FIELDN(tran::CLOS), sell = tb::FIELDN(tran::SELL);
      check(tb::REPLACE(tran::OPEN, open));
      for (const char* f : {"CLOS", "CLOSCOST", "PURC", "CRED", "PURCCOST", "CREDCOST"}) put(f, 0.0);
      // With nothing bought, credited or counted yet, the whole opening stock stands as sold, and
      // SALECOST and SALESELL are valued to match.
      check(tb::REPLACE(tran::SALE, open));
      check(tb::REPLACE(tran::OPENCOST, money(open * cost)));
      check(tb::REPLACE(tran::SALECOST, money(open * cost)));
      check(tb::REPLACE(tran::SALESELL, money(open * sell)));
      check(tb::REPLACE(tran::OLDSELL, sell));
      check(tb::REPLACE(tran::NEWITEM, "0"));
    });
    // A linked master controlling yields would reprice the lines here (no
    // master files yet).
    check(tb::COMMIT());
  }

  // ------------------------------------------------------------ history
  struct BarAllowances {
    double allowances = 0, adjustments = 0;
  };
  // Allowance and adjustment rows per bar (full results).
  std::map<std::string, BarAllowances> allowanceRows() const {
    // Stays empty when the house has no allowance table open; the callers then work with 0 for all
    // bars.
    std::map<std::string, BarAllowances> rows;
    if (!area(Area::Allo)) return rows;
    eachRecord([&] {
      BarAllowances& b = rows[tb::FIELDC(allo::BAR)];
      (tb::FIELDL(allo::ISALLOW) ? b.allowances : b.adjustments) += tb::FIELDN(allo::VALUE);
    });
    return rows;
  }

  // Uses the current bar record. Opening 500, purchases 300, credits 20 and closing stock 400 give
  // 380. Once clearBars has moved the stock and emptied the purchases the answer would be wrong,
  // so it serves history and yearToDate alone.
  static double grossProfitConsumption() {
    double purchases = 0, credits = 0;
    for (int i = 1; i <= 5; ++i) purchases += tb::FIELDN("PURC" + n(i));
    for (int i = 1; i <= 3; ++i) credits += tb::FIELDN("CRED" + n(i));
    return (tb::FIELDN(bars::OPENSTOCK) + purchases) - (credits + tb::FIELDN(bars::STOCHANDTL));
  }

  PeriodTotals periodTotals() {
    PeriodTotals t;
    if (fullResults()) {
      // Kept in a member because yearToDate needs the same rows split by bar.
      allowances_ = allowanceRows();
      for (const auto& [bar, a] : allowances_) {
        t.allowances += a.allowances;
        t.adjustments += a.adjustments;
      }
    }
    check(area(Area::Bars));
    double estimated = 0, mainstockBarrelage = 0, barsBarrelage = 0;
    GpAllowances gp;
    eachRecord([&] {
      const bool mainstock = tb::FIELDC(bars::BAR) == "00";
      // Stock on hand counts the mainstock too, so this stands before the mainstock leaves the
      // walk below.
      t.stock += tb::FIELDN(bars::STOCHANDTL);
      if (!fullResults()) {
        t.takeIncl += tb::FIELDN(bars::TAKEINC);
        t.takeExcl += tb::FIELDN(bars::TAKEEXC);
        t.consumption += grossProfitConsumption();
        gp += BARALLOWANCES();
        return;
      }
      if (mainstock) {
        // In full results the mainstock gives its stock and barrelage; takings, consumption and
        // estimated receipts come from the other bars.
        mainstockBarrelage = tb::FIELDN(bars::BARRELAGTL);
        return;
      }
      t.takeIncl += tb::FIELDN(bars::TAKEINC);
      t.takeExcl += tb::FIELDN(bars::TAKEEXC);
      t.consumption += tb::FIELDN(bars::CONSCOSTTL);
      estimated += tb::FIELDN(bars::ESTIRECETL);
      barsBarrelage += tb::FIELDN(bars::BARRELAGTL);
    });
    if (fullResults()) {
      // Takings 1000, estimated receipts 980, adjustments 5 and allowances 15 give a result of 30.
      t.result = t.takeIncl - estimated - t.adjustments + t.allowances;
      // In a type 2 house the barrelage is the mainstock's alone; adding the bars to it would mix
      // two levels of the same house.
      t.barrelage = HOUSETYPE() == 2 ? mainstockBarrelage : barsBarrelage;
    } else {
      t.allowances = gp.cost + gp.retail;
      t.gpAfter = GPAFTERALLOWANCES(t.takeExcl, t.consumption, gp, TAX());
    }
    return t;
  }

  void history() {
    // Summed before anything is written, while the bar records still hold the closed period.
    const PeriodTotals t = periodTotals();
    check(area(Area::Bars));
    eachRecord([&] {
      if (!tb::FIELDL(bars::PERMNOTES))
        for (int i = 1; i <= 9; ++i) check(tb::REPLACE("NOTES" + n(i), ""));
      const std::string bar = tb::FIELDC(bars::BAR);
      // Collected here for CREATETAKINGS in otherTables, so it must be done even when the return
      // below skips the history record.
      if (bar != "00" && bar != "50") takingsBars_.push_back(bar);
    });
    check(tb::COMMIT());
    if (closed_.opening.empty() || !area(Area::Hist)) return;
    // With 44 records a 45th is appended; with 45 the first one is used again, which keeps the
    // table at its limit.
    int count = 0;
    eachRecord([&] { ++count; });
    if (count >= kHistoryLimit)
      tb::GOTOP();  // the oldest opening date is overwritten
    else
      check(tb::APPENDBLANK());
    // Fields the stock type does not use are written as 0 as well, so an overwritten record keeps
    // no figure of the period it held before.
    check(tb::REPLACE(hist::OPENDATE, closed_.opening));
    check(tb::REPLACE(hist::CLOSDATE, closed_.closing));
    check(tb::REPLACE(hist::NODAYS, closed_.days));
    check(tb::REPLACE(hist::TAKEINCL, t.takeIncl));
    check(tb::REPLACE(hist::TAKEEXCL, t.takeExcl));
    check(tb::REPLACE(hist::CONSCOST, t.consumption));
    check(tb::REPLACE(hist::CLOSCOST, t.stock));
    check(tb::REPLACE(hist::ALLOWANCES, t.allowances));
    check(tb::REPLACE(hist::ADJUSTMENT, fullResults() ? t.adjustments : 0.0));
    check(tb::REPLACE(hist::RESULT, fullResults() ? t.result : 0.0));
    check(tb::REPLACE(hist::BARRELAGE, fullResults() ? t.barrelage : 0.0));
    check(tb::REPLACE(hist::GPAFTERALL, fullResults() ? 0.0 : t.gpAfter));
    check(tb::COMMIT());
  }

  // ------------------------------------------------------------ year to date
  void yearToDate() {
    check(area(Area::Bars));
    const bool full = fullResults();
    // At a new year the closed period is not added in: the totals go to 0 and the start date
    // becomes the new opening date.
    if (choice_.newYear) {
      eachRecord([&] {
        if (full)
          for (const char* f : {"FYTDRESULT", "FYTDBARREL"}) put(f, 0.0);
        check(tb::REPLACE(bars::FYTDDATE, closed_.newOpening()));
        for (const char* f : {"FYTDTAKINC", "FYTDTAKEXC", "FYTDGROSPR", "FYTDALLOWA", "FYTDADJUST"}) put(f, 0.0);
      });
      return;
    }
    auto add = [](const char* field, double amount) { put(field, tb::FIELDN(field) + amount); };
    if (!full) {
      eachRecord([&] {
        add("FYTDTAKINC", tb::FIELDN(bars::TAKEINC));
        add("FYTDTAKEXC", tb::FIELDN(bars::TAKEEXC));
        add("FYTDGROSPR", tb::FIELDN(bars::TAKEEXC) - grossProfitConsumption());
        const GpAllowances a = BARALLOWANCES();
        // Year to date holds retail allowances without tax, unlike the history record, which adds
        // them with tax included. At a factor of 1.2, 120 is added as 100.
        add("FYTDALLOWA", DIV(a.retail, TAX()));
        add("FYTDADJUST", a.cost);
      });
      return;
    }
    // For these houses the mainstock's year-to-date barrelage is held at 0; the amount added first
    // in the walk is written over.
    const bool mainstockWithoutBarrelage = HOUSETYPE() == 3 || (HOUSETYPE() == 2 && CALCBARREL != 2);
    eachRecord([&] {
      const std::string bar = tb::FIELDC(bars::BAR);
      add("FYTDBARREL", tb::FIELDN(bars::BARRELAGTL));
      if (bar == "00") {
        if (mainstockWithoutBarrelage) check(tb::REPLACE(bars::FYTDBARREL, 0.0));
        return;
      }
      add("FYTDTAKINC", tb::FIELDN(bars::TAKEINC));
      add("FYTDTAKEXC", tb::FIELDN(bars::TAKEEXC));
      add("FYTDGROSPR", tb::FIELDN(bars::TAKEEXC) - tb::FIELDN(bars::CONSCOSTTL));
      BarAllowances own;
      // Bar 50 is given no allowances or adjustments of its own; for the others, a bar without
      // rows keeps the zeros too.
      if (bar != "50") {
        const auto found = allowances_.find(bar);
        if (found != allowances_.end()) own = found->second;
      }
      // The same sum as the period result, taken bar by bar: 1000 - (980 + 5 - 15) adds 30.
      add("FYTDRESULT", tb::FIELDN(bars::TAKEINC) - (tb::FIELDN(bars::ESTIRECETL) + own.adjustments - own.allowances));
      add("FYTDALLOWA", own.allowances);
      add("FYTDADJUST", own.adjustments);
    });
  }

  // ------------------------------------------------------------ tills and bars
  void tills() {
    check(area(Area::Bars));
    eachRecord([] {
      const int type = static_cast<int>(std::lround(tb::FIELDN(bars::TILLTYPE)));
      // The ten readings are added up before they are cleared below. For type 1 their sum is the
      // opening total of the next period; type 2 starts from 0.
      double readings = 0;
      for (int i = 1; i <= 10; ++i) readings += tb::FIELDN("TILL" + n(i));
      // Grand totals carry on; a till without readings keeps the total it had.
      if (type == 1 && readings != 0) check(tb::REPLACE(bars::TILLOPEN, readings));
      if (type == 2) check(tb::REPLACE(bars::TILLOPEN, 0.0));
      for (int i = 1; i <= 10; ++i) check(tb::REPLACE("TILL" + n(i), 0.0));
      check(tb::REPLACE(bars::TILLADJUST, 0.0));
    });
  }

  void clearBars() {
    check(area(Area::Bars));
    const bool full = fullResults();
    eachRecord([&] {
      // The bar counts as not calculated until the new period's figures have been worked out.
      check(tb::REPLACE(bars::CALCULATED, false));
      if (full) {
        // Past takings move one place back, oldest first, before the period's takings are set to 0
        // at the end of this walk.
        for (int i = 5; i >= 3; --i) check(tb::REPLACE("LASTTAKIN" + n(i), tb::FIELDN("LASTTAKIN" + n(i - 1))));
        check(tb::REPLACE(bars::LASTTAKIN2, tb::FIELDN(bars::LASTTAKINC)));
        check(tb::REPLACE(bars::LASTTAKINC, tb::FIELDN(bars::TAKEINC)));
      } else {
        // The closing stock of a gross-profit bar opens its next period; purchases, credits and
        // allowances are typed afresh and start at 0.
        check(tb::REPLACE(bars::OPENSTOCK, tb::FIELDN(bars::STOCHANDTL)));
        for (int i = 1; i <= 5; ++i) check(tb::REPLACE("PURC" + n(i), 0.0));
        for (int i = 1; i <= 3; ++i) check(tb::REPLACE("CRED" + n(i), 0.0));
        for (int i = 1; i <= 8; ++i) check(tb::REPLACE("ALLO" + n(i), 0.0));
      }
      check(tb::REPLACE(bars::TAKEINC, 0.0));
      check(tb::REPLACE(bars::TAKEEXC, 0.0));
    });
    check(tb::COMMIT());
    if (full && area(Area::Allo)) {
      // The rows themselves stay, with their names and kinds; just the amounts start again.
      eachRecord([] { check(tb::REPLACE(allo::VALUE, 0.0)); });
      check(tb::COMMIT());
    }
  }

  // ------------------------------------------------------------ the other tables
  void otherTables() {
    // Must run while the transaction table is still open, and after transactions has rolled it,
    // since the ledger is copied from its new lines.
    if (HOUSETYPE() == 2) ledger();
    PROMPTUPDATE("Credit Transaction");
    if (area(Area::Ctrn)) check(tb::ZAP() && tb::COMMIT());
    PROMPTUPDATE("PLU");
    plu();
    PROMPTUPDATE("Takings");
    check(CREATETAKINGS(takingsBars_, false));
    PROMPTUPDATE("Sundry Takings");
    check(SUNDRYNEWPERIOD());
    PROMPTUPDATE("Cash Reconciliation");
    cash();
    PROMPTUPDATE("Invoice");
    invoice();
    PROMPTUPDATE("Audit Report");
    auditReport();
    PROMPTUPDATE("Purchase");
    purchases();
    // The steps after this work from lists held in memory and from the history tables, so these
    // tables are no longer needed open.
    for (Area a : {Area::Prod, Area::Tran, Area::Purc, Area::Bars, Area::Grou, Area::Hist}) {
      tb::SELECT(a);
      if (tb::USED()) tb::CLOSE();
    }
    PROMPTUPDATE("Stock Date History");
    // Has to come before histories, which depends on the cut-off date and the old references
    // worked out here.
    stockDates();
    PROMPTUPDATE("Purchase History");
    histories();
  }

  // The cellar ledger starts again from the mainstock's lines.
  void ledger() {
    PROMPTUPDATE("Ledger");
    if (!area(Area::Ledg) || !area(Area::Tran)) return;
    struct Copy {
      std::string name;
      tb::FieldType type;
    };
    // Holds the fields both tables have by name, with the type they have in the transaction table.
    // Fields found in the ledger alone are left blank, apart from the two set after the copy.
    std::vector<Copy> fields;
    {
      tb::SELECT(Area::Ledg);
      const int count = tb::FCOUNT();
      std::vector<std::string> names;
      for (int i = 1; i <= count; ++i) names.push_back(tb::FIELDNAME(i));
      tb::SELECT(Area::Tran);
      for (const auto& name : names)
        if (tb::FIELDEXISTS(name)) fields.push_back({name, tb::FIELDTYPE(tb::FIELDPOS(name))});
    }
    tb::SELECT(Area::Ledg);
    check(tb::ZAP());
    tb::SELECT(Area::Tran);
    const int order = tb::SETORDER(0);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      // The first two characters of a barcode are the bar, so this picks the mainstock's lines.
      if (!tb::FIELDC(tran::BARCODE).starts_with("00")) continue;
      // A line is read completely before the area changes to the ledger. Each list gets an entry
      // for each field, a placeholder where the type differs, so one index fits all of them.
      std::vector<tb::FieldType> types;
      std::vector<std::string> texts;
      std::vector<double> numbers;
      std::vector<bool> flags;
      std::vector<Date> dates;
      for (const auto& f : fields) {
        texts.push_back(tb::FIELDC(f.name));
        numbers.push_back(f.type == tb::FieldType::Numeric ? tb::FIELDN(f.name) : 0);
        flags.push_back(f.type == tb::FieldType::Logical && tb::FIELDL(f.name));
        dates.push_back(f.type == tb::FieldType::Date ? tb::FIELDD(f.name) : Date());
      }
      const double sale = tb::FIELDN(tran::SALE);
      tb::SELECT(Area::Ledg);
      check(tb::APPENDBLANK());
      for (size_t i = 0; i < fields.size(); ++i) {
        switch (fields[i].type) {
          case tb::FieldType::Numeric: put(fields[i].name, numbers[i]); break;
          case tb::FieldType::Logical: put(fields[i].name, static_cast<bool>(flags[i])); break;
          case tb::FieldType::Date: put(fields[i].name, dates[i]); break;
          default: put(fields[i].name, texts[i]); break;
        }
      }
      // SALE was set to the opening stock by transactions, so the ledger starts from the
      // mainstock's opening quantities.
      check(tb::REPLACE(ledg::CELDIF, sale));
      check(tb::REPLACE(ledg::UPDATED, false));
      tb::SELECT(Area::Tran);
    }
    tb::SETORDER(order);
    tb::SELECT(Area::Ledg);
    // Indexed again after all lines are in, as the ledger was emptied and filled from the start.
    check(tb::REINDEX() && tb::COMMIT());
  }

  void plu() {
    tb::SELECT(Area::Plus);
    // The file must not be open while it is removed. A missing file is accepted, but one that is
    // there and cannot be removed ends the roll.
    if (tb::USED()) tb::CLOSE();
    for (const char* base : {"PLUSFILE.", "PLUSINDX."}) {
      const std::string name = base + HOUSE();
      if (DATAEXISTS(name)) check(std::remove(DATAPATH(name).c_str()) == 0);
    }
  }

  void cash() {
    if (!openArea(Area::Cash) || tb::LASTREC() == 0) return;
    tb::GOTOP();
    // Added up before the fifteen fields are cleared further down.
    double money15 = 0;
    for (int i = 1; i <= 15; ++i) money15 += tb::FIELDN("MONEY" + n2(i));
    for (const char* f : {"CASHBFWD", "TAKEOTHER", "CASHINTRO", "CASHFLOAT"}) put(f, 0.0);
    // Stands after the loop that sets CASHBFWD to 0, which would otherwise wipe the amount carried
    // forward.
    if (CASHREC() == 3) check(tb::REPLACE(cash::CASHBFWD, money15));
    for (int t = 1; t <= 3; ++t) check(tb::REPLACE("TAKE" + n(t) + "WEEK", 0.0));
    for (int d = 1; d <= 7; ++d) {
      for (const char* f : {"TAKEDATE", "BANKDATE", "PCASHDATE"}) put(f + n(d), Date());
      for (int t = 1; t <= 3; ++t) check(tb::REPLACE("TAKE" + n(t) + "DAY" + n(d), 0.0));
      check(tb::REPLACE("BANKING" + n(d), 0.0));
      check(tb::REPLACE("PCASH" + n(d), 0.0));
      check(tb::REPLACE("BANKREF" + n(d), ""));
      check(tb::REPLACE("PCASHDESC" + n(d), ""));
    }
    for (int i = 1; i <= 15; ++i) check(tb::REPLACE("MONEY" + n2(i), 0.0));
    check(tb::COMMIT());
    tb::CLOSE();
  }

  void invoice() {
    if (!openArea(Area::Invo)) return;
    // Text lines and values are emptied on the first record, while the number and date are cleared
    // on all of them.
    tb::GOTOP();
    if (!tb::ISEOF())
      for (int i = 1; i <= 14; ++i) {
        check(tb::REPLACE("TEXTLINE" + n(i), ""));
        check(tb::REPLACE("VALUE" + n(i), 0.0));
      }
    eachRecord([] {
      check(tb::REPLACE(invo::INVNUMBER, ""));
      check(tb::REPLACE(invo::INVDATE, Date()));
    });
    check(tb::COMMIT());
    tb::CLOSE();
  }

  // Only the headings of the audit report carry on.
  static void auditReport() {
    const auto text = READAREP(HOUSE());
    // A house without an audit report needs nothing done, so this is not a failure.
    if (!text) return;
    const std::vector<std::string> lines = WRAPAUDITTEXT(*text);
    if (!lines.empty()) check(WRITEAREP(HOUSE(), AUDITHEADINGSONLY(lines)));
  }

  void purchases() {
    if (!area(Area::Purc)) return;
    // The lines are kept for the purchase history before the table is emptied, and that history is
    // kept for full results alone.
    if (fullResults()) {
      const int order = tb::SETORDER(0);
      eachRecord([&] { purchaseLines_.push_back(PURCHASELINE()); });
      tb::SETORDER(order);
    }
    check(tb::ZAP());
    const std::string next = "NPURFILE." + HOUSE();
    // Without a table of purchases entered ahead, the new period simply starts with an empty
    // purchase table.
    if (!DATAEXISTS(next) || !area(Area::Npur)) {
      check(area(Area::Purc) && tb::COMMIT());
      return;
    }
    // Purchases entered ahead for the next period become its current ones. They are read into
    // memory first, because their own table is emptied before they are appended.
    std::vector<PurchaseLine> nextLines;
    const int order = tb::SETORDER(0);
    eachRecord([&] { nextLines.push_back(PURCHASELINE()); });
    tb::SETORDER(order);
    check(tb::ZAP() && tb::COMMIT());
    tb::SELECT(Area::Purc);
    for (const PurchaseLine& line : nextLines) check(APPENDPURCHASE(line));
    check(tb::COMMIT());
    std::vector<std::string> bars;
    // A type 3 house has its purchases processed for each bar, a type 2 house at the mainstock and
    // any other at bar 01.
    if (HOUSETYPE() == 3) {
      check(area(Area::Bars));
      eachRecord([&] { bars.push_back(tb::FIELDC(bars::BAR)); });
    } else {
      bars.push_back(HOUSETYPE() == 2 ? "00" : "01");
    }
    for (const auto& bar : bars) PROCESSPURCHASES(bar, true);
    check(area(Area::Purc) && tb::COMMIT());
  }

  void stockDates() {
    // Counted back from the new opening date: what is older than 450 days on that day leaves the
    // histories.
    cutoff_ = closed_.newOpening() - kHistoryDays;
    if (!openArea(Area::Hida)) return;
    // References start again after 999, so this one may be in the table from long ago; its record
    // is then taken over instead of a second one being added.
    tb::LOCATE([&] { return std::lround(tb::FIELDN(hida::STOCKREF)) == closed_.ref; });
    if (tb::ISEOF()) check(tb::APPENDBLANK());
    check(tb::REPLACE(hida::STOCKREF, closed_.ref));
    check(tb::REPLACE(hida::OPENDATE, closed_.opening));
    check(tb::REPLACE(hida::CLOSDATE, closed_.closing));
    // Without an opening date the length means nothing, so 0 is stored.
    check(tb::REPLACE(hida::DAYS, closed_.opening.empty() ? 0 : closed_.days));
    // The reference just closed is never among those that go, however long
    // its period was.
    eachRecord([&] {
      const int ref = static_cast<int>(std::lround(tb::FIELDN(hida::STOCKREF)));
      // Collected by reference because sales history lines carry no date of their own; histories
      // looks them up here.
      if (ref != closed_.ref && tb::FIELDD(hida::OPENDATE) < cutoff_) oldRefs_.insert(ref);
    });
    check(tb::COMMIT());
  }

  void histories() {
    if (!fullResults()) return;
    if (openArea(Area::Hipu)) {
      // Added before the clearing walk, so a line just closed that is older than the cut-off goes
      // again at once.
      for (const PurchaseLine& line : purchaseLines_) check(APPENDPURCHASE(line));
      bool removed = false;
      eachRecord([&] {
        if (tb::FIELDD(purc::DATE) < cutoff_) {
          check(tb::DELETE());
          removed = true;
        }
      });
      if (removed) check(tb::PACK());
      check(tb::COMMIT());
    }
    if (openArea(Area::Hisa)) {
      for (const SaleLine& s : sales_) {
        check(tb::APPENDBLANK());
        check(tb::REPLACE(hisa::STOCKREF, closed_.ref));
        check(tb::REPLACE(hisa::BAR, s.bar));
        check(tb::REPLACE(hisa::ITEMCODE, s.item));
        check(tb::REPLACE(hisa::BARCODE, s.barcode));
        check(tb::REPLACE(hisa::NEWCODE, s.newcode));
        check(tb::REPLACE(hisa::SELL, s.sell));
        check(tb::REPLACE(hisa::SALE, s.sale));
        check(tb::REPLACE(hisa::SALECOST, s.salecost));
        check(tb::REPLACE(hisa::SALESELL, s.salesell));
      }
      bool removed = false;
      eachRecord([&] {
        // If the stock date table could not be opened the set is empty and no sales line is
        // removed.
        if (oldRefs_.count(static_cast<int>(std::lround(tb::FIELDN(hisa::STOCKREF))))) {
          check(tb::DELETE());
          removed = true;
        }
      });
      if (removed) check(tb::PACK());
      check(tb::COMMIT());
    }
  }

  NewPeriodChoice choice_;
  bool takingsEntered_;
  ClosedPeriod closed_;
  // Keep marks and costs by item code, filled at the end of products and read by transactions.
  std::map<std::string, std::string> keep_;
  std::map<std::string, double> costs_;
  std::vector<SaleLine> sales_;
  std::vector<PurchaseLine> purchaseLines_;
  // Filled by periodTotals for full results; yearToDate relies on history having run first.
  std::map<std::string, BarAllowances> allowances_;
  std::vector<std::string> takingsBars_;
  // Set by stockDates even when its table is missing, since the purchase history needs it as well.
  Date cutoff_;
  std::set<int> oldRefs_;
};

}  // namespace

void PROMPTUPDATE(const std::string& name) { PROMPTTHIS("X Updating " + name + " File"); }

// Must be asked before the roll, which creates new takings tables and sets the bars' takings to 0.
bool TAKINGSENTERED() {
  tb::AreaGuard keep;
  // The takings tables are opened by their own users; leave them as found.
  struct CloseIfOpened {
    Area area;
    bool wasOpen;
    // Closes just what was opened here. Locals are destroyed in reverse order, so both of these
    // run before keep, and the area changes made here come before its own clean-up.
    ~CloseIfOpened() {
      tb::SELECT(area);
      if (!wasOpen && tb::USED()) tb::CLOSE();
    }
  };
  // The comma selects the area first and then notes whether a table is open in it, so the note is
  // taken before openArea can open one.
  const CloseIfOpened take{Area::Take, (tb::SELECT(Area::Take), tb::USED())};
  const CloseIfOpened sundry{Area::Xtak, (tb::SELECT(Area::Xtak), tb::USED())};
  // The takings rows and the sundry rows, two layouts, both name their bar so.
  static constexpr const char* kBarField = "BAR";
  // Mainstock 00 and bar 50 do not count as having takings, the same two bars that history leaves
  // out of takingsBars_.
  auto otherBar = [] {
    const std::string bar = tb::FIELDC(kBarField);
    return bar != "00" && bar != "50";
  };
  // Two answers are needed: tables that are there but hold zeros mean no takings, while having
  // neither table sends the question to the bar records.
  bool tables = false, entered = false;
  if (openArea(Area::Take)) {
    tables = true;
    eachRecord([&] {
      // Stops at the first TAKE field the layout lacks, so tables with fewer than five columns can
      // be read too.
      for (int i = 1; i <= 5 && tb::FIELDEXISTS("TAKE" + n(i)); ++i)
        if (otherBar() && tb::FIELDN("TAKE" + n(i)) != 0) entered = true;
    });
  }
  if (openArea(Area::Xtak)) {
    tables = true;
    eachRecord([&] {
      if (!otherBar()) return;
      for (int i = 1; i <= 5; ++i)
        if (tb::FIELDN("ADD" + n(i) + "AMNT") != 0) entered = true;
      for (int i = 1; i <= 3; ++i)
        if (tb::FIELDN("DED" + n(i) + "AMNT") != 0) entered = true;
    });
  }
  // The fallback accepts any bar with takings including tax, 00 and 50 among them.
  if (!tables && area(Area::Bars)) eachRecord([&] { entered = entered || tb::FIELDN(bars::TAKEINC) != 0; });
  return entered;
}

void CLOSEDISCARDED() {
  // The copies are thrown away: a write that fails while closing them changes
  // nothing, so it is let fail quietly rather than stop the program.
  struct QuietErrors {
    // Installed as the object is made and put back by its destructor, so the usual handler returns
    // even if closing throws.
    ErrorHandler previous = setErrorHandler([](ErrorInfo&) { return ErrorAction::Fail; });
    ~QuietErrors() { setErrorHandler(previous); }
  } quiet;
  tb::CLOSEALL();
}

bool ROLLPERIOD(const NewPeriodChoice& choice, bool takingsEntered) {
  bool ok = true;
  try {
    Roll(choice, takingsEntered).run();
    // Kept inside the try, so a commit that is refused at the very end counts as a failed roll
    // like any other step.
    check(tb::COMMITALL());
    tb::CLOSEALL();
  } catch (const RollFailed&) {
    ok = false;
  } catch (const Error&) {
    ok = false;
  } catch (...) {  // the program is ending (a key script used up): nothing of the copies stays open
    // Other exceptions are passed on after the tables are closed, so the caller sees them as
    // exceptions and not as false.
    CLOSEDISCARDED();
    throw;
  }
  // Reached after both kinds of expected failure; after a good roll the tables were already closed
  // above.
  if (!ok) CLOSEDISCARDED();
  return ok;
}

}  // namespace qv
