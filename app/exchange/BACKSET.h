// The backup settings screen: which mounted removable drive takes the external
// backups (its folder "QVSQ Backup Files/"), and the BIOS Compatibility Mode
// that skips the drive checks. Stored in DEFAULTS.DAT and at once in the live
// settings.
#pragma once

#include <string>
#include <vector>

#include "platform/windows/windows.h"

namespace qv {

void BACKUPSETTINGS();

// The drives offered: mounted removable drives that are ready and writable.
std::vector<windows::Drive> BACKUPDRIVES();
// "<label> (<mount point>)", padded to 31.
std::string DRIVECHOICE(const windows::Drive& drive);

// Stores a drive as the external backup drive, hard-disk backups on, and the
// mode, in DEFAULTS.DAT and the live settings. False (nothing stored) when the
// drive's folder name does not fit the table or the table cannot be written.
bool STOREBACKUPDRIVE(const std::string& mountPoint, bool biosMode);

}  // namespace qv
