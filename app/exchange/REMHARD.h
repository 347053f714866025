// Removing old backups from the hard-disk backup folder: one archive at a time
// by house and stock date, or every job archive older than a date. Only job
// archives "<house>-<yyyymmdd>.QVB" in their house's folder are ever removed:
// catalogues, master copies, master archives and anything else stay.
#pragma once

#include <string>
#include <vector>

#include "platform/date/date.h"

namespace qv {

// "Remove <location> Backups": by house number or by date.
void REMOVEHARD();
void REMHARDHOUSE();
void REMHARDDATES();

// The job archives under `root` (one folder per house) dated before `cutoff`,
// as full paths in name order.
std::vector<std::string> OLDBACKUPS(const std::string& root, Date cutoff);

// The cut-off a removal by date starts from: the same day and month five years
// before `today` (28 February for a 29th).
Date REMOVALCUTOFF(Date today);

// Removes a file: 0, or the system's error with the message that names the
// file and the error.
int REMOVEBACKUPFILE(const std::string& path, const std::string& shownName, std::string* message);

}  // namespace qv
