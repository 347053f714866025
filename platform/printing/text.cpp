// Text edges of the kit: code page 1252 to UTF-8, and font names to the
// families installed here.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/printing/printing_internal.h"

namespace qv::printing::detail {

namespace {
// Code points of 0x80..0x9F in code page 1252; 0 where the code page has none.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void append(std::string& out, char32_t c) {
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

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::string toUtf8(const std::string& cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (unsigned char b : cp1252) {
    char32_t c = b;
    if (b < 0x20) c = ' ';  // control bytes would upset the layout
    else if (b >= 0x80 && b < 0xA0) c = kHigh[b - 0x80] ? kHigh[b - 0x80] : U'?';
    append(out, c);
  }
  return out;
}

std::string fromUtf8(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    char32_t c = len == 1 ? b : b & (0x3F >> (len - 1));
    bool ok = len == 1 ? b < 0x80 : i + len <= utf8.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto cb = static_cast<unsigned char>(utf8[i + k]);
      ok = (cb & 0xC0) == 0x80;
      c = c << 6 | (cb & 0x3F);
    }
    i += ok ? len : 1;
    char mapped = '?';
    if (ok && (c < 0x80 || (c >= 0xA0 && c <= 0xFF))) {
      mapped = static_cast<char>(c);
    } else if (ok) {
      for (int k = 0; k < 32; ++k)
        if (kHigh[k] == c && c != 0) mapped = static_cast<char>(0x80 + k);
    }
    out += mapped;
  }
  return out;
}

std::string fontFamily(const std::string& name) {
  const std::string n = lower(name);
  if (n == "arial" || n.empty()) return "Liberation Sans";
  if (n == "courier new" || n == "courier") return "Liberation Mono";
  if (n == "times new roman") return "Liberation Serif";
  return name;  // fontconfig finds it or its nearest match
}

std::vector<std::string> installedFamilies() {
  std::set<std::string> names;
  if (FcConfig* config = FcInitLoadConfigAndFonts()) {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* set = FcFontList(config, pattern, objects)) {
      for (int i = 0; i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
          names.insert(reinterpret_cast<const char*>(family));
      }
      FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
  }
  return {names.begin(), names.end()};
}

}  // namespace qv::printing::detail
