// The cash reconciliation of the open house (Main Menu item 6): the cash
// counted against the cash that should be there, on two views (takings,
// bankings and petty cash; the money count), over the current week, the
// previous and current week or the whole stock period as CASHREC() says.
// Esc stores the figures; nothing is written to the record before then but
// the headings and the first day of the week changed in their boxes.
#pragma once

#include <vector>

#include "app/takings/CASHREAD.h"

namespace qv {

// The screen.
void CASHRECO();

// Expected cash, total cash and the difference ("9999999.99") at column 24 of
// rows 25, 26 and 27. Always true: the after-field action of every amount.
bool CALCCASH(const CashRecord& cash);

// The takings rows of spans 1 and 2 from their first date: the first date
// moved back to the first day of the week (STARTDAY()), the others the days
// that follow, each named by its day; the dates shown at column 6 from
// `firstRow` where they are not after the closing date, the rows after it
// blanked and their amounts cleared.
void DATES(std::vector<CashTakings>& rows, int firstRow);

// The first date the rows of spans 1 and 2 start from for a stocktake on
// `closing`: the most recent first day of the week before it (a week back when
// the closing day is itself the first day).
Date CASHFIRSTDATE(Date closing, int startDay);

// The F3 action: ends the read and asks for the headings box of the view.
void CASHTOGGLE();

}  // namespace qv
