// STAND-INS, to be removed as their owners land: the calculation and entry modules
// call these where the real routine belongs to a part of the program not yet on
// main.
//   calcPrompt  -> the prompt-row message of the screen frame (PROMPTTHIS); until
//                  then the text is written on the last row in colour slot 7
//   cellarDiffs -> posting the cellar differences into bar "50" (CELLUPDA); does
//                  nothing
#pragma once

#include <string>
#include <string_view>

#include "app/settings/SETGET.h"
#include "platform/screen/screen.h"

namespace qv::standin {

inline void calcPrompt(std::string_view text) {
  std::string row(text.substr(0, static_cast<std::size_t>(screen::cols())));
  row.resize(static_cast<std::size_t>(screen::cols()), ' ');
  screen::say(screen::maxRow(), 0, row, CCOLOUR(7));
}
inline void cellarDiffs() {}

}  // namespace qv::standin
