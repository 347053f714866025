// Small text rules the screens share: fitting a text into a fixed field by
// cutting and padding, centring in a field, trimming blanks, capitals. CP1252 bytes, one
// byte a cell.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The text cut or padded with blanks on the right to exactly `width` cells.
std::string padRight(std::string_view text, int width);

// The text centred in `width` cells with blanks on both sides (the odd blank on
// the right), cut on the right when it is wider.
std::string centre(std::string_view text, int width);

// The text without leading and trailing blanks.
std::string trim(std::string_view text);

// The text with the letters a-z made capitals and every other byte as it is:
// how names from outside (archive entries, files another system wrote) are
// compared without case.
std::string upperAscii(std::string_view text);

}  // namespace qv
