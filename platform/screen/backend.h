// Inside the text window: the device interface that each backend implements and
// the character maps the backends share. Only platform/screen/*.cpp include this.
//
// A backend shows the grid and delivers raw input; the queue, bindings, mask
// filtering and key scripts sit above it and are the same for every device. To add
// a device (the SDL window), implement Backend and make it in makeBackend().
#pragma once

#include "platform/screen/screen.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv::screen::detail {

struct Event {
  int code = 0;
  int row = -1, col = -1;  // mouse events only
};

struct CursorState {
  int row = 0, col = 0;
  Cursor shape = Cursor::Hidden;
};

// A close request of the window (its close box, the window manager, a script's
// "close" item): never queued, the layer answers it where it arrives.
constexpr int kCloseRequest = 0x10000;

// What the program set for the window device: the other devices only keep it.
struct WindowLook {
  PixelSize client;           // 0 x 0: the device's own choice
  std::string font;           // face name, looked up through fontconfig
  std::string icon;           // a BMP file; empty or unreadable: the built-in icon
  std::string title = "Quorvel";
  bool resizable = true;
  bool closeBox = true;
};

// A document's pages as the page viewer draws them.
class PageSource {
 public:
  virtual ~PageSource() = default;
  virtual int pageCount() const = 0;
  virtual PixelSize pagePoints(int page) const = 0;  // from 0; size in points
  // Draws a page scaled by `scale` (pixels per point) into a premultiplied
  // ARGB32 image of width x height pixels, `stride` bytes a row, already white.
  virtual void render(int page, double scale, unsigned char* pixels, int width, int height,
                      int stride) const = 0;
};

struct GridView {
  int rows = 0, cols = 0;
  const Cell* cells = nullptr;  // rows * cols, row by row
  int dirtyTop = 0, dirtyBottom = -1;  // rows changed since the last present()
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual Device device() const = 0;
  // Shows the grid; only rows dirtyTop..dirtyBottom changed since the last call
  // (a backend may redraw more).
  virtual void present(const GridView& grid, const CursorState& cursor) = 0;
  // Waits at most timeoutMs (negative: without limit) for input and appends what
  // arrived to `out`. Returns false when the device has no input at all
  // (headless), true otherwise (also on a time-out).
  virtual bool poll(int timeoutMs, std::vector<Event>& out) = 0;
  virtual void beep(Beep kind) = 0;

  // The window device's own; the others keep the defaults.
  virtual PixelSize desktopSize() const { return {}; }  // 0 x 0: no desktop
  virtual PixelSize clientSize() const { return {}; }   // 0 x 0: no pixels
  virtual PixelSize cellSize() const { return {}; }
  virtual void setLook(const WindowLook&) {}
  // The grid as the device shows it, read back from its pixels (same form as
  // snapText()); empty when the device cannot.
  virtual std::string shownText() { return {}; }
  // Shows the pages until the user closes the viewer; false when the device has
  // no page viewer.
  virtual bool showPages(const PageSource&, const std::string&) { return false; }
};

std::unique_ptr<Backend> makeHeadless();
// Throws std::runtime_error when there is no usable terminal.
std::unique_ptr<Backend> makeTty();
// Throws std::runtime_error when no display can be opened.
std::unique_ptr<Backend> makeWindow(int rows, int cols);
// True when a display is named (DISPLAY or WAYLAND_DISPLAY) and can be opened.
bool haveDisplay();

// Code page 1252 text byte -> Unicode (control codes show as the PC glyphs:
// arrows for 24-27 and so on; bytes undefined in 1252 as themselves).
char32_t textToUnicode(unsigned char ch);
// Box-drawing code of a graphic cell -> Unicode.
char32_t graphicToUnicode(unsigned char ch);
char32_t cellToUnicode(const Cell& c);

}  // namespace qv::screen::detail
