// The small formulas of gross profit and stock holding that every result screen
// and report uses, and the product and entry screens too: the gross-profit
// percentage (and its screen form), profit or loss, the days of stock held and
// the price of a percentage allowance. Pure but for SAYGPPERCENT.
#pragma once

#include <string>

namespace qv {

// Gross profit as a percentage of sales. Sales of 0 give 0 when the cost is 0 or
// less, else -99999 (-1 with `loss`); with `loss` any negative result is -1.
double GPPERCENT(double sales, double cost, bool loss = false);

// "PROFIT" or "LOSS" for a gross profit in money. Its sign is the one rule on
// every screen and report: a percentage of negative receipts would say otherwise.
std::string PROFITORLOSS(double grossProfit);

// Writes GPPERCENTTEXT at a position: " LOSS" in colour slot 10, a percentage in
// slot 9.
void SAYGPPERCENT(double percent, int row, int col);

// The five cells SAYGPPERCENT writes: " LOSS" for a negative value, else the
// value with one decimal.
std::string GPPERCENTTEXT(double percent);

// Days of stock held: closing / (consumption / days), rounded to whole days; 300
// stands for 300 or more (also for stock with no consumption); 0 when the period
// has no days or the category does not show days (`show` 0).
double DAYSSTOCK(double days, double show, double consumption, double closing);

// The price of a percentage allowance: `percent` of the estimated receipts it is
// taken from, to the penny.
double PERCENTALLOWANCE(double estimatedReceipts, double percent);

}  // namespace qv
