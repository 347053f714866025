/*
 * Adds up the stored bar figures of the open house in memory and writes them over that house's one
 * record in the group result table. The summary is complete before the group table is opened,
 * because gathering and writing both work on whichever area is selected. Stock type 1 sums the
 * result families and the allowance table; any other type builds trading-account totals and a GP%
 * from the bar fields. The two allowance fields of the record change meaning with that split, so
 * gathering and writing have to be changed together.
 */
#include "app/results/GROUPCAL.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/results/BARSUMS.h"
#include "app/results/GPALLOW.h"
#include "app/results/GRRESULT.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PROMPT.h"
#include "fields/ALLOMSTR.h"
#include "fields/BARSMSTR.h"
#include "fields/GRREMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/tables/tables.h"

namespace qv {

namespace tb = qv::tables;
namespace allo = qv::fields::allo;
namespace bars = qv::fields::bars;
namespace grre = qv::fields::grre;

namespace {

// Everything the summary record is made of, gathered from the open house.
struct HouseSummary {
  // Indexed by ResultFamily, then by slot up to kTotalSlot. In a gross-profit house opening,
  // purchases, credits and consumption fill the total slot alone; stock on hand fills them all.
  FamilySlots families[kFamilyCount];
  double takeIncl = 0, takeExcl = 0;
  double adjustments = 0, allowances = 0, lineClean = 0, result = 0;
  // Gathered for gross-profit houses; the adjustments, allowances, line cleaning and result above
  // stay 0 there.
  double costAllowances = 0, retailAllowances = 0, gpAfterAllowances = 0;
  Date ytdDate;
  double ytdTakeIncl = 0, ytdTakeExcl = 0, ytdGross = 0;
  double ytdAllowances = 0, ytdAdjustments = 0, ytdResult = 0;
};

// Taken by value because the name is upper-cased in place. The space ending each word matters:
// "Line cleaning" matches "LINE ", while "Linen hire" does not.
bool isLineCleaning(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const char* word : {"LINE ", "PIPE ", "PIPES "})
    if (name.find(word) != std::string::npos) return true;
  return false;
}

// Adjustments and allowances of every bar, and the first line-cleaning allowance
// in record order.
void gatherAllowances(HouseSummary& s) {
  tb::AreaGuard keep;
  if (!tb::SELECT("ALLO")) return;
  // Order 0 gives the record order that decides which line-cleaning row counts as the first; the
  // order found here is put back after the walk.
  const int order = tb::SETORDER(0);
  bool lineCleanFound = false;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const double value = tb::FIELDN(allo::VALUE);
    if (!tb::FIELDL(allo::ISALLOW)) {
      s.adjustments += value;
      continue;
    }
    s.allowances += value;
    // Later line-cleaning rows still count in the allowances total, but the flag keeps them out of
    // lineClean. A flag is used, not a test for 0, so a first row worth 0 still settles it.
    if (!lineCleanFound && isLineCleaning(tb::FIELDC(allo::NAME))) {
      s.lineClean = value;
      lineCleanFound = true;
    }
  }
  tb::SETORDER(order);
}

// Adds from the current bar record. The total slot is summed from the stored totals, not worked
// out again from the slots before it.
void addFamily(HouseSummary& s, ResultFamily family) {
  for (int slot = 1; slot <= kTotalSlot; ++slot)
    s.families[family][slot] += tb::FIELDN(BARFAMILYFIELD(family, slot));
}

// One bar record of a full-results house.
void addFullResultsBar(HouseSummary& s, bool mainstock) {
  addFamily(s, kOpenCost);
  addFamily(s, kStocHand);
  if (!mainstock) {
    addFamily(s, kConsCost);
    addFamily(s, kEstiRece);
    addFamily(s, kEstiExcl);
    // Covers takings against estimated receipts; allowances and adjustments are applied once for
    // the whole house at the end of gatherSummary.
    s.result += tb::FIELDN(bars::TAKEINC) - tb::FIELDN(bars::ESTIRECETL);
  }
  // Purchases enter a house with a mainstock at the mainstock.
  if (HOUSETYPE() == 2 ? mainstock : !mainstock) {
    addFamily(s, kPurcCost);
    addFamily(s, kCredCost);
    addFamily(s, kBarrelag);
  }
}

