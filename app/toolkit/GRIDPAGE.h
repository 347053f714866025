// Paging of the full-screen entry grids: one state per grid, moved on by the key
// that ended each edited line (KEYLAST) and settled after each page is drawn
// (EMPTYSPACE). The records of the current table follow the current item when
// the grid asks for it. The step-by-step dialogues walk their steps with
// TRAPACTION.
#pragma once

#include <functional>

namespace qv {

// One grid's paging state. The grid's screen makes it with the item count and
// its lines per page, starts on item 1 at line 0, and reads and clears `atTop`
// and `redraw` itself.
struct GridPaging {
  int itemCount = 0;
  int linesPerPage = 1;
  int current = 1;           // current item, from 1
  int line = 0;              // line of the current item on its page, from 0
  int drawn = 0;             // lines the screen drew on the page just shown
  bool steppedBack = false;  // Up/Left went back a page: resume on its last line
  bool atTop = false;        // PgUp on the first line of the first page
  bool redraw = false;       // the page must be drawn again
};

// Applies `key` (the key that ended the line; by default the last key read) to
// the paging state and returns the key. With `moveRecords` the record pointer of
// the current table moves with the current item.
int KEYLAST(GridPaging& grid, bool moveRecords);
int KEYLAST(GridPaging& grid, bool moveRecords, int key);

// Called after the screen has drawn `grid.drawn` lines from the current item
// (moving the current item on by one for each line drawn) and put the record
// pointer back on the page's first record: clears the unused grid rows below the
// page (from `firstRow` + lines drawn) and sets the item and line where editing
// resumes.
GridPaging& EMPTYSPACE(GridPaging& grid, int firstRow);

// The whole loop of a simple grid over `grid.itemCount` items from `firstRow`:
// each page drawn (drawRow(item, row) for its items, from 1), then its rows
// entered in turn (enterRow(item, row) answering the key that left the row)
// and the paging moved on by that key, until Esc or past the last item.
void RUNGRID(GridPaging& grid, int firstRow, const std::function<void(int item, int row)>& drawRow,
             const std::function<int(int item, int row)>& enterRow);

// Next step of a step-by-step dialogue after `key` at `step`: Up the previous
// step (never below 1), Esc 99 (cancel), PgDn 6, PgUp 1, any other key the next.
int TRAPACTION(int step, int key);

}  // namespace qv
