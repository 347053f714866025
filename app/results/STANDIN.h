// STAND-INS, to be removed as their owners land: the calculation modules call
// these where the real routine belongs to a part of the program not yet on main.
// Each does nothing, so a calculation runs the same with or without a screen.
//   calcPrompt  -> the prompt-row message of the screen frame (PROMPTTHIS)
//   calcBlip    -> the short attention beep (BLIP)
//   cellarDiffs -> posting the cellar differences into bar "50" (CELLUPDA)
#pragma once

#include <string_view>

namespace qv::standin {

inline void calcPrompt(std::string_view) {}
inline void calcBlip() {}
inline void cellarDiffs() {}

}  // namespace qv::standin
