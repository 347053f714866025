// The transaction menu, the entry into a period's item figures, and the steps its
// entry screens share: the column layout of their grid, the sales limit check of
// a line being entered, leaving a bar whose lines changed (the cellar ledger takes
// the mainstock's new sales, and the bars are marked not calculated), and merging
// new items into item-code order.
#pragma once

#include <string>
#include <vector>

#include "app/toolkit/FRAME.h"

namespace qv {

// The transaction menu. Mode 0 (full-results houses): the credit entry, headed
// "Credits" ("Transfers In and Out" when deliveries are entered by note). Mode 1:
// the menu of purchases or deliveries, closing stock, valuation, merging new items
// and PLU sales, until Esc; then every table is committed.
void TRANMENU(int mode);

// The transaction lines related to their products (deleted lines hidden) and, in
// a house of type 2, the ledger to the mainstock's lines: as the entry screens
// need them. REOPENHOUSETABLES opens the house's tables again first (after a
// table was created, which closes them all).
void RELATETABLES();
void REOPENHOUSETABLES();

// Draws the column headings of the item-entry grid for a bar and answers the
// column table (start column and heading of each column; the last entry is the
// right edge).
std::vector<ScreenColumn> TRANSCREEN(const std::string& bar);

// Checks the sales of the current transaction line (table TRAN, its product
// through the relation) against the limits; outside them, shows the overflow mark
// in the SALES cell at row, col and the message box, and answers false.
bool VALIDSALE(double sale, int row, int col);

// Called on leaving a bar whose lines were saved: for the mainstock of a house of
// type 2 the cellar ledger takes every changed sales figure and bars "00" and "50"
// are marked not calculated; any other bar is marked not calculated itself.
// Commits all tables.
void BARANDLEDGER(const std::string& bar);

// The mainstock's sales copied into the cellar ledger lines (tables LEDG and
// TRAN open) whose sales differ, each of them marked UPDATED with its cellar
// difference (sales less the issues to the bars) worked out again.
void POSTMAINSTOCKTOLEDGER();

// "Merge New Items": after the user confirms, every new line (and ledger line)
// takes its place in item-code order.
void MERGENEW();

}  // namespace qv
