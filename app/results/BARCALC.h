// The stock-take calculation of a house: each bar's transaction lines summed per
// category into the result fields of its bar record, the container and case
// deposit lines, the priced percentage allowances, and the bar's CALCULATED flag.
// Results are worked out on demand: only bars marked not calculated are summed
// again. Also the two small formulas every result screen and report uses, the
// gross-profit percentage and the days of stock held.
#pragma once

#include <string>

namespace qv {

// Calculates one bar (when it is marked not calculated) and, unless `fromCalcAll`,
// rewrites the house's group summary record. Precondition: the house's tables are
// open, the transaction table in BARCODE order with its relation to the products
// on ITEMCODE. On return the bar table is selected, on the bar's record.
void BARCALC(const std::string& bar, bool fromCalcAll = false);

// Calculates every bar of the open house that needs it, then the house totals of
// a multi-bar house, commits, and rewrites the group summary record.
void BARCALCALL();

// Builds the container and case deposit lines of a bar and reprices every line
// that carries container quantities. Does nothing unless CONTAINERS().
void CONTACCOUNT(const std::string& bar);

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
