// The audit report file of a house, AREPFILE.<house> in the data folder: the
// auditor's free text in code page 1252, lines ending CR LF, a line whose first
// non-blank characters are "<h>" a heading. Every reader and writer of the file
// goes through here; a write replaces the file whole (a scratch copy renamed
// over it), so a failed write leaves the old text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Characters a printed line holds, and the tab stops of the print.
inline constexpr int kAuditLineLength = 69;
inline constexpr int kAuditTabSize = 5;

// AREPFILE.<house> of the data folder.
std::string AREPPATH(std::string_view house);
// The file's text; nullopt when it does not exist (`missing` true) or cannot be
// read (`missing` false).
std::optional<std::string> READAREP(std::string_view house, bool* missing = nullptr);
// Writes the text as the whole file; false (and the old file untouched) when it
// could not be written or the house number is not a valid one.
bool WRITEAREP(std::string_view house, std::string_view text);

// The text as printed lines: tabs expanded, each line wrapped at word boundaries
// to 69 characters and right-trimmed, trailing lines that are empty or a bare
// "<h>" dropped.
std::vector<std::string> WRAPAUDITTEXT(std::string_view text);
// WRAPAUDITTEXT of the open house's file; empty when there is none.
std::vector<std::string> MAKEAUDREP();

// Whether a printed line is a heading ("<h>" or "<H>" after leading blanks).
bool ISAUDITHEADING(std::string_view line);
// What a new period keeps of the text: its heading lines, each followed by two
// empty lines.
std::string AUDITHEADINGSONLY(const std::vector<std::string>& lines);

}  // namespace qv
