// Steps not built yet: start-up steps and reports other modules call. Each does
// nothing (or the least start-up needs) until its own function replaces the
// call (in STARTUP.cpp, PRIFULLR.cpp); then its stand-in here goes. Kept in their own namespace so that the real
// functions, when they land under these names, never clash with them.
#pragma once

#include <string>

namespace qv::standin {

// STAND-IN for taking over an older installation's settings on the first run:
// there is no older installation of this program on this platform.
void TAKEOVEROLDINSTALLATION();

// STAND-IN for the target-GP price lists a report set prints for a bar (ET:
// existing versus target GP%, PB: products below target GP%): draws nothing
// until the price projections land and the set's driver (PRIFULLR.cpp) calls
// them instead.
void PROJECTEDGP(bool inSet, const std::string& bar, bool versusActual, bool belowOnly);

}  // namespace qv::standin
