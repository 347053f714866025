// Private to platform/forms: a picture string taken apart, and the character
// rules that the transform and the field editor share. Nothing outside this
// layer includes it.
#pragma once

#include <string>
#include <string_view>

namespace qv::forms::detail {

// "@<functions> <template>" or a bare template. Function letters may be in
// either case; "S" takes the digits that follow it.
struct Picture {
  bool zeroBlank = false;       // Z
  bool upper = false;           // !
  bool clearOnFirstKey = false; // K
  bool date = false;            // D
  bool british = false;         // E: dates dd/mm, numbers with "," as the decimal point
  bool leftAlign = false;       // B
  bool insertLiterals = false;  // R: template literals shown, never stored
  bool plainNumber = false;     // N
  bool yesNo = false;           // Y
  bool debit = false;           // X: " DB" after a negative number
  int scrollWidth = 0;          // S<n>: cells shown (0: the whole value)
  std::string tmpl;             // the template part
};

Picture parsePicture(std::string_view picture);

// Template characters that stand for one character of the value (all others are
// literals).
bool isTemplateChar(char c);
// Positions of a numeric template that hold a digit.
inline bool isDigitSlot(char c) { return c == '9' || c == '#'; }

// Code page 1252 letters and their upper case.
bool isLetter(unsigned char c);
unsigned char toUpper(unsigned char c);
std::string toUpper(std::string_view text);

// Whether `c` may stand at a position whose template character is `slot` in a
// text value (after upper-casing where the slot or picture asks for it).
bool allowedInText(char slot, unsigned char c);

// The template a number is shown with when the picture has none: ten integer
// positions, and two decimals when `decimals` is negative and the value is not
// whole (or exactly `decimals` when it is 0 or more).
std::string defaultNumberTemplate(double value, int width = 0, int decimals = -1);

// The numeric template's decimal point, or npos.
std::size_t decimalPoint(std::string_view tmpl);

std::string formatText(std::string_view text, const Picture& pic);
std::string formatNumber(double value, const Picture& pic, std::string_view tmpl);

}  // namespace qv::forms::detail
