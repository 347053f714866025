// The takings rule every takings screen follows: how a bar's main takings come
// from its takings rows, how the sundry net is worked out, and how the bar's
// stored totals with and without tax (TAKEINC, TAKEEXC) follow from them under
// an including-tax (even) or excluding-tax (odd) takings method.
#pragma once

#include <string>
#include <vector>

#include "app/takings/TAKEROWS.h"

namespace qv {

// Selects the area open under `alias`; false (and nothing selected) when none
// is, where the table engine would raise an error.
bool SELECTOPEN(const char* alias);

// An amount as the takings screens show it: right-aligned in `width` cells
// with two decimals.
std::string TAKINGSTEXT(double value, int width);

// Even methods enter amounts including tax.
bool TAKINGSINCLUSIVE(int method);

// Both sides of an amount entered in the method's tax basis.
struct TakingsPair {
  double inc = 0;
  double exc = 0;
};
TakingsPair TAKINGSPAIR(double amount, int method, double taxFactor);

// Main takings of a bar from its rows: the total method's row amounts, else the
// addition rows less the deduction rows.
double MAINTAKINGS(int method, const std::vector<TakingsRow>& rows);

// The rows of `bar` in the takings table open under alias TAKE, in its order.
std::vector<TakingsRow> BARTAKINGSROWS(const std::string& bar);

// One sundry addition or deduction of a bar (XTAKFILE).
struct SundryItem {
  std::string desc;
  double amount = 0;  // this period
  bool next = false;  // carried into the next period
  double last = 0;    // carried from the last period (0 unless next)
  bool operator==(const SundryItem&) const = default;
};
struct SundryRow {
  std::vector<SundryItem> additions = std::vector<SundryItem>(5);
  std::vector<SundryItem> deductions = std::vector<SundryItem>(3);
};
// Plus = additions + deductions brought back; minus = deductions + additions
// taken off again.
struct SundrySums {
  double plus = 0;
  double minus = 0;
  double net() const { return plus - minus; }
};
SundrySums SUNDRYSUMS(const SundryRow& row);

// The sundry row of `bar` in the table open under alias XTAK, appended blank
// when missing (the area is left on it).
SundryRow SUNDRYROW(const std::string& bar);
SundryRow SUNDRYRECORD();                 // the current record of XTAK
void PUTSUNDRYROW(const SundryRow& row);  // into the current record of XTAK

// Stores `total` (main + sundry net, in the method's basis) as the bar's
// TAKEINC and TAKEEXC in the bars table (alias BARS) by the rule, unless it is
// what is stored already; a change clears the bar's CALCULATED flag. Answers
// whether anything was written.
bool STORETAKINGS(const std::string& bar, double total);

}  // namespace qv
