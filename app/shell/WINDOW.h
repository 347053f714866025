// The program's window as start-up sets it up and the exit procedure reads it
// back: its client size in pixels, its cell font and whether its close box may
// be used. On the window device these are the real window's; the terminal and the
// headless screen have no pixels: there the size is the one kept in the defaults
// table (whole cells of NROWS() x NCOLS()) and the close-box state is only
// remembered (a key script's "close" item still meets it).
#pragma once

#include <string>

namespace qv {

struct PixelSize {
  int width = 0;
  int height = 0;
};

// The desktop's size in pixels. Without a desktop window (terminal, headless) a
// nominal 1920 x 1080 desktop, so that a first run keeps a usable window size for
// a later start in a window.
PixelSize DESKTOPSIZE();

// Start-up: the window's client size and font as settled from the defaults table,
// with the close box enabled (closing the window then quits the program, and the
// exit procedure runs), resizable, and the icon.
void SETWINDOW(PixelSize client, const std::string& font);
// The window's current client size and its font face.
PixelSize WINDOWSIZE();
std::string WINDOWFONT();

// The close box: enabled or greyed out (answers the previous state).
bool CLOSEBOX(bool enabled);
bool CLOSEBOX();

}  // namespace qv
