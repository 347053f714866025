// The process-wide settings start-up fixes once the window is up: deleted records
// hidden, the cursor off, the backup and data folders made, and the printing kit
// initialised (with a box when nothing can be printed).
#pragma once

namespace qv {

void INITIALSETTINGS();

}  // namespace qv
