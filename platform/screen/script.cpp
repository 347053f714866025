// Key scripts: the text form of scripted input, one item a line.
#include "platform/screen/decoder.h"
#include "platform/screen/state.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace qv::screen::detail {
namespace {

// Works on a view into the caller's text and copies nothing, so the result is valid only as long
// as that text. The cast matters because isspace is undefined for negative char values, which
// bytes from 0x80 up can be.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Accepts a number only if it fills the whole string: "12x" stops at the x and fails, and so do an
// empty string, a leading blank or "+", and a value too big for int. After a failure out may
// already be changed ("12x" leaves 12), so use it only on true.
bool toInt(std::string_view s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// "ROW COL" -> two numbers inside the largest grid we ever show.
bool cellOf(std::string_view args, int& row, int& col) {
  args = trimmed(args);
  // Splits at the first blank. Trimming the rest lets "5   10" pass, while "5 10 3" fails because
  // toInt refuses "10 3".
  auto space = args.find(' ');
  if (space == std::string_view::npos) return false;
  return toInt(trimmed(args.substr(0, space)), row) && toInt(trimmed(args.substr(space + 1)), col) && row >= 0 &&
         col >= 0 && row < 1000 && col < 1000;
}

// A snap name becomes a file in the snap folder and nothing else.
bool safeName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
  return true;
}

}  // namespace

// All or nothing: the first bad line throws and the items parsed so far are lost. Texts are copied
// into the items, so they don't depend on the script's buffer.
std::vector<ScriptItem> parseScript(std::string_view text) {
  std::vector<ScriptItem> items;
  int lineNo = 0;
  while (!text.empty()) {
    auto nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    // Counted before blank and comment lines are skipped, so the number in an error is the line's
    // place in the file.
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string_view line = trimmed(raw);
    if (line.empty() || line.front() == '#') continue;
    auto bad = [&](const std::string& why) {
      return std::invalid_argument("key script line " + std::to_string(lineNo) + ": " + why);
    };
    std::string_view word = line.substr(0, line.find(' '));
    // Only one blank is dropped, so "sleep  5" with two blanks is refused, whereas cellOf trims
    // its own arguments.
    std::string_view args = word.size() < line.size() ? line.substr(word.size() + 1) : std::string_view{};
    ScriptItem item;
    item.line = lineNo;
    if (word == "type") {
      // The text is taken as written after the one blank, inner and trailing blanks too.
      std::string_view typed = raw.substr(raw.find("type") + 4);
      if (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
      if (typed.empty()) throw bad("type needs a text");
      // Scripts are UTF-8 text: each character becomes its code page 1252 key.
      Decoder utf8;
      std::vector<Input> keys;
      for (char c : typed) {
        // ASCII bytes bypass the decoder and become their own codes. The decoder outlives the
        // loop's passes because a character such as é comes as two bytes, one per pass.
        if (static_cast<unsigned char>(c) < 0x80) {
          item.events.push_back(Event{static_cast<unsigned char>(c)});
          continue;
        }
        keys.clear();
        utf8.feed(std::string_view(&c, 1), keys);
        for (const auto& k : keys) item.events.push_back(Event{k.code});
      }
    } else if (word == "click" || word == "rclick" || word == "dclick") {
      int r, c;
      if (!cellOf(args, r, c)) throw bad(std::string(word) + " needs ROW COL");
      if (word == "rclick") {
        item.events = {{key::RightDown, r, c}, {key::RightUp, r, c}};
      } else {
        item.events = {{key::LeftDown, r, c}, {key::LeftUp, r, c}};
        // A double click follows a full single click: down, up, double, up, all at the same cell.
        if (word == "dclick") {
          item.events.push_back({key::LeftDouble, r, c});
          item.events.push_back({key::LeftUp, r, c});
        }
      }
    } else if (word == "wheel") {
      if (args == "up") item.events = {{key::WheelUp}};
      else if (args == "down") item.events = {{key::WheelDown}};
      else throw bad("wheel takes up or down");
    } else if (word == "snap") {
      if (!safeName(args)) throw bad("snap needs a plain file name");
      item.kind = ScriptItem::Snap;
      item.name = std::string(args);
    } else if (line == "close") {
      item.events = {{kCloseRequest}};
    } else if (word == "sleep") {
      if (!toInt(args, item.ms) || item.ms < 0) throw bad("sleep needs a number of milliseconds");
      item.kind = ScriptItem::Sleep;
    } else if (int code = keyCode(line); code != 0) {
      // Tried last and with the whole line, so item words win over key names.
      item.events = {{code}};
    } else {
      throw bad("unknown key or item \"" + std::string(line) + "\"");
    }
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace qv::screen::detail
