// System Setup & Utilities: the program-wide settings screens, and the switch of
// the screen font.
#pragma once

namespace qv {

void SYSTEMSETUP();

// Offers the other of the two screen fonts; Yes stores it in DEFAULTS.DAT and
// ends the program (the font applies at the next start).
void SCREENFONT();

}  // namespace qv
