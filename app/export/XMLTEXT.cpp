#include "app/export/XMLTEXT.h"

namespace qv {

namespace {

// Code points of 0x80..0x9F in code page 1252; 0 where the code page has none.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The code point of a byte, or 0 when XML is not to carry it.
char32_t codePoint(unsigned char b) {
  if (b < 0x20) return (b == '\t' || b == '\n' || b == '\r') ? b : 0;
  if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80];
  return b;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

const char* entity(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#039;";
    default: return nullptr;
  }
}

}  // namespace

std::string XMLUTF8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (const char byte : cp1252)
    if (const char32_t c = codePoint(static_cast<unsigned char>(byte))) appendUtf8(out, c);
  return out;
}

std::string XMLESCAPE(std::string_view cp1252) {
  std::string escaped;
  escaped.reserve(cp1252.size());
  for (const char byte : cp1252) {
    if (const char* e = entity(byte))
      escaped += e;
    else
      escaped += byte;
  }
  return XMLUTF8(escaped);
}

std::string XMLATTR(std::string_view name, std::string_view value) {
  return std::string(name) + "=\"" + XMLESCAPE(value) + "\"";
}

}  // namespace qv
