// The job restore: a house's files put back from one of its dated archives (or
// a master's from its master archive), and the house made ready for use.
//
// The archive is tested whole and extracted into a scratch folder of the data
// folder; the set is checked (this house's record, only the house's own file
// names, a data-file version this program knows) and only then swapped in for
// the house's files as one step (FILESWAP). A broken, foreign or newer archive,
// a Cancel, a full disk or a killed program leaves the house as it was.
#pragma once

#include <filesystem>
#include <string>

namespace qv {

// Without a code asks for any valid house number; with one restores that
// master. `fromHardDisk` takes the archives from HARDBACKDISK() instead of
// BACKDISK(), with no drive check and no refresh of the hard-disk twin.
void RESTJOB(const std::string& masterCode = "", bool fromHardDisk = false);
// The restore of a house (or master) already chosen, from its confirmation on.
void RESTOREHOUSE(const std::string& code, bool master, bool fromHardDisk);

// The checked restore of one archive into the data folder, without any screen:
// extract, check, swap. Answers "" on success, else what was wrong (nothing
// was changed). For a house `code` is its number, for a master its code.
std::string RESTOREARCHIVE(const std::string& archive, const std::string& code, bool master);

// Checks an extracted house set before it may replace the house: its house
// record is there, is this house's, and carries no newer data-file version
// than the program's. "" when sound, else what is wrong ("it holds no house
// record of House 012").
std::string CHECKHOUSESET(const std::filesystem::path& scratch, const std::string& house);
// The same for a master set: its PRODFILE (or DESCFILE) is there.
std::string CHECKMASTERSET(const std::filesystem::path& scratch, const std::string& code);

}  // namespace qv
