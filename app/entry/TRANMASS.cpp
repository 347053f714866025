/*
 * Runs a bar's stock grid from reading its lines to marking the bar. TRANMASS asks for a bar and
 * gives it to a fresh MassEntry, which loads the lines into memory, then draws and enters them
 * page by page. Each figure is stored as it is read, but a row's line values are saved only once
 * its sales pass the limit check. If any row was saved, BARANDLEDGER runs on leaving the bar. The
 * grid works in the TRNWINDX order of TRAN and sets TRANINDX again at the end.
 */
#include "app/entry/TRANMASS.h"

#include <string>
#include <vector>

#include "app/entry/ENTRYROW.h"
#include "app/products/LINEVALS.h"
#include "app/entry/TRANMENU.h"
#include "app/jobs/GETCODES.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DOZENS.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/GRIDPAGE.h"
#include "app/toolkit/PROMPT.h"
#include "fields/TRANMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"

namespace qv {

namespace tb = qv::tables;
namespace tran = qv::fields::tran;
namespace key = qv::screen::key;

namespace {

// The lines of the bar in stock-sheet order, with a gap row before each new
// category when gaps are on, except where a printed sheet would start with it.
std::vector<EntryRow> buildRows(const std::string& bar) {
  std::vector<EntryRow> rows;
  const bool gaps = STKFWDGAPS();
  // Kept at 1 or more because it is the divisor of the remainder taken below.
  const std::size_t sheet = static_cast<std::size_t>(std::max(1, SFWDLINES()));
  tb::SELECT("TRAN");
  for (tb::SEEK(bar); !tb::ISEOF() && tb::FIELDC(tran::BAR) == bar; tb::SKIP()) {
    EntryRow row = ENTRYROW(bar);
    // Rows are counted with the gaps already put in. With 20 lines to a sheet, a new category
    // after 20 rows gets no gap (20 % 20 is 0), while one after 13 rows does.
    if (gaps && !rows.empty() && row.group != rows.back().group && rows.size() % sheet != 0) {
      EntryRow gap;
      gap.gap = true;
      gap.group = row.group;
      rows.push_back(gap);
    }
    rows.push_back(row);
  }
  return rows;
}

class MassEntry {
 public:
  MassEntry(std::string bar, bool closingOnly)
      : bar_(std::move(bar)),
        full_(STOCKTYPE() == 1),
        purchases_(!closingOnly && full_ && (HOUSETYPE() != 2 || bar_ == "00")) {}

  // Runs the grid of the bar; answers whether any line was saved.
  bool run() {
    PROMPTTHIS("X Reading Transaction File");
    cols_ = ENTRYCOLUMNS(TRANSCREEN(bar_));
    tb::SELECT("TRAN");
    tb::SETORDER("TRNWINDX");
    // Needs the order set just above: the walk seeks the first line of the bar and stops at the
    // first line of another.
    rows_ = buildRows(bar_);
    firstRow_ = NROWS() <= 26 ? 3 : 5;
    grid_.itemCount = static_cast<int>(rows_.size());
    grid_.linesPerPage = SFWDLINES() == 30 ? 30 : 20;
    while (grid_.current <= grid_.itemCount) {
      drawPage();
      if (!enterPage()) break;
    }
    SCRCLEAR();
    tb::SELECT("TRAN");
    tb::SETORDER("TRANINDX");
    return changed_;
  }

 private:
  void prompt() const {
    PROMPTTHIS(std::string(purchases_ ? "Enter Purch/Closing Stock" : "Enter Closing Stock") +
               " or [Up][Down] [PgUp][PgDn] or [Esc] when finished");
  }

  void drawPage() {
    prompt();
    int drawn = 0;
    for (int i = grid_.current; i <= grid_.itemCount && drawn < grid_.linesPerPage; ++i, ++drawn)
      DRAWENTRYROW(rows_[static_cast<std::size_t>(i - 1)], firstRow_ + drawn, cols_, bar_,
                   {.purchases = purchases_, .closing = true});
    grid_.current += drawn;
    grid_.drawn = drawn;
    EMPTYSPACE(grid_, firstRow_);
  }

