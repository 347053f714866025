// The bottom status lines and the panels of the top rows: the no-house and the
// open-house status line, the header date kept current while keys are awaited,
// and the house panel at the top right. Only drawing; the values come from the
// settings and the open-house variables.
#pragma once

#include <string>

#include "platform/date/date.h"

namespace qv {

// The no-house status line: the user's name, "F1 Helpline", and a blank start
// of the hot-key line.
void STATUSNAME();

// The open-house status line: the period, the stock type, single or multi bar,
// and the stocktaker with the house's first company line on the hot-key line.
void DISDATES();

// Redraws the header date when the day has moved on since TODAYSDATE() (or the
// sentinel 31/01/1980 is stored) and moves TODAYSDATE() to today.
void CHECKDATE();

// Clears the house panel (rows 0 and 1, the last 31 columns).
void COPYRIGHTNOTICE();

// Fills the house panel with the house number, name and location; without
// arguments it shows HOUSE(), HNAME and LOCTN.
void HOUSELOC();
void HOUSELOC(const std::string& house, const std::string& name, const std::string& location);

// The sentinel that makes the next CHECKDATE redraw the header date.
Date headerDateSentinel();

// "Wednesday 1st June 2022"; the weekday cut to three letters when the whole
// text would be longer than 28 characters ("Wed 21st September 2022").
std::string headerDateText(Date day);

// "Period 01/03/24 to 31/03/24  30 Days", without the day count while the
// opening date is empty, "1 Day" for a period of one day.
std::string periodText(Date opening, Date closing);

}  // namespace qv
