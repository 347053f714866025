/*
 * Paints the fixed frame around every screen and clears or relabels the work area inside it. The
 * work area runs from row 3 to the row above STATUSLINE(), and its size is worked out from the
 * settings on each call. The screen's current colour is shared state: BORDERS and SCRCLEAR both
 * leave one behind for later writes that name none.
 */
#include "app/toolkit/FRAME.h"

#include <algorithm>

#include "app/settings/DEVICE.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/STATUS.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

constexpr char kRuleChar = '\x97';  // the em dash of code page 1252

void clearWorkArea() {
  screen::clear(3, 0, STATUSLINE() - 1, MAXCOL(), screen::parseColour(CCOLOUR(9)));
}

}  // namespace

int MAXROW() { return NROWS() - 1; }
int MAXCOL() { return NCOLS() - 1; }

void BORDERS(bool full) {
  const std::string version = "Quorvel Ver " + QV_VERSION() + "." + QVBUILD();
  screen::say(0, 0, centre(version, kPanelWidth), CCOLOUR(2));
  screen::say(1, 0, std::string(kPanelWidth, ' '), CCOLOUR(2));
  // A negative count would reach std::string as a huge size, so a window too narrow for both
  // panels gets an empty string instead.
  screen::say(0, kPanelWidth, std::string(std::max(0, MAXCOL() - 62), ' '), CCOLOUR(1));
  if (full) {
    COPYRIGHTNOTICE();
    TODAYSDATE(headerDateSentinel());
    CHECKDATE();
  }
  screen::say(2, 0, std::string(NCOLS(), kRuleChar), CCOLOUR(1));
  screen::say(STATUSLINE(), 0, std::string(NCOLS(), ' '), CCOLOUR(2));
  STATUSNAME();
  // A window of 26 rows has MAXROW() 25 and goes without the hot-key line; the line appears from
  // 27 rows up.
  if (MAXROW() > 25) {
    screen::say(STATUSLINE() + 1, 0, std::string(NCOLS(), ' '), CCOLOUR(2));
    screen::say(STATUSLINE() + 1, 44, "F5 Calculator", CCOLOUR(2));
    SHOWDEVICE();
  }
  screen::setColour(CCOLOUR(2));
}

void HEADING(const std::string& title, bool clear) {
  if (clear) SCRCLEAR();
  // The title gets what two 31-cell panels leave free: 18 cells from column 31 when the window has
  // 80 columns.
  screen::say(1, kPanelWidth, centre(title, NCOLS() - 62), CCOLOUR(4));
}

void SCRCLEAR(int mode) {
  clearWorkArea();
  // What the screen draws next without a colour of its own (fields, blanks,
  // padding) takes the work area's colour, not that of the frame drawn last.
  screen::setColour(CCOLOUR(9));
  screen::setPos(3, 0);
  if (mode == 1) DISDATES();
  if (mode == 2) STATUSNAME();
}

void SCREENLINE(const std::vector<ScreenColumn>& columns, bool dates, bool twoRow,
                std::optional<int> headingRow) {
  const screen::Batch batch;
  clearWorkArea();
  if (columns.empty()) return;
  // An explicit row wins over `twoRow`. Row 2 lies above the area just cleared, so a heading there
  // overwrites cells of the rule.
  const int row = headingRow.value_or(twoRow ? 2 : 3);
  const std::string colour = CCOLOUR(MAXROW() > 25 ? 8 : 1);
  // The last entry only supplies a right edge, so the loop stops one short. Starts of 0 and 10
  // give the first heading cells 1 to 9, a width of 9.
  for (size_t i = 0; i + 1 < columns.size(); ++i) {
    const int start = columns[i].start + 1;
    const int width = columns[i + 1].start - columns[i].start - 1;
    screen::say(row, start, centre(columns[i].heading, width), colour);
    if (columns[i].heading2) screen::say(row + 1, start, centre(*columns[i].heading2, width), colour);
  }
  if (dates)
    DISDATES();
  else
    STATUSNAME();
}

void CLEARBELOW(int top, std::optional<int> bottom) {
  CLEARBETWEEN(top, 0, bottom.value_or(STATUSLINE() - 1), MAXCOL());
}

void CLEARBETWEEN(int top, int left, std::optional<int> bottom, std::optional<int> right) {
  const screen::Batch batch;
  screen::clearText(top, left, bottom.value_or(STATUSLINE() - 1), right.value_or(MAXCOL()),
                    screen::parseColour(CCOLOUR(1)));
}

}  // namespace qv
