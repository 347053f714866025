/*
 * Fills the support settings from lines of text by looking each name up in a table of setters
 * generated from SETGET.def. LOADSUPPORT reads the file once from top to bottom, hands each
 * recognised value straight to its setter and collects the numbers of the lines it cannot use.
 * Those go to reportIgnored as one list after the loop.
 */
#include "app/settings/SUPPORT.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <system_error>
#include <vector>

#include "app/settings/SETFOLDR.h"
#include "app/settings/SETGET.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace {

using Setter = std::function<void(const std::string&)>;

// The key is the QV_SUPPORT row's name as text and the setter calls the function of that name, so
// a new row is picked up without an edit here. Row names must be upper case, because LOADSUPPORT
// upper-cases a name before looking it up.
const std::map<std::string, Setter>& supportSetters() {
  static const std::map<std::string, Setter> setters = {
#define QV_SUPPORT(NAME) {#NAME, [](const std::string& v) { NAME(v); }},
#include "app/settings/SETGET.def"
  };
  return setters;
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// One notice for all the lines that name no support setting, however many: a
// file of junk must not give a box per line at every start. The lines themselves
// are not repeated: one may hold a secret typed in the wrong place.
void reportIgnored(const std::string& path, const std::vector<int>& lines) {
  constexpr std::size_t kListed = 5;
  if (lines.empty()) return;
  if (lines.size() == 1) {
    SETTINGSNOTICE("Quorvel", path + ", line " + std::to_string(lines[0]) +
                                  ":\r\nnot a support setting; the line is ignored.");
    return;
  }
  std::string listed;
  for (std::size_t i = 0; i < lines.size() && i < kListed; ++i)
    listed += (i ? ", " : "") + std::to_string(lines[i]);
  if (lines.size() > kListed) listed += ", ...";
  SETTINGSNOTICE("Quorvel", path + ":\r\n" + std::to_string(lines.size()) +
                                " lines are not support settings and are ignored (lines " + listed +
                                ").");
}

}  // namespace

bool LOADSUPPORT(bool notices) {
  const std::string path = SETTINGS() + "SUPPORT.TXT";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (notices) SETTINGSNOTICE("Quorvel", "Unable to read " + path);
    return false;
  }
  int lineNo = 0;
  std::vector<int> ignored;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    // The stream is opened in binary, so a file with CR LF line ends leaves the CR on each line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string text = trim(line);
    if (text.empty() || text[0] == '#') continue;
    const auto eq = text.find('=');
    // The first '=' splits the line, so a value may contain more of them: "name = a=b" gives NAME
    // and "a=b".
    const std::string name = eq == std::string::npos ? text : upper(trim(text.substr(0, eq)));
    const auto setter = supportSetters().find(name);
    if (eq == std::string::npos || setter == supportSetters().end()) {
      ignored.push_back(lineNo);
      continue;
    }
    setter->second(trim(text.substr(eq + 1)));
  }
  if (notices) reportIgnored(path, ignored);
  return true;
}

}  // namespace qv
