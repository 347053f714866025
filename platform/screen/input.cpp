// The event queue and every wait: look-ahead, stuffing, masks, key bindings, the
// idle hook and the feeding of key scripts; and the screen session itself.
//
// A wait takes, in this order: what the device has delivered, the queue, the next
// script items (a key item queues its events, "snap" writes a snap, "sleep" lets a
// timed headless wait pass), and then the device's next input. Bindings are
// looked up after an event is taken, never while the queue is being changed, so
// an action may wait, stuff and bind again.
#include "platform/screen/state.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace qv::screen {
namespace detail {

namespace {
// The one State behind both the grid and the input code. resetState is what frees and replaces it.
State* g_state = nullptr;
}

// Creates a headless 38 by 100 screen on first use, so drawing and queueing work before open().
// The reference dies at the next resetState, so do not keep one across open() or close().
State& state() {
  if (!g_state) resetState(makeHeadless(), 38, 100);
  return *g_state;
}

// Throws away everything the old session held: queue, bindings, hooks, script and batch count. All
// rows start dirty, so the first flush presents the full grid.
void resetState(std::unique_ptr<Backend> backend, int rows, int cols) {
  delete g_state;
  g_state = new State;
  g_state->rows = std::max(rows, 1);
  g_state->cols = std::max(cols, 1);
  g_state->cells.assign(static_cast<std::size_t>(g_state->rows) * g_state->cols, Cell{});
  g_state->backend = std::move(backend);
  g_state->touch(0, g_state->rows - 1);
}

// Force overrides an open batch, but not the test for changes: with no dirty rows and an unmoved
// cursor nothing is presented.
void flush(bool force) {
  auto& s = state();
  if (s.batch > 0 && !force) return;
  if (s.dirtyBottom < s.dirtyTop && !s.cursorMoved) return;
  // The view must take the dirty range before the next lines empty it; a bottom of -1 below a top
  // of 0 means no rows.
  GridView view{s.rows, s.cols, s.cells.data(), s.dirtyTop, s.dirtyBottom};
  s.dirtyTop = 0;
  s.dirtyBottom = -1;
  s.cursorMoved = false;
  if (s.backend) s.backend->present(view, s.cursor);
}

}  // namespace detail

using detail::Clock;
using detail::Event;
using detail::state;

// ---------------------------------------------------------------- masks and names
bool inMask(int code, int m) {
  // Double clicks follow the mask bit of their button's press. Codes not listed count as keyboard,
  // including ones no name is known for.
  switch (code) {
    case key::MouseMove: return m & mask::Move;
    case key::LeftDown: case key::LeftDouble: return m & mask::LeftDown;
    case key::LeftUp: return m & mask::LeftUp;
    case key::RightDown: case key::RightDouble: return m & mask::RightDown;
    case key::RightUp: return m & mask::RightUp;
    case key::MiddleDown: case key::MiddleUp: return m & mask::Middle;
    case key::WheelUp: case key::WheelDown: return m & mask::Wheel;
    default: return m & mask::Keyboard;
  }
}

