// The analysis of takings of one bar, "ANALYSIS OF TAKINGS": its main takings
// per day, week or month as the takings screen lays them out (TAKINGSENTRIES),
// with the part of a first week or month that belonged to the previous period
// deducted, then the sundry additions and deductions with the amounts carried
// in and out, and the total.
#pragma once

#include <string>

namespace qv {

// Standalone: the document "Takings Figures" in its own print session; else
// drawn onto the current page of the caller's document.
void PRINTTAKINGS(bool standalone, const std::string& bar);

}  // namespace qv
