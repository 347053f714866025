// The window device: SDL2 draws the grid on a desktop window in a fixed-pitch
// font (SDL2_ttf, the face found through fontconfig). Box and line graphics are
// drawn as strokes rather than glyphs, so that lines join whatever the cell's
// shape. The window is painted on a software canvas of whole cells that is copied
// to the window when the program waits for input (and now and then while it is
// busy), so the many small writes of a screen cost one update.
//
// Input: SDL key and text events become the same key codes as the terminal's
// decoder gives; mouse buttons, moves and the wheel go through the terminal's own
// mouse tracker, so double clicks follow the same rule. Shift with a left drag
// marks cells and copies their text to the clipboard.
#include "platform/screen/backend.h"
#include "platform/screen/decoder.h"
#include "platform/screen/state.h"
#include "platform/text/CODEPAGE.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace qv::screen::detail {
namespace {

// The PC's 16 colours, in its order (bit 0 blue, bit 1 green, bit 2 red, bit 3 bright).
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Lower bound in pixels for both sides of a cell. In a window too small for it the canvas grows
// larger than the client area, and the copy in update() cuts off what does not fit.
constexpr int kMinCell = 4;
// Milliseconds between the updates that present() makes by itself; poll() does not wait for it.
constexpr Uint32 kUpdateEveryMs = 40;  // while the program is busy drawing

struct SdlVideo {  // SDL's video and the font engine, for the life of the process
  bool ok = false;
  std::string error;
  // A failed start is kept in ok and error instead of thrown, so haveDisplay() can ask quietly
  // while the Window constructor turns the same text into an exception.
  SdlVideo() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C and SIGTERM act as always
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return;
    }
    if (TTF_Init() != 0) {
      error = TTF_GetError();
      // The video subsystem is given back, so ok == false means that neither library is left
      // running.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return;
    }
    ok = true;
  }
};

// The first call starts SDL, and later calls get the same object, so a failed start is not tried
// again in this process.
SdlVideo& video() {
  static SdlVideo v;
  return v;
}

// Looks at the environment only and starts nothing, so callers can test it before they touch
// video(). A variable that is set but empty counts as not set.
bool displayNamed() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// ---------------------------------------------------------------- fonts
// The file of a face through fontconfig; a face that is not fixed-pitch gives way
// to the fixed-pitch face fontconfig prefers.
std::string fontFile(const std::string& face, bool requireMono = true) {
  FcInit();
  std::string file;
  // An empty face asks for "monospace". The name is parsed as a fontconfig pattern, so it may
  // carry properties after a colon.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(face.empty() ? "monospace" : face.c_str()));
  if (!pattern) return file;
  FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
  // rules first and then the defaults for whatever is still open.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcChar8* path = nullptr;
    // A match that does not state its spacing keeps this value and so counts as proportional.
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(match, FC_SPACING, 0, &spacing);
    // The path belongs to the match, so it must be copied into the string before the pattern is
    // destroyed. The >= also admits character-cell faces, whose spacing value lies above FC_MONO.
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && (!requireMono || spacing >= FC_MONO))
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  // The retry runs once at most, since the second call has face == "monospace" and returns
  // whatever it found, possibly an empty string.
  if (file.empty() && face != "monospace") return fontFile("monospace", requireMono);
  return file;
}

