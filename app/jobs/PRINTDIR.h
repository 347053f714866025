// The printed Directory of Jobs: the houses in name or number order, a blank
// line where the first character changes, page headings and footers.
#pragma once

#include <vector>

#include "app/jobs/JOBDIR.h"

namespace qv {

// Prints the entries (already in that order) in its own print session;
// order 1 is by house name, 2 by house number. Nothing when the session does
// not start.
void PRINTDIR(int order, const std::vector<JobEntry>& entries);

}  // namespace qv
