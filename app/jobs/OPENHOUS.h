// Opening a house for work and leaving it again: what the Opening Menu, the
// directory and the start-up import do around a house's own screens.
#pragma once

#include <string>

namespace qv {

// Makes `house` the current house, resets the per-category tax factors and the
// bar count, brings its files to the current version (CHECKVER) and loads it
// with all its tables open (SETFILES). False, with nothing open, when the
// number is malformed, the house does not exist, or its files cannot be
// brought up to date; the current house is then left as it was.
bool OPENHOUSE(const std::string& house);

// Leaving a house: every table committed and closed.
void CLOSEHOUSE();

}  // namespace qv
