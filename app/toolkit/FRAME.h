// The frame every screen is drawn on: title panel, header date, heading and
// house panel on rows 0-1, the rule on row 2, the work area, the status line,
// the hot-key line and the prompt row. Also clearing the work area and column
// headings over it. Geometry follows MAXROW(), MAXCOL(), NCOLS() and
// STATUSLINE() of the settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qv {

// The last screen row and column of the window the settings describe.
int MAXROW();
int MAXCOL();

// Width of the title panel (top left) and of the house panel (top right).
inline constexpr int kPanelWidth = 31;

// One column of SCREENLINE/SCREENDISPLAY: the heading is centred between the
// column's start + 1 and the next column's start - 1. The list ends with an
// entry whose start is the right edge (its headings are not drawn).
struct ScreenColumn {
  int start = 0;
  std::string heading;
  std::optional<std::string> heading2;  // second heading line, on the row below
};

// Draws the whole frame; with `full` it also clears the house panel and redraws
// the header date.
void BORDERS(bool full = true);

// Clears the work area (unless `clear` is false) and writes the screen's title
// centred on row 1. The first call of nearly every screen.
void HEADING(const std::string& title, bool clear = true);

// Clears the work area and puts the cursor at row 3, column 0; mode 1 then
// redraws the open-house status line, mode 2 the no-house status line.
void SCRCLEAR(int mode = 0);

// Clears the work area and writes column headings at `headingRow` (default 3,
// or 2 with `twoRow`), then redraws the status line (open-house with `dates`,
// else no-house). An empty list only clears the work area.
void SCREENLINE(const std::vector<ScreenColumn>& columns, bool dates = true, bool twoRow = false,
                std::optional<int> headingRow = {});

// CLEARBETWEEN over full rows, from `top` (default 4) to `bottom` (default
// STATUSLINE() - 1).
void CLEARBELOW(int top = 4, std::optional<int> bottom = {});

// Blanks every character of the area except the line and block graphics (codes
// 176 to 255), so the box lines of an entry grid stay while its values go; the
// area is written again in slot 1.
void CLEARBETWEEN(int top = 4, int left = 0, std::optional<int> bottom = {},
                  std::optional<int> right = {});

}  // namespace qv