// The largest point size whose cell fits width x height.
int fittingPoints(const std::string& file, int width, int height) {
  // Binary search, relying on a face's measures growing with its point size. For a height of 16
  // the range is 2 to 32 and the first try is 17; each size that fits moves lo up, each that does
  // not moves hi down. When nothing fits, or the file cannot be opened at all, the result is 2.
  int lo = 2, hi = std::max(3, height * 2), best = 2;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    TTF_Font* f = TTF_OpenFont(file.c_str(), mid);
    if (!f) return best;
    int advance = 0;
    // The advance of one letter is enough to judge the width, as the face is expected to be
    // fixed-pitch.
    TTF_GlyphMetrics32(f, 'M', nullptr, nullptr, nullptr, nullptr, &advance);
    const int h = TTF_FontHeight(f);
    TTF_CloseFont(f);
    if (advance <= width && h <= height) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

// ---------------------------------------------------------------- box graphics
// Arms of a box-drawing character: up, down, left, right; 0 none, 1 single, 2 double.
struct Arms {
  int up = 0, down = 0, left = 0, right = 0;
};

// Gives the arm weights of a line character, or nullopt for any other. For example U+2552 is
// "0102": a single arm down and a double arm to the right.
std::optional<Arms> armsOf(char32_t u) {
  // U+2500 to U+256C as "UDLR" weights (only the ones the PC line set has).
  static const std::map<char32_t, const char*> table = {
      {0x2500, "0011"}, {0x2502, "1100"}, {0x250C, "0101"}, {0x2510, "0110"}, {0x2514, "1001"},
      {0x2518, "1010"}, {0x251C, "1101"}, {0x2524, "1110"}, {0x252C, "0111"}, {0x2534, "1011"},
      {0x253C, "1111"}, {0x2550, "0022"}, {0x2551, "2200"}, {0x2552, "0102"}, {0x2553, "0201"},
      {0x2554, "0202"}, {0x2555, "0120"}, {0x2556, "0210"}, {0x2557, "0220"}, {0x2558, "1002"},
      {0x2559, "2001"}, {0x255A, "2002"}, {0x255B, "1020"}, {0x255C, "2010"}, {0x255D, "2020"},
      {0x255E, "1102"}, {0x255F, "2201"}, {0x2560, "2202"}, {0x2561, "1120"}, {0x2562, "2210"},
      {0x2563, "2220"}, {0x2564, "0122"}, {0x2565, "0211"}, {0x2566, "0222"}, {0x2567, "1022"},
      {0x2568, "2011"}, {0x2569, "2022"}, {0x256A, "1122"}, {0x256B, "2211"}, {0x256C, "2222"}};
  auto it = table.find(u);
  if (it == table.end()) return std::nullopt;
  const char* w = it->second;
  return Arms{w[0] - '0', w[1] - '0', w[2] - '0', w[3] - '0'};
}

// Mixes two colours channel by channel, rounding down, and makes the result opaque. With a =
// 0xAAAAAA, b = black and 25 percent, each channel is 170 * 25 / 100 = 42.
Uint32 blend(Uint32 a, Uint32 b, int percentOfA) {
  auto ch = [&](int shift) {
    const int x = (a >> shift) & 255, y = (b >> shift) & 255;
    return static_cast<Uint32>((x * percentOfA + y * (100 - percentOfA)) / 100) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// Draws a graphic character into a cell surface already filled with the
// background; false when it is no graphic this code knows.
bool drawGraphic(SDL_Surface* s, char32_t u, Uint32 fg, Uint32 bg) {
  const int w = s->w, h = s->h;
  auto rect = [&](int x, int y, int rw, int rh, Uint32 colour) {
    SDL_Rect r{x, y, rw, rh};
    SDL_FillRect(s, &r, colour);
  };
  switch (u) {
    case 0x2588: rect(0, 0, w, h, fg); return true;
    // The lower and right halves take the odd pixel, so two halves tile a cell without gap or
    // overlap: at h = 15 the upper half has 7 rows and the lower 8.
    case 0x2584: rect(0, h / 2, w, h - h / 2, fg); return true;
    case 0x2580: rect(0, 0, w, h / 2, fg); return true;
    case 0x258C: rect(0, 0, w / 2, h, fg); return true;
    case 0x2590: rect(w / 2, 0, w - w / 2, h, fg); return true;
    // The three shades are flat mixtures of the two colours rather than dot patterns, so
    // neighbouring shaded cells show no seam at any cell size.
    case 0x2591: rect(0, 0, w, h, blend(fg, bg, 25)); return true;
    case 0x2592: rect(0, 0, w, h, blend(fg, bg, 50)); return true;
    case 0x2593: rect(0, 0, w, h, blend(fg, bg, 75)); return true;
    case 0x25A0: rect(w / 4, h / 4 + h / 8, w - 2 * (w / 4), h / 2 - h / 8, fg); return true;
    default: break;
  }
  const auto arms = armsOf(u);
  if (!arms) return false;
  // A tenth of the cell's shorter side, but at least one pixel: a 10 x 20 cell gives 1, a 20 x 40
  // cell gives 2.
  const int t = std::max(1, static_cast<int>(std::lround(std::min(w, h) / 10.0)));  // stroke
  // The distance must exceed the stroke so that a gap stays between the two lines. t = 1 gives d =
  // 2, which leaves three empty pixels; t = 2 gives d = 4.
  const int d = t + std::max(1, t / 2 + 1);  // a double line's strokes lie at the centre +- d
  const int cx = w / 2, cy = h / 2;
  // One arm: a stroke from the centre (moved by `from`) to the cell's edge, `offset`
  // off the centre line across it.
  auto stroke = [&](char dir, int offset, int from) {
    switch (dir) {
      case 'R': rect(cx + from - t / 2, cy + offset - t / 2, w - (cx + from - t / 2), t, fg); break;
      case 'L': rect(0, cy + offset - t / 2, cx - from + (t + 1) / 2, t, fg); break;
      case 'D': rect(cx + offset - t / 2, cy + from - t / 2, t, h - (cy + from - t / 2), fg); break;
      case 'U': rect(cx + offset - t / 2, 0, t, cy - from + (t + 1) / 2, fg); break;
    }
  };
  struct Arm {
    char dir;
    int weight, sideA, sideB;  // sideA: the arm across it on the negative side (up or left)
  };
  const Arm all[] = {{'R', arms->right, arms->up, arms->down},
                     {'L', arms->left, arms->up, arms->down},
                     {'D', arms->down, arms->left, arms->right},
                     {'U', arms->up, arms->left, arms->right}};
  for (const Arm& a : all) {
    if (a.weight == 1) {
      int from = 0;
      // A single arm meeting a double line. If the double line runs through (U+255F) the arm
      // starts at the near stroke, leaving the gap between the strokes open. If it goes to one
      // side only (U+2553, U+2565) the arm starts at -d, reaching the far stroke, which closes the
      // corner or keeps the crossbar unbroken.
      if (std::max(a.sideA, a.sideB) == 2) from = a.sideA && a.sideB ? d : -d;  // reach the near or the far stroke
      stroke(a.dir, 0, from);
    } else if (a.weight == 2) {
      // Each of the two strokes picks its own start, because the inner and the outer stroke of a
      // corner differ in length.
      for (int side = 0; side < 2; ++side) {
        const int here = side == 0 ? a.sideA : a.sideB, there = side == 0 ? a.sideB : a.sideA;
        // `here` is the crossing arm on this stroke's own side, `there` the one opposite. In
        // U+2554 (down 2, right 2) the right arm's upper stroke has here = 0 and there = 2, so it
        // starts at -d and forms the outer corner; its lower stroke has here = 2, so it starts at
        // d and forms the inner one. A single crossing arm is met on the centre line, at 0.
        const int from = here == 2 ? d : here == 1 ? 0 : there == 2 ? -d : 0;
        stroke(a.dir, side == 0 ? -d : d, from);
      }
    }
  }
  return true;
}

// ---------------------------------------------------------------- the icon
SDL_Surface* builtInIcon() {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return nullptr;
  SDL_FillRect(icon, nullptr, 0xFF0000AA);
  auto rect = [&](int x, int y, int w, int h, Uint32 c) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(icon, &r, c);
  };
  // A white "Q" of strokes, with a yellow tail: the program's mark.
  rect(8, 5, 16, 3, 0xFFFFFFFF);
  rect(8, 22, 16, 3, 0xFFFFFFFF);
  rect(5, 8, 3, 14, 0xFFFFFFFF);
  rect(24, 8, 3, 14, 0xFFFFFFFF);
  rect(18, 20, 4, 3, 0xFFFFFF55);
  rect(21, 23, 4, 3, 0xFFFFFF55);
  rect(24, 26, 4, 3, 0xFFFFFF55);
  return icon;
}

// ---------------------------------------------------------------- the device
struct GlyphKey {
  char32_t u;
  bool graphic;
  std::uint8_t fg, bg;
  // Every field must appear on both sides; a field left out would make two different looks share
  // one surface.
  bool operator<(const GlyphKey& o) const {
    return std::tie(u, graphic, fg, bg) < std::tie(o.u, o.graphic, o.fg, o.bg);
  }
};

// The screen passes through three stages. present() copies the grid into cells_, paintChanged()
// draws the cells that differ from drawn_ onto canvas_, and update() copies canvas_ to the window
// and adds the marked cells and the cursor. poll() runs update() before it waits and then turns
// SDL events into Events. Cell size, fonts, glyph cache and canvas depend on each other, so a size
// change goes through fitCells().
class Window final : public Backend {
 public:
  // Throws std::runtime_error when there is no display, window, font or canvas. The order matters:
  // cell_ must be known before the window is sized, openFonts() picks point sizes by cell_, and
  // makeCanvas() allocates by it. Both rows and cols must be above zero, as the desktop is divided
  // by them.
  Window(int rows, int cols) : rows_(rows), cols_(cols) {
    if (!displayNamed()) throw std::runtime_error("no display to open a window on (DISPLAY is not set)");
    if (!video().ok) throw std::runtime_error("the display cannot be opened (" + video().error + ")");
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) desktop_ = {mode.w, mode.h};
    else desktop_ = {1024, 768};
    // Until the program sets its size: 85 % of the desktop in whole cells.
    cell_ = {std::max(kMinCell, static_cast<int>(desktop_.width * 0.85 / cols_)),
             std::max(kMinCell, static_cast<int>(desktop_.height * 0.85 / rows_))};
    // Created hidden, so that it does not flash up empty or at a provisional size; setLook() with
    // a client size, poll() or showPages() shows it.
    window_ = SDL_CreateWindow(look_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               cell_.width * cols_, cell_.height * rows_,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_) throw std::runtime_error(std::string("the window cannot be opened (") + SDL_GetError() + ")");
    applyIcon();
    openFonts();
    makeCanvas();
    // Without this SDL sends no SDL_TEXTINPUT events, and ordinary characters reach the program
    // only through those.
    SDL_StartTextInput();
  }

  ~Window() override {
    // The surface that SDL_GetWindowSurface gives belongs to the window and goes with it, so it is
    // not freed here. SDL's video and the font engine stay up, since video() holds them for the
    // whole process.
    dropGlyphs();
    if (canvas_) SDL_FreeSurface(canvas_);
    if (font_) TTF_CloseFont(font_);
    if (fallback_) TTF_CloseFont(fallback_);
    if (audio_) SDL_CloseAudioDevice(audio_);
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
  }

  Device device() const override { return Device::Window; }

  // ------------------------------------------------------------ drawing
  void present(const GridView& grid, const CursorState& cursor) override {
    // A grid of another shape leaves the window's size alone and changes the cell size to suit.
    if (grid.rows != rows_ || grid.cols != cols_) {
      rows_ = grid.rows;
      cols_ = grid.cols;
      fitCells(clientSize());
    }
    const std::size_t count = static_cast<std::size_t>(rows_) * cols_;
    // A reshape can keep the count, as from 25 x 80 to 50 x 40 (both 2000), and then takes the
    // copying branch; the new canvas made in fitCells() has already marked the cells as not drawn.
    if (cells_.size() != count) {
      // The cells are copied because resize events, marking and shownText() need them later, when
      // no grid is passed in.
      cells_.assign(grid.cells, grid.cells + count);
      drawn_.assign(count, Cell{});
      drawnValid_.assign(count, false);
    } else {
      std::copy(grid.cells, grid.cells + count, cells_.begin());
    }
    cursor_ = cursor;
    paintChanged();
    // The difference of two unsigned tick counts stays right even when SDL's counter wraps round.
    if (SDL_GetTicks() - lastUpdate_ >= kUpdateEveryMs) update();
  }

  // The first wait is also what shows a window that is still hidden. A negative timeout waits
  // without limit. After the first event the queue is emptied without waiting, so one call may
  // deliver several Events, or none if SDL's events meant nothing to the program.
  bool poll(int timeoutMs, std::vector<Event>& out) override {
    if (!shown_) show();
    update();
    SDL_Event e;
    bool got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
    while (got) {
      handle(e, out);
      got = SDL_PollEvent(&e);
    }
    // Events may have changed the marking or the size; the result is shown now rather than at the
    // next wait.
    if (dirtyWindow_) update();
    return true;
  }

  void beep(Beep kind) override {
    // A short tone; a desktop without sound keeps quiet.
    if (!audioTried_) {
      audioTried_ = true;
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        // Passing 0 for the allowed changes makes SDL convert to the requested format itself, so
        // the samples can be written as 16-bit mono whatever the hardware uses.
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio_) audioRate_ = have.freq;
      }
    }
    if (!audio_) return;
    const double hz = kind == Beep::Error ? 440 : 880;
    // At 22050 samples a second an error tone of 200 ms has 4410 samples, and the other tone of 80
    // ms has 1764.
    const int samples = audioRate_ * (kind == Beep::Error ? 200 : 80) / 1000;
    std::vector<Sint16> tone(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
      tone[static_cast<std::size_t>(i)] = static_cast<Sint16>(6000 * std::sin(2 * M_PI * hz * i / audioRate_));
    // Drops what is left of an earlier tone, so that quick beeps do not pile up and play on after
    // their cause.
    SDL_ClearQueuedAudio(audio_);
    SDL_QueueAudio(audio_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(Sint16)));
    // SDL opens audio devices paused, so nothing would sound without this. The call returns at
    // once and the tone plays in the background.
    SDL_PauseAudioDevice(audio_, 0);
  }

  // ------------------------------------------------------------ the window's settings
  PixelSize desktopSize() const override { return desktop_; }
  PixelSize clientSize() const override {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
  }
  PixelSize cellSize() const override { return cell_; }

  void setLook(const WindowLook& look) override {
    // look_ must hold the new values before the steps below, as applyIcon() and openFonts() read
    // it; the old copy serves to skip whatever has not changed.
    const WindowLook old = std::exchange(look_, look);
    if (look.title != old.title) SDL_SetWindowTitle(window_, look.title.c_str());
    if (look.icon != old.icon) applyIcon();
    if (look.resizable != old.resizable) SDL_SetWindowResizable(window_, look.resizable ? SDL_TRUE : SDL_FALSE);
    const bool refont = look.font != old.font;
    if (refont) openFonts();
    // The size is compared with the previous look, not with the actual window, so a window the
    // user has resized keeps its size when some other setting changes.
    if (look.client.width > 0 && look.client.height > 0 && !(look.client == old.client)) {
      SDL_SetWindowSize(window_, look.client.width, look.client.height);
      // Comes after the resize, because it measures the window, and before show(), because it
      // centres only a window that has not been shown yet.
      keepOnScreen();
      fitCells(look.client);
      show();
    } else if (refont) {
      // openFonts() has already sized the new font for the present cells; this call is for the new
      // canvas, which marks all cells as not drawn so that paintChanged() repaints them in the new
      // face.
      fitCells(clientSize());
    }
  }

  // Returns the screen's text as read from the canvas pixels, one line per row, and an empty
  // string unless QV_SNAP_PIXELS is exactly "1". Cursor and marking are not on the canvas and so
  // do not disturb the reading.
  std::string shownText() override {
    const char* on = std::getenv("QV_SNAP_PIXELS");
    if (!on || std::strcmp(on, "1") != 0 || !canvas_) return {};
    paintChanged();
    return readBack();
  }

  bool showPages(const PageSource& pages, const std::string& title) override;
  void drawPreviewHint(SDL_Surface* surface, const PreviewAreas& areas, PixelSize window);

 private:
  // ------------------------------------------------------------ fonts and cells
  void openFonts() {
    const std::string file = fontFile(look_.font.empty() ? "Courier New" : look_.font);
    if (file.empty()) throw std::runtime_error("no fixed-pitch font is installed (fontconfig found none)");
    fontPath_ = file;
    fallbackPath_ = fontFile("DejaVu Sans Mono");
    sizeFonts();
  }

  // Reopens both fonts for the current cell_, which must be set beforehand, as must the paths.
  // Each font gets its own point size, since two faces of equal size may need different cells.
  void sizeFonts() {
    if (font_) TTF_CloseFont(font_);
    if (fallback_) TTF_CloseFont(fallback_);
    font_ = TTF_OpenFont(fontPath_.c_str(), fittingPoints(fontPath_, cell_.width, cell_.height));
    if (!font_) throw std::runtime_error("the font " + fontPath_ + " cannot be opened (" + TTF_GetError() + ")");
    // A second copy of the same file could supply no further characters, so the fallback is then
    // left null.
    fallback_ = fallbackPath_.empty() || fallbackPath_ == fontPath_
                    ? nullptr
                    : TTF_OpenFont(fallbackPath_.c_str(), fittingPoints(fallbackPath_, cell_.width, cell_.height));
    TTF_SetFontHinting(font_, TTF_HINTING_MONO);
    if (fallback_) TTF_SetFontHinting(fallback_, TTF_HINTING_MONO);
    // The cached surfaces have the old cell size and the old face.
    dropGlyphs();
  }

  // The cells follow the client area: whole pixels, at least kMinCell.
  void fitCells(PixelSize client) {
    // An empty client area is ignored, and the cells keep their last usable size.
    if (client.width <= 0 || client.height <= 0) return;
    // The division drops the remainder: 1000 pixels over 80 columns give cells of 12, and the 40
    // pixels left over stay black at the right edge.
    const PixelSize cell{std::max(kMinCell, client.width / std::max(cols_, 1)),
                         std::max(kMinCell, client.height / std::max(rows_, 1))};
    // The fonts are reopened only when the cell really changes, as each search for a point size
    // opens the font file several times.
    if (!(cell == cell_)) {
      cell_ = cell;
      sizeFonts();
    }
    // Done even when the cell size is unchanged, because the number of rows or columns may be
    // different.
    makeCanvas();
  }

  void makeCanvas() {
    if (canvas_) SDL_FreeSurface(canvas_);
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, cell_.width * cols_, cell_.height * rows_, 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    if (!canvas_) throw std::runtime_error(std::string("no memory for the window (") + SDL_GetError() + ")");
    SDL_FillRect(canvas_, nullptr, 0xFF000000);
    // The new canvas shows none of the cells, so drawn_ no longer describes it and the next
    // paintChanged() must paint them all.
    std::fill(drawnValid_.begin(), drawnValid_.end(), false);
    dirtyWindow_ = true;
  }

  void applyIcon() {
    // A null result covers both no file named and a file that SDL cannot read as BMP; either way
    // the built-in icon steps in.
    SDL_Surface* icon = look_.icon.empty() ? nullptr : SDL_LoadBMP(look_.icon.c_str());
    if (!icon) icon = builtInIcon();
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    // SDL_SetWindowIcon keeps its own copy, so the surface can be freed here.
    SDL_FreeSurface(icon);
  }

  // A window never lies partly off the screen: one not shown yet is centred on
  // its display at its new size (it was centred at its first size), and one that
  // would reach past the usable area (panels left out) is moved into it, its
  // title bar first.
  void keepOnScreen() {
    // SDL reports an unknown display as a negative index; the first display is used then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (!shown_) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                       SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);  // 0 where the system does not say
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    // The outer max wins, so a window larger than the usable area is aligned to its left and top
    // edges. In an area 1920 wide without borders, a 1600 wide window at x = 500 moves to 320,
    // while one 2000 wide goes to 0.
    const int newX = std::max(usable.x + left, std::min(x, usable.x + usable.w - right - w));
    const int newY = std::max(usable.y + top, std::min(y, usable.y + usable.h - bottom - h));
    if (newX != x || newY != y) SDL_SetWindowPosition(window_, newX, newY);
  }

  void show() {
    if (shown_) return;
    shown_ = true;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    // Makes the next update() paint the newly visible window even if no cell has changed since.
    dirtyWindow_ = true;
  }

  // ------------------------------------------------------------ cells
  void dropGlyphs() {
    for (auto& [key, surface] : glyphs_) SDL_FreeSurface(surface);
    glyphs_.clear();
  }

  // The pixels of one cell as this device draws it.
  SDL_Surface* glyph(char32_t u, bool graphic, std::uint8_t fg, std::uint8_t bg) {
    const GlyphKey key{u, graphic, fg, bg};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, cell_.width, cell_.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // The mask keeps the index within the 16 colours whatever the attribute holds.
    const Uint32 fore = 0xFF000000u | kPalette[fg & 15], back = 0xFF000000u | kPalette[bg & 15];
    SDL_FillRect(s, nullptr, back);
    // A graphic that drawGraphic() does not know falls through to the font. A space needs only the
    // background already filled in.
    if (!(graphic && drawGraphic(s, u, fore, back)) && u != ' ') {
      // The fallback is used only when the main font lacks the character and the fallback has it.
      // If neither has it, the main font draws its own sign for a missing character.
      TTF_Font* f = TTF_GlyphIsProvided32(font_, u) || !fallback_ || !TTF_GlyphIsProvided32(fallback_, u) ? font_ : fallback_;
      const SDL_Color fc{static_cast<Uint8>(fore >> 16), static_cast<Uint8>(fore >> 8), static_cast<Uint8>(fore), 255};
      const SDL_Color bc{static_cast<Uint8>(back >> 16), static_cast<Uint8>(back >> 8), static_cast<Uint8>(back), 255};
      if (SDL_Surface* g = TTF_RenderGlyph32_Shaded(f, u, fc, bc)) {
        // Placed vertically by the font's height and not by the glyph's own, so every character of
        // a face starts from the same line. A glyph wider than the cell gets a negative x and is
        // clipped on both sides.
        SDL_Rect to{(cell_.width - g->w) / 2, (cell_.height - TTF_FontHeight(f)) / 2, g->w, g->h};
        SDL_BlitSurface(g, nullptr, s, &to);
        SDL_FreeSurface(g);
      }
    }
    // Also stores a cell whose character could not be rendered; it stays a plain background until
    // the cache is dropped.
    glyphs_.emplace(key, s);
    return s;
  }

  static char32_t unicodeOf(const Cell& c) { return cellToUnicode(c); }

  void paintCell(int r, int c) {
    const Cell& cell = cells_[static_cast<std::size_t>(r) * cols_ + c];
    SDL_Surface* g = glyph(unicodeOf(cell), cell.graphic, cell.attr.fg, cell.attr.bg);
    if (!g) return;
    SDL_Rect to{c * cell_.width, r * cell_.height, cell_.width, cell_.height};
    SDL_BlitSurface(g, nullptr, canvas_, &to);
  }

  // Brings the canvas up to date with cells_, redrawing a cell only if it differs from what was
  // last painted there or the canvas is new. The window itself is not touched; dirtyWindow_ tells
  // update() that there is something to copy.
  void paintChanged() {
    if (cells_.empty()) return;
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < cols_; ++c) {
        const std::size_t i = static_cast<std::size_t>(r) * cols_ + c;
        if (drawnValid_[i] && drawn_[i] == cells_[i]) continue;
        paintCell(r, c);
        drawn_[i] = cells_[i];
        drawnValid_[i] = true;
        dirtyWindow_ = true;
      }
  }

  // Copies the canvas to the window, with the cursor and the marked cells on top.
  void update() {
    // A moved cursor is reason enough to update, although it never changes the canvas.
    if (!dirtyWindow_ && cursor_.row == shownCursor_.row && cursor_.col == shownCursor_.col &&
        cursor_.shape == shownCursor_.shape)
      return;
    // Noted even if the window is hidden or the page viewer is open, so that present() does not
    // come back here on every call.
    lastUpdate_ = SDL_GetTicks();
    // dirtyWindow_ stays set on this path, so the changes are still copied once the window may be
    // drawn on again.
    if (!shown_ || viewing_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    // Clears the strips that whole cells leave at the right and bottom. The window's pixel format
    // need not be the canvas's, hence the mapping.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_BlitSurface(canvas_, nullptr, surface, nullptr);
    drawMarked(surface);
    drawCursor(surface);
    SDL_UpdateWindowSurface(window_);
    dirtyWindow_ = false;
    shownCursor_ = cursor_;
  }

  // Draws on the window's surface and not on the canvas, so the old cursor disappears with the
  // next copy and no cell needs repainting. The bar has the foreground colour of the cell it
  // stands in.
  void drawCursor(SDL_Surface* surface) {
    if (cursor_.shape == Cursor::Hidden || cursor_.row < 0 || cursor_.row >= rows_ || cursor_.col < 0 ||
        cursor_.col >= cols_ || cells_.empty())
      return;
    const Cell& cell = cells_[static_cast<std::size_t>(cursor_.row) * cols_ + cursor_.col];
    const Uint32 rgb = kPalette[cell.attr.fg & 15];
    const Uint32 colour = SDL_MapRGB(surface->format, rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255);
    // In a cell 16 pixels high the ordinary cursor is 2 high, Insert and HalfBlock are 8 and Block
    // is 16, each standing on the cell's bottom edge.
    int height = std::max(2, cell_.height / 8);
    if (cursor_.shape == Cursor::Insert || cursor_.shape == Cursor::HalfBlock) height = cell_.height / 2;
    if (cursor_.shape == Cursor::Block) height = cell_.height;
    SDL_Rect r{cursor_.col * cell_.width, (cursor_.row + 1) * cell_.height - height, cell_.width, height};
    SDL_FillRect(surface, &r, colour);
  }

  // ------------------------------------------------------------ mark and copy
  struct Mark {
    bool active = false, dragging = false;
    int row0 = 0, col0 = 0, row1 = 0, col1 = 0;
    int top() const { return std::min(row0, row1); }
    int bottom() const { return std::max(row0, row1); }
    int left() const { return std::min(col0, col1); }
    int right() const { return std::max(col0, col1); }
  };

  // Repaints the marked cells with foreground and background swapped, on the window's surface
  // only, so ending the marking takes just another update().
  void drawMarked(SDL_Surface* surface) {
    if (!mark_.active) return;
    for (int r = mark_.top(); r <= mark_.bottom(); ++r)
      for (int c = mark_.left(); c <= mark_.right(); ++c) {
        const Cell& cell = cells_[static_cast<std::size_t>(r) * cols_ + c];
        SDL_Surface* g = glyph(unicodeOf(cell), cell.graphic, cell.attr.bg, cell.attr.fg);  // inverted
        SDL_Rect to{c * cell_.width, r * cell_.height, cell_.width, cell_.height};
        if (g) SDL_BlitSurface(g, nullptr, surface, &to);
      }
  }

  // Copies the rectangle row by row, without trailing spaces and with a line break between rows
  // but not after the last: rows "AB  " and "C" give "AB", a line break and "C".
  void copyMarked() {
    std::string text;
    for (int r = mark_.top(); r <= mark_.bottom(); ++r) {
      std::string line;
      for (int c = mark_.left(); c <= mark_.right(); ++c)
        text::appendUtf8(line, unicodeOf(cells_[static_cast<std::size_t>(r) * cols_ + c]));
      while (!line.empty() && line.back() == ' ') line.pop_back();
      text += line;
      if (r < mark_.bottom()) text += '\n';
    }
    SDL_SetClipboardText(text.c_str());
  }

  // ------------------------------------------------------------ reading the pixels back
  bool cellShows(SDL_Surface* g, int r, int c) const {
    // Four bytes a pixel holds for both surfaces, as canvas and glyphs are created in the same
    // ARGB8888 format; that also allows comparing raw bytes. Rows are stepped by pitch, which may
    // be longer than the visible row.
    const int bytes = cell_.width * 4;
    for (int y = 0; y < cell_.height; ++y) {
      const auto* a = static_cast<const unsigned char*>(canvas_->pixels) + (r * cell_.height + y) * canvas_->pitch +
                      c * bytes;
      const auto* b = static_cast<const unsigned char*>(g->pixels) + y * g->pitch;
      if (std::memcmp(a, b, static_cast<std::size_t>(bytes)) != 0) return false;
    }
    return true;
  }

  // Each cell becomes the character whose drawing (in the cell's colours) its
  // pixels are: first the character the grid holds, then every other one the
  // device can draw; "?" when none matches.
  std::string readBack() {
    std::string out;
    for (int r = 0; r < rows_; ++r) {
      std::string line;
      for (int c = 0; c < cols_; ++c) {
        const Cell& cell = cells_[static_cast<std::size_t>(r) * cols_ + c];
        char32_t seen = '?';
        // The grid's own character goes first because several codes can look alike, a blank for
        // instance, and the search below would then report the lowest matching code.
        if (SDL_Surface* g = glyph(unicodeOf(cell), cell.graphic, cell.attr.fg, cell.attr.bg); g && cellShows(g, r, c)) {
          seen = unicodeOf(cell);
        } else {
          // Codes 0 to 255 are tried as text and 256 to 511 as the same bytes with the graphic
          // flag set, ending at the first match. The probes go through glyph() and so stay in the
          // cache for this colour pair.
          for (int code = 0; code < 2 * 256 && seen == '?'; ++code) {
            const Cell probe{static_cast<unsigned char>(code & 255), cell.attr, code >= 256};
            const char32_t u = unicodeOf(probe);
            if (SDL_Surface* p = glyph(u, probe.graphic, cell.attr.fg, cell.attr.bg); p && cellShows(p, r, c)) seen = u;
          }
        }
        text::appendUtf8(line, seen);
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line;
      out += '\n';
    }
    return out;
  }

  // ------------------------------------------------------------ input
  PixelSize cellAt(int x, int y) const {  // {col, row}, clipped to the grid
    // Points outside the grid go to the nearest cell: with cells 12 wide and 80 columns, x = 1000
    // gives 83 and becomes 79, and a negative x becomes 0.
    return {std::clamp(x / std::max(cell_.width, 1), 0, cols_ - 1), std::clamp(y / std::max(cell_.height, 1), 0, rows_ - 1)};
  }

  void handle(const SDL_Event& e, std::vector<Event>& out) {
    switch (e.type) {
      case SDL_QUIT: out.push_back(Event{kCloseRequest}); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          out.push_back(Event{kCloseRequest});
          // SDL may queue a quit of its own after the window's close; removing it keeps one click
          // from becoming two close requests.
          SDL_FlushEvent(SDL_QUIT);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          fitCells({e.window.data1, e.window.data2});
          // fitCells() has just made a blank canvas, and the program may not present again for
          // this event, so the cells are repainted from the stored copy.
          paintChanged();
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          dirtyWindow_ = true;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          // Shift may have gone down or up while another window had the keyboard, and no key event
          // told this one.
          shiftHeld_ = SDL_GetModState() & KMOD_SHIFT;
        }
        break;
      case SDL_KEYDOWN:
        noteShift(e.key.keysym.sym, true);
        keyDown(e.key.keysym, out);
        break;
      case SDL_KEYUP: noteShift(e.key.keysym.sym, false); break;
      case SDL_TEXTINPUT: textInput(e.text.text, out); break;
      case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: mouseButton(e.button, out); break;
      case SDL_MOUSEMOTION: mouseMotion(e.motion, out); break;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        // The pointer's position is asked from SDL, as it is not taken from the wheel event here.
        SDL_GetMouseState(&x, &y);
        const PixelSize at = cellAt(x, y);
        // One event for each notch; a purely sideways movement has y = 0 and gives none.
        const int steps = std::abs(e.wheel.y);
        for (int i = 0; i < steps; ++i)
          out.push_back(Event{e.wheel.y > 0 ? key::WheelUp : key::WheelDown, at.height, at.width});
        break;
      }
      default: break;
    }
  }

  void textInput(const char* utf8, std::vector<Event>& out) {
    if (suppressText_) {  // the key down already gave this character's code
      suppressText_ = false;
      return;
    }
    // A fresh decoder for each event is enough, since SDL delivers whole UTF-8 characters and
    // nothing has to be carried over.
    Decoder decoder;
    std::vector<Input> inputs;
    for (const char* p = utf8; *p; ++p) {
      const auto b = static_cast<unsigned char>(*p);
      if (b < 0x80) {
        // Control bytes and DEL are dropped here; such keys are reported by keyDown().
        if (b >= 32 && b != 127) out.push_back(Event{b});
        continue;
      }
      // Cleared before each byte, so a key already passed on is not sent again with the next one.
      inputs.clear();
      decoder.feed(std::string_view(p, 1), inputs);
      for (const auto& in : inputs)
        if (in.kind == Input::Key) out.push_back(Event{in.code});
    }
  }

  // When several modifiers are held, Ctrl goes before Alt and Alt before Shift, so Ctrl+Shift+F3
  // gives ctrlFn(3).
  static int functionKey(int n, SDL_Keymod mod) {
    if (mod & KMOD_CTRL) return key::ctrlFn(n);
    if (mod & KMOD_ALT) return key::altFn(n);
    if (mod & KMOD_SHIFT) return key::shiftFn(n);
    return key::fn(n);
  }

  // Keys that give no text, and keys with Ctrl or Alt.
  void keyDown(const SDL_Keysym& k, std::vector<Event>& out) {
    // A key such as Up sets the flag but brings no text event to use it up; without this reset the
    // next typed character would be swallowed.
    suppressText_ = false;
    // The key is still handled below, so it both ends the marking and reaches the program.
    if (mark_.active && !mark_.dragging) {  // any key ends the marking
      mark_.active = false;
      dirtyWindow_ = true;
    }
    const auto mod = static_cast<SDL_Keymod>(k.mod);
    // Right Alt counts as Alt only when it is not reported as the mode key and Ctrl is not held.
    // Otherwise characters typed with AltGr would be taken for Alt shortcuts and their text
    // suppressed.
    const bool ctrl = mod & KMOD_CTRL, alt = (mod & KMOD_LALT) || ((mod & KMOD_RALT) && !(mod & KMOD_MODE) && !ctrl);
    const bool shift = mod & KMOD_SHIFT;
    const bool numLock = mod & KMOD_NUM;
    int code = 0;
    SDL_Keycode sym = k.sym;
    // With NumLock on, the digit and period keys keep their keypad codes, match no case below and
    // arrive as text instead.
    if (!numLock) {  // the keypad's own editing keys
      switch (sym) {
        case SDLK_KP_8: sym = SDLK_UP; break;
        case SDLK_KP_2: sym = SDLK_DOWN; break;
        case SDLK_KP_4: sym = SDLK_LEFT; break;
        case SDLK_KP_6: sym = SDLK_RIGHT; break;
        case SDLK_KP_7: sym = SDLK_HOME; break;
        case SDLK_KP_1: sym = SDLK_END; break;
        case SDLK_KP_9: sym = SDLK_PAGEUP; break;
        case SDLK_KP_3: sym = SDLK_PAGEDOWN; break;
        case SDLK_KP_0: sym = SDLK_INSERT; break;
        case SDLK_KP_PERIOD: sym = SDLK_DELETE; break;
        default: break;
      }
    }
    switch (sym) {
      case SDLK_RETURN: case SDLK_KP_ENTER: code = ctrl ? key::CtrlEnter : key::Enter; break;
      case SDLK_ESCAPE: code = key::Esc; break;
      case SDLK_TAB: code = shift ? key::ShiftTab : key::Tab; break;
      case SDLK_BACKSPACE: code = ctrl ? key::CtrlBackspace : key::Backspace; break;
      case SDLK_UP: code = ctrl ? key::CtrlUp : alt ? 408 : key::Up; break;
      case SDLK_DOWN: code = ctrl ? key::CtrlDown : alt ? 416 : key::Down; break;
      case SDLK_RIGHT: code = ctrl ? key::CtrlRight : alt ? 413 : key::Right; break;
      case SDLK_LEFT: code = ctrl ? key::CtrlLeft : alt ? 411 : key::Left; break;
      case SDLK_HOME: code = ctrl ? key::CtrlHome : key::Home; break;
      case SDLK_END: code = ctrl ? key::CtrlEnd : key::End; break;
      case SDLK_PAGEUP: code = ctrl ? key::CtrlPgUp : key::PgUp; break;
      case SDLK_PAGEDOWN: code = ctrl ? key::CtrlPgDn : key::PgDn; break;
      case SDLK_INSERT: code = key::Ins; break;
      case SDLK_DELETE: code = key::Del; break;
      default:
        // Relies on SDL's key codes running in sequence for F1 to F12 and being plain ASCII for
        // lower-case letters and digits. Ctrl+A gives 1 and Ctrl+Z gives 26. A letter with both
        // Ctrl and Alt matches no branch and is left to its text event.
        if (sym >= SDLK_F1 && sym <= SDLK_F12) code = functionKey(static_cast<int>(sym - SDLK_F1) + 1, mod);
        else if (sym >= SDLK_a && sym <= SDLK_z && ctrl && !alt) code = static_cast<int>(sym - SDLK_a) + 1;
        else if (alt && !ctrl && ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9)))
          code = key::alt(static_cast<char>(sym));
        break;
    }
    if (code == 0) return;  // a character: its text event brings it
    out.push_back(Event{code});
    suppressText_ = true;  // Alt+letter, Ctrl+letter and the like give no text of their own
  }

  // Shift as it stood when each event happened. SDL's own modifier state is
  // that after every event pumped so far, so a quick shift-click-release read
  // through it would lose the shift and reach the program as a plain click.
  void noteShift(SDL_Keycode sym, bool down) {
    if (sym == SDLK_LSHIFT) leftShift_ = down;
    if (sym == SDLK_RSHIFT) rightShift_ = down;
    // Both sides are tracked, so releasing one Shift while the other is down still counts as held.
    if (sym == SDLK_LSHIFT || sym == SDLK_RSHIFT) shiftHeld_ = leftShift_ || rightShift_;
  }

  // The left button serves the marking first: Shift starts it, and while a drag runs the program
  // hears nothing of that button. Everything else goes to the mouse tracker as a report.
  void mouseButton(const SDL_MouseButtonEvent& b, std::vector<Event>& out) {
    const PixelSize at = cellAt(b.x, b.y);
    const int row = at.height, col = at.width;
    if (b.button == SDL_BUTTON_LEFT) {
      if (b.type == SDL_MOUSEBUTTONDOWN && shiftHeld_) {
        // Starts as a single cell, both corners under the pointer, and replaces any earlier
        // marking.
        mark_ = Mark{true, true, row, col, row, col};
        dirtyWindow_ = true;
        return;
      }
      if (mark_.dragging) {
        if (b.type == SDL_MOUSEBUTTONUP) {
          mark_.dragging = false;
          // The corner is taken from the release itself, as the last motion event may have been in
          // another cell.
          mark_.row1 = row;
          mark_.col1 = col;
          copyMarked();
          dirtyWindow_ = true;
        }
        return;
      }
      // A plain click removes the highlight and is still passed on to the program.
      if (mark_.active) {
        mark_.active = false;
        dirtyWindow_ = true;
      }
    }
    MouseReport m;
    // Buttons other than these three get -1 and are dropped on the next line.
    m.button = b.button == SDL_BUTTON_LEFT ? 0 : b.button == SDL_BUTTON_MIDDLE ? 1 : b.button == SDL_BUTTON_RIGHT ? 2 : -1;
    if (m.button < 0) return;
    m.press = b.type == SDL_MOUSEBUTTONDOWN;
    m.row = row;
    m.col = col;
    // The event's own timestamp is handed over, not the time of handling, so a delay in polling
    // does not stretch the interval between clicks.
    mouse_.report(m, b.timestamp, out);
  }

  void mouseMotion(const SDL_MouseMotionEvent& e, std::vector<Event>& out) {
    const PixelSize at = cellAt(e.x, e.y);
    if (mark_.dragging) {
      // Only a change of cell causes an update; movement within one cell costs nothing.
      if (mark_.row1 != at.height || mark_.col1 != at.width) {
        mark_.row1 = at.height;
        mark_.col1 = at.width;
        dirtyWindow_ = true;
      }
      return;
    }
    MouseReport m;
    m.motion = true;
    m.row = at.height;
    m.col = at.width;
    mouse_.report(m, e.timestamp, out);
  }

  // ------------------------------------------------------------ state
  int rows_, cols_;
  // shiftHeld_ is what mouseButton() reads; the other two exist to work it out in noteShift().
  bool leftShift_ = false, rightShift_ = false, shiftHeld_ = false;
  PixelSize desktop_, cell_;
  WindowLook look_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* canvas_ = nullptr;
  std::string fontPath_, fallbackPath_;
  TTF_Font* font_ = nullptr;
  TTF_Font* fallback_ = nullptr;
  // Owns its surfaces; dropGlyphs() is the one place that frees them.
  std::map<GlyphKey, SDL_Surface*> glyphs_;
  // cells_ is the last grid presented, drawn_ what each cell looked like when it was last painted
  // on the canvas.
  std::vector<Cell> cells_, drawn_;
  // False means that the canvas does not show the cell yet, whatever drawn_ says. Kept apart
  // because no Cell value could safely stand for "nothing drawn".
  std::vector<bool> drawnValid_;
  CursorState cursor_, shownCursor_;
  // dirtyWindow_ means that the window lags behind the canvas or the marking; viewing_ means that
  // the page viewer has the window and update() must leave it alone.
  bool shown_ = false, dirtyWindow_ = true, viewing_ = false, suppressText_ = false;
  Uint32 lastUpdate_ = 0;
  Mark mark_;
  MouseTracker mouse_;
  bool audioTried_ = false;
  SDL_AudioDeviceID audio_ = 0;
  int audioRate_ = 22050;
};