namespace {

// Alt+letter codes follow the PC keyboard's scan codes: 256 + the scan code.
constexpr std::string_view kAltRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// Code of the first letter in each row; the rest follow by position. Alt+D is row 1, position 2:
// 286+2 = 288.
constexpr int kAltRowBase[] = {272, 286, 300};

struct NamedKey {
  std::string_view name;
  int code;
};
// The order matters: keyName returns the first entry with a matching code, so aliases must stay
// behind the main names. "PageUp" is accepted, but its code prints as "PgUp".
constexpr NamedKey kNames[] = {
    {"Enter", key::Enter},     {"Esc", key::Esc},           {"Tab", key::Tab},
    {"Shift+Tab", key::ShiftTab}, {"Up", key::Up},          {"Down", key::Down},
    {"Left", key::Left},       {"Right", key::Right},       {"PgUp", key::PgUp},
    {"PgDn", key::PgDn},       {"Home", key::Home},         {"End", key::End},
    {"Ins", key::Ins},         {"Del", key::Del},           {"Backspace", key::Backspace},
    {"Space", key::Space},     {"Ctrl+Enter", key::CtrlEnter}, {"Ctrl+Home", key::CtrlHome},
    {"Ctrl+End", key::CtrlEnd}, {"Ctrl+PgUp", key::CtrlPgUp}, {"Ctrl+PgDn", key::CtrlPgDn},
    {"Ctrl+Left", key::CtrlLeft}, {"Ctrl+Right", key::CtrlRight}, {"Ctrl+Up", key::CtrlUp},
    {"Ctrl+Down", key::CtrlDown}, {"Ctrl+Backspace", key::CtrlBackspace},
    // aliases accepted in scripts
    {"Return", key::Enter},    {"Escape", key::Esc},        {"PageUp", key::PgUp},
    {"PageDown", key::PgDn},   {"Insert", key::Ins},        {"Delete", key::Del},
    {"BS", key::Backspace},
};

bool iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool startsWithI(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && iequal(s.substr(0, prefix.size()), prefix);
}

int functionNumber(std::string_view s) {  // "F7" -> 7, else 0
  if (s.size() < 2 || s.size() > 3 || (s[0] != 'F' && s[0] != 'f')) return 0;
  int n = 0;
  for (char c : s.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 12 ? n : 0;
}

}  // namespace

// Digits run 376 to 384 for 1 to 9, with 0 after them at 385. Letter case is ignored, and a
// character without an Alt code gives 0.
int key::alt(char c) {
  char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (u >= '1' && u <= '9') return 376 + (u - '1');
  if (u == '0') return 385;
  for (int row = 0; row < 3; ++row) {
    auto pos = kAltRows[row].find(u);
    if (pos != std::string_view::npos) return kAltRowBase[row] + static_cast<int>(pos);
  }
  return 0;
}

// Tries whole names first, then function keys, then modified ones, and a single character last,
// which keeps its case. Returns 0 for an unknown name.
int keyCode(std::string_view name) {
  for (const auto& k : kNames)
    if (iequal(k.name, name)) return k.code;
  if (int n = functionNumber(name)) return key::fn(n);
  struct Mod {
    std::string_view prefix;
    int (*fn)(int);
  };
  static constexpr Mod mods[] = {{"Shift+", key::shiftFn}, {"Ctrl+", key::ctrlFn}, {"Alt+", key::altFn}};
  for (const auto& m : mods)
    if (startsWithI(name, m.prefix))
      if (int n = functionNumber(name.substr(m.prefix.size()))) return m.fn(n);
  // "Alt+F" also passes through the loop above, but functionNumber("F") is 0, so it arrives here
  // as the letter: row 1, position 3, code 289.
  if (startsWithI(name, "Alt+") && name.size() == 5) return key::alt(name[4]);
  if (startsWithI(name, "Ctrl+") && name.size() == 6 && std::isalpha(static_cast<unsigned char>(name[5])))
    return std::toupper(static_cast<unsigned char>(name[5])) - 'A' + 1;
  if (name.size() == 1) return static_cast<unsigned char>(name[0]);
  return 0;
}

// Named keys are looked up before the Ctrl+letter range, so a named code between 1 and 26 gets its
// own name. Otherwise 3 becomes "Ctrl+C", and a code nothing matches is printed as a number.
std::string keyName(int code) {
  static constexpr NamedKey mouseNames[] = {
      {"MouseMove", key::MouseMove},   {"LeftDown", key::LeftDown},     {"LeftUp", key::LeftUp},
      {"RightDown", key::RightDown},   {"RightUp", key::RightUp},       {"LeftDouble", key::LeftDouble},
      {"RightDouble", key::RightDouble}, {"MiddleDown", key::MiddleDown}, {"MiddleUp", key::MiddleUp},
      {"WheelUp", key::WheelUp},       {"WheelDown", key::WheelDown}};
  for (const auto& k : mouseNames)
    if (k.code == code) return std::string(k.name);
  for (const auto& k : kNames)
    if (k.code == code) return std::string(k.name);
  for (int n = 1; n <= 12; ++n) {
    if (code == key::fn(n)) return "F" + std::to_string(n);
    if (code == key::shiftFn(n)) return "Shift+F" + std::to_string(n);
    if (code == key::ctrlFn(n)) return "Ctrl+F" + std::to_string(n);
    if (code == key::altFn(n)) return "Alt+F" + std::to_string(n);
  }
  for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
    if (key::alt(c) == code) return std::string("Alt+") + c;
  if (code > 0 && code < 27) return std::string("Ctrl+") + static_cast<char>('A' + code - 1);
  if (code >= 32 && code < 256) return std::string(1, static_cast<char>(code));
  return std::to_string(code);
}

// ---------------------------------------------------------------- the queue
int lastKey() { return state().last; }
int mouseRow() { return state().mouseRow; }
int mouseCol() { return state().mouseCol; }

void stuff(int code) { state().queue.push_back(Event{code}); }
void stuffFront(int code) { state().queue.push_front(Event{code}); }
// Takes plain text byte by byte; key names are not recognised here. The cast keeps bytes above 127
// from becoming negative codes.
void stuff(std::string_view text) {
  for (char c : text) stuff(static_cast<unsigned char>(c));
}
void stuffMouse(int code, int row, int col, bool atFront) {
  auto& q = state().queue;
  Event e{code, row, col};
  if (atFront) q.push_front(e);
  else q.push_back(e);
}
void clearKeys() { state().queue.clear(); }

// An empty action removes the binding. The returned one may be empty too, so passing it back later
// restores either situation.
Action setKey(int code, Action action) {
  auto& b = state().bindings;
  Action old;
  if (auto it = b.find(code); it != b.end()) old = std::move(it->second);
  if (action) b[code] = std::move(action);
  else b.erase(code);
  return old;
}

bool hasKey(int code) { return state().bindings.count(code) != 0; }

// False means the key was not handled and wait hands it to its caller. That includes a key whose
// action is still running, so a wait inside the action receives that key instead of starting the
// action again.
bool runKey(int code) {
  auto& s = state();
  auto it = s.bindings.find(code);
  if (it == s.bindings.end() || s.running.count(code)) return false;
  Action action = it->second;  // a copy: the action may rebind its own key
  s.running.insert(code);
  // Clears the mark even when the action throws. It asks for state() again because the action may
  // have closed or reopened the session, which frees the object s refers to.
  struct Done {
    int code;
    ~Done() { state().running.erase(code); }
  } done{code};
  action();
  return true;
}

Action setIdle(Action hook) {
  Action old = std::move(state().idle);
  state().idle = std::move(hook);
  return old;
}

namespace {

void pumpDevice(int timeoutMs) {
  auto& s = state();
  if (!s.backend) return;
  std::vector<Event> got;
  s.backend->poll(timeoutMs, got);
  // Several close requests in one poll lead to a single requestClose.
  bool closing = false;
  for (auto& e : got) {
    if (e.code == detail::kCloseRequest) closing = true;
    else s.queue.push_back(e);
  }
  if (closing) requestClose();  // after the keys before it are queued
}

// Drops events outside the mask from the front; true when one in it is there.
bool frontInMask(int eventMask) {
  // Dropped events are gone for good; a later call with a wider mask will not find them.
  auto& q = state().queue;
  while (!q.empty() && !inMask(q.front().code, eventMask)) q.pop_front();
  return !q.empty();
}

// The queue must not be empty. This is where lastKey and the mouse position change, so looking
// ahead with nextKey leaves both alone.
Event takeFront() {
  auto& s = state();
  Event e = s.queue.front();
  s.queue.pop_front();
  s.last = e.code;
  if (key::isMouse(e.code) && e.row >= 0) {
    s.mouseRow = e.row;
    s.mouseCol = e.col;
  }
  return e;
}

// Events: something was queued. Timeout: a headless timed wait has used up its time at a "sleep".
// Nothing: the script is finished, paused, or a look-ahead stopped at a "sleep".
enum class Fed { Events, Timeout, Nothing };

// Feeds the next script items: up to the next item that queues events. A look
// ahead (peek) stops before a "sleep", which is for the next wait to meet.
Fed feedScript(bool timedWait, bool peek = false) {
  auto& s = state();
  bool headless = !s.backend || s.backend->device() == Device::Headless;
  while (!s.script.done()) {
    // On a real device a pause holds back all later items, snaps included, until its time is over.
    if (!headless && Clock::now() < s.script.pausedUntil) return Fed::Nothing;
    const detail::ScriptItem& item = s.script.items[s.script.next];
    if (peek && item.kind == detail::ScriptItem::Sleep) return Fed::Nothing;
    // Moves on before the item is carried out: snap may throw, and a close handler may wait and
    // come back into this function, and neither may meet the same item twice.
    ++s.script.next;
    switch (item.kind) {
      case detail::ScriptItem::Events:
        // A scripted close is acted on at once and never queued. If the handler returns, feeding
        // goes on with the next item.
        if (!item.events.empty() && item.events.front().code == detail::kCloseRequest) {
          requestClose();
          break;
        }
        for (const auto& e : item.events) {
          Event ev = e;
          if (ev.row < 0 && key::isMouse(ev.code)) {  // the wheel: where the mouse is
            ev.row = s.mouseRow;
            ev.col = s.mouseCol;
          }
          s.queue.push_back(ev);
        }
        return Fed::Events;
      case detail::ScriptItem::Snap:
        snap(item.name);
        break;
      case detail::ScriptItem::Sleep:
        if (!headless) {
          s.script.pausedUntil = Clock::now() + std::chrono::milliseconds(item.ms);
          return Fed::Nothing;
        }
        // Headless runs do not sleep. A wait with a limit ends as if its time had passed, while
        // one without a limit steps over the item.
        if (timedWait) return Fed::Timeout;
        break;
    }
  }
  return Fed::Nothing;
}

// Reached when a headless wait without limit has no event left that could end it. The final screen
// is saved as "end"; then the process exits with status 3 or ScriptEnd goes to the caller.
[[noreturn]] void scriptEnded() {
  auto& s = state();
  try {
    snap("end");
  } catch (const std::runtime_error& e) {
    if (!s.exitOnScriptEnd) throw;
    std::fprintf(stderr, "%s\n", e.what());  // the status still says how the run ended
  }
  if (s.exitOnScriptEnd) {
    close();
    std::exit(3);  // a scripted run ends here: nothing below the wait may run on
  }
  throw ScriptEnd();
}

void runIdle() {
  auto& s = state();
  // The second test stops the hook from calling itself when it does a waitKey of its own.
  if (!s.idle || s.inIdle) return;
  Action hook = s.idle;
  s.inIdle = true;
  struct Done {
    ~Done() { state().inIdle = false; }
  } done;
  hook();
}

// seconds < 0: no wait; 0: without limit; > 0: at most that long.
int wait(double seconds, int eventMask, bool hot) {
  const bool forever = seconds == 0;
  const bool immediate = seconds < 0;
  // The deadline is fixed once, so running bound actions or the idle hook does not extend the
  // wait.
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(std::max(seconds, 0.0)));
  for (;;) {
    if (hot) runIdle();
    // Fetched anew in each round, since the idle hook or a bound action may have replaced the
    // state.
    auto& s = state();
    if (s.queue.empty()) pumpDevice(0);
    if (frontInMask(eventMask)) {
      Event e = takeFront();
      // A key with an action is used up and the wait goes on; the caller sees just the keys that
      // runKey refused.
      if (hot && runKey(e.code)) continue;
      return e.code;
    }
    // A call that does not wait also counts as timed, so in a headless run a "sleep" makes it
    // return 0.
    switch (feedScript(!forever)) {
      case Fed::Events: continue;
      case Fed::Timeout: return 0;
      case Fed::Nothing: break;
    }
    if (immediate) return 0;
    bool headless = !s.backend || s.backend->device() == Device::Headless;
    if (headless) {
      // No input can arrive from a headless device, so a limited wait returns at once without
      // spending its time.
      if (!forever) return 0;
      scriptEnded();
    }
    auto now = Clock::now();
    if (!forever && now >= deadline) return 0;
    // Forced, so the user sees the current grid while the program waits, even if a batch is open.
    detail::flush(true);
    // Polls last 200 ms at most, so the loop comes round often enough for the idle hook while no
    // key arrives.
    int slice = 200;
    // The cast drops fractions of a millisecond, hence the 1: with 40.6 ms left the poll gets 41.
    // Without it the loop could spin on zero-length polls just before the deadline.
    if (!forever) slice = std::min<long>(slice, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1);
    // Wakes in time for the script to go on when its pause ends before the slice does.
    if (!s.script.done() && s.script.pausedUntil > now)
      slice = std::min<long>(slice, std::chrono::duration_cast<std::chrono::milliseconds>(s.script.pausedUntil - now).count() + 1);
    pumpDevice(std::max(slice, 1));
  }
}

}  // namespace

