// The process-wide settings start-up fixes once the window is up: deleted records
// hidden, the cursor off, the backup and data folders made, and the printing kit
// initialised; and the note start-up shows when the printer is the output device
// but no printer queue is installed.
#pragma once

namespace qv {

// Answers whether the printing kit found a printer queue.
bool INITIALSETTINGS();

// Once the program settings are loaded: without a printer queue, and only while
// the output device is the printer, a note says that reports go to a PDF file or
// the preview (F8). PDF and preview need no printer, so nothing else is said; a
// print sent to a missing printer still meets the print kit's printer error.
void PRINTERNOTE(bool printerFound);

}  // namespace qv
