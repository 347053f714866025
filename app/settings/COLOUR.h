// The colour scheme: the 17 colour slots (CCOLOUR 1..17) that every screen draws
// in, built from a scheme of 13 colours: the SCREEN.COL record named by DEFSCREEN,
// else a built-in scheme. The "Screen Colours" screen that edits the "USER"
// record is COLSCRN.h. Only this module turns scheme colours into slot colours.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qv {

// The 13 colours of a scheme (fields COLOURCL1..COLOURCL13), element 0 = COLOURCL1.
using ColourScheme = std::array<std::string, 13>;

enum class BuiltinScheme {
  DefaultColour,  // no record matches, colour screen
  DefaultMono,    // no record matches, monochrome screen
  Colour1,        // Alt+1 .. Alt+5 on the colour screen
  Colour2,
  Mono1,
  Mono2,
  LcdGreyscale,
};
const ColourScheme& BUILTINSCHEME(BuiltinScheme which);

// The 16 colours offered, in key order A to P.
struct ColourChoice {
  char key;          // 'A' .. 'P'
  const char* name;  // as the screen shows it: "Black", "L Blue", ...
  const char* code;  // "N", "B+", ...
};
const std::array<ColourChoice, 16>& COLOURCHOICES();
// The choice whose code is `code` exactly; nullptr for a code not among the 16.
const ColourChoice* FINDCOLOUR(std::string_view code);

// Fills CCOLOUR 1..17 from the scheme (slot 18 is left alone).
void SETCOLOURSLOTS(const ColourScheme& scheme);

// Loads the scheme named DEFSCREEN() from SCREEN.COL in the settings folder (the
// built-in colour scheme when no record has that name), fills the slots and makes
// slot 7 the current colour. Closes all tables before and after. A missing or
// damaged SCREEN.COL is put back from the program's copy, with a notice.
void OBTAINCOLOUR();

}  // namespace qv
