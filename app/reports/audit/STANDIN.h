// STAND-IN, to be removed when its owner lands: the shared bar input of the
// toolkit (GETBAR). Until then a single-bar house gets "01" and any other
// house the consolidated sheet "00" once, then "99" (no bar).
#pragma once

#include <string>

#include "app/settings/SETGET.h"

namespace qv::standin {

inline std::string GETBAR(int /*mode*/) {
  static bool asked = false;
  if (HOUSETYPE() == 1) return "01";
  asked = !asked;
  return asked ? "00" : "99";
}

}  // namespace qv::standin
