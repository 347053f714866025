/*
 * Shows a table of texts one page at a time and waits for a key after each. SCREENDISPLAY draws
 * the headings once, fills the rows up to whole pages, then loops: draw the page, prompt, read a
 * key, leave or turn. The last column entry only marks the right edge of the one before it, so its
 * cells are not drawn.
 */
#include "app/toolkit/SCRDISP.h"

#include "app/settings/SETGET.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

namespace key = screen::key;

// The gap up to the next column less one: starts 0 and 20 give 19.
int columnWidth(const std::vector<ScreenColumn>& columns, size_t i) {
  return i + 1 < columns.size() ? columns[i + 1].start - columns[i].start - 1 : 0;
}

}  // namespace

std::string displayPagePrompt(int page, int pages) {
  std::string text = "Page " + std::to_string(page) + " of " + std::to_string(pages) + " - Press ";
  if (pages == 1) {
    text += "any key";
  } else {
    if (page > 1) text += "[PgUp][Up] ";
    if (page < pages) text += "[PgDn][Enter][Down] ";
    text += " or [Esc]";
  }
  return text + " to exit";
}

void SCREENDISPLAY(const std::vector<ScreenColumn>& columns, std::vector<DisplayRow> rows,
                   bool dates) {
  if (rows.empty() || columns.size() < 2) return;
  const bool singleLine = !columns.front().heading2.has_value();
  const int pageSize = (MAXROW() > 25 ? 22 : 17) + (singleLine ? 1 : 0);
  const int firstRow = singleLine ? 4 : 5;

  PROMPTTHIS("X");
  SCREENLINE(columns, dates);
  while (rows.size() % static_cast<size_t>(pageSize) != 0) rows.emplace_back();
  // Blank rows make the division exact and let a short last page overwrite the one before: 40 rows
  // at 17 a page become 51, three pages.
  const int pages = static_cast<int>(rows.size()) / pageSize;

  int page = 1;
  for (;;) {
    {
      const screen::Batch batch;
      for (int line = 0; line < pageSize; ++line) {
        const DisplayRow& row = rows[static_cast<size_t>((page - 1) * pageSize + line)];
        for (size_t c = 0; c + 1 < columns.size(); ++c) {
          const std::string text = c < row.size() ? row[c] : "";
          screen::say(firstRow + line, columns[c].start + 1, padRight(text, columnWidth(columns, c)),
                      CCOLOUR(text == " LOSS" ? 10 : 9));
        }
      }
    }
    PROMPTTHIS(displayPagePrompt(page, pages));
    const int code = TRAPKEY(kMaskKeysButtons);
    const bool back = code == key::PgUp || code == key::Up;
    // Tested before the page moves; otherwise the key that brings up the last page would also
    // leave it.
    if (code == key::Esc || code == key::RightDown || (page == pages && !back)) break;
    if (back && page > 1) --page;
    if ((code == key::PgDn || code == key::Enter || code == key::Down) && page < pages) ++page;
  }
  SCRCLEAR();
  PROMPTTHIS("X");
}

}  // namespace qv
