// The support and data-exchange settings (contact lines, update host, cloud
// upload host, account and folder, sender id), which have no built-in values: an
// installation receives them in SUPPORT.TXT in its settings folder, one
// NAME=value line each, "#" starting a comment line. Only the names of SETGET.def's
// QV_SUPPORT rows are taken; the FTP password never comes from a plain file.
#pragma once

#include <string>

namespace qv {

// Reads SETTINGS() + "SUPPORT.TXT" into the settings (values trimmed; names in
// any case). A missing file changes nothing; a line naming no support setting is
// reported as a notice and skipped (quietly, without `notices`). False when the
// file exists but cannot be read.
bool LOADSUPPORT(bool notices = true);

}  // namespace qv
