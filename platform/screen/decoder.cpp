// Terminal input: xterm, the Linux console and rxvt-like sequences for the
// function keys, cursor keys and editing keys with Shift, Alt and Ctrl; Alt as an
// ESC prefix; xterm mouse reports; UTF-8 text turned into code page 1252.
#include "platform/screen/decoder.h"

#include "platform/screen/backend.h"
#include "platform/text/CODEPAGE.h"

namespace qv::screen::detail {
namespace {

constexpr char ESC = 27;

enum Mod { Shift = 1, Alt = 2, Ctrl = 4 };

// xterm's modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4).
int modsOf(int param) { return param > 1 ? (param - 1) & 7 : 0; }

int functionKey(int n, int mods) {
  if (mods & Ctrl) return key::ctrlFn(n);
  if (mods & Alt) return key::altFn(n);
  if (mods & Shift) return key::shiftFn(n);
  return key::fn(n);
}

// Cursor and editing keys by their letter (A B C D H F) or their "~" number.
int cursorKey(char letter, int mods) {
  const bool ctrl = mods & Ctrl, alt = mods & Alt;
  switch (letter) {
    case 'A': return ctrl ? key::CtrlUp : alt ? 408 : key::Up;
    case 'B': return ctrl ? key::CtrlDown : alt ? 416 : key::Down;
    case 'C': return ctrl ? key::CtrlRight : alt ? 413 : key::Right;
    case 'D': return ctrl ? key::CtrlLeft : alt ? 411 : key::Left;
    case 'H': return ctrl ? key::CtrlHome : key::Home;
    case 'F': return ctrl ? key::CtrlEnd : key::End;
    default: return 0;
  }
}

int tildeKey(int n, int mods) {
  switch (n) {
    case 1: case 7: return cursorKey('H', mods);
    case 4: case 8: return cursorKey('F', mods);
    case 2: return key::Ins;
    case 3: return key::Del;
    case 5: return mods & Ctrl ? key::CtrlPgUp : key::PgUp;
    case 6: return mods & Ctrl ? key::CtrlPgDn : key::PgDn;
    case 11: case 12: case 13: case 14: case 15: return functionKey(n - 10, mods);
    case 17: case 18: case 19: case 20: case 21: return functionKey(n - 11, mods);
    case 23: case 24: return functionKey(n - 12, mods);
    default: return 0;
  }
}

// Numbers of a CSI parameter list "1;5" (missing numbers are 0).
std::vector<int> params(std::string_view p) {
  std::vector<int> out(1, 0);
  for (char c : p) {
    if (c == ';') out.push_back(0);
    else if (c >= '0' && c <= '9') out.back() = out.back() * 10 + (c - '0');
  }
  return out;
}

Input keyInput(int code) { return Input{Input::Key, code, {}}; }

Input mouseInput(int b, bool release, int x, int y) {
  MouseReport m;
  m.motion = (b & 32) != 0;
  int low = b & 3;
  if (b & 64) m.button = 64 + low;
  else m.button = low;
  m.press = !release && (b & 64 || low != 3);
  m.col = x - 1;
  m.row = y - 1;
  return Input{Input::Mouse, 0, m};
}

// ESC [ ... (s starts at the ESC); 0 while the sequence is unfinished.
std::size_t decodeCsi(std::string_view s, Input& in, bool& skip) {
  if (s.size() < 3) return 0;
  if (s[2] == 'M') {  // X10 mouse: ESC [ M b x y, each + 32
    if (s.size() < 6) return 0;
    auto b = static_cast<unsigned char>(s[3]) - 32, x = static_cast<unsigned char>(s[4]) - 32,
         y = static_cast<unsigned char>(s[5]) - 32;
    in = mouseInput(b, (b & 3) == 3 && !(b & 64), x, y);
    return 6;
  }
  if (s[2] == '[') {  // Linux console F1-F5: ESC [ [ A..E
    if (s.size() < 4) return 0;
    if (s[3] >= 'A' && s[3] <= 'E') in = keyInput(key::fn(s[3] - 'A' + 1));
    else skip = true;
    return 4;
  }
  std::size_t i = 2;
  char prefix = 0;
  if (s[i] == '<' || s[i] == '?' || s[i] == '>' || s[i] == '=') prefix = s[i++];
  std::size_t start = i;
  while (i < s.size() && static_cast<unsigned char>(s[i]) >= 0x20 && static_cast<unsigned char>(s[i]) < 0x40) ++i;
  if (i >= s.size()) return 0;
  const char fin = s[i];
  const std::size_t used = i + 1;
  if (static_cast<unsigned char>(fin) < 0x40 || static_cast<unsigned char>(fin) > 0x7E) {
    skip = true;  // not a sequence after all: drop the introducer
    return 2;
  }
  const auto p = params(s.substr(start, i - start));
  if (prefix == '<' && (fin == 'M' || fin == 'm') && p.size() >= 3) {
    in = mouseInput(p[0], fin == 'm', p[1], p[2]);
    return used;
  }
  if (prefix) {
    skip = true;
    return used;
  }
  const int mods = p.size() > 1 ? modsOf(p[1]) : 0;
  int code = 0;
  if (fin == '~') code = tildeKey(p[0], mods);
  else if (fin == '^') code = tildeKey(p[0], Ctrl);  // rxvt: "^" Ctrl, "$" Shift, "@" both
  else if (fin == '$') code = tildeKey(p[0], Shift);
  else if (fin == '@') code = tildeKey(p[0], Ctrl | Shift);
  else if (fin == 'Z') code = key::ShiftTab;
  else if (fin >= 'P' && fin <= 'S') code = functionKey(fin - 'P' + 1, mods);
  else code = cursorKey(fin, mods);
  if (code) in = keyInput(code);
  else skip = true;
  return used;
}

// ESC O x (the application-mode keys).
std::size_t decodeSs3(std::string_view s, Input& in, bool& skip) {
  if (s.size() < 3) return 0;
  std::size_t i = 2;
  int mods = 0;
  if (s[i] >= '1' && s[i] <= '8') {  // ESC O 5 P: modifier before the key (old xterm)
    if (s.size() < 4) return 0;
    mods = modsOf(s[i] - '0');
    ++i;
  }
  char c = s[i];
  int code = 0;
  if (c >= 'P' && c <= 'S') code = functionKey(c - 'P' + 1, mods);
  else if (c == 'M') code = key::Enter;
  else code = cursorKey(c, mods);
  if (code) in = keyInput(code);
  else skip = true;
  return i + 1;
}

std::size_t decodeUtf8(std::string_view s, bool final, Input& in, bool& skip) {
  auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 1;
  if (len == 1 || b0 > 0xF4) {  // a stray continuation byte or a non-UTF-8 byte
    skip = true;
    return 1;
  }
  if (s.size() < len) {
    if (!final) return 0;
    skip = true;
    return 1;
  }
  char32_t u = b0 & (0x7F >> len);
  for (std::size_t i = 1; i < len; ++i) {
    auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) {
      skip = true;
      return i;
    }
    u = (u << 6) | (b & 0x3F);
  }
  if (auto t = text::cp1252Of(u); t && *t >= 0x80) in = keyInput(*t);
  else skip = true;
  return len;
}

}  // namespace

