// Text as the workbook files carry it. The program holds code page 1252 bytes;
// a workbook is UTF-8 (XML's default encoding, so its declaration names none).
// Markup characters are escaped in element text and attribute values alike, and
// what XML 1.0 cannot carry is left out rather than written as a broken file.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Code page 1252 as UTF-8. The control bytes XML 1.0 forbids (below 0x20 other
// than tab, line feed and carriage return) and the five bytes code page 1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are dropped.
std::string XMLUTF8(std::string_view cp1252);

// XMLUTF8 with "&", "<", ">", the double quotation mark and the apostrophe
// written as "&amp;", "&lt;", "&gt;", "&quot;" and "&#039;".
std::string XMLESCAPE(std::string_view cp1252);

// An attribute as the workbook writes it: name="escaped value".
std::string XMLATTR(std::string_view name, std::string_view value);

}  // namespace qv
