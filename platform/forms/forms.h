// The form-entry facility: pictures and the one shared formatter that screens,
// entry fields and printing use to turn a value into text.
//
// Pictures are "@<functions> <template>" or a bare template:
//   functions  Z blank when zero (or an empty date)   ! upper case
//              K clear the field on the first key      D date (dd/mm/yy)
//              E British: dates dd/mm/yy, numbers with "," as the decimal point
//              B numbers left-aligned                  R template literals are
//              S<n> show n cells and scroll              shown but never stored
//              N a number in its plain form            Y logical as Y / N
//              X " DB" after a negative number (texts unchanged)
//   template   9 # digit (texts: 9 digits only, # digits, blank, sign)
//              X any character   A letter   N letter or digit   ! upper case
//              L logical T/F     Y logical Y/N   . decimal point
//              , thousands separator (shown only between digits)
//              anything else is a literal, shown as it stands.
// A number too wide for its template shows "*" in every digit position; a
// number is rounded half away from zero to the template's decimals first and
// never shows "-0". Text is code page 1252 throughout.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <variant>

#include "platform/date/date.h"

namespace qv::forms {

// A value an entry field edits or the transform shows.
using Value = std::variant<std::string, double, Date, bool>;

// ---------------------------------------------------------------- settings
// Process-wide behaviour of the facility. Start-up sets these once; code that
// changes one for a while saves the struct and puts it back.
struct Settings {
  bool confirm = true;    // a full field is left only with Enter or a movement key
  bool readExit = true;   // Up on the first field and Down on the last end the read
  bool escape = true;     // Esc undoes the field and leaves the form
  bool insert = false;    // insert mode (Ins switches it)
  bool century = false;   // dates shown and read as dd/mm/yyyy
  int epoch = 0;          // two-digit years read from `epoch` onwards; 0: this year - 98
};
Settings& settings();

// ---------------------------------------------------------------- pictures
// The value as the picture shows it.
std::string transform(const Value& value, std::string_view picture);
std::string transform(std::string_view text, std::string_view picture);
std::string transform(const char* text, std::string_view picture);
std::string transform(double number, std::string_view picture);
std::string transform(Date date, std::string_view picture);
std::string transform(bool flag, std::string_view picture);
template <std::integral T>
  requires(!std::same_as<T, bool>)
std::string transform(T number, std::string_view picture) {
  return transform(static_cast<double>(number), picture);
}

}  // namespace qv::forms