std::size_t decodeOne(std::string_view s, bool final, Input& in, bool& skip) {
  skip = false;
  if (s.empty()) return 0;
  auto c = static_cast<unsigned char>(s[0]);
  if (c != ESC) {
    if (c >= 0x80) return decodeUtf8(s, final, in, skip);
    switch (c) {
      case 127: case 8: in = keyInput(key::Backspace); return 1;
      case '\r': in = keyInput(key::Enter); return 1;
      case '\n': in = keyInput(key::CtrlEnter); return 1;
      case 0: case 28: case 29: case 30: case 31: skip = true; return 1;  // would read as F1, Ctrl+Home...
      default: in = keyInput(c); return 1;
    }
  }
  if (s.size() == 1) {
    if (!final) return 0;
    in = keyInput(key::Esc);
    return 1;
  }
  std::size_t used = 0;
  if (s[1] == '[') used = decodeCsi(s, in, skip);
  else if (s[1] == 'O') used = decodeSs3(s, in, skip);
  else {
    int alt = key::alt(s[1]);
    if (alt) {
      in = keyInput(alt);
      return 2;
    }
    in = keyInput(key::Esc);  // ESC before anything else: the Esc key, then that byte
    return 1;
  }
  if (used == 0 && final && s.size() == 2 && s[1] == 'O') {
    in = keyInput(key::alt('O'));
    return 2;
  }
  if (used == 0 && final) {
    // An unfinished sequence at the end of a pause: Alt+[ or Alt+O are no keys of
    // ours, so it was Esc followed by typing.
    in = keyInput(key::Esc);
    skip = false;
    return 1;
  }
  return used;
}

void Decoder::run(std::string_view bytes, bool final, std::vector<Input>& out) {
  tail_.append(bytes);
  std::size_t pos = 0;
  while (pos < tail_.size()) {
    Input in;
    bool skip = false;
    std::size_t used = decodeOne(std::string_view(tail_).substr(pos), final, in, skip);
    if (used == 0) break;
    pos += used;
    if (!skip) out.push_back(in);
  }
  tail_.erase(0, pos);
}

void MouseTracker::report(const MouseReport& m, long long ms, std::vector<Event>& out) {
  const int row = m.row, col = m.col;
  if (m.button >= 64) {
    out.push_back(Event{m.button == 64 ? key::WheelUp : key::WheelDown, row, col});
    return;
  }
  if (m.motion) {
    if (row != moveRow_ || col != moveCol_) out.push_back(Event{key::MouseMove, row, col});
    moveRow_ = row;
    moveCol_ = col;
    return;
  }
  moveRow_ = row;
  moveCol_ = col;
  if (!m.press) {
    int b = m.button == 3 ? lastButton_ : m.button;
    if (b == 0) out.push_back(Event{key::LeftUp, row, col});
    else if (b == 2) out.push_back(Event{key::RightUp, row, col});
    else if (b == 1) out.push_back(Event{key::MiddleUp, row, col});
    return;
  }
  const bool isDouble = m.button == lastButton_ && !lastWasDouble_ && row == lastRow_ && col == lastCol_ &&
                        ms - lastPressMs_ <= kDoubleClickMs;
  lastButton_ = m.button;
  lastPressMs_ = ms;
  lastRow_ = row;
  lastCol_ = col;
  lastWasDouble_ = isDouble;
  int code = m.button == 0 ? (isDouble ? key::LeftDouble : key::LeftDown)
             : m.button == 2 ? (isDouble ? key::RightDouble : key::RightDown)
                             : key::MiddleDown;
  out.push_back(Event{code, row, col});
}

}  // namespace qv::screen::detail