  // Enters the rows of the page drawn; answers false when the grid is finished.
  bool enterPage() {
    for (;;) {
      if (grid_.current > grid_.itemCount) return false;
      // Positions in the grid count from 1, the vector from 0.
      const int k = enterRow(rows_[static_cast<std::size_t>(grid_.current - 1)],
                             firstRow_ + grid_.line);
      KEYLAST(grid_, false, k);
      if (k == key::Esc) return false;
      if (grid_.atTop) grid_.atTop = false;
      if (grid_.redraw) {
        grid_.redraw = false;
        return true;
      }
      const bool pageDone = grid_.line >= grid_.linesPerPage || grid_.current > grid_.itemCount;
      if (!pageDone) continue;
      if (k == key::Enter && !redo()) {
        // Steps back by the rows entered on this page, so entry starts again at its first row. The
        // figures already typed stay in the rows and are offered again.
        grid_.current -= grid_.line;
        grid_.line = 0;
        continue;
      }
      return grid_.current <= grid_.itemCount;
    }
  }

  // "Press any key to accept or [R] to Redo": false for R.
  bool redo() {
    PROMPTTHIS("Press any key to accept or [R] to Redo");
    const int k = screen::waitKey();
    prompt();
    return k != 'R' && k != 'r';
  }

  // Enters one row and answers the key that left it.
  int enterRow(EntryRow& r, int screenRow) {
    const int entryCol = purchases_ ? cols_.purc : cols_.clos;
    if (r.gap) {
      screen::setPos(screenRow, entryCol);
      return screen::waitKey();
    }
    for (;;) {
      // Taken afresh on each pass. After a refusal only a different sales figure can pass, so
      // purchases or closing stock must differ from the refused ones and the row is still saved.
      const double purc = r.purc, clos = r.clos;
      int k = key::Enter;
      bool again = false;
      do {
        again = false;
        if (purchases_) {
          r.purc = READDOZEN(r.purc, screenRow, cols_.purc, kDozenWidth, r.mode, false, r.yield);
          STOREENTRYFIGURE(r, "PURC", r.purc);
          k = forms::exitKey();
          // These keys leave the row from the purchases cell without asking for the closing stock;
          // the sales check below still applies.
          if (k == key::Up || k == key::PgUp || k == key::PgDn || k == key::Esc) break;
        }
        r.clos = READDOZEN(r.clos, screenRow, cols_.clos, kDozenWidth, r.mode, false, r.yield);
        STOREENTRYFIGURE(r, "CLOS", r.clos);
        k = forms::exitKey();
        if (k == key::Up && purchases_) again = true;
      } while (again);

      r.sale = (r.open + r.purc) - (r.cred + r.clos);
      tb::SELECT("TRAN");
      // VALIDSALE reads the item code and yield through the current TRAN record, so the line must
      // be current first.
      tb::GOTO(r.recno);
      if (full_ && !ISCASECATEGORY(r) && !VALIDSALE(r.sale, screenRow, cols_.sales)) continue;
      if (r.purc != purc || r.clos != clos) saveLineValues(r, screenRow);
      return k;
    }
  }

  void saveLineValues(EntryRow& r, int screenRow) {
    SAVEENTRYROW(r, LineEntry::kMass);
    changed_ = true;
    DRAWENTRYSALES(r, screenRow, cols_);
  }

  // The constructor works out purchases_ from bar_ and full_, so those two must stay declared
  // before it.
  std::string bar_;
  bool full_;
  bool purchases_;
  EntryColumns cols_;
  std::vector<EntryRow> rows_;
  GridPaging grid_;
  int firstRow_ = 5;
  bool changed_ = false;
};

}  // namespace

void TRANMASS(int /*mode*/, int closingOnly) {
  const int mainstockRefused = HOUSETYPE() == 3 ? 1 : 0;  // a house of type 3 has no mainstock
  for (;;) {
    SCRCLEAR();
    const std::string bar = GETBAR(mainstockRefused);
    if (bar == "99") return;
    MassEntry entry(bar, closingOnly == 1);
    if (entry.run()) BARANDLEDGER(bar);
    screen::clearKeys();
    // A house of type 1 is done after one bar; the others are asked again until "99".
    if (HOUSETYPE() == 1) return;
  }
}

}  // namespace qv
