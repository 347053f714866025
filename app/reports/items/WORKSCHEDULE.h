// The work schedule: the stocktakes due over all houses, day by day, in a
// chosen week, four weeks or month, worked out from each house's planning
// method and its last stock date, and the houses whose planned stocktake has
// already passed. Reached from the Opening Menu while no house is open.
#pragma once

#include <string>
#include <vector>

#include "platform/date/date.h"

namespace qv {

// The whole screen and the print.
void WORKSCHEDULE();

// Starts a page of the printed schedule (a new one after the first): the title,
// when it was printed and the page number over a rule. Answers the next row, 3.
int PLANHEADING(int row, const std::string& title);

// A house's planning fields as the house record keeps them.
struct PlanHouse {
  std::string house, name, location, stockType, stocktaker;
  Date closing;
  int method = 0;                     // 0 none, 1 to 6
  int period = 0;                     // days, method 1
  int week = 0;                       // 1 first .. 4 fourth, 5 last
  int dayOfWeek = 0;                  // 1 Sunday .. 7 Saturday
  int dayOfMonth = 0;                 // 1 .. 31
  int month = 0;                      // 1 .. 12
  int length = 0;                     // months between stocktakes, methods 2 and 3
  Date fixed;                         // method 6
};

// The planned dates of a house in the period `first` to `last` seen on `today`,
// with the days since the stocktake before each, and the first planned date
// already passed (before today and before the period; empty when none). A house
// without a closing date has none.
struct PlanDates {
  std::vector<Date> listed;
  std::vector<int> daysSince;
  Date pastDue;
};
PlanDates PLANNEDDATES(const PlanHouse& house, Date first, Date last, Date today);

// The `week`-th (5: the last) `dayOfWeek` (1 Sunday) of a month.
Date NTHWEEKDAY(int year, int month, int week, int dayOfWeek);

}  // namespace qv