// One bar record of a gross-profit-only house: its trading-account figures.
void addGrossProfitBar(HouseSummary& s) {
  addFamily(s, kStocHand);
  const double opening = tb::FIELDN(bars::OPENSTOCK);
  double purchases = 0, credits = 0;
  for (int i = 1; i <= 5; ++i) purchases += tb::FIELDN("PURC" + std::to_string(i));
  for (int i = 1; i <= 3; ++i) credits += tb::FIELDN("CRED" + std::to_string(i));
  s.families[kOpenCost][kTotalSlot] += opening;
  s.families[kPurcCost][kTotalSlot] += purchases;
  s.families[kCredCost][kTotalSlot] += credits;
  // Opening 500 and purchases 300, less credits 20 and closing stock 400, gives a consumption of
  // 380.
  s.families[kConsCost][kTotalSlot] +=
      (opening + purchases) - (credits + tb::FIELDN(bars::STOCHANDTL));
  s.takeIncl += tb::FIELDN(bars::TAKEINC);
  s.takeExcl += tb::FIELDN(bars::TAKEEXC);
  const GpAllowances allowances = BARALLOWANCES();
  s.costAllowances += allowances.cost;
  s.retailAllowances += allowances.retail;
}

HouseSummary gatherSummary() {
  HouseSummary s;
  const bool full = STOCKTYPE() == 1;
  // Comes before the bar table is selected, since it selects the allowance table for its own walk.
  if (full) gatherAllowances(s);
  tb::SELECT("BARS");
  tb::CLEARFILTER();
  bool first = true;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const bool mainstock = tb::FIELDC(bars::BAR) == "00";
    // Taken from the first bar record whichever bar that is, so the mainstock's date serves when
    // it comes first.
    if (first) s.ytdDate = tb::FIELDD(bars::FYTDDATE);
    first = false;
    if (!mainstock) {
      s.ytdTakeIncl += tb::FIELDN(bars::FYTDTAKINC);
      s.ytdTakeExcl += tb::FIELDN(bars::FYTDTAKEXC);
      s.ytdGross += tb::FIELDN(bars::FYTDGROSPR);
      if (full) {
        s.ytdAllowances += tb::FIELDN(bars::FYTDALLOWA);
        s.ytdAdjustments += tb::FIELDN(bars::FYTDADJUST);
        s.ytdResult += tb::FIELDN(bars::FYTDRESULT);
      }
    }
    if (full) {
      addFullResultsBar(s, mainstock);
      if (!mainstock) {
        s.takeIncl += tb::FIELDN(bars::TAKEINC);
        s.takeExcl += tb::FIELDN(bars::TAKEEXC);
      }
    } else {
      addGrossProfitBar(s);
    }
  }
  if (full) {
    // With takings 1000, estimated receipts 980, allowances 15 and adjustments 5, the bars give 20
    // and this step makes it 30.
    s.result += s.allowances - s.adjustments;
  } else if (s.takeExcl > 0) {
    s.gpAfterAllowances = GPAFTERALLOWANCES(s.takeExcl, s.families[kConsCost][kTotalSlot],
                                            {s.costAllowances, s.retailAllowances}, TAX());
  }
  return s;
}

// Stores a number rounded to its field as the arithmetic rules round it.
void put(tb::NField field, double value) { tb::REPLACE(field, ROUND(value, tb::FIELDDEC(tb::FIELDPOS(field)))); }

