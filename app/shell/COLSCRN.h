// The "Screen Colours" screen of System Setup: the user gives each of the 12
// screen elements of the "USER" scheme in SCREEN.COL one of 16 colours, or loads a
// preset (Alt+1 to Alt+5), on a live sample of the program's screen.
#pragma once

#include "app/settings/COLOUR.h"

namespace qv {

// The screen; no arguments, no result. Ends on Esc with the slots reloaded.
void SCREENSETTINGS();

// Draws the sample screen in the 13 colours given (used by SCREENSETTINGS).
void DISCOLOUR(const ColourScheme& colours);

// The element shown on row 4 + n (n from 0) and the scheme field it sets
// (1-based COLOURCLn).
struct ColourElement {
  const char* name;
  int field;
};
const std::array<ColourElement, 12>& COLOURELEMENTS();

}  // namespace qv
