// Bringing a house's files to the current data-file version (FILEVER()).
//
// CHECKVER runs each time a house is opened for work, before its settings are
// loaded. Most of the time it only confirms that the house record carries the
// current version and that the sundry-takings and allowance tables exist.
// Otherwise it re-creates the house's tables from the current templates,
// keeping every record, and applies the fix-ups of each version step the house
// has not passed.
//
// The upgrade works on copies: every file of the house is copied to a scratch
// folder in the data folder, upgraded there, and only when every step succeeded
// are the upgraded files swapped in. A failure anywhere leaves the house's files
// exactly as they were, and says so. A house whose files carry a newer version
// than this program's is never rebuilt down (that would drop fields): it is
// refused.
#pragma once

#include <string_view>

namespace qv {

// Works on HOUSE(); leaves every table closed. Answers true when the house's
// files are at the current version (already, or upgraded now) and the house may
// be opened; false after a message when the house is refused or the upgrade
// failed.
bool CHECKVER();

// "X Converting file structures to new format (<name>)" on the prompt row.
void CONVERTING(std::string_view name);

// A table copied to TEMP.FIL in the data folder, re-created empty from its
// template, filled again with the old records by field name (fields the
// template lacks are dropped, new fields start empty) and re-indexed by the
// row of `kind` (none when empty). Leaves no table open.
bool REBUILDTABLE(std::string_view house, const std::string& file, std::string_view templateName,
                  std::string_view kind);

}  // namespace qv
