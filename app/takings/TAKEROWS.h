// The takings rows of a stock period (TAKEFILE, area 16): one row per bar for
// the whole period, or one per day, week or month as the house's takings-entry
// method says, with a deduction row for the part of a first week or month that
// belongs to the previous period. This module lays the rows out and keeps them
// in step when the period or the method changes; it never enters an amount
// (TAKINGSENTRY and TAKINGSALLOWANCES do).
#pragma once

#include <string>
#include <vector>

#include "platform/date/date.h"

namespace qv {

// One takings row as the table holds it (TAKE2..TAKE5 are kept but unused).
struct TakingsRow {
  Date from;              // DATEFROM
  int days = 0;           // DAYS: 0 the whole period, 1 a day, up to 7 or a month's length
  bool addition = true;   // ADDITION: false deducts the row (counted last period)
  double take = 0;        // TAKE1
  bool operator==(const TakingsRow&) const = default;
};

// Takings-entry methods (DIRECTTAKE): even include tax, odd exclude it.
enum class TakingsPeriod { Total, Weekly, Daily, Monthly };
TakingsPeriod TAKINGSPERIOD(int method);  // 0-1 Total, 2-3 Weekly, 4-5 Daily, 6-7 Monthly

// The first day the rows of a period start from: the opening date, stepped back
// to `startDay` (1 Sunday .. 7 Saturday) for the total and weekly methods, or to
// the first of its month for the monthly ones.
Date TAKINGSSTART(int method, int startDay, Date opening);

// Whether a row left from the previous period goes when new rows are laid out:
// full weeks, full months, days and old deduction rows go (every row under a
// total method); what stays is the part-week or part-month that ended the
// previous period, which becomes the new deduction row.
bool TAKINGSROWGOES(int method, const TakingsRow& row);

// The rows appended for one bar: the deduction row of the part before the
// opening date (only when `rowsRemain` is false: no rows were left from an
// earlier period), then the rows of the period up to the day before the
// closing date. No rows at all while the opening date is empty.
std::vector<TakingsRow> NEWTAKINGSROWS(int method, int startDay, Date opening, Date closing,
                                       bool rowsRemain);

// Every takings row of the open house, of all its bars, with TAKE1 to TAKE4
// added up in `take`. Uses area 16 when the table is open there, else opens it
// for the read and closes it; empty when the table is missing or unreadable.
std::vector<TakingsRow> READTAKINGSROWS();

// Lays out the takings rows of the listed bars for the open house's period
// (ODATE, CDATE) and method (DIRECTTAKE, STARTDAY). With `clear` the bars'
// rows are deleted first; a total-method bar keeps its one amount over the
// rebuild (the dates changed, the total did not). Without `clear` the rows left
// from the previous period are trimmed as TAKINGSROWGOES says and what stays
// becomes deduction rows (Start New Period). Opens area 16 itself and closes it;
// answers false when the table is missing or could not be used.
bool CREATETAKINGS(const std::vector<std::string>& bars, bool clear);

// What a change of the takings method did to the figures.
enum class MethodChange {
  None,       // same method
  Converted,  // only the tax basis changed: amounts divided or multiplied by TAX()
  Rebuilt,    // the rows were laid out again for the new method
};

// The house settings form's change of the takings method from `oldMethod` to
// `newMethod` (the form has warned the user and stored the first day of the
// week): from an including-tax method to the excluding one of the same period
// (or back) every takings row's and sundry row's amount is divided (multiplied)
// by TAX(), nothing else changes; otherwise leaving a period method for a total
// one removes the old rows, and when the method or the first day changed the
// listed bars' rows are rebuilt for the new method. DIRECTTAKE takes the new
// method before the rows are laid out.
MethodChange TAKINGSMETHOD(int oldMethod, int newMethod, bool firstDayChanged,
                           const std::vector<std::string>& bars);

}  // namespace qv
