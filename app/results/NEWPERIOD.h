// Rolling the open house from one stock period into the next: the house record,
// products, transaction lines, history and year to date, bars, tills and the
// other tables of the period, in the order the closed period's figures must be
// read before they are cleared. Works on the tables open in the work areas
// (whatever data folder they came from): Start New Period runs it on copies of
// the house's files and swaps them in only when it has succeeded.
#pragma once

#include <string>

#include "platform/date/date.h"

namespace qv {

// What the stocktaker chose for the new period.
struct NewPeriodChoice {
  Date newClosing;        // the new period's closing date
  std::string initials;   // the stock auditor
  bool newYear = false;   // a new financial year starts
};

// Whether any takings were entered in the period: a bar other than "00" and
// "50" has a takings row or a sundry amount that is not 0. (The bars' own
// TAKEINC are seeded with carried sundries and may cancel out.) Falls back to
// the bars' takings when the house has neither table.
bool TAKINGSENTERED();

// "X Updating <name> File" on the prompt row.
void PROMPTUPDATE(const std::string& name);

// Rolls the house whose tables are open (ALLOPEN) into the next period. The
// bars must have been calculated. Answers false when a step could not be done;
// the tables are then in no state to keep (the caller throws the copies away).
// Closes every table at the end.
bool ROLLPERIOD(const NewPeriodChoice& choice, bool takingsEntered);

// Closes every table of copies that are to be thrown away, letting any write
// that fails on the way fail quietly.
void CLOSEDISCARDED();

}  // namespace qv
