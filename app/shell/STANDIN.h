// Start-up steps whose Parts have not landed yet. Each does nothing (or the
// least start-up needs) until its own function replaces the call in STARTUP.cpp;
// then its stand-in here goes. Kept in their own namespace so that the real
// functions, when they land under these names, never clash with them.
#pragma once


namespace qv::standin {

// STAND-IN for taking over an older installation's settings on the first run:
// there is no older installation of this program on this platform.
void TAKEOVEROLDINSTALLATION();

}  // namespace qv::standin
