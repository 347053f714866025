// The mount table and the XDG user-dirs file.
#include "platform/windows/mounts.h"

#include <sstream>

namespace qv::windows::detail {
namespace {

// Turns octal escapes back into bytes: \040 is 0*64 + 4*8 + 0 = 32, a blank. The first digit may
// only be 0 to 3, which keeps the value within one byte (\377 is 255). A backslash without three
// such digits behind it is kept as it stands.
std::string unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' &&
        s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

std::vector<Mount> parseMounts(std::string_view text) {
  std::vector<Mount> out;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string dev, path, type, opts;
    // A line with fewer than four fields is skipped; whatever follows the fourth is ignored.
    if (!(fields >> dev >> path >> type >> opts)) continue;
    // Unescaping must come after the split, or a blank inside a path would break it into two
    // fields.
    out.push_back(Mount{unescape(dev), unescape(path), type, opts});
  }
  return out;
}

bool underRemovableRoot(std::string_view path) {
  // The closing slash keeps a path such as /mnt2 from matching.
  for (std::string_view root : {"/media/", "/run/media/", "/mnt/"})
    if (path.size() > root.size() && path.substr(0, root.size()) == root) return true;
  return path == "/mnt";
}

std::string userDirsValue(std::string_view text, std::string_view variable, std::string_view home) {
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    std::string_view l(line);
    l.remove_prefix(start);
    // The "=" must follow directly, so a longer variable name that starts the same way does not
    // match. The size test comes first to keep the index in range.
    if (l.substr(0, variable.size()) != variable || l.size() <= variable.size() || l[variable.size()] != '=') continue;
    std::string_view v = l.substr(variable.size() + 1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.remove_suffix(1);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    std::string value;
    // The six characters of "$HOME/" go, slash included, because home brings its own.
    if (v.substr(0, 6) == "$HOME/") value = std::string(home) + std::string(v.substr(6));
    else if (v == "$HOME") value = std::string(home);
    else if (!v.empty() && v.front() == '/') value = std::string(v);
    else continue;  // only absolute or $HOME-relative paths are valid
    // The first line with a usable value wins; a rejected value lets the search go on.
    return value;
  }
  return {};
}

}  // namespace qv::windows::detail
