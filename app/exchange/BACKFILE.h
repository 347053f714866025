// What the backup, restore and exchange tasks share: the copy with a size check
// (COPYFILE), the newer-wins rule of two copies of a file, the progress rows of
// their screens, the check of the external backup drive (DISKCONTINUE), the
// names of job and master archives, and the texts that name drives and space.
//
// The external backup folder BACKDISK() is a folder "QVSQ Backup Files/" on a
// mounted drive; the drive is ready only while its mount point is mounted and
// writable only while it is not mounted read-only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/jobs/ARCHNAME.h"
#include "platform/date/date.h"
#include "platform/files/files.h"

namespace qv {

// ---------------------------------------------------------------- copies
// Copies a file byte for byte through a part-file beside the target, with the
// source's modification time, then commits all open tables. 0 on success, -1 on
// a failed copy (the target is then as it was). A copy whose size is not the
// source's is reported in the box "Source file ... may not have copied
// correctly onto target ..."; other failures are left to the caller's message,
// with the system error in LASTCOPYERROR().
int COPYFILE(const std::string& source, const std::string& target);
int LASTCOPYERROR();

// The newer-wins rule of every place where two copies of a file meet: -1 when
// `a` is older than `b`, 1 when newer, 0 when they count as the same. Times
// within 2 seconds are the same (FAT drives and ZIP archives keep times to 2
// seconds); a missing file is older than any file.
int NEWERWINS(files::FileTime a, files::FileTime b);
int NEWERWINS(const std::string& a, const std::string& b);

// ---------------------------------------------------------------- progress rows
// Let c be half the last column number. The text at (row, c-20); ".... Done" or
// ".... Fail" at (row, c+13) (the last row written when none is given);
// ".. Queued" there. All in colour slot 8, the cursor hidden.
void SHOWPROGRESS(int row, const std::string& text);
void SHOWPROGRESS(int row, bool done);
void SHOWPROGRESS(bool done);
void SHOWQUEUED(int row);

// ---------------------------------------------------------------- the drive
// The mount point of the external backup drive, from BACKDISK() ("" when none
// is set up).
std::string BACKUPDRIVE();
// How messages name the drive: "<label> (<mount point>)".
std::string DRIVENAME();
// Makes sure the external backup drive is mounted and writable, asking with
// Retry/Cancel while it is not. True at once with `skip` or in BIOS
// Compatibility Mode (NONINTEL()). False when cancelled.
bool DISKCONTINUE(bool skip = false);

// "Error" followed by the number right-aligned in ten characters.
std::string ERRORTITLE(int error);
// "The system replied with error <n> (<text>)".
std::string SYSTEMERRORTEXT(int error);

// Free space in the largest unit of which it holds one (TiB three decimals,
// GiB and MiB two, KiB one), the number cut to five characters:
// 123,456,789,012 bytes "114.9 GiB".
std::string SPACETEXT(std::uint64_t bytes);

// ---------------------------------------------------------------- archive names
// Job archives: JOBARCHIVENAME and JOBARCHIVEDATE (app/jobs/ARCHNAME.h).
// A description master code ("MA3": the last character a digit 1 to 9).
bool ISDESCMASTER(std::string_view code);
// "<code>-MASTDESC.QVB" for a description master, else "<code>-MASTPROD.QVB".
std::string MASTERARCHIVENAME(std::string_view code);
// The catalogue of a house folder: "HOUSE<house>.DBF".
std::string CATALOGUENAME(std::string_view house);

// The files of the data folder that belong to a house or master code: every
// name with that extension, and the commit journal beside any of them
// ("TRANFILE.012.journal").
std::vector<std::string> CODEFILES(const std::string& code);

// The closing date of the house record open in the current work area
// (deciphered when stored enciphered).
Date CLOSINGDATE();

}  // namespace qv
