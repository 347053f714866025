// The window's settings as the program sets them: kept in the screen state for
// every device, applied by the window device, read back as set elsewhere.
#include "platform/screen/state.h"

#include <utility>

namespace qv::screen {
using detail::state;

namespace {
void apply() {
  auto& s = state();
  if (s.backend) s.backend->setLook(s.look);
}
}  // namespace

PixelSize desktopSize() {
  auto& s = state();
  return s.backend ? s.backend->desktopSize() : PixelSize{};
}

PixelSize windowSize() {
  auto& s = state();
  const PixelSize real = s.backend ? s.backend->clientSize() : PixelSize{};
  return real.width > 0 ? real : s.look.client;
}

void setWindowSize(PixelSize client) {
  state().look.client = client;
  apply();
}

PixelSize cellSize() {
  auto& s = state();
  const PixelSize real = s.backend ? s.backend->cellSize() : PixelSize{};
  if (real.width > 0) return real;
  return {s.look.client.width / s.cols, s.look.client.height / s.rows};
}

void setCellSize(PixelSize cell) {
  auto& s = state();
  setWindowSize({cell.width * s.cols, cell.height * s.rows});
}

std::string setFont(std::string_view face) {
  std::string old = std::exchange(state().look.font, std::string(face));
  apply();
  return old;
}
std::string font() { return state().look.font; }

void setIcon(std::string_view file) {
  state().look.icon = std::string(file);
  apply();
}

void setTitle(std::string_view title) {
  state().look.title = std::string(title);
  apply();
}

void setResizable(bool resizable) {
  state().look.resizable = resizable;
  apply();
}

}  // namespace qv::screen
