// The synchronisation of the hard-disk backup folder with the external backup
// folder: a two-way copy of every backup file, the newer copy winning, with
// counters, a progress bar and the log "log.txt" in the hard-disk backup folder.
//
// Files pair by sub-folder and name, without case, so a master copy kept in two
// house folders is two pairs, and an older copy never lands on a newer one
// (NEWERWINS decides). Links are never followed, and part-files left by a copy
// that was cut short take no part.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace qv {

// One backup file of either side.
struct SyncEntry {
  std::string name;    // file name
  std::string folder;  // "<sub-folder>/", or "" for the root
  std::string path;    // full path
  std::uint64_t size = 0;
  files::FileTime time;
};

// The files of one side. The sub-folders (one level, names of three characters
// or more, not "HOU" or "DES", on the external side not "Settings") come first
// in name order with their files in name order, then the root's files whose
// names are longer than eight characters.
std::vector<SyncEntry> SYNCLIST(const std::string& root, bool external);

enum class SyncMove { ExtToHd, HdToExt, Same };

// One comparison: the file on either side (one may be missing) and the move.
struct SyncStep {
  std::optional<SyncEntry> ext, hd;
  SyncMove move = SyncMove::Same;
};

// The comparisons in order: each external file with its hard-disk partner (or
// alone), then the hard-disk files left over.
std::vector<SyncStep> SYNCPLAN(const std::vector<SyncEntry>& external, const std::vector<SyncEntry>& hardDisk);

// Menu item "Synchronise <location> Backups & External Media Backups".
void COMBINEHARD();

}  // namespace qv
