// Deleting a house's job from the data folder: every file with its number as
// extension. Its backups in both backup folders are left alone.
#pragma once

#include <string>

namespace qv {

// The ordinary form shows the house and asks; the forced form asks first
// whether it is really needed and never opens the house record (for a house
// whose record is damaged).
void DELEJOB(bool force);

// Deletes the files of `house` from the data folder; the number deleted.
int DELETEJOBFILES(const std::string& house);

}  // namespace qv
