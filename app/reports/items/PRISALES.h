// The sales reports of a bar: each item's sales of this period beside those of
// up to five earlier periods, as a plain history, as comparisons scaled to this
// period's takings, as sales per 10,000 of takings, and as average daily or
// weekly sales per period or over all six periods.
#pragma once

#include <array>
#include <string>

#include "platform/date/date.h"

namespace qv {

// Which report: with `average` the daily (1) or weekly (7) averages, per period
// or over six periods; else the history, the per-10,000 figures or (neither)
// the comparisons.
struct SalesChoice {
  bool average = false;
  int daysPerAverage = 7;
  bool per10000 = false;
  bool units = false;  // quantities as stored, not in measures
  bool history = false;
  bool sixPeriods = false;
};

// Standalone: the screen heading, a bar asked (the mainstock allowed in a house
// with a cellar) and the report in its own document, for as many bars as the
// user asks. Inside a report set's document: bar "01".
void PRISALES(bool standalone = true, const SalesChoice& choice = {});

// The six period columns: column 1 is this period, 2 to 6 the earlier ones.
inline constexpr int kSalesColumns = 6;
struct SalesColumn {
  Date label;          // the period's closing date; a column follows only a labelled one
  int days = 0;
  bool hasFactor = false;
  double factor = 0;   // what a sales figure of the column is multiplied by
  double actual = 0, estimated = 0, result = 0;  // takings, estimated takings, surplus
};
using SalesColumns = std::array<SalesColumn, kSalesColumns>;

// The columns from the house record (area 7), the bar record (area 3) and the
// history records, for the report chosen.
SalesColumns SALESCOLUMNS(const std::string& bar, const SalesChoice& choice);

// Starts a page (a new one after the first) with the heading, the footer and
// the column headings; answers the first row, 8.
int SALESHEADING(int page, const std::string& bar, const std::string& barName, const SalesColumns& columns,
                 const SalesChoice& choice);

}  // namespace qv