int inkey() { return wait(-1, mask::All, false); }
int inkey(double seconds, int eventMask) { return wait(seconds, eventMask, false); }
int waitKey(double seconds, int eventMask) { return wait(seconds, eventMask, true); }

// Returns the next code without taking it, or 0. It still discards events outside the mask and may
// advance the script, which can write snaps on the way.
int nextKey(int eventMask) {
  auto& s = state();
  if (s.queue.empty()) pumpDevice(0);
  if (!frontInMask(eventMask) && feedScript(false, true) == Fed::Events) frontInMask(eventMask);
  return s.queue.empty() ? 0 : s.queue.front().code;
}

// ---------------------------------------------------------------- sound
void beep(Beep kind) {
  auto& s = state();
  // Counted whether or not a device can sound it, so headless runs can check beepCount.
  ++s.beeps;
  if (s.backend) s.backend->beep(kind);
}
int beepCount() { return state().beeps; }

// ---------------------------------------------------------------- the close box
bool setCloseBox(bool enabled) {
  auto& s = state();
  const bool was = std::exchange(s.look.closeBox, enabled);
  // The device is told just when the setting really changes.
  if (s.backend && was != enabled) s.backend->setLook(s.look);
  return was;
}
bool closeBox() { return state().look.closeBox; }

CloseHandler setCloseHandler(CloseHandler handler) {
  return std::exchange(state().closeHandler, std::move(handler));
}

