/*
 * Turns a bar's takings records into the two totals kept on its bar record, one with tax and one
 * without. Rows read by BARTAKINGSROWS go through MAINTAKINGS and the record read by SUNDRYROW
 * goes through SUNDRYSUMS; the two results together make the total that STORETAKINGS expects.
 * Tables are found by alias, so they must already be open. PUTSUNDRYROW writes to whichever record
 * is current, so SUNDRYROW has to place XTAK on the right bar first.
 */
#include "app/takings/TAKERULE.h"

#include <algorithm>
#include <cmath>

#include "app/settings/SETGET.h"
#include "fields/BARSMSTR.h"
#include "fields/TAKEMSTR.h"
#include "fields/XTAKMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/forms/forms.h"
#include "platform/tables/tables.h"

namespace qv {

namespace tb = qv::tables;
namespace bars = qv::fields::bars;
namespace take = qv::fields::take;
namespace xtak = qv::fields::xtak;

bool SELECTOPEN(const char* alias) { return tb::AREAOF(alias) != 0 && tb::SELECT(alias); }

std::string TAKINGSTEXT(double value, int width) {
  const std::string text = forms::transform(value, "9999999999999.99");
  // The picture is 16 characters wide and is cut from the left, so width 13 drops the first three;
  // the clamp keeps the start position inside the text.
  return text.substr(text.size() - static_cast<std::size_t>(std::clamp(width, 1, 16)));
}

bool TAKINGSINCLUSIVE(int method) { return method % 2 == 0; }

TakingsPair TAKINGSPAIR(double amount, int method, double taxFactor) {
  if (TAKINGSINCLUSIVE(method)) return {amount, DIV(amount, taxFactor)};
  return {amount * taxFactor, amount};
}

double MAINTAKINGS(int method, const std::vector<TakingsRow>& rows) {
  double total = 0;
  const bool whole = TAKINGSPERIOD(method) == TakingsPeriod::Total;
  // With an addition row of 700 and a deduction row of 100 a weekly method gives 600, while a
  // total method ignores the flag and gives 800.
  for (const TakingsRow& row : rows) total += (whole || row.addition) ? row.take : -row.take;
  return total;
}

std::vector<TakingsRow> BARTAKINGSROWS(const std::string& bar) {
  std::vector<TakingsRow> rows;
  tb::AreaGuard keep;
  if (!SELECTOPEN("TAKE")) return rows;
  // The loop stops at the first row of another bar, so it relies on a table order that keeps a
  // bar's rows together.
  for (tb::SEEK(bar); !tb::ISEOF() && tb::FIELDC(take::BAR) == bar; tb::SKIP())
    rows.push_back({tb::FIELDD(take::DATEFROM), static_cast<int>(std::lround(tb::FIELDN(take::DAYS))),
                    tb::FIELDL(take::ADDITION), tb::FIELDN(take::TAKE1)});
  return rows;
}

// An addition of 50 with 20 carried and a deduction of 10 with 5 carried give plus 55, minus 30
// and a net of 25.
SundrySums SUNDRYSUMS(const SundryRow& row) {
  SundrySums sums;
  for (const SundryItem& a : row.additions) {
    sums.plus += a.amount;
    sums.minus += a.last;
  }
  for (const SundryItem& d : row.deductions) {
    sums.minus += d.amount;
    sums.plus += d.last;
  }
  return sums;
}

namespace {

std::string sundryField(const char* kind, std::size_t n, const char* part) {
  return kind + std::to_string(n + 1) + part;
}

}  // namespace

SundryRow SUNDRYRECORD() {
  SundryRow row;
  auto load = [](std::vector<SundryItem>& items, const char* kind) {
    for (std::size_t n = 0; n < items.size(); ++n) {
      SundryItem& item = items[n];
      item.desc = tb::FIELDC(sundryField(kind, n, "DESC"));
      item.amount = tb::FIELDN(sundryField(kind, n, "AMNT"));
      item.next = tb::FIELDL(sundryField(kind, n, "NEXT"));
      item.last = tb::FIELDN(sundryField(kind, n, "LAST"));
    }
  };
  load(row.additions, "ADD");
  load(row.deductions, "DED");
  return row;
}

SundryRow SUNDRYROW(const std::string& bar) {
  if (!SELECTOPEN("XTAK")) return {};
  if (!tb::SEEK(bar)) {
    if (!tb::APPENDBLANK()) return {};
    tb::REPLACE(xtak::BAR, bar);
  }
  return SUNDRYRECORD();
}

void PUTSUNDRYROW(const SundryRow& row) {
  auto store = [](const std::vector<SundryItem>& items, const char* kind) {
    for (std::size_t n = 0; n < items.size(); ++n) {
      const SundryItem& item = items[n];
      tb::REPLACE(sundryField(kind, n, "DESC"), item.desc);
      tb::REPLACE(sundryField(kind, n, "AMNT"), item.amount);
      tb::REPLACE(sundryField(kind, n, "NEXT"), item.next);
      // A carried amount lives only while its row is carried.
      tb::REPLACE(sundryField(kind, n, "LAST"), item.next ? item.last : 0.0);
    }
  };
  store(row.additions, "ADD");
  store(row.deductions, "DED");
}

bool STORETAKINGS(const std::string& bar, double total) {
  tb::AreaGuard keep;
  if (!SELECTOPEN("BARS") || !tb::SEEK(bar)) return false;
  const bool inclusive = TAKINGSINCLUSIVE(DIRECTTAKE());
  const double stored = tb::FIELDN(inclusive ? "TAKEINC" : "TAKEEXC");
  // Comparing at two decimals, in the basis the amounts are entered in, keeps a mere rounding
  // difference from clearing CALCULATED.
  if (ROUND(stored, 2) == ROUND(total, 2)) return false;
  const TakingsPair pair = TAKINGSPAIR(total, DIRECTTAKE(), TAX());
  tb::REPLACE(bars::TAKEINC, pair.inc);
  tb::REPLACE(bars::TAKEEXC, pair.exc);
  tb::REPLACE(bars::CALCULATED, false);
  return true;
}

}  // namespace qv
