/*
 * Prepares and maintains the takings rows that a bar's figures are typed into. TAKINGSPERIOD maps
 * a method to its period, and TAKINGSSTART, TAKINGSROWGOES and NEWTAKINGSROWS use it to decide,
 * without touching a table, which rows go and which are made. CREATETAKINGS applies those
 * decisions to the table for a list of bars, and TAKINGSMETHOD chooses between converting amounts
 * for tax and rebuilding the rows. READTAKINGSROWS reads the rows back for every bar in the table.
 */
#include "app/takings/TAKEROWS.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/jobs/JOBFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/takings/TAKERULE.h"
#include "fields/TAKEMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace take = qv::fields::take;

namespace {

constexpr int kTakingsArea = 16;
constexpr int kSundryArea = 17;

bool listed(const std::vector<std::string>& bars, const std::string& bar) {
  return std::find(bars.begin(), bars.end(), bar) != bars.end();
}

// Reads whichever record the takings area stands on, so the caller must have placed it and not be
// at the end of the file.
TakingsRow currentRow() {
  return {tb::FIELDD(take::DATEFROM), static_cast<int>(std::lround(tb::FIELDN(take::DAYS))),
          tb::FIELDL(take::ADDITION), tb::FIELDN(take::TAKE1)};
}

bool appendRow(const std::string& bar, const TakingsRow& row) {
  // The chain stops at the first failure; if no blank record was added, no REPLACE runs over the
  // record that was current before.
  return tb::APPENDBLANK() && tb::REPLACE(take::BAR, bar) && tb::REPLACE(take::DATEFROM, row.from) &&
         tb::REPLACE(take::DAYS, row.days) && tb::REPLACE(take::ADDITION, row.addition) &&
         tb::REPLACE(take::TAKE1, row.take);
}

// The table is never made here: the creators close every table of the house.
bool openTakings() {
  const std::string house = HOUSE();
  return DATAEXISTS("TAKEFILE." + house) && FILEOPEN(house, kTakingsArea);
}

// Every field of the named families multiplied by `factor` in every record of
// the current area.
bool scaleFields(const std::vector<std::string>& fields, double factor) {
  bool ok = true;
  // Record order, so that rewriting a field cannot move a record within an index while the loop
  // walks it.
  tb::SETORDER(0);
  for (tb::GOTOP(); ok && !tb::ISEOF(); tb::SKIP())
    for (const std::string& f : fields) ok = ok && tb::REPLACE(f, tb::FIELDN(f) * factor);
  // COMMIT stands first so that it runs even when a replace has failed.
  return tb::COMMIT() && ok;
}

bool convertBasis(bool toExclusive) {
  // TAX() is used as a multiplier: at 1.2, an inclusive 120 becomes 100 exclusive, and 100 goes
  // back to 120.
  const double factor = toExclusive ? DIV(1, TAX()) : TAX();
  const std::string house = HOUSE();
  bool ok = true;
  if (DATAEXISTS("TAKEFILE." + house) && FILEOPEN(house, kTakingsArea)) {
    ok = scaleFields({"TAKE1", "TAKE2", "TAKE3", "TAKE4", "TAKE5"}, factor);
    tb::CLOSE();
  }
  if (DATAEXISTS("XTAKFILE." + house) && FILEOPEN(house, kSundryArea)) {
    // Builds the 16 names ADD1AMNT, ADD1LAST and so on up to DED3LAST.
    std::vector<std::string> fields;
    for (int n = 1; n <= 5; ++n)
      for (const char* part : {"AMNT", "LAST"}) fields.push_back("ADD" + std::to_string(n) + part);
    for (int n = 1; n <= 3; ++n)
      for (const char* part : {"AMNT", "LAST"}) fields.push_back("DED" + std::to_string(n) + part);
    // scaleFields is called before ok is tested, so a failure in the takings table doesn't leave
    // the sundries unscaled.
    ok = scaleFields(fields, factor) && ok;
    tb::CLOSE();
  }
  return ok;
}

// Some listed bar has a non-zero takings amount in its rows.
bool totalsEntered(const std::vector<std::string>& bars) {
  tb::AreaGuard keep;
  tb::SELECT(kTakingsArea);
  if (!DATAEXISTS("TAKEFILE." + HOUSE()) || !FILEOPEN(HOUSE(), kTakingsArea)) return false;
  bool entered = false;
  // Stops at the first amount found; one is enough for the warning.
  for (tb::GOTOP(); !entered && !tb::ISEOF(); tb::SKIP())
    entered = listed(bars, tb::FIELDC(take::BAR)) && tb::FIELDN(take::TAKE1) != 0;
  tb::CLOSE();
  return entered;
}

}  // namespace

