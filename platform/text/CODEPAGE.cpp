/*
 * Converts text between code page 1252 and UTF-8 one character at a time, with the Unicode code
 * point as the middle step. On the way out a byte is looked up as a code point and then encoded;
 * on the way in a sequence is decoded and its code point is searched for in the same table.
 * Nothing is kept between calls, and both text conversions put a question mark for what they
 * cannot convert.
 */
#include "platform/text/CODEPAGE.h"

#include <array>

namespace qv::text {

namespace {

// Code points of 0x80..0x9F; 0 where the code page has none.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The length of the UTF-8 sequence a lead byte starts, 0 for a byte no sequence
// starts with.
int sequenceLength(unsigned char lead) {
  // The leading one bits give the length: 0xE2 >> 4 is 0xE, so three bytes. Continuation bytes,
  // 0x80 to 0xBF, match no test and give 0.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

}  // namespace

char32_t unicodeOf(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

std::optional<unsigned char> cp1252Of(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<unsigned char>(codePoint);
  // The position gives the byte: 0x20AC is at index 0, so it becomes 0x80.
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] != 0 && kHigh[i] == codePoint) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

void appendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::string toUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (const char c : cp1252) {
    const char32_t u = unicodeOf(static_cast<unsigned char>(c));
    // A result of 0 means undefined unless the byte itself is 0, which passes through unchanged.
    appendUtf8(out, u != 0 || c == 0 ? u : U'?');
  }
  return out;
}

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = sequenceLength(lead);
    bool whole = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
    // The mask drops the length bits of the lead. For E2 82 AC it is 0x0F and leaves 2; the loop
    // then makes 0x82 and 0x20AC, six bits at a time.
    char32_t u = !whole || length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      whole = (next & 0xC0) == 0x80;
      u = u << 6 | (next & 0x3F);
    }
    // After a broken sequence only the lead is skipped, so an ordinary character right behind it
    // is still read.
    i += whole ? static_cast<std::size_t>(length) : 1;
    const auto byte = whole ? cp1252Of(u) : std::nullopt;
    out += byte ? static_cast<char>(*byte) : '?';
  }
  return out;
}

}  // namespace qv::text
