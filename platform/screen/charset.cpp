// Character maps at the device edge: code page 1252 text, the PC glyphs of the
// control codes, and the box-drawing codes of graphic cells.
#include "platform/screen/backend.h"

#include "platform/text/CODEPAGE.h"

#include <array>

namespace qv::screen::detail {
namespace {

// The PC glyphs of the control codes 0-31 (arrows 24-27, triangles 16, 17, 30, 31).
constexpr std::array<char16_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Box-drawing codes 176-223 of the PC line set.
constexpr std::array<char16_t, 48> kBox = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580};

}  // namespace

char32_t textToUnicode(unsigned char ch) {
  if (ch < 32) return kLow[ch];
  if (ch == 127) return 0x2302;
  const char32_t u = text::unicodeOf(ch);
  return u != 0 ? u : ch;  // the five undefined codes show as their C1 controls
}

char32_t graphicToUnicode(unsigned char ch) {
  if (ch >= 176 && ch <= 223) return kBox[ch - 176];
  if (ch == 254) return 0x25A0;
  return textToUnicode(ch);
}

char32_t cellToUnicode(const Cell& c) {
  return c.graphic ? graphicToUnicode(c.ch) : textToUnicode(c.ch);
}

}  // namespace qv::screen::detail
