// The newest copy of a house's linked master files travels with its backups:
// after a backup, and after a restore from external media, the master is
// exchanged between the data folder and the roots of the backup folders, the
// newer copy winning (NEWERWINS).
#pragma once

#include <string>

namespace qv {

// Exchanges the master linked by house `house` (its product master, else its
// description master) with BACKDISK() and, when hard-disk backups are on,
// HARDBACKDISK(). Nothing for a house without a linked master.
void MASTERUPDATE(const std::string& house);

// The newer of `dataFile` and `twin` (with its index beside it: `dataIndex`
// and `twinIndex`, when given) is copied over the other; the same time copies
// nothing. `label` names the file in the prompt ("Product", "Description",
// "Settings").
void MASTERCOPY(const std::string& dataFile, const std::string& twin, const std::string& dataIndex,
                const std::string& twinIndex, const std::string& label);

}  // namespace qv
