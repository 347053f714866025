// The stock-take calculation of a house: each bar's transaction lines summed per
// category into the result fields of its bar record, the container and case
// deposit lines, the priced percentage allowances, and the bar's CALCULATED flag.
// Results are worked out on demand: only bars marked not calculated are summed
// again. The two small formulas every result screen and report uses, the
// gross-profit percentage and the days of stock held, come with this header from
// GPFIGURE, where the product and entry screens below the calculation reach them.
#pragma once

#include <string>

#include "app/toolkit/GPFIGURE.h"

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

}  // namespace qv
