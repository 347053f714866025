#include "app/settings/COLOUR.h"

#include <optional>

#include "app/settings/SETGET.h"

namespace qv {
namespace {

// To add a built-in scheme: add its row here and its name to BuiltinScheme.
const std::array<ColourScheme, 7> kBuiltins = {{
    {"R", "GR+", "W+", "B+", "W+", "W", "R+", "W", "B+", "W", "N", "B", "N"},   // default colour
    {"W", "N", "N", "W+", "W+", "W", "W+", "W", "N", "W", "W", "W", "N"},       // default mono
    {"R", "GR+", "W+", "B", "N", "N", "N", "N+", "GR+", "B", "W", "R", "N"},    // Colour 1
    {"W+", "W+", "GR+", "W+", "W+", "W", "W+", "W", "N", "W", "B", "W", "N"},   // Colour 2
    {"W", "N", "W+", "W+", "W+", "W+", "W+", "W", "N", "W+", "N", "W", "N"},    // Mono 1
    {"N", "W+", "W", "N", "N+", "W+", "N+", "N", "W+", "N", "W", "N", "W"},     // Mono 2
    {"BG", "N", "W+", "W+", "W", "W+", "N+", "W", "N", "W", "N", "BG", "N"},    // LCD Greyscale
}};

const std::array<ColourChoice, 16> kChoices = {{
    {'A', "Black", "N"},    {'B', "Blue", "B"},     {'C', "Green", "G"},   {'D', "Cyan", "BG"},
    {'E', "Red", "R"},      {'F', "Magenta", "RB"}, {'G', "Brown", "GR"},  {'H', "Grey", "W"},
    {'I', "L Blue", "B+"},  {'J', "L Green", "G+"}, {'K', "L Cyan", "BG+"}, {'L', "L Red", "R+"},
    {'M', "Lilac", "RB+"},  {'N', "Yellow", "GR+"}, {'O', "White", "W+"},  {'P', "Dk Grey", "N+"},
}};

// STAND-IN until the screen layer can tell: every backend of ours shows colour.
bool screenShowsColour() { return true; }

// STAND-IN until the table engine lands: no SCREEN.COL is read, so the built-in
// scheme applies.
std::optional<ColourScheme> readColourScheme(const std::string& /*name*/) { return std::nullopt; }

// STAND-IN until the screen layer lands: the current colour string is its own.
void makeCurrentColour(const std::string& /*spec*/) {}

}  // namespace

const ColourScheme& BUILTINSCHEME(BuiltinScheme which) {
  return kBuiltins[static_cast<std::size_t>(which)];
}

const std::array<ColourChoice, 16>& COLOURCHOICES() { return kChoices; }

const ColourChoice* FINDCOLOUR(std::string_view code) {
  for (const ColourChoice& c : kChoices)
    if (code == c.code) return &c;
  return nullptr;
}

void SETCOLOURSLOTS(const ColourScheme& s) {
  // c(n) is the scheme's colour n, 1-based as the fields are numbered.
  auto c = [&s](int n) { return s[static_cast<std::size_t>(n - 1)]; };
  auto pair = [](const std::string& fg, const std::string& bg) { return fg + "/" + bg; };
  const std::string tail = "," + pair(c(9), c(10)) + "," + c(11);  // enhanced = data entry, border
  const std::string slots[17] = {
      pair(c(1), c(11)) + tail,                                             // 1 borders, screen text
      pair(c(2), c(1)) + tail,                                              // 2 date/time/house panel
      pair(c(3), c(1)) + tail,                                              // 3 bar name
      pair(c(4), c(11)) + tail,                                             // 4 screen headings
      pair(c(5), c(11)) + "," + pair(c(11), c(5)) + "," + c(11),            // 5 menu choices
      pair(c(11), c(5)) + tail,                                             // 6 reversed menu colour
      pair(c(6), c(11)) + tail,                                             // 7 bottom-line prompts
      pair(c(7), c(11)) + tail,                                             // 8 data headings
      pair(c(8), c(11)) + tail,                                             // 9 data shown
      pair(c(8) + "*", c(11)) + tail,                                       // 10 data shown blinking
      pair(c(9), c(10)) + tail,                                             // 11 data entry
      pair(c(11), c(10)) + "," + pair(c(11), c(10)) + "," + c(11),          // 12 entry background
      pair(c(2), c(1)) + tail,                                              // 13 as slot 2
      pair(c(3), c(1)) + tail,                                              // 14 as slot 3
      pair(c(12), c(11)) + tail,                                            // 15 menu borders
      pair(c(8), c(11)) + "," + pair(c(8), c(11)),                          // 16 data, same selected
      pair(c(11), c(11)) + "," + pair(c(11), c(11)),                        // 17 invisible
  };
  for (int n = 1; n <= 17; ++n) CCOLOUR(n, slots[n - 1]);
}

// STAND-IN until the screen layer and the toolkit land.
void SCREENSETTINGS() {}

void OBTAINCOLOUR() {
  const std::optional<ColourScheme> stored = readColourScheme(DEFSCREEN());
  SETCOLOURSLOTS(stored ? *stored
                        : BUILTINSCHEME(screenShowsColour() ? BuiltinScheme::DefaultColour
                                                            : BuiltinScheme::DefaultMono));
  makeCurrentColour(CCOLOUR(7));
}

}  // namespace qv
