// The program's entry: start-up from a bare process to the Opening Menu, the
// exit question of the Opening Menu, and the exit procedure that saves the output
// device and the window size and shows the closing screen.
//
// Start-up order: the error handler (installed by the caller, ERRORSYS), the
// open-house variables, the folders, the single-instance lock on active.txt, the
// screen size from the marker files, the settings tables upgraded, the window
// size from the defaults table, the text window opened, the initial settings,
// the group tables, the title screen, the attachment import, the program
// settings loaded, old PDF reports removed, the colour scheme, the frame, the
// hot keys, the password, then a house opened at once or the Opening Menu.
#pragma once

#include <string>
#include <vector>

#include "platform/date/date.h"
#include "platform/screen/screen.h"

namespace qv {

// Runs the program on the screen device of `options` (its size is start-up's
// own choice) with the command-line arguments left after the screen options, and
// answers the exit status: 0 normally, 1 after the error screen or when a table
// could not be written at exit, 2 when the user has no home folder (said in a
// box; nothing is written), 3 when a headless key script ran out (ended inside
// the screen layer).
int MAIN(screen::Options options, const std::vector<std::string>& arguments);

// The exit question (Esc at the Opening Menu): true when the program may end.
bool QV_CLOSEDOWN();

// The exit procedure: run once whenever the program ends normally or by a quit.
// Saves nothing while ALREADYRUNNING(). Answers the exit status it asks for: 0,
// or 1 when a table could not be written (after a message naming it).
int SHUTDOWN();

// Commits every open table and answers the file names of those whose last
// changes could not be written (a full disk, a failed sync), in area order.
// Errors are answered quietly: the caller reports them.
std::vector<std::string> COMMITATEXIT();

// The screen size the marker files of the settings folder ask for: 38 x 100,
// 30 x 80 with 80cols.txt, 36 x 96 with 96cols.txt (which wins when both are
// there); `markers` counts the marker files found (one beep each).
struct ScreenSize {
  int rows = 38;
  int cols = 100;
  int markers = 0;
};
ScreenSize SCREENSIZE(const std::string& settingsFolder);

// Creates GRRESULT.DAT and GRPSFILE.DAT in the data folder from their templates
// when missing, and rebuilds a GRPSFILE.DAT whose fourth field is not TOTALS
// (then TOTALS is set in every group). A missing template leaves its table alone.
void GROUPTABLES();

// Deletes the "*.pdf" files of `folder` dated more than `days` days before
// `today`; answers how many went. Nothing for days of 0 or a missing folder.
int DELETEOLDPDFS(const std::string& folder, int days, Date today);

}  // namespace qv
