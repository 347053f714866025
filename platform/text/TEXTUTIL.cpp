/*
 * Returns adjusted copies of short texts, counting one byte as one cell, so the widths hold only
 * for single-byte text.
 */
#include "platform/text/TEXTUTIL.h"

namespace qv {

std::string padRight(std::string_view text, int width) {
  if (width <= 0) return "";
  std::string out(text.substr(0, static_cast<size_t>(width)));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

std::string centre(std::string_view text, int width) {
  if (width <= 0) return "";
  if (static_cast<int>(text.size()) >= width) return std::string(text.substr(0, static_cast<size_t>(width)));
  // The division rounds down: 5 characters in 10 cells get 2 blanks on the left, and padRight adds
  // the other 3.
  const int left = (width - static_cast<int>(text.size())) / 2;
  return padRight(std::string(static_cast<size_t>(left), ' ') + std::string(text), width);
}

std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  // A character other than a blank exists here, so this search cannot fail.
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string upperAscii(std::string_view text) {
  std::string s(text);
  for (auto& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

}  // namespace qv
