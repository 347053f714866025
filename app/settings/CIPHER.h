// The one symmetric text cipher of the program's enciphered fields (company lines,
// closing dates). The same call enciphers and deciphers. Its keys are settings
// (KEYDEFNAMES, KEYHOUSENAMES, KEYCLOSDATE in SETGET.def), never literals here.
//
// It keeps a value's length and its blanks, and maps printable bytes to printable
// bytes of the same range, so an enciphered value fits its C field, survives the
// field's blank padding and trimming, and a blank field stays blank. It hides the
// text from a casual look at the file; it is not protection against an attacker.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// text enciphered (or deciphered) under key. An empty key leaves the text as it is.
std::string CIPHER(std::string_view text, std::string_view key);

// For a field of `width` characters: the value padded with blanks to the width (or
// cut to it), then enciphered.
std::string ENCIPHERFIELD(std::string_view value, std::size_t width, std::string_view key);

// A stored field deciphered and trimmed of leading and trailing blanks.
std::string DECIPHERFIELD(std::string_view stored, std::string_view key);

}  // namespace qv
