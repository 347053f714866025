// The process-wide settings start-up fixes once the window is up: deleted records
// hidden, the cursor off, the backup and data folders made (the backups of the
// application-data folder moved into the OneDrive one when there is one), and
// the printing kit initialised; and the note start-up shows when the printer is the output device
// but no printer queue is installed.
#pragma once

#include <functional>
#include <string>

namespace qv {

// What a move of the old backups came to.
struct BackupMove {
  int folders = 0, files = 0;  // moved
  int left = 0;                // files that could not be moved (they stay where they were)
};

// Moves the backups of `from` (a house folder each, and loose files) into `to`:
// each house folder's files into a folder of the same name there, replacing
// files of the same name. Folders of two characters or less, links and
// anything that is neither a file nor a folder stay. A folder is removed only
// once it is empty, so a file that could not be moved is never lost.
// `moved` is told the counts after each file.
BackupMove MOVEOLDBACKUPS(const std::string& from, const std::string& to,
                          const std::function<void(const BackupMove&)>& moved = {});

// Answers whether the printing kit found a printer queue.
bool INITIALSETTINGS();

// Once the program settings are loaded: without a printer queue, and only while
// the output device is the printer, a note says that reports go to a PDF file or
// the preview (F8). PDF and preview need no printer, so nothing else is said; a
// print sent to a missing printer still meets the print kit's printer error.
void PRINTERNOTE(bool printerFound);

}  // namespace qv
