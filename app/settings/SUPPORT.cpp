#include "app/settings/SUPPORT.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <system_error>

#include "app/settings/SETFOLDR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/TEXTUTIL.h"

namespace qv {
namespace {

using Setter = std::function<void(const std::string&)>;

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

}  // namespace

bool LOADSUPPORT() {
  const std::string path = SETTINGS() + "SUPPORT.TXT";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SETTINGSNOTICE("Quorvel", "Unable to read " + path);
    return false;
  }
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string text = trim(line);
    if (text.empty() || text[0] == '#') continue;
    const auto eq = text.find('=');
    const std::string name = eq == std::string::npos ? text : upper(trim(text.substr(0, eq)));
    const auto setter = supportSetters().find(name);
    if (eq == std::string::npos || setter == supportSetters().end()) {
      // The line itself is not repeated: it may hold a secret typed in the wrong place.
      SETTINGSNOTICE("Quorvel", path + ", line " + std::to_string(lineNo) +
                                    ":\r\nnot a support setting; the line is ignored.");
      continue;
    }
    setter->second(trim(text.substr(eq + 1)));
  }
  return true;
}

}  // namespace qv
