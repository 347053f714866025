// The extended sheet of a bar: every item line of the period with its prices,
// gross profit, stock movement, sales and days of stock held, category by
// category with category and final money totals; and its cost variant, the
// stock movement valued at cost.
//
// Inside a document (report sets): PRINTEXT(false, bar) and PRINTEXTCOST(false,
// bar) draw from the top of the current page of the open document and start
// their further pages themselves; they read the transaction lines with their
// products and credit lines (no relation needs to be set).
#pragma once

#include <string>

namespace qv {

// Menu entries: the heading, the bar asked (again after each sheet in a
// multi-bar house) and its sheet printed standalone.
void PRIEXTEN();
void PRIEXTCOST();

// The sheet of a bar; standalone in its own print session and document
// "Extended" (+ the bar in a multi-bar house).
void PRINTEXT(bool standalone, const std::string& bar);
// The cost variant: the opening, purchases, credits, closing and sales columns
// at cost, and the consumption at cost in the sales-value column. Its category
// total row shows those columns' totals at cost.
void PRINTEXTCOST(bool standalone, const std::string& bar);

// The footer of a page: the rule, the reference, the legend (the must-stock
// bullet once such an item has been printed, the twelfths note) and the page.
// Rows and columns are given from the offsets (1 and 6 on the sheet).
void EXTEFOOTER(int page, double rowOffset, double colOffset, bool mustStock, bool twelfths = false);

}  // namespace qv
