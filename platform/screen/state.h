// Inside the text window: the one screen state (grid, colour, cursor, queue,
// bindings, key script) shared by the modules of the layer, and the pure pieces
// that tests reach directly (script items).
#pragma once

#include "platform/screen/backend.h"

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qv::screen::detail {

using Clock = std::chrono::steady_clock;

// One item of a key script.
struct ScriptItem {
  enum Kind { Events, Snap, Sleep } kind = Events;
  std::vector<Event> events;  // Events
  std::string name;           // Snap
  int ms = 0;                 // Sleep
  int line = 0;
};
// Parses a script; throws std::invalid_argument("key script line N: ...").
std::vector<ScriptItem> parseScript(std::string_view text);

// The print preview's window: the page is drawn above a one-line key hint at
// the bottom, which it never covers, whatever the zoom or scroll.
inline constexpr const char* kPreviewHint =
    "PgUp/PgDn  page      + and -  zoom      arrows  move      Esc  close";
struct PreviewAreas {
  int pageHeight = 0;  // rows 0 .. pageHeight - 1 of the client area hold the page
  int hintTop = 0;     // the hint's strip, to the bottom of the client area
};
// For a client area of `clientHeight` pixels and a hint line `lineHeight` high
// (a few pixels of margin above and below it).
PreviewAreas previewAreas(int clientHeight, int lineHeight);

struct Script {
  std::vector<ScriptItem> items;
  std::size_t next = 0;
  Clock::time_point pausedUntil{};  // a "sleep" on a real device
  bool done() const { return next >= items.size(); }
};

struct State {
  int rows = 38, cols = 100;
  std::vector<Cell> cells;
  int dirtyTop = 0, dirtyBottom = -1;
  std::string colour = "W/N,N/W,N/N,N/N,N/W";
  Attr standard{7, 0};
  CursorState cursor;
  bool cursorMoved = true;
  int batch = 0;
  std::unique_ptr<Backend> backend;

  std::deque<Event> queue;
  int last = 0;
  int mouseRow = 0, mouseCol = 0;
  std::map<int, Action> bindings;
  std::set<int> running;  // bindings whose action is under way
  Action idle;
  bool inIdle = false;

  WindowLook look;
  CloseHandler closeHandler;

  Script script;
  std::string snapDir;
  std::string lastSnap;
  bool exitOnScriptEnd = false;  // a screen nobody opened throws ScriptEnd
  int beeps = 0;

  Cell& at(int r, int c) { return cells[static_cast<std::size_t>(r) * cols + c]; }
  void touch(int top, int bottom) {
    if (dirtyBottom < dirtyTop) {
      dirtyTop = top;
      dirtyBottom = bottom;
    } else {
      if (top < dirtyTop) dirtyTop = top;
      if (bottom > dirtyBottom) dirtyBottom = bottom;
    }
  }
};

State& state();
void resetState(std::unique_ptr<Backend> backend, int rows, int cols);
// Shows the grid when no batch is open (force: even inside one).
void flush(bool force = false);

}  // namespace qv::screen::detail
