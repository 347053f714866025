// The "Miscellaneous Settings" screen of System Setup: bar-price entry, the
// selling-price and gross-profit warning limits, the report disclaimer, group
// reports and the exit confirmation, kept in DEFAULTS.DAT and in the settings
// store.
#pragma once

namespace qv {

void MISCSETTINGS();

// F3 and F4 while the screen is read: the default disclaimer in both lines, or
// both lines blank.
void DISCLDEFAULT();
void DISCLBLANK();

// The default disclaimer's two lines (63 characters each; the text runs on from
// one into the other).
extern const char* const kDefaultDisclaimer[2];

}  // namespace qv
