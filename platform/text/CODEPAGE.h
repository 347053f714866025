// Code page 1252 and UTF-8: the one place the program's text meets the
// outside's. Text in tables, settings and memory is code page 1252, a byte a
// character; the terminal, the window's font, PDF text, workbooks and file
// names on disk are UTF-8.
//
// File names. A path is held as the disk holds it (UTF-8 bytes): the folders
// the environment gives (HOME, the XDG folders) arrive that way and pass to the
// file system unchanged, whatever characters they hold. Program text that
// becomes part of a file name (a report title, a house name, a picture's name
// from the settings) is converted once, with `diskName`, where the name is
// joined to its folder; a path shown on the screen or printed is converted
// once with `shownName`. Converting a whole path again would turn a folder such
// as /home/josé into /home/josÃ©.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv::text {

// The Unicode code point of a code page 1252 byte; 0 for the five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D). Control bytes map to
// themselves: each edge decides what it shows for them.
char32_t unicodeOf(unsigned char byte);
// The code page 1252 byte of a code point, nothing when the code page has none.
std::optional<unsigned char> cp1252Of(char32_t codePoint);

// A code point appended to UTF-8 text.
void appendUtf8(std::string& out, char32_t codePoint);

// Code page 1252 text as UTF-8; an undefined byte becomes "?".
std::string toUtf8(std::string_view cp1252);
// UTF-8 text as code page 1252; a character the code page lacks, or a byte that
// is not valid UTF-8, becomes "?".
std::string fromUtf8(std::string_view utf8);

// A name in program text as the disk holds it (toUtf8), and a name or path from
// the disk as program text to show (fromUtf8). See the file names note above.
inline std::string diskName(std::string_view cp1252) { return toUtf8(cp1252); }
inline std::string shownName(std::string_view onDisk) { return fromUtf8(onDisk); }

}  // namespace qv::text