std::vector<TakingsRow> READTAKINGSROWS() {
  std::vector<TakingsRow> rows;
  tb::AreaGuard keep;
  tb::SELECT(kTakingsArea);
  // A table that was already open is used as it stands and left open; one opened here is closed
  // again.
  const bool wasOpen = tb::USED();
  if (!wasOpen && (!DATAEXISTS("TAKEFILE." + HOUSE()) || !FILEOPEN(HOUSE(), kTakingsArea))) return rows;
  {
    // The inner block ends the guard's life before the table can be closed.
    const tb::ViewGuard view(tb::ALIAS());
    tb::CLEARFILTER();
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      TakingsRow row;
      row.from = tb::FIELDD(take::DATEFROM);
      row.days = static_cast<int>(tb::FIELDN(take::DAYS));
      row.addition = tb::FIELDL(take::ADDITION);
      for (int n = 1; n <= 4; ++n) row.take += tb::FIELDN("TAKE" + std::to_string(n));
      rows.push_back(row);
    }
  }
  if (!wasOpen) tb::CLOSE();
  return rows;
}

TakingsPeriod TAKINGSPERIOD(int method) {
  // Methods go in pairs, one per tax basis: 2 and 3 are weekly, 4 and 5 daily, 6 and 7 monthly. 0,
  // 1 and anything out of range count as a total.
  switch (method / 2) {
    case 1: return TakingsPeriod::Weekly;
    case 2: return TakingsPeriod::Daily;
    case 3: return TakingsPeriod::Monthly;
    default: return TakingsPeriod::Total;
  }
}

Date TAKINGSSTART(int method, int startDay, Date opening) {
  if (opening.empty()) return opening;
  switch (TAKINGSPERIOD(method)) {
    case TakingsPeriod::Total:
    case TakingsPeriod::Weekly: {
      // Days back to the latest startDay on or before opening; the + 7 keeps the remainder from
      // going negative. With weeks starting on Monday (2), Wednesday (4) gives 2 and Sunday (1)
      // gives (1 - 2 + 7) % 7 = 6.
      const int back = (opening.dayOfWeek() - startDay + 7) % 7;
      return opening - back;
    }
    case TakingsPeriod::Monthly: return Date::fromYMD(opening.year(), opening.month(), 1);
    case TakingsPeriod::Daily: break;
  }
  return opening;
}

// True means the row is deleted when the dates move on. Old deductions and complete periods go; a
// part-week or part-month stays, to be deducted in the next period.
bool TAKINGSROWGOES(int method, const TakingsRow& row) {
  if (!row.addition) return true;
  switch (TAKINGSPERIOD(method)) {
    case TakingsPeriod::Total: return true;
    case TakingsPeriod::Daily: return row.days == 1;
    case TakingsPeriod::Weekly: return row.days == 7;
    case TakingsPeriod::Monthly:
      return !row.from.empty() && row.days == daysInMonth(row.from.year(), row.from.month());
  }
  return true;
}

// Opening Wednesday the 3rd, closing the 18th, weeks from Monday: a 2-day deduction from the 1st,
// full weeks from the 1st and 8th, and 3 days from the 15th. That is -2 + 7 + 7 + 3 = 15 days, the
// same as 18 - 3, as the closing day itself is not counted.
std::vector<TakingsRow> NEWTAKINGSROWS(int method, int startDay, Date opening, Date closing,
                                       bool rowsRemain) {
  std::vector<TakingsRow> rows;
  if (opening.empty()) return rows;
  const TakingsPeriod period = TAKINGSPERIOD(method);
  const Date start = TAKINGSSTART(method, startDay, opening);
  switch (period) {
    case TakingsPeriod::Total:
      // The 0 days mark a total row; CREATETAKINGS looks for them when it carries amounts over.
      rows.push_back({opening, 0, true, 0});
      return rows;
    case TakingsPeriod::Daily:
      for (Date d = opening; d < closing; d = d + 1) rows.push_back({d, 1, true, 0});
      return rows;
    case TakingsPeriod::Weekly:
    case TakingsPeriod::Monthly:
      break;
  }
  // When earlier rows remain, the part-period left among them serves as the deduction, and a
  // second one would take the same days off twice.
  if (!rowsRemain && start < opening) rows.push_back({start, opening - start, false, 0});
  for (Date d = start; d < closing;) {
    const int step = period == TakingsPeriod::Weekly ? 7 : daysInMonth(d.year(), d.month());
    // The last row is cut short at closing; if the period ends exactly there, both branches give
    // the same length.
    rows.push_back({d, d + step < closing ? step : closing - d, true, 0});
    d = d + step;
  }
  return rows;
}

