/*
 * Carries the figures of the current transaction line between its record and memory, and works out
 * its sales and money values there. One table of field names and member pointers drives the load,
 * the full store and the store of changed figures, so all three cover the same fields. LINEVALUES
 * touches memory alone: a screen loads a line, changes its quantities, calls it, then stores while
 * the same record is still current.
 */
#include "app/products/LINEVALS.h"

#include <cstdlib>

#include "app/settings/HOUSEVAR.h"
#include "platform/arith/ARITH.h"
#include "platform/tables/tables.h"

namespace qv {

namespace {

constexpr int kMoneyDecimals = 2;

double money(double v) { return ROUND(v, kMoneyDecimals); }

// The category number of a two-digit code, or -1 when it is not a number.
int categoryNumber(const std::string& code) {
  const auto first = code.find_first_not_of(' ');
  if (first == std::string::npos) return -1;
  const auto last = code.find_last_not_of(' ');
  int n = 0;
  // Blanks around the digits are skipped, but one between them gives -1: " 5" and "05" both give
  // 5, "5A" gives -1.
  for (auto i = first; i <= last; ++i) {
    if (code[i] < '0' || code[i] > '9') return -1;
    n = n * 10 + (code[i] - '0');
  }
  return n;
}

}  // namespace

namespace {

// The fields of a line, with where each is held in memory.
struct LineField {
  const char* name;
  double LineFigures::*value;
};
constexpr LineField kLineFields[] = {
    {"OPEN", &LineFigures::open},         {"PURC", &LineFigures::purc},
    {"CRED", &LineFigures::cred},         {"CLOS", &LineFigures::clos},
    {"SALE", &LineFigures::sale},         {"OPENCOST", &LineFigures::opencost},
    {"PURCCOST", &LineFigures::purccost}, {"CREDCOST", &LineFigures::credcost},
    {"CLOSCOST", &LineFigures::closcost}, {"SALECOST", &LineFigures::salecost},
    {"SALESELL", &LineFigures::salesell}, {"SELL", &LineFigures::sell},
};

}  // namespace

LineFigures LINEFIGURES() {
  LineFigures line;
  for (const LineField& f : kLineFields) line.*f.value = tables::FIELDN(f.name);
  return line;
}

void PUTLINEFIGURES(const LineFigures& line) {
  for (const LineField& f : kLineFields) tables::REPLACE(f.name, line.*f.value);
}

void PUTCHANGEDFIGURES(const LineFigures& before, const LineFigures& after) {
  for (const LineField& f : kLineFields)
    if (after.*f.value != before.*f.value) tables::REPLACE(f.name, after.*f.value);
}

bool ISCONSEXCLUDED(const std::string& group) {
  const int excluded = categoryNumber(CONSEXCLUDE);
  if (excluded < 0) {
    // Not a number: only an identical non-blank code matches.
    return CONSEXCLUDE.find_first_not_of(' ') != std::string::npos && group == CONSEXCLUDE;
  }
  return categoryNumber(group) == excluded;
}

void LINEVALUES(LineFigures& line, double cost, bool fullResults, bool excludedCategory,
                LineEntry entry) {
  line.closcost = money(line.clos * cost);
  if (!fullResults) {
    // Opening 10 and closing 4 give sales of 6; purchases and credits play no part here.
    if (entry == LineEntry::kMass) line.sale = line.open - line.clos;
    return;
  }
  line.opencost = money(line.open * cost);
  if (excludedCategory) {
    line.sale = line.purc = line.cred = 0;
    line.purccost = line.credcost = line.salecost = line.salesell = 0;
    return;
  }
  // Opening 10, purchases 5, closing 4 and credits 1 give sales of 15 - 5 = 10; at cost 2.50 and
  // selling price 4.00 that is 25.00 and 40.00. Sales come first because the two sales values
  // below use them.
  line.sale = (line.open + line.purc) - (line.clos + line.cred);
  line.purccost = money(line.purc * cost);
  line.credcost = money(line.cred * cost);
  line.salecost = money(line.sale * cost);
  line.salesell = money(line.sale * line.sell);
}

bool SALEINLIMITS(double sale) {
  // Compared at the hundredths the field holds, so the limits themselves pass.
  const double held = ROUND(sale, 2);
  // 99999.994 is held as 99999.99 and passes; 99999.996 becomes 100000.00 and fails.
  return held <= kMaxSale && held >= kMinSale;
}

std::string SALEOVERFLOWMARK(double sale, bool dozenForm, int decimals) {
  // Zero would take the minus sign, but it lies inside the limits and needs no mark.
  const char* sign = sale > 0 ? "+" : "-";
  if (dozenForm) return std::string(sign) + "****:**";
  // Each form is eight characters long, a blank taking the place of the second decimal.
  return std::string(sign) + "****.*" + (decimals == 2 ? "*" : " ");
}

std::string SALELIMITMESSAGE(double sale, bool dozenForm, int decimals) {
  const bool over = sale > 0;
  std::string limit;
  if (dozenForm)
    limit = over ? "99999/11" : "-9999/11";
  else if (decimals == 2)
    limit = over ? "99999.99" : "-9999.99";
  else
    limit = over ? "99999.9" : "-9999.9";
  return std::string(over ? "Maximum" : "Minimum") + " value allowed for Sales is " + limit;
}

}  // namespace qv