// With the box enabled and no handler set, the session is closed and the process exits with status
// 0. With a handler, the handler decides, and the program carries on if it returns.
void requestClose() {
  auto& s = state();
  if (!s.look.closeBox) {
    if (s.backend) s.backend->beep(Beep::Attention);  // refused: the box does nothing
    return;
  }
  if (!s.closeHandler) {
    close();
    std::exit(0);
  }
  CloseHandler handler = s.closeHandler;  // a copy: the handler may set another
  handler();
}

// ---------------------------------------------------------------- scripts
void loadScript(std::string_view text) {
  // Parsed before the state is touched, so a script that fails to parse leaves the loaded one in
  // place. The fresh Script below also drops any old position and pause.
  auto items = detail::parseScript(text);
  auto& s = state();
  s.script = detail::Script{};
  s.script.items = std::move(items);
}

bool scriptDone() { return state().script.done(); }

// ---------------------------------------------------------------- sessions
std::vector<std::string> parseOptions(int argc, const char* const* argv, Options& options) {
  // Collects the arguments not used here, in their order, for the caller to handle; argv[0] is
  // left out.
  std::vector<std::string> rest;
  bool snapDirGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string name = arg, value;
    bool inlineValue = false;
    // Splits at the first equals sign, and only for arguments starting with two dashes.
    // "--keys=a=b" gives the value "a=b", while a plain "a=b" is passed on whole.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    if (name != "--screen" && name != "--keys" && name != "--snap-dir") {
      rest.push_back(arg);
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= argc) throw std::invalid_argument(name + " needs a value");
      value = argv[++i];
    }
    // Catches "--keys=" as well as an empty argument following the name.
    if (value.empty()) throw std::invalid_argument(name + " needs a value");
    if (name == "--screen") {
      if (value == "window") options.device = Device::Window;
      else if (value == "tty") options.device = Device::Tty;
      else if (value == "headless") options.device = Device::Headless;
      else throw std::invalid_argument("--screen takes window, tty or headless, not \"" + value + "\"");
    } else if (name == "--keys") {
      options.keys = value;
    } else {
      options.snapDir = value;
      snapDirGiven = true;
    }
  }
  // A key script without a snap directory writes to the current one; a directory already set in
  // options is kept.
  if (!options.keys.empty() && !snapDirGiven && options.snapDir.empty()) options.snapDir = ".";
  return rest;
}

