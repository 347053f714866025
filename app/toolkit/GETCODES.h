// The shared inputs of the codes that key the system's data: house numbers
// first (more of the shared code inputs join this module as they are built).
#pragma once

#include <string>

namespace qv {

enum class HouseMode { Existing = 0, New = 1, Any = 2 };

// Asks a house number in a box (with the new house's name and location into
// HNAME and LOCTN in New mode) until VALIDHOUSE accepts it. Answers the number,
// or "NIL" when cancelled or left blank.
std::string GETHOUSE(HouseMode mode = HouseMode::Existing);

// Whether a house number is acceptable in `mode` (-1: like Existing, but a
// blank number passes), after a message when it is not. A malformed number is
// refused before it is looked up, so it never becomes part of a file name.
bool VALIDHOUSE(const std::string& house, int mode);

}  // namespace qv
