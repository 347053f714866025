// The history records of a house (one per closed stock period, at most 45, in
// HISTFILE): amended, created and deleted by hand, for instance to type in the
// history of a house taken over from elsewhere; and the first period the
// history report prints (HISTDATE, beside the report, asks for it). Start New Period writes the records.
#pragma once

#include <string>

#include "platform/date/date.h"

namespace qv {

inline constexpr int kHistoryLimit = 45;

// One history record as the screens edit it.
struct HistoryRow {
  int recno = 0;  // the record it was read from (0: a new one)
  Date open, close;
  double takeIncl = 0, takeExcl = 0, consCost = 0, result = 0, barrelage = 0, gpAfterAll = 0, closCost = 0;
  int days() const { return close - open; }
};

void HISTMENU();
void HISTAMEN();
void HISTCREA();
void HISTDELE();
// Asks (after a warning, No the default) and empties the history table.
void HISTALLDEL();

// The column headings of the history rows.
void HISTSCREEN(int headingRow);
// A row shown at a screen row in a colour.
void HISTSAYS(int row, const HistoryRow& h, const std::string& colour);
// A row read in place; answers the key that ended the read.
int HISTGETS(int row, HistoryRow& h, const std::string& prompt);
// The row written into the current record of the history table, its days
// recomputed from its dates.
void FILLHIST(const HistoryRow& h);
// The current record of the history table as a row.
HistoryRow READHIST();

// The opening date of the first history record (in opening-date order) opening
// on or after `date`; `date` itself when there is none.
Date GOFIRST(Date date);

}  // namespace qv
