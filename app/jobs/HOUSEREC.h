// The enciphered fields of a house record (HOUSEINF.<house>): the closing date
// CLOSDATE (yyyymmdd under KEYCLOSDATE()) and the company lines NAMELINE1,
// NAMELINE2, NAMELOLD1, NAMELOLD2 (28 characters under KEYHOUSENAMES()).
// Each works on the current record of the current work area.
#pragma once

#include <string>
#include <string_view>

#include "platform/date/date.h"

namespace qv {

inline constexpr std::size_t kCompanyLineWidth = 28;

// The closing date. A record of an older version holds a plain date (a date
// field, or the eight digits unenciphered); both are read. A text that is no
// date reads as the empty date.
Date READCLOSDATE();
bool WRITECLOSDATE(Date date);

// A company line, deciphered and trimmed ("" when the field is missing).
std::string READNAMELINE(std::string_view field);
// Stores `text` padded to 28 and enciphered.
bool WRITENAMELINE(std::string_view field, std::string_view text);

}  // namespace qv
