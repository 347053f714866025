// The House Settings screen: one form of lettered items [A] to [X] over the
// house record of HOUSE(), each edited alone, some with side effects
// (renumbering renames every file of the house; new dates and a new takings
// method rebuild or convert the takings; a new tax rate recomputes the bars' net
// takings; a new description length rebuilds the product table on leaving).
#pragma once

#include <string>

#include "platform/date/date.h"

namespace qv {

// newHouse: the form of a job being created (no warnings, every stock type).
// Leaving it loads the house's settings again (SETFILES with newHouse).
void HOUSESETTINGS(bool newHouse);

// True after a message when the period is invalid: an opening date later than
// yesterday, a closing date before 01/01/1993 or more than 100 days ahead, an
// opening date on or after the closing date, or more than 999 days.
bool INVALIDDATES(const std::string& caller, Date opening, Date closing);

// True after a message when `name` is no valid master product file name (three
// letters A-Z); a blank name is valid.
bool INVALPRODMA(const std::string& name);

// The planner fields of method 0-6 on row 28 of the form; with edit they are
// read and all seven planner fields of the house record (area 7) are written.
void GETPLANSETTINGS(int method, bool edit = false);

// Renames every file of the data folder with extension `from` to extension
// `to`. All or nothing: refused (false, nothing renamed) when a file of the new
// name exists already or a rename fails.
bool RENUMBERFILES(const std::string& from, const std::string& to);

}  // namespace qv