namespace {
// Both standard input and standard output must be a terminal; with either redirected, Auto goes
// headless.
bool haveTerminal() { return isatty(0) && isatty(1); }

std::unique_ptr<detail::Backend> makeBackend(Device d, int rows, int cols) {
  // Auto tries a window, then the terminal, then headless. A device asked for by name has no such
  // fallback: if the window cannot be made, the exception reaches the caller of open().
  if (d == Device::Auto) {
    if (detail::haveDisplay()) {
      try {
        return detail::makeWindow(rows, cols);
      } catch (const std::runtime_error&) {  // the display would not have us: the terminal then
      }
    }
    d = haveTerminal() ? Device::Tty : Device::Headless;
  }
  switch (d) {
    case Device::Window: return detail::makeWindow(rows, cols);
    case Device::Tty: return detail::makeTty();
    default: return detail::makeHeadless();
  }
}
}  // namespace

void open(const Options& options) {
  // The script is read and parsed before close(), so an unreadable or invalid one leaves the
  // running session untouched.
  std::vector<detail::ScriptItem> items;
  if (!options.keys.empty()) {
    std::ifstream f(options.keys, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read the key script " + options.keys);
    std::stringstream text;
    text << f.rdbuf();
    items = detail::parseScript(text.str());
  }
  // Releases the old device before a new one is made. If making it fails, the headless state set
  // up by close() remains usable.
  close();
  detail::resetState(makeBackend(options.device, options.rows, options.cols), options.rows, options.cols);
  auto& s = state();
  s.script.items = std::move(items);
  s.snapDir = options.snapDir;
  s.exitOnScriptEnd = options.exitOnScriptEnd;
  detail::flush();
}

void close() {
  // The device goes first, while the rest of its state still exists; then resetState swaps in a
  // headless screen, so calls after close() still work. Bindings and handlers must be set again
  // for a new session.
  if (detail::g_state) detail::g_state->backend.reset();
  detail::resetState(detail::makeHeadless(), 38, 100);
}

Device device() {
  auto& s = state();
  return s.backend ? s.backend->device() : Device::Headless;
}

}  // namespace qv::screen
