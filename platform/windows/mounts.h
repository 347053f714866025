// Inside the desktop services: the text formats read from the system (the mount
// table and the XDG user-dirs file), as pure functions for the tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::windows::detail {

struct Mount {
  std::string device, path, type, options;
};
// The lines of /proc/self/mounts ("dev path type options 0 0", blanks and the like
// written as octal escapes such as \040).
std::vector<Mount> parseMounts(std::string_view text);
// Under /media/, /run/media/ or /mnt (the roots where removable media are mounted).
bool underRemovableRoot(std::string_view path);
// The folder that user-dirs.dirs text gives for a variable ("XDG_DESKTOP_DIR"), with
// $HOME replaced by home (which ends in "/"); "" when the file does not name it.
std::string userDirsValue(std::string_view text, std::string_view variable, std::string_view home);

}  // namespace qv::windows::detail
