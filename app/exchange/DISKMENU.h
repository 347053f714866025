// The Disk Utilities menu of the Opening Menu: everything that handles jobs as
// files. Items whose tasks are not built yet say so.
#pragma once

#include <string>

namespace qv {

// Loops until Esc.
void DISKMENU();

// "OneDrive" when the hard-disk backup folder lies in the user's OneDrive
// folder, else "Hard Disk".
std::string BACKUPLOCATION();

}  // namespace qv
