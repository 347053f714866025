// Formatting a value with a picture for text().
//
// STAND-IN: a small picture transform of our own until platform/forms offers the
// shared one; it knows the pictures reports use: the functions @Z (blank when
// zero), @B (left-aligned), @( (negatives in brackets), @! (capitals), @D, @N,
// @X, @Y, and templates of 9, #, "." and "," for numbers and of X, 9, !, A, N, #
// for texts. Replace format()'s body by a call to the forms transform when it lands.
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/printing/printing.h"

namespace qv::printing {

namespace {

struct Picture {
  std::string functions;   // the letters after "@"
  std::string mask;        // the template
  bool has(char f) const { return functions.find(f) != std::string::npos; }
};

Picture parse(const std::string& picture) {
  Picture p;
  if (!picture.empty() && picture[0] == '@') {
    const auto space = picture.find(' ');
    p.functions = picture.substr(1, space == std::string::npos ? std::string::npos : space - 1);
    for (char& c : p.functions) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (space != std::string::npos) p.mask = picture.substr(space + 1);
  } else {
    p.mask = picture;
  }
  return p;
}

// Half away from zero, also for values whose binary form lies a hair below the half.
double roundTo(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = v * scale;
  return std::round(scaled + std::copysign(std::abs(scaled) * 1e-12, scaled)) / scale;
}

std::string plainNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", roundTo(v, 6));
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string number(double v, const Picture& p) {
  const std::string& mask = p.mask;
  if (mask.empty()) {
    if (p.has('Z') && roundTo(v, 6) == 0) return {};
    return plainNumber(v);
  }
  const auto point = mask.find('.');
  int decimals = 0;
  if (point != std::string::npos)
    for (std::size_t i = point + 1; i < mask.size(); ++i)
      if (mask[i] == '9' || mask[i] == '#') ++decimals;
  const double r = roundTo(v, decimals);
  if (p.has('Z') && r == 0) return std::string(mask.size(), ' ');

  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::abs(r));
  std::string digits = buf;
  const auto dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : digits.substr(dot + 1);
  const bool negative = r < 0;

  // Integer part of the mask, filled from the right.
  const std::size_t intEnd = point == std::string::npos ? mask.size() : point;
  if (whole == "0" && mask.substr(0, intEnd).find_first_of("9#") == std::string::npos) whole.clear();
  std::string out = mask;
  int next = static_cast<int>(whole.size()) - 1;
  std::size_t firstDigit = intEnd;
  for (std::size_t i = intEnd; i-- > 0;) {
    const char m = mask[i];
    if (m == '9' || m == '#') {
      if (next >= 0) {
        out[i] = whole[next--];
        firstDigit = i;
      } else {
        out[i] = ' ';
      }
    } else if (m == ',') {
      out[i] = next >= 0 ? ',' : ' ';
    }
  }
  bool overflow = next >= 0;
  if (negative && !p.has('(') && !overflow) {
    if (firstDigit == 0 || out[firstDigit - 1] != ' ') overflow = true;
    else out[firstDigit - 1] = '-';
  }
  if (overflow) return std::string(mask.size(), '*');
  std::size_t f = 0;
  if (point != std::string::npos)
    for (std::size_t i = point + 1; i < mask.size(); ++i)
      if (mask[i] == '9' || mask[i] == '#') out[i] = f < frac.size() ? frac[f++] : '0';
  if (negative && p.has('(')) out = "(" + out + ")";
  if (p.has('B')) out.erase(0, out.find_first_not_of(' '));
  return out;
}

std::string text(const std::string& s, const Picture& p) {
  std::string out;
  if (p.mask.empty()) {
    out = s;
  } else {
    std::size_t next = 0;
    for (char m : p.mask) {
      const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(m)));
      if (u == 'X' || u == '9' || u == '!' || u == 'A' || u == 'N' || u == '#') {
        char c = next < s.size() ? s[next] : ' ';
        ++next;
        if (u == '!') c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out += c;
      } else {
        out += m;
      }
    }
  }
  if (p.has('!'))
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string format(const Value& value, const std::string& picture) {
  const Picture p = parse(picture);
  return std::visit(
      [&](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, double>) return number(v, p);
        else if constexpr (std::is_same_v<T, std::string>) return text(v, p);
        else if constexpr (std::is_same_v<T, qv::Date>) return v.dmy(p.has('4'));
        else return p.mask == "L" || p.has('L') ? (v ? "T" : "F") : (v ? "Y" : "N");
      },
      value.get());
}

}  // namespace qv::printing
