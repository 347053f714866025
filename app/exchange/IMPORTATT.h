// The start-up import of job attachments: each archive on the Desktop (and the
// one named on the command line) safely extracted into a fresh scratch folder
// of its own, checked whole, and merged so that the newer copy of each house
// and master wins. An archive that cannot be read stays on the Desktop with its
// message; one that was merged or declined is deleted from it afterwards.
//
// A local house is replaced only when the incoming closing date is not
// earlier, after asking, after backing it up into the hard-disk backup folder,
// and through the shared swap (FILESWAP.h), so a stop at any moment leaves the
// old house or the imported one. Nothing of an archive is written outside the
// data folder's scratch folders but the checked names of its own sets.
#pragma once

#include <string>
#include <vector>

namespace qv {

// The line of one house as the import screen shows it, from the house number
// on: "012 31/01/24 - THE CROWN              - Extracted - Hard Disk Backup Done".
struct ImportedHouse {
  std::string house, line;
  bool replaced = false;
};
struct ImportResult {
  std::vector<std::string> messages;  // archives that could not be imported, and why
  std::vector<ImportedHouse> houses;
};

// Imports the archives of `archives` (file names on the Desktop CDESKTOP()) and
// the command-line archive (`arguments`' first, when it names a ".QVB" file,
// copied to the Desktop first). HOUSE() becomes the house imported last.
ImportResult IMPORTATTACHMENTS(const std::vector<std::string>& arguments, const std::vector<std::string>& archives);

}  // namespace qv