// ---------------------------------------------------------------- the page viewer
void Window::drawPreviewHint(SDL_Surface* surface, const PreviewAreas& areas, PixelSize window) {
  SDL_Rect strip{0, areas.hintTop, window.width, window.height - areas.hintTop};
  SDL_FillRect(surface, &strip, SDL_MapRGB(surface->format, 32, 32, 32));
  // The strip is filled first, so it looks right even when no text can be drawn in it.
  if (!font_ || strip.h <= 0) return;
  const SDL_Color fore{230, 230, 230, 255}, back{32, 32, 32, 255};
  SDL_Surface* text = TTF_RenderUTF8_Shaded(font_, kPreviewHint, fore, back);
  if (!text) return;
  // Centred, but never less than 4 pixels from the left edge, so in a narrow window the start of
  // the hint stays readable and its end is cut off by the clip below.
  SDL_Rect at{std::max(4, (window.width - text->w) / 2), areas.hintTop + std::max(0, (strip.h - text->h) / 2),
              text->w, text->h};
  SDL_SetClipRect(surface, &strip);
  SDL_BlitSurface(text, nullptr, surface, &at);
  SDL_SetClipRect(surface, nullptr);
  SDL_FreeSurface(text);
}

// Runs its own event loop until the user closes the viewer, so the program gets no events
// meanwhile. Returns false, without touching the window, when there are no pages.
bool Window::showPages(const PageSource& pages, const std::string& title) {
  const int count = pages.pageCount();
  if (count <= 0) return false;
  if (!shown_) show();
  viewing_ = true;
  const std::string oldTitle = look_.title;
  SDL_SetWindowTitle(window_, (title.empty() ? std::string("Print Preview") : title + " - Print Preview").c_str());
  int page = 0;
  double zoom = 1.0;  // 1: the whole page fits the window
  int scrollX = 0, scrollY = 0;
  bool redraw = true, done = false;
  // The page's bitmap is kept between passes, with the page and scale it was made for, so
  // scrolling only copies it again. The starting values match no page, which forces the first
  // rendering.
  SDL_Surface* rendered = nullptr;
  int renderedPage = -1;
  double renderedScale = 0;

  // The page fits the area above the key hint.
  auto fitScale = [&](PixelSize area) {
    const PixelSize pts = pages.pagePoints(page);
    // Leaves 10 pixels free on each side. A page of 595 x 842 points in an area of 1000 x 862
    // gives 980 / 595 = 1.65 and 842 / 842 = 1, so the scale is 1. The lower limit keeps the scale
    // positive in a tiny window.
    const double sx = (area.width - 20.0) / std::max(pts.width, 1), sy = (area.height - 20.0) / std::max(pts.height, 1);
    return std::max(0.05, std::min(sx, sy));
  };
  while (!done) {
    const PixelSize window = clientSize();
    const PreviewAreas areas = previewAreas(window.height, cell_.height);
    const PixelSize client{window.width, areas.pageHeight};
    const double scale = fitScale(client) * zoom;
    if (redraw) {
      if (page != renderedPage || scale != renderedScale) {
        if (rendered) SDL_FreeSurface(rendered);
        const PixelSize pts = pages.pagePoints(page);
        const int w = std::max(1, static_cast<int>(pts.width * scale)), h = std::max(1, static_cast<int>(pts.height * scale));
        rendered = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (rendered) {
          // The paper is made white before the page source draws on it.
          SDL_FillRect(rendered, nullptr, 0xFFFFFFFF);
          pages.render(page, scale, static_cast<unsigned char*>(rendered->pixels), w, h, rendered->pitch);
        }
        renderedPage = page;
        renderedScale = scale;
      }
      SDL_Surface* surface = SDL_GetWindowSurface(window_);
      if (surface && rendered) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 96, 96, 96));
        // The 20 extra pixels let both margins come into view: a bitmap 1500 wide in an area of
        // 1000 gives maxX = 520, and at that position its right edge is at 990.
        const int maxX = std::max(0, rendered->w - client.width + 20), maxY = std::max(0, rendered->h - client.height + 20);
        // The keys and the wheel change the scroll position without checking it; it is brought
        // back into range here, also after a change of zoom or window size.
        scrollX = std::clamp(scrollX, 0, maxX);
        scrollY = std::clamp(scrollY, 0, maxY);
        SDL_Rect to{std::max(10, (client.width - rendered->w) / 2) - scrollX,
                    std::max(10, (client.height - rendered->h) / 2) - scrollY, rendered->w, rendered->h};
        const SDL_Rect pageArea{0, 0, client.width, client.height};
        // Keeps a page larger than its area from being painted over the hint strip.
        SDL_SetClipRect(surface, &pageArea);
        SDL_BlitSurface(rendered, nullptr, surface, &to);
        SDL_SetClipRect(surface, nullptr);
        drawPreviewHint(surface, areas, window);
        SDL_UpdateWindowSurface(window_);
      }
      SDL_SetWindowTitle(window_, ((title.empty() ? std::string("Print Preview") : title + " - Print Preview") +
                                   " - page " + std::to_string(page + 1) + " of " + std::to_string(count))
                                      .c_str());
      redraw = false;
    }
    SDL_Event e;
    // On a timeout the loop starts again, but without the redraw flag nothing is drawn.
    if (!SDL_WaitEventTimeout(&e, 200)) continue;
    const int step = std::max(20, client.height / 10);
    switch (e.type) {
      case SDL_QUIT: done = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          done = true;  // closing the preview, not the program
          SDL_FlushEvent(SDL_QUIT);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // The cells must follow the new size here too, as cell_.height goes into the layout of
          // the hint and the hint is written in the cell font.
          fitCells({e.window.data1, e.window.data2});
          redraw = true;
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          redraw = true;
        }
        break;
      case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
          case SDLK_ESCAPE: done = true; break;
          case SDLK_PAGEDOWN: case SDLK_KP_3: if (page + 1 < count) { ++page; scrollY = 0; } break;
          case SDLK_PAGEUP: case SDLK_KP_9: if (page > 0) { --page; scrollY = 0; } break;
          case SDLK_HOME: page = 0; scrollY = 0; break;
          case SDLK_END: page = count - 1; scrollY = 0; break;
          // Zoom is relative to the fitted page and stays between 0.25 and 8, so the page also
          // follows a resized window.
          case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS: zoom = std::min(zoom * 1.25, 8.0); break;
          case SDLK_MINUS: case SDLK_KP_MINUS: zoom = std::max(zoom / 1.25, 0.25); break;
          case SDLK_0: case SDLK_KP_0: zoom = 1; break;
          case SDLK_DOWN: scrollY += step; break;
          case SDLK_UP: scrollY -= step; break;
          case SDLK_RIGHT: scrollX += step; break;
          case SDLK_LEFT: scrollX -= step; break;
          default: break;
        }
        redraw = true;
        break;
      case SDL_MOUSEWHEEL:
        if (SDL_GetModState() & KMOD_CTRL) zoom = std::clamp(e.wheel.y > 0 ? zoom * 1.25 : zoom / 1.25, 0.25, 8.0);
        else scrollY -= e.wheel.y * step;
        redraw = true;
        break;
      default: break;
    }
  }
  if (rendered) SDL_FreeSurface(rendered);
  // The arguments are a range of event type numbers that covers keyboard, text and mouse; window
  // events stay queued.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);  // nothing typed in the viewer reaches the program
  SDL_SetWindowTitle(window_, oldTitle.c_str());
  // Must be cleared before update(), which does nothing while it is set. The window still holds
  // the preview, hence the dirty flag as well.
  viewing_ = false;
  dirtyWindow_ = true;
  update();
  return true;
}

}  // namespace

// The environment is tested first, so without a display SDL is not even started. Unlike
// makeWindow() this reports failure as false instead of throwing.
bool haveDisplay() { return displayNamed() && video().ok; }

// The caller owns the window; the constructor's exceptions pass through.
std::unique_ptr<Backend> makeWindow(int rows, int cols) { return std::make_unique<Window>(rows, cols); }

}  // namespace qv::screen::detail
