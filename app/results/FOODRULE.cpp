/*
 * Computes a trading account from plain values. FOODACCOUNT gathers them from the current bar
 * record, FOODFIGURES derives consumption and profit, and FOODTARGET measures those against a
 * target before and after allowances.
 */
#include "app/results/FOODRULE.h"

#include <cmath>
#include <cstdio>

#include "app/results/BARCALC.h"
#include "fields/BARSMSTR.h"
#include "platform/arith/ARITH.h"
#include "platform/tables/tables.h"

namespace qv {

namespace tb = qv::tables;
namespace bars = qv::fields::bars;

// For example, sales of 1000, consumption of 450, a target of 60 and tax of 1.2 give a target
// profit of 600, (1000 - 450 / 0.4) x 1.2 = -150 at retail and 550 - 600 = -50 at cost. Tax is a
// multiplier, and a target of 0 leaves all three at zero.
FoodTarget FOODTARGET(double salesBase, double consumption, double target, double tax) {
  FoodTarget t;
  if (target == 0) return t;
  t.grossProfit = salesBase * target / 100;
  t.retail = (salesBase - DIV(consumption, (100 - target) / 100)) * tax;
  t.cost = (salesBase - consumption) - t.grossProfit;
  return t;
}

FoodFigures FOODFIGURES(const FoodAccount& a, double tax) {
  FoodFigures f;
  f.consumption = a.opening + a.purchases - (a.credits + a.closing);
  f.grossProfit = a.takeExc - f.consumption;
  f.gpPercent = DIV(f.grossProfit * 100, a.takeExc);
  const double retail = DIV(a.allowances.retail, tax);
  f.takingsAfter = a.takeExc + retail;
  f.grossProfitAfter = f.grossProfit + a.allowances.cost + retail;
  f.gpPercentAfter = GPAFTERALLOWANCES(a.takeExc, f.consumption, a.allowances, tax);
  f.before = FOODTARGET(a.takeExc, f.consumption, a.targetBefore, tax);
  // Retail allowances raise the sales base and cost allowances lower consumption, which keeps this
  // in step with grossProfitAfter.
  f.after = FOODTARGET(f.takingsAfter, f.consumption - a.allowances.cost, a.targetAfter, tax);
  return f;
}

std::string STOCKHOLDING(double days, double consumption, double closing) {
  // Tested first, so an empty stock never reaches the division into days.
  if (closing == 0) return " NIL";
  const double held = DAYSSTOCK(days, 1, consumption, closing);
  if (held >= 300) return "300+";
  char text[16];
  std::snprintf(text, sizeof text, "%4.0f", held);
  return text;
}

// The caller must have selected the bar's record; the purchases and credits are summed over their
// numbered fields.
FoodAccount FOODACCOUNT() {
  FoodAccount a;
  a.opening = tb::FIELDN(bars::OPENSTOCK);
  for (int n = bars::PURC.first(); n <= bars::PURC.last(); ++n) a.purchases += tb::FIELDN(bars::PURC[n]);
  for (int n = bars::CRED.first(); n <= bars::CRED.last(); ++n) a.credits += tb::FIELDN(bars::CRED[n]);
  a.closing = tb::FIELDN(bars::STOCHANDTL);
  a.takeInc = tb::FIELDN(bars::TAKEINC);
  a.takeExc = tb::FIELDN(bars::TAKEEXC);
  a.allowances = BARALLOWANCES();
  a.targetBefore = tb::FIELDN(bars::TARGETGPBE);
  a.targetAfter = tb::FIELDN(bars::TARGETGPAF);
  a.costRetail = static_cast<int>(std::lround(tb::FIELDN(bars::COSTRETAIL)));
  return a;
}

std::string SURPLUSWORD(double amount) { return amount < 0 ? "SHORTAGE" : "SURPLUS"; }

}  // namespace qv
