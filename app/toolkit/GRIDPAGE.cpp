/*
 * Walks an entry grid through its items page by page. RUNGRID draws a page, EMPTYSPACE takes the
 * current item back to the row where entry resumes, and KEYLAST then moves item and line together
 * after each row. While a page is being entered, `current - line` is the number of its first item,
 * and a current item above `itemCount` means the grid is finished.
 */
#include "app/toolkit/GRIDPAGE.h"

#include "app/toolkit/FRAME.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace qv {

namespace {

// Moves the record pointer of the current table with the current item.
void skipRecords(bool moveRecords, int count) {
  if (moveRecords && count != 0 && tables::USED()) tables::SKIP(count);
}
// Leaves the record pointer beyond the last record, to match a current item of `itemCount + 1`.
void pastLastRecord(bool moveRecords) {
  if (!moveRecords || !tables::USED()) return;
  tables::GOBOTTOM();
  tables::SKIP(1);
}

void backOnePage(GridPaging& g, bool moveRecords) {
  skipRecords(moveRecords, -g.linesPerPage);
  g.current -= g.linesPerPage;
  g.line = 0;
  g.redraw = true;
}

}  // namespace

int KEYLAST(GridPaging& grid, bool moveRecords) {
  return KEYLAST(grid, moveRecords, screen::lastKey());
}

int KEYLAST(GridPaging& g, bool moveRecords, int key) {
  const bool firstPage = g.current - g.line <= 1;
  switch (key) {
    case screen::key::PgUp:
      if (g.line == 0 && !firstPage) {
        backOnePage(g, moveRecords);
      } else if (g.line == 0) {
        g.atTop = true;
      } else {
        // From further down the page PgUp only returns to the first line, so nothing needs drawing
        // again.
        skipRecords(moveRecords, -g.line);
        g.current -= g.line;
        g.line = 0;
      }
      break;
    case screen::key::PgDn: {
      const int forward = g.linesPerPage - g.line;
      skipRecords(moveRecords, forward);
      g.current += forward;
      g.line = 0;
      g.redraw = true;
      break;
    }
    case screen::key::Esc:
      pastLastRecord(moveRecords);
      g.current = g.itemCount + 1;
      g.redraw = true;
      break;
    case screen::key::Up:
    case screen::key::Left:
      if (g.line == 0 && !firstPage) {
        backOnePage(g, moveRecords);
        // backOnePage leaves the state on the first line of the earlier page; this flag makes
        // EMPTYSPACE resume on its last line instead.
        g.steppedBack = true;
      } else if (g.line > 0) {
        skipRecords(moveRecords, -1);
        --g.current;
        --g.line;
      }
      break;
    // The line may now equal `linesPerPage` without `redraw` being set, so the caller has to test
    // for the end of the page itself.
    default:
      skipRecords(moveRecords, 1);
      ++g.current;
      ++g.line;
      break;
  }
  return key;
}

GridPaging& EMPTYSPACE(GridPaging& g, int firstRow) {
  if (g.drawn < g.linesPerPage) CLEARBELOW(firstRow + g.drawn);
  if (g.steppedBack) {
    skipRecords(true, g.drawn - 1);
    g.line = g.linesPerPage - 1;
    g.current -= 1;
    g.steppedBack = false;
  } else {
    g.current -= g.drawn;
    g.line = 0;
  }
  return g;
}

void RUNGRID(GridPaging& grid, int firstRow, const std::function<void(int item, int row)>& drawRow,
             const std::function<int(int item, int row)>& enterRow) {
  while (grid.current <= grid.itemCount) {
    {
      // The inner scope ends the batch before the first row is entered.
      const screen::Batch batch;
      int drawn = 0;
      for (int i = grid.current; i <= grid.itemCount && drawn < grid.linesPerPage; ++i, ++drawn)
        drawRow(i, firstRow + drawn);
      // EMPTYSPACE expects the current item to be past the drawn lines and takes them off again.
      grid.current += drawn;
      grid.drawn = drawn;
      EMPTYSPACE(grid, firstRow);
    }
    // The rows of the page, until the page is left.
    for (;;) {
      // Reached after the last item of a page that is not full, where the line count alone would
      // not end the loop.
      if (grid.current > grid.itemCount) return;
      const int k = enterRow(grid.current, firstRow + grid.line);
      KEYLAST(grid, false, k);
      if (k == screen::key::Esc) return;
      grid.atTop = false;
      if (grid.redraw) {
        grid.redraw = false;
        break;
      }
      if (grid.line >= grid.linesPerPage) break;
    }
  }
}

int TRAPACTION(int step, int key) {
  switch (key) {
    case screen::key::Up: return step > 1 ? step - 1 : 1;
    case screen::key::Esc: return 99;
    case screen::key::PgDn: return 6;
    case screen::key::PgUp: return 1;
    default: return step + 1;
  }
}

}  // namespace qv
