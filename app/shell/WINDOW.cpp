#include "app/shell/WINDOW.h"

#include <utility>

namespace qv {

namespace {

struct WindowState {
  PixelSize client;
  std::string font = "Courier New";
  bool closeBox = true;
};

WindowState& state() {
  static WindowState s;
  return s;
}

}  // namespace

PixelSize DESKTOPSIZE() { return {1920, 1080}; }

void SETWINDOW(PixelSize client, const std::string& font) {
  state().client = client;
  state().font = font.empty() ? "Courier New" : font;
}

PixelSize WINDOWSIZE() { return state().client; }
std::string WINDOWFONT() { return state().font; }

bool CLOSEBOX(bool enabled) { return std::exchange(state().closeBox, enabled); }
bool CLOSEBOX() { return state().closeBox; }

}  // namespace qv