// The summary record's result families, in the order of ResultFamily.
constexpr BarFamily kSummaryFamilies[kFamilyCount] = {grre::OPENCOST, grre::CONSCOST, grre::ESTIRECE, grre::ESTIEXCL,
                                                      grre::PURCCOST, grre::CREDCOST, grre::BARRELAG, grre::STOCHAND};
// The total has its own accessor, so kTotalSlot must not be used as an index into the family.
constexpr tb::NField summaryField(ResultFamily family, int slot) {
  return slot == kTotalSlot ? kSummaryFamilies[family].total() : kSummaryFamilies[family][slot];
}

// Writes into the current record of the group table, so findOrAppendHouse has to have succeeded
// first.
void writeSummary(const HouseSummary& s) {
  const bool full = STOCKTYPE() == 1;
  for (int f = 0; f < kFamilyCount; ++f)
    for (int slot = 1; slot <= kTotalSlot; ++slot)
      put(summaryField(static_cast<ResultFamily>(f), slot), s.families[f][slot]);
  tb::REPLACE(grre::NAME, HNAME);
  tb::REPLACE(grre::LOCATION, LOCTN);
  tb::REPLACE(grre::OPENDATE, ODATE);
  tb::REPLACE(grre::CLOSDATE, CDATE);
  put(grre::NODAYS, NNODAYS);
  put(grre::TAKEINCL, s.takeIncl);
  put(grre::TAKEEXCL, s.takeExcl);
  put(grre::STYPE, STOCKTYPE());
  put(grre::HTYPE, HOUSETYPE());
  put(grre::REF, REFNO);
  tb::REPLACE(grre::STOCKTAKER, INITIALS);
  tb::REPLACE(grre::WRITTEN, TODAYSDATE());
  tb::REPLACE(grre::FYTDDATE, s.ytdDate);
  put(grre::FYTDTAKINC, s.ytdTakeIncl);
  put(grre::FYTDTAKEXC, s.ytdTakeExcl);
  put(grre::FYTDGROSPR, s.ytdGross);
  put(grre::FYTDALLOWA, s.ytdAllowances);
  put(grre::FYTDADJUST, s.ytdAdjustments);
  put(grre::FYTDRESULT, s.ytdResult);
  put(grre::LINECLEAN, s.lineClean);
  put(grre::VERSION, FILEVER());
  if (full) {
    put(grre::ADJUSTMENT, s.adjustments);
    put(grre::ALLOWANCES, s.allowances);
    put(grre::RESULT, s.result);
  } else {
    // ALLOWANCES now holds the retail allowances including tax and ADJUSTMENT the cost allowances,
    // so a reader must look at STYPE before using either.
    put(grre::ALLOWANCES, s.retailAllowances);
    put(grre::ADJUSTMENT, s.costAllowances);
    // TAX() is a divisor: at a factor of 1.2, retail allowances of 120 are stored as 100.
    put(grre::ALLRETEX, DIV(s.retailAllowances, TAX()));
    put(grre::GPAFTERALL, s.gpAfterAllowances);
  }
}

// Finds the house's record on the index (GRREOPENFILE keeps it in step with the
// table), or appends it.
bool findOrAppendHouse(const std::string& house) {
  if (GRREFIND(house)) return true;
  if (!tb::APPENDBLANK()) return false;
  return tb::REPLACE(grre::HSE, house);
}

}  // namespace

void GROUPCALCULATE() {
  if (!GROUPRESULTS()) return;
  PROMPTTHIS("Collecting Summary Result Data");
  const HouseSummary summary = gatherSummary();
  if (GRREOPENFILE()) {
    // If the table cannot be opened or no record appended, the summary is dropped without a
    // message, and the caller still gets its tables committed and the bar table selected.
    if (findOrAppendHouse(HOUSE())) writeSummary(summary);
    tb::COMMITALL();
    tb::SELECT(kGroupResultArea);
    tb::CLOSE();
  } else {
    tb::COMMITALL();
  }
  tb::SELECT("BARS");
}

}  // namespace qv
