#include "app/settings/CIPHER.h"

#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace {

// Code page 1252 bytes fall into two printable ranges; every other byte (controls,
// the blank, DEL, 128..160) passes unchanged. Within a range of n bytes from lo the
// byte c becomes lo + (s - (c - lo)) mod n, which is its own inverse for any shift
// s; s depends on the key byte and the position, so equal letters differ.
struct Range {
  unsigned lo, n;
};
constexpr Range kAscii{33, 94};   // '!' .. '~'
constexpr Range kUpper{161, 95};  // 0xA1 .. 0xFF

unsigned char reflect(unsigned char c, unsigned shift) {
  for (const Range& r : {kAscii, kUpper}) {
    if (c >= r.lo && c < r.lo + r.n) {
      const unsigned offset = (shift % r.n + r.n - (c - r.lo)) % r.n;
      return static_cast<unsigned char>(r.lo + offset);
    }
  }
  return c;
}

}  // namespace

std::string CIPHER(std::string_view text, std::string_view key) {
  std::string out(text);
  if (key.empty()) return out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const unsigned k = static_cast<unsigned char>(key[i % key.size()]);
    out[i] = static_cast<char>(reflect(static_cast<unsigned char>(out[i]), k + 7 * static_cast<unsigned>(i)));
  }
  return out;
}

std::string ENCIPHERFIELD(std::string_view value, std::size_t width, std::string_view key) {
  std::string padded(value.substr(0, width));
  padded.resize(width, ' ');
  return CIPHER(padded, key);
}

std::string DECIPHERFIELD(std::string_view stored, std::string_view key) {
  return trim(CIPHER(stored, key));
}

}  // namespace qv
