// Quantities in whole units and twelfths ("5:6" is five and six twelfths, stored
// as 5.5). Owns the exact conversion between the stored decimal and whole units
// with twelfths, the rule that decides whether a category shows twelfths or
// decimals, the texts a quantity takes on screen and on print, and showing and
// reading a quantity on the screen. Quantities are always stored as decimals;
// nothing here writes a table (without a mode given, the current record's item
// code names the category).
#pragma once

#include <optional>
#include <string>

namespace qv {

// Width of the whole-units part of a quantity field unless a caller says otherwise.
inline constexpr int kDozenWidth = 4;
// Yield assumed when a caller gives none: a unit of twelve measures.
inline constexpr double kDozenYield = 12;

// A quantity split into whole units and twelfths. `whole` is 0 for quantities
// between -1 and 1, so the sign of such a quantity is only in the decimal itself.
struct Dozens {
  int whole = 0;
  int twelfths = 0;  // 0..11, never negative
  bool operator==(const Dozens&) const = default;
};

// The stored quantity as whole units and twelfths: rounded to hundredths, the
// fraction rounded to whole twelfths; 12 twelfths carry into the whole part away
// from zero (5.97 -> 6:0, -0.97 -> -1:0).
Dozens DECTODOZ(double quantity);

// The decimal that whole units and twelfths stand for; the twelfths count with the
// sign of the whole part, and a negative zero whole part ("-0") negates the result.
double DOZTODEC(int whole, int twelfths, bool negativeZero = false);

// True when a quantity of this category mode and item yield is shown as twelfths:
// mode 2, or mode 3 or 4 for an item of yield 12.
bool ISDOZENFORM(int mode, double yield = kDozenYield);

// Decimals of the decimal form: 1 for tenths (modes 0 and 3), 2 for hundredths.
int DOZENDECIMALS(int mode);

// Quantity mode of the category an item code belongs to (its first two digits),
// from the open house's FRACTION array; tenths when the code names no category.
int ITEMQTYMODE(const std::string& itemcode);

// The w + 3 cells a quantity shows on screen. Twelfths: whole units right-aligned
// in w cells ("-0" for a negative quantity under one unit), ":" and the twelfths
// left-aligned in two cells; a quantity with no whole units and no twelfths shows
// only its "-0" mark, if any. Decimals: "@Z" form with w integer places, blank when
// zero, a trailing blank cell for tenths.
std::string SAYDOZENTEXT(double quantity, int width = kDozenWidth, int mode = 2,
                         double yield = kDozenYield);

// The text a quantity prints, unpadded: "<whole>:<twelfths>" (nothing when both
// are 0), or the decimal form as on screen without its trailing blank cell. The
// printer aligns twelfths on their ":" and decimals on their point.
std::string PRINTDOZENTEXT(double quantity, int width = kDozenWidth, int mode = 2,
                           double yield = kDozenYield);

// Shows a quantity at a position: SAYDOZENTEXT in `colour` (default the current
// colour), a tenths form's trailing cell in colour slot 1. Without a mode, the
// mode of the current record's ITEMCODE category.
void SAYDOZEN(double quantity, int row, int col, int width = kDozenWidth,
              std::optional<int> mode = std::nullopt, double yield = kDozenYield,
              std::optional<std::string> colour = std::nullopt);

// Reads a quantity at a position and answers the new value (the old one after
// Esc). Twelfths: the whole units are typed ("-0" for a negative quantity under
// one unit), "." moves to the twelfths, which must be 0 to 11. Decimals: the
// "@Z" picture of the mode. Without a mode, the mode of the current record's
// ITEMCODE category. The result is shown in colour slot 11 unless `keepColour`.
double READDOZEN(double quantity, int row, int col, int width = kDozenWidth,
                 std::optional<int> mode = std::nullopt, bool keepColour = false,
                 double yield = kDozenYield);

// Posts a quantity into the whole-units part of the twelfths entry being read
// (GETDOZEN() is set while it is): the part takes `whole` ("-0" with
// negativeZero) and the entry goes on in its twelfths part with `twelfths`
// typed, as though the keys had been pressed. Nothing without such an entry.
// The calculator's Exit & Post.
void POSTDOZENS(int whole, int twelfths, bool negativeZero);

// The picture of the decimal form: "@Z" + w digits + ".9" (tenths) or ".99".
std::string DOZENPICTURE(int mode, int width = kDozenWidth);

}  // namespace qv
