// What a house's stored figures go through when its categories change: the
// conversion of a category's quantities when its quantity mode changes, and the
// swap of two category numbers through every table that carries item codes.
// Both work on the open house's tables in their standard work areas.
#pragma once

#include <string>

namespace qv {

// A category (or bar) number as its two-digit code: 5 gives "05".
std::string twoDigits(int number);

// The five quantity-mode texts of the category screens, by mode 0..4.
const std::string& MODETEXT(int mode);
// The mode a text names: the three switches it sets ("Twelfths", "Hundredths",
// "Tenths" in it), read back as the category table is read.
int MODEOFTEXT(const std::string& text);
struct ModeSwitches {
  bool dozens = false, hundredths = false, tenths = false;
};
ModeSwitches SWITCHESOFTEXT(const std::string& text);

// How the quantities of a category's lines change when its mode goes from
// `oldMode` to `newMode`.
enum class QtyChange { None, ToTwelfths, ToTenths, ToHundredths };
enum class LinesConverted { None, All, YieldTwelve, YieldNotTwelve };
struct ModeConversion {
  QtyChange change = QtyChange::None;
  LinesConverted lines = LinesConverted::None;
  bool costs = false;  // the line's values at cost are worked out again
  bool operator==(const ModeConversion&) const = default;
};
ModeConversion MODECONVERSION(int oldMode, int newMode);

// A quantity rounded to the nearest twelfth: whole part + ROUND(fraction x 12) / 12.
double NEARESTTWELFTH(double quantity);

// Converts the transaction (area 1), credit (area 8) and, when open, cellar-ledger
// (area 5) lines of category `group` ("01".."20") for a mode change, and works
// their sales out again (products in area 2 give yields and costs). Every line of
// the category is rewritten even when no quantity changes.
void CONVERTCATEGORY(const std::string& group, int oldMode, int newMode);

// Marks every bar of the bars table (area 3) not calculated.
void MARKBARSNOTCALCULATED();

// Exchanges categories a and b ("01".."20") throughout the open house: their
// records in the categories table (target GP% stays with the number), and the
// item codes of products, transaction lines and, for a liquor house, credit
// lines, purchases, PLU records and (house type 2) the cellar ledger. Deleted
// records are included. Marks every bar not calculated.
void SWAPCATEGORIES(const std::string& a, const std::string& b);

}  // namespace qv
