#include "app/shell/WINDOW.h"

#include "app/shell/QUITPROG.h"
#include "platform/screen/screen.h"

namespace qv {

namespace {

// The icon file beside the program; a missing one gives the window's own icon.
constexpr const char* kIconFile = "QV Icon.ico";

std::string& fontFace() {
  static std::string face = "Courier New";
  return face;
}

}  // namespace

PixelSize DESKTOPSIZE() {
  const screen::PixelSize desktop = screen::desktopSize();
  if (desktop.width > 0 && desktop.height > 0) return {desktop.width, desktop.height};
  return {1920, 1080};
}

void SETWINDOW(PixelSize client, const std::string& font) {
  fontFace() = font.empty() ? "Courier New" : font;
  // Closing the window ends the program at once; the exit procedure still runs.
  screen::setCloseHandler([] { QUITPROGRAM(0); });
  screen::setCloseBox(true);
  screen::setResizable(true);
  screen::setIcon(kIconFile);
  screen::setFont(fontFace());
  const int rows = screen::rows(), cols = screen::cols();
  screen::setCellSize({client.width / cols, client.height / rows});
  screen::setWindowSize({client.width, client.height});
}

PixelSize WINDOWSIZE() {
  const screen::PixelSize client = screen::windowSize();
  return {client.width, client.height};
}
std::string WINDOWFONT() { return fontFace(); }

bool CLOSEBOX(bool enabled) { return screen::setCloseBox(enabled); }
bool CLOSEBOX() { return screen::closeBox(); }

}  // namespace qv
