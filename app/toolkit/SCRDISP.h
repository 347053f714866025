// A paged display of text rows under column headings (SCREENLINE's columns),
// read with PgUp/PgDn until the user leaves.
#pragma once

#include <string>
#include <vector>

#include "app/toolkit/FRAME.h"

namespace qv {

// One row of cell texts, one per column.
using DisplayRow = std::vector<std::string>;

// Shows the rows page by page under the headings; returns when the user leaves
// (Esc, a right click, or any key but PgUp/Up on the last page), leaving the
// work area clear. With `dates` the open-house status line is drawn.
void SCREENDISPLAY(const std::vector<ScreenColumn>& columns, std::vector<DisplayRow> rows,
                   bool dates = true);

// The prompt of page n of m.
std::string displayPagePrompt(int page, int pages);

}  // namespace qv
