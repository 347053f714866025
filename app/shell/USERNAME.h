// The "User Name" screen of System Setup: the installation's user name, two
// lines of 28 characters kept enciphered in DEFAULTS.DAT, shown on the status
// line and printed as the company lines of new houses.
#pragma once

#include <string>

namespace qv {

void USERNAME();

// Whether a user name's first line is long enough to be kept (five characters
// at least, blanks at either end not counted).
bool USERNAMEACCEPTED(const std::string& line1);

}  // namespace qv
