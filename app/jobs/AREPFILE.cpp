/*
 * Reads, replaces and lays out the text of a house's audit report. Both file operations refuse an
 * invalid house number before building a path from it. The print side goes from the stored text to
 * wrapped lines, and the heading functions work on such lines.
 */
#include "app/jobs/AREPFILE.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/jobs/FILESWAP.h"
#include "app/jobs/JOBFILES.h"
#include "app/settings/SETGET.h"
#include "platform/editor/editor.h"

namespace qv {

namespace fs = std::filesystem;

namespace {
std::string withoutTrailingBlanks(std::string text) {
  // On a text of blanks only, the search gives npos, which plus 1 is 0, so everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}
}  // namespace

std::string AREPPATH(std::string_view house) { return DATAPATH("AREPFILE." + std::string(house)); }

std::optional<std::string> READAREP(std::string_view house, bool* missing) {
  if (missing) *missing = false;
  if (!HOUSENUMBEROK(house)) return std::nullopt;
  const std::string path = AREPPATH(house);
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    // If the existence test itself failed, the file is not reported as missing.
    if (missing) *missing = !ec;
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool WRITEAREP(std::string_view house, std::string_view text) {
  if (!HOUSENUMBEROK(house)) return false;
  const std::string path = AREPPATH(house);
  const std::string scratch = path + ".new";
  std::error_code ec;
  {
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      fs::remove(scratch, ec);
      return false;
    }
  }
  // The contents must be on disk before the rename, or a power cut could leave the new name on an
  // incomplete file.
  if (!syncPath(scratch)) {
    fs::remove(scratch, ec);
    return false;
  }
  fs::rename(scratch, path, ec);
  if (ec) {
    fs::remove(scratch, ec);
    return false;
  }
  // Syncs the folder so that the rename lasts too. Its result is not used, as the file has already
  // been replaced.
  syncPath(fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path());
  return true;
}

std::vector<std::string> WRAPAUDITTEXT(std::string_view text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  for (const std::string& hard : editor::splitLines(text)) {
    // Tabs are expanded first, because the wrapped pieces are positions in the expanded line.
    const std::string line = editor::expandTabs(hard, kAuditTabSize);
    for (const editor::Piece& p : editor::wrap(line, kAuditLineLength))
      lines.push_back(withoutTrailingBlanks(line.substr(static_cast<size_t>(p.start), static_cast<size_t>(p.length))));
  }
  while (!lines.empty() && (lines.back().empty() || lines.back() == "<h>")) lines.pop_back();
  return lines;
}

std::vector<std::string> MAKEAUDREP() {
  const auto text = READAREP(HOUSE());
  return text ? WRAPAUDITTEXT(*text) : std::vector<std::string>{};
}

bool ISAUDITHEADING(std::string_view line) {
  const auto first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const std::string_view rest = line.substr(first);
  return rest.starts_with("<h>") || rest.starts_with("<H>");
}

std::string AUDITHEADINGSONLY(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    const auto first = line.find_first_not_of(' ');
    if (first != std::string::npos && std::string_view(line).substr(first).starts_with("<h>"))
      text += line + "\r\n\r\n\r\n";
  }
  return text;
}

}  // namespace qv
