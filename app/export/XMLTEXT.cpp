/*
 * Turns the program's code page 1252 text into escaped UTF-8 for workbook files, byte by byte.
 */
#include "app/export/XMLTEXT.h"

#include "platform/text/CODEPAGE.h"

namespace qv {

namespace {

// The code point of a byte, or 0 when XML is not to carry it.
char32_t codePoint(unsigned char b) {
  // 0 doubles as the "drop it" answer, which XMLUTF8 tests before appending.
  if (b < 0x20) return (b == '\t' || b == '\n' || b == '\r') ? b : 0;
  return text::unicodeOf(b);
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
    if (const char32_t c = codePoint(static_cast<unsigned char>(byte))) text::appendUtf8(out, c);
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
  // Escaping comes first, on single bytes; the entities are plain ASCII, so the conversion leaves
  // them unchanged. The other order would work on UTF-8 sequences and convert twice.
  return XMLUTF8(escaped);
}

std::string XMLATTR(std::string_view name, std::string_view value) {
  return std::string(name) + "=\"" + XMLESCAPE(value) + "\"";
}

}  // namespace qv
