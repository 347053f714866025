// The Disk Utilities menu of the Opening Menu: everything that handles jobs as
// files, and the menus of the backups kept in the hard-disk backup folder and
// of the configuration backup.
#pragma once

namespace qv {

// Loops until Esc.
void DISKMENU();

// "Configuration Backup/Restore": the configuration backup and restore. Loops
// until Esc.
void CONFBACKMENU();

// "Backups on <location>": restore from and remove backups of the hard-disk
// backup folder. Loops until Esc.
void HARDDISKMENU();

}  // namespace qv
