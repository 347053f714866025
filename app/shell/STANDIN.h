// Start-up steps whose Parts have not landed yet. Each does nothing (or the
// least start-up needs) until its own function replaces the call in STARTUP.cpp;
// then its stand-in here goes. Kept in their own namespace so that the real
// functions, when they land under these names, never clash with them.
#pragma once

#include <string>
#include <vector>

namespace qv::standin {

// STAND-IN for the start-up attachment import: imports nothing, so HOUSE() stays
// as it is.
void IMPORTATTACHMENTS(const std::vector<std::string>& arguments,
                       const std::vector<std::string>& desktopArchives);

// STAND-IN for taking over an older installation's settings on the first run:
// there is no older installation of this program on this platform.
void TAKEOVEROLDINSTALLATION();

}  // namespace qv::standin