bool CREATETAKINGS(const std::vector<std::string>& bars, bool clear) {
  tb::AreaGuard keep;
  tb::SELECT(kTakingsArea);
  if (!openTakings()) return false;
  const int method = DIRECTTAKE();
  const bool whole = TAKINGSPERIOD(method) == TakingsPeriod::Total;
  bool ok = true;

  // A total-method bar's one amount survives a change of dates.
  std::map<std::string, double> keptTotals;
  if (clear) {
    tb::SETORDER(0);
    for (tb::GOTOP(); ok && !tb::ISEOF(); tb::SKIP()) {
      const std::string bar = tb::FIELDC(take::BAR);
      if (!listed(bars, bar)) continue;
      const TakingsRow row = currentRow();
      // Must be read before the delete. Only 0-day rows count, so weekly or daily amounts are not
      // carried into a total.
      if (whole && row.days == 0) keptTotals[bar] += row.take;
      ok = tb::DELETE();
    }
    ok = ok && tb::PACK();
  }

  bool rowsRemain = false;
  tb::SETORDER(0);
  // One flag for the whole list, taken before the deletions below; after a successful clear it is
  // false.
  for (tb::GOTOP(); !tb::ISEOF() && !rowsRemain; tb::SKIP()) rowsRemain = listed(bars, tb::FIELDC(take::BAR));
  if (ok && rowsRemain) {
    for (tb::GOTOP(); ok && !tb::ISEOF(); tb::SKIP())
      if (listed(bars, tb::FIELDC(take::BAR)) && TAKINGSROWGOES(method, currentRow())) ok = tb::DELETE();
    ok = ok && tb::PACK();
    // What stays is the part-week or part-month that ended the previous period.
    for (tb::GOTOP(); ok && !whole && !tb::ISEOF(); tb::SKIP())
      if (listed(bars, tb::FIELDC(take::BAR))) ok = tb::REPLACE(take::ADDITION, false);
  }

  const std::vector<TakingsRow> rows = NEWTAKINGSROWS(method, STARTDAY(), ODATE, CDATE, rowsRemain);
  for (const std::string& bar : bars) {
    for (TakingsRow row : rows) {
      // The row is a copy, so each bar gets its own total; a bar with nothing kept gets 0 from the
      // map.
      if (whole) row.take = keptTotals[bar];
      ok = ok && appendRow(bar, row);
    }
  }
  ok = tb::COMMIT() && ok;
  tb::CLOSE();
  return ok;
}

MethodChange TAKINGSMETHOD(int oldMethod, int newMethod, bool firstDayChanged,
                           const std::vector<std::string>& bars) {
  if (oldMethod == newMethod && !firstDayChanged) return MethodChange::None;
  // Must be set before the rows are rebuilt, because CREATETAKINGS reads the method from
  // DIRECTTAKE().
  DIRECTTAKE(newMethod);
  // Same period, other tax basis, such as 2 to 3: the rows still fit, so only their amounts are
  // rescaled.
  if (oldMethod != newMethod && oldMethod / 2 == newMethod / 2) {
    convertBasis(!TAKINGSINCLUSIVE(newMethod));
    return MethodChange::Converted;
  }
  // Leaving a total method drops the totals typed so far; the form warns only
  // when it leaves a period method, so the warning is given here.
  if (TAKINGSPERIOD(oldMethod) == TakingsPeriod::Total && totalsEntered(bars))
    windows::messageBox("Changing this setting may erase any\r\nexisting takings figures entered", "Warning",
                        windows::Buttons::Ok, windows::Icon::Exclamation);
  if (TAKINGSPERIOD(newMethod) == TakingsPeriod::Total && oldMethod > 1) {
    tb::AreaGuard keep;
    tb::SELECT(kTakingsArea);
    if (DATAEXISTS("TAKEFILE." + HOUSE()) && FILEOPEN(HOUSE(), kTakingsArea)) {
      // Going from a period to a total empties the whole table, including rows of bars outside the
      // list.
      tb::ZAP();
      tb::COMMIT();
      tb::CLOSE();
    }
  }
  // Clears the listed bars first, so no part-period of the old layout is left to act as a
  // deduction in the new one.
  CREATETAKINGS(bars, true);
  return MethodChange::Rebuilt;
}

}  // namespace qv
