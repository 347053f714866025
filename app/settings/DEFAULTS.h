// DEFAULTS.DAT, the one-record table of the installation's settings and the
// defaults for new houses, and its loading into the settings store. The upgrade
// (DEFUPDAT.h) makes sure the table exists and is current before it is read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// SETTINGS() + "DEFAULTS.DAT".
std::string DEFAULTSFILE();

// Copies the current record of the current area (DEFAULTS.DAT, opened and
// positioned by the caller) into the settings store. A printer number of 0 is
// replaced in the record by the printing kit's default printer when it has one.
void DEFAULTS();
// The new-house defaults (DEFDEP ... DEFLONGDESC) from the same record, which
// every job created afterwards starts with.
void NEWHOUSEDEFAULTS();
// The disclaimer setting from the record's two lines.
std::string JOINDISCLAIMER(std::string_view first, std::string_view second);

// Sets CNAME 1..4 x 1..2 from the record's enciphered company lines (a blank field
// clears its line) and COLDNAME 1, 2 from NAMELOLD1, NAMELOLD2.
void UPDATENAMES();

// The fixed-pitch report font from the installed font list: "Lucida Sans
// Typewriter" wins at once; else the last met of the Lucida typewriter faces,
// "Lucida Console" and "Consolas"; else `current`.
std::string CHOOSEFIXEDFONT(const std::vector<std::string>& installed, std::string current);

// Start-up: opens DEFAULTS.DAT in a free area, runs DEFAULTS() and closes it, then
// reads the support settings (SUPPORT.h). A table that cannot be read is rebuilt
// from its template (with a notice) and its defaults loaded. False when no table
// could be had; the store then keeps its defaults.
bool LOADDEFAULTS();

// The window size kept in DEFAULTS.DAT (start-up), fitted to the desktop by
// FITWINDOWSIZE; with `store` (only a run in the desktop window has a window
// size to keep) the fitted size is written back. GROUPRESULTS is set from
// GROUPREPO.
struct StoredWindow {
  int width = 0;   // client size in pixels
  int height = 0;
  std::string font;  // cell font face; "Courier New" when blank
  bool firstRun = false;
};
StoredWindow SETTLEWINDOWSIZE(int desktopWidth, int desktopHeight, bool store = true);

// The rule for a stored client size on a desktop, in pixels, for a grid of
// `rows` x `cols` cells: a size of 0 (the first run) becomes 85 % of the desktop;
// a size larger than the desktop either way (saved on a larger screen) is
// shrunk, both sides by one factor so the cells keep their shape, to fit 85 %
// of it; the result is rounded down to whole cells (one pixel a cell at least).
struct PixelArea {
  int width = 0;
  int height = 0;
  bool operator==(const PixelArea&) const = default;
};
PixelArea FITWINDOWSIZE(PixelArea stored, PixelArea desktop, int rows, int cols);

// The exit procedure's save: PRINTDEVICE() into DEVICE and the window's client
// size, rounded down to whole cells, into WINWIDTH and WINHEIGHT (a size of 0 is
// not stored: the terminal and the headless screen pass 0). Saves nothing while ALREADYRUNNING(). False when it could not save.
bool SAVEDEFAULTS(int clientWidth, int clientHeight);

}  // namespace qv
