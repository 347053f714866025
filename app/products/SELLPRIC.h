// Selling prices of a house, held on its transaction lines (one price per bar
// and item): the "Selling Prices" menu, entry item by item and by bar in a
// grid, the zero price check, and the price checks other entry screens share.
#pragma once

#include <string>

namespace qv {

void SELLMENU();
// The price grid of one bar; with `zeroCheck` the lines without a price over
// all bars (`bar` given only by the check after purchase posting).
void SELLMASS(bool zeroCheck, const std::string& bar = "  ", bool newItems = false);
void SELLINDI();

// Warns when a price or a gross profit passes its preset limit (PMAXSELL,
// PMAXGP); true after a warning, so that the caller lets the price be edited
// again. A free-of-charge product of zero cost is not checked for its profit.
bool SELLCHECK(double sell, double gp, const std::string& description, double cost);
// Refuses (true, after an error box) a selling price of 9999.99 or more.
bool SELLLENGTH(double sell);

// The gross profit % of a line's price: the price net of the category's tax
// factor against the product's cost.
double LINEGP(double sell, double cost, const std::string& group);

// A price typed into a line (the current record of area 1): with bar prices
// entered the typed value is the bar price, else the selling price; the other
// follows from the yield. Rewrites SELL, BARPRICE and SALESELL. False (nothing
// written, after the message) when the selling price would reach 9999.99.
bool PUTLINEPRICE(double typed, double yield);
// "?" when the bar price shown (2 decimals) is not the exact SELL / yield.
std::string BARPRICEMARK(double sell, double yield);

// In a house with mainstock: the item's cellar-differences line (bar "50")
// takes the lowest non-zero price of the item in the bars.
void CELDIFSELL(const std::string& bar, const std::string& itemcode);

}  // namespace qv
