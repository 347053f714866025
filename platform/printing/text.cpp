// Text edges of the kit: code page 1252 to the PDF's UTF-8, and font names to the
// families installed here.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/printing/printing_internal.h"
#include "platform/text/CODEPAGE.h"

namespace qv::printing::detail {

namespace {
std::string lower(std::string s) {
  // The cast matters because tolower is undefined for negative values, which bytes from 0x80 up
  // are where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::string pdfText(const std::string& cp1252) {
  std::string shown = cp1252;
  // Each control byte becomes one blank, so a tab or line feed turns into a single space; 0x7F
  // passes through.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return text::toUtf8(shown);
}

std::string fontFamily(const std::string& name) {
  const std::string n = lower(name);
  if (n == "arial" || n.empty()) return "Liberation Sans";
  if (n == "courier new" || n == "courier") return "Liberation Mono";
  if (n == "times new roman") return "Liberation Serif";
  // Returns the caller's spelling, not the lowered copy used for matching.
  return name;  // fontconfig finds it or its nearest match
}

std::vector<std::string> installedFamilies() {
  std::set<std::string> names;
  if (FcConfig* config = FcInitLoadConfigAndFonts()) {
    // An empty pattern matches every font in the config.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* set = FcFontList(config, pattern, objects)) {
      for (int i = 0; i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        // The string belongs to the font set, so it is copied into names before the set is
        // destroyed. Index 0 takes a font's first family name only.
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
          names.insert(reinterpret_cast<const char*>(family));
      }
      FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
  }
  // Sorted bytewise, with a family's several styles merged into one entry; empty if the config
  // failed to load.
  return {names.begin(), names.end()};
}

}  // namespace qv::printing::detail
