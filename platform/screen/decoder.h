// Inside the text window: the terminal input decoder. Pure: bytes in, inputs out,
// no device and no clock, so that tests drive it from a table.
#pragma once

#include "platform/screen/backend.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv::screen::detail {

// A mouse report as the terminal sends it (xterm SGR or X10 form).
struct MouseReport {
  int button = 0;        // 0 left, 1 middle, 2 right, 3 release of an unnamed button, 64 wheel up, 65 wheel down
  bool press = true;     // false: release
  bool motion = false;   // a move (with or without a button held)
  int row = 0, col = 0;  // the cell, from 0
};

struct Input {
  enum Kind { Key, Mouse } kind = Key;
  int code = 0;  // Key: the key code
  MouseReport mouse;
};

// Decodes the front of `bytes` into one input. Returns the bytes used, with
// `input` set, or sets `skip` when they decoded to nothing worth reporting (an
// unknown sequence, a character code page 1252 lacks); returns 0 when the bytes end
// inside a sequence and more may follow. With `final` (no more bytes came within
// the escape pause) an unfinished sequence is taken apart instead: a lone ESC is
// the Esc key.
std::size_t decodeOne(std::string_view bytes, bool final, Input& input, bool& skip);

// Feeds bytes as they arrive and keeps an unfinished tail for the next call.
class Decoder {
 public:
  void feed(std::string_view bytes, std::vector<Input>& out) { run(bytes, false, out); }
  // The escape pause has passed: take any unfinished tail apart.
  void flush(std::vector<Input>& out) { run({}, true, out); }
  bool pending() const { return !tail_.empty(); }

 private:
  void run(std::string_view bytes, bool final, std::vector<Input>& out);
  std::string tail_;
};

// Turns mouse reports into the mouse key codes: a second press of a button on the
// same cell within the double-click time is its double click; a move is reported
// once per cell; a release the terminal does not name releases the button last
// pressed. `ms` is the time of the report on any steady clock.
class MouseTracker {
 public:
  static constexpr long long kDoubleClickMs = 400;
  void report(const MouseReport& m, long long ms, std::vector<Event>& out);

 private:
  int lastButton_ = -1;  // the button of the last press (0 left, 1 middle, 2 right)
  long long lastPressMs_ = 0;
  int lastRow_ = -1, lastCol_ = -1;
  bool lastWasDouble_ = false;
  int moveRow_ = -1, moveCol_ = -1;
};

}  // namespace qv::screen::detail
