// The auditor's free-text audit report of the open house: the editor screen
// (Main Menu item 5) over AREPFILE.<house>, with its side help and cursor
// position, and the hook that turns its keys and clicks into save and cancel.
// The file itself is read and written by app/jobs/AREPFILE.
#pragma once

#include "platform/editor/editor.h"

namespace qv {

// Reads the file (a missing one gives an empty text), edits it and writes it
// back when the auditor saves. An abandoned edit writes nothing.
void AUDITREPORT();

// The editor's hook: position and mode on the right of the box; Alt+S and a
// click on "Save & Exit" save, Alt+C, Esc and a click on "Cancel & Exit"
// abandon (after a question when the text was changed); Alt+W and Ctrl+W do
// nothing here.
editor::Answer USERFUNC(const editor::HookCall& call);

// The cursor's line as page and row (40 lines to a page) and its column.
void SHOWPRC(int line, int column);

}  // namespace qv
