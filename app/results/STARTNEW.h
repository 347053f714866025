// Start New Period: closes the open house's stock period and opens the next.
// It destroys the period's working figures, so it calculates every bar, checks
// the dates, warns, asks the new stock date, the auditor and whether a new
// financial year starts, and then rolls copies of the house's files, swapping
// them in only when every step has succeeded: a failure (or the machine
// stopping) leaves the house's files as they were.
#pragma once

#include "app/results/NEWPERIOD.h"
#include "platform/forms/forms.h"

namespace qv {

// Alt+S on the Stocktaking Figures menu.
void STARTNEW();

// The validation of the new stock date field: "YEAR END IS <date>" beside the
// form when the date is after the house's year end, else blanks. Accepts any
// date.
bool CHECKYEAREND(forms::Field& field);

// Rolls the open house into the next period on copies of its files in a
// scratch folder of the data folder and swaps them in. Closes every table and
// leaves them closed. False, with the house's files untouched, when any step
// failed.
bool RUNNEWPERIOD(const NewPeriodChoice& choice, bool takingsEntered);

}  // namespace qv
