// The trading account of a gross-profit-only bar as figures: consumption at
// cost, gross profit before and after the allowances, the surplus or shortage
// against the bar's targets at retail and at cost, and the days of stock held.
// One rule for the account screen and the printed account; it reads the bar
// record into values and computes over them, and draws nothing.
#pragma once

#include <string>

#include "app/results/GPALLOW.h"

namespace qv {

// What the account is made of: a bar record's figures (or their sums over the
// house for the consolidated account).
struct FoodAccount {
  double opening = 0;    // OPENSTOCK
  double purchases = 0;  // PURC1..PURC5
  double credits = 0;    // CRED1..CRED3
  double closing = 0;    // STOCHANDTL
  double takeInc = 0, takeExc = 0;
  GpAllowances allowances;  // ALLO1..ALLO8 split by ALLOWATRETAIL
  double targetBefore = 0, targetAfter = 0;  // TARGETGPBE, TARGETGPAF: 0 none
  int costRetail = 0;                        // COSTRETAIL: 0 both, 1 at cost, 2 at retail
};

// A surplus (negative: a shortage) against a target gross-profit percentage.
struct FoodTarget {
  double grossProfit = 0;  // the target's gross profit: the sales base x target / 100
  double retail = 0;       // at retail, tax included
  double cost = 0;         // at cost, tax excluded
};

struct FoodFigures {
  double consumption = 0;       // K = opening + purchases - (credits + closing)
  double grossProfit = 0;       // G = takings excl. - K
  double gpPercent = 0;         // G x 100 / takings excl.
  double takingsAfter = 0;      // takings excl. + retail allowances / tax
  double grossProfitAfter = 0;  // G + cost allowances + retail allowances / tax
  double gpPercentAfter = 0;    // GPAFTERALLOWANCES
  FoodTarget before, after;     // against TARGETGPBE and TARGETGPAF (zero when not set)
};

FoodFigures FOODFIGURES(const FoodAccount& account, double tax);

// A target's surplus or shortage at percentage `target` over a sales base and
// the consumption it is measured against.
FoodTarget FOODTARGET(double salesBase, double consumption, double target, double tax);

// The days of stockholding, four wide: " NIL" without closing stock, "300+"
// for 300 days or more (and for stock with no consumption), else the days of
// DAYSSTOCK over the period's `days`.
std::string STOCKHOLDING(double days, double consumption, double closing);

// The account of the current record of the bar table.
FoodAccount FOODACCOUNT();

// "SURPLUS" for a surplus (and for 0), "SHORTAGE" for a shortage.
std::string SURPLUSWORD(double amount);

}  // namespace qv
