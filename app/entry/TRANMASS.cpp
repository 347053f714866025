#include "app/entry/TRANMASS.h"

#include <string>
#include <vector>

#include "app/entry/LINEVALS.h"
#include "app/entry/TRANMENU.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DOZENS.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/GRIDPAGE.h"
#include "app/toolkit/PROMPT.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace key = qv::screen::key;

namespace {

// STAND-IN for the shared bar chooser (GETBAR), to be replaced when it lands:
// "01" at once in a single-bar house; otherwise a two-digit entry on the prompt
// row, refusing what is not a bar of the house ("00" only with a mainstock).
// Answers "99" when cancelled.
std::string chooseBar() {
  if (HOUSETYPE() == 1) return "01";
  for (;;) {
    std::string entry = "  ";
    forms::add(forms::Field(screen::maxRow() - 1, 2, forms::bind(entry), "99"));
    PROMPTTHIS("Enter Bar Number or [Esc] to cancel");
    READPROMPT("");
    if (forms::exitKey() == 27 || entry.find_first_not_of(' ') == std::string::npos) return "99";
    const int n = std::atoi(entry.c_str());
    const std::string bar{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    const bool allowed = n <= 49 && (n != 0 || HOUSETYPE() == 2);
    if (allowed && tb::SEEK(bar)) return bar;
    windows::messageBox("Invalid Bar Number " + entry, "Error", windows::Buttons::Ok,
                        windows::Icon::Stop);
  }
}

// STAND-IN for the display form of item codes (SAYCODE): a leading "0" of a
// code below 100000 shows as a blank.
std::string codeText(const std::string& code) {
  if (!code.empty() && code[0] == '0') return " " + code.substr(1);
  return code;
}

// One row of the grid: a line of the bar, or a gap between categories.
struct MassRow {
  bool gap = false;
  int recno = 0;
  std::string code, desc, size, group;
  double open = 0, purc = 0, cred = 0, clos = 0, sale = 0;
  double cost = 0, sell = 0, yield = 12;
  int mode = 0;
};

// Where each value stands on a grid row.
struct MassColumns {
  int code, desc, size, cost, sell = -1, open, purc = -1, cred = -1, clos, sales = -1;
  int descWidth = 19;
};

MassColumns columnsFor(const std::vector<ScreenColumn>& cols, bool full) {
  MassColumns c;
  if (full) {
    c = {cols[0].start, cols[1].start + 1, cols[2].start + 1, cols[3].start + 1, cols[4].start + 1,
         cols[5].start + 1, cols[6].start + 1, cols[7].start + 1, cols[8].start + 1,
         cols[9].start + 1};
  } else {
    c.code = cols[0].start;
    c.desc = cols[1].start + 1;
    c.size = cols[2].start + 1;
    c.cost = cols[3].start + 1;
    c.open = cols[4].start + 1;
    c.clos = cols[5].start + 1;
    c.descWidth = PLONGDESC() ? 30 : 19;
  }
  return c;
}

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

bool isCaseCategory(const MassRow& row) {
  const std::string caseCode = CASECODE();
  return caseCode.size() >= 2 && row.group == caseCode.substr(0, 2);
}

// The lines of the bar in stock-sheet order, with a gap row before each new
// category when gaps are on, except where a printed sheet would start with it.
std::vector<MassRow> buildRows(const std::string& bar, bool full) {
  std::vector<MassRow> rows;
  const bool gaps = STKFWDGAPS();
  const std::size_t sheet = static_cast<std::size_t>(std::max(1, SFWDLINES()));
  tb::SELECT("TRAN");
  for (tb::SEEK(bar); !tb::ISEOF() && tb::FIELDC("BAR") == bar; tb::SKIP()) {
    MassRow row;
    row.recno = tb::RECNO();
    row.group = tb::FIELDC("GROUP");
    const std::string itemcode = tb::FIELDC("ITEMCODE");
    row.code = codeText(itemcode);
    row.open = tb::FIELDN("OPEN");
    row.purc = tb::FIELDN("PURC");
    row.cred = tb::FIELDN("CRED");
    row.clos = tb::FIELDN("CLOS");
    row.sale = tb::FIELDN("SALE");
    row.sell = full && bar != "00" ? tb::FIELDN("SELL") : 0;
    row.mode = ITEMQTYMODE(itemcode);
    {
      tb::AreaGuard keep;
      tb::SELECT("PROD");
      row.desc = tb::FIELDC("DESC");
      row.size = tb::FIELDC("SIZE");
      row.cost = tb::FIELDN("COST");
      row.yield = tb::FIELDN("YIELD");
    }
    if (gaps && !rows.empty() && row.group != rows.back().group && rows.size() % sheet != 0) {
      MassRow gap;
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
    cols_ = columnsFor(TRANSCREEN(bar_), full_);
    tb::SELECT("TRAN");
    tb::SETORDER("TRNWINDX");
    rows_ = buildRows(bar_, full_);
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

  void drawRow(const MassRow& r, int screenRow) const {
    const std::string slot9 = CCOLOUR(9), slot11 = CCOLOUR(11);
    screen::say(screenRow, 0, std::string(static_cast<std::size_t>(screen::cols()), ' '), slot9);
    if (r.gap) return;
    screen::say(screenRow, cols_.code, r.code, slot9);
    screen::say(screenRow, cols_.desc, padded(r.desc, static_cast<std::size_t>(cols_.descWidth)), slot9);
    screen::say(screenRow, cols_.size, r.size, slot9);
    screen::say(screenRow, cols_.cost, forms::transform(r.cost, "@Z 9999.99"), slot9);
    if (cols_.sell >= 0 && bar_ != "00") screen::say(screenRow, cols_.sell, forms::transform(r.sell, "@Z 9999.99"), slot9);
    SAYDOZEN(r.open, screenRow, cols_.open, kDozenWidth, r.mode, r.yield, slot9);
    if (full_) {
      SAYDOZEN(r.purc, screenRow, cols_.purc, kDozenWidth, r.mode, r.yield, purchases_ ? slot11 : slot9);
      SAYDOZEN(r.cred, screenRow, cols_.cred, kDozenWidth, r.mode, r.yield, slot9);
    }
    SAYDOZEN(r.clos, screenRow, cols_.clos, kDozenWidth, r.mode, r.yield, slot11);
    drawSales(r, screenRow);
  }

  void drawSales(const MassRow& r, int screenRow) const {
    if (cols_.sales < 0) return;
    if (isCaseCategory(r)) {
      screen::say(screenRow, cols_.sales, "  AUTO  ", CCOLOUR(9));
      return;
    }
    SAYDOZEN(r.sale, screenRow, cols_.sales, 5, r.mode, r.yield, CCOLOUR(r.sale < 0 ? 10 : 9));
  }

  void drawPage() {
    prompt();
    int drawn = 0;
    for (int i = grid_.current; i <= grid_.itemCount && drawn < grid_.linesPerPage; ++i, ++drawn)
      drawRow(rows_[static_cast<std::size_t>(i - 1)], firstRow_ + drawn);
    grid_.current += drawn;
    grid_.drawn = drawn;
    EMPTYSPACE(grid_, firstRow_);
  }

  // Enters the rows of the page drawn; answers false when the grid is finished.
  bool enterPage() {
    for (;;) {
      if (grid_.current > grid_.itemCount) return false;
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
  int enterRow(MassRow& r, int screenRow) {
    const int entryCol = purchases_ ? cols_.purc : cols_.clos;
    if (r.gap) {
      screen::setPos(screenRow, entryCol);
      return screen::waitKey();
    }
    for (;;) {
      const double purc = r.purc, clos = r.clos;
      int k = key::Enter;
      bool again = false;
      do {
        again = false;
        if (purchases_) {
          r.purc = READDOZEN(r.purc, screenRow, cols_.purc, kDozenWidth, r.mode, false, r.yield);
          store("PURC", r.purc, r.recno);
          k = forms::exitKey();
          if (k == key::Up || k == key::PgUp || k == key::PgDn || k == key::Esc) break;
        }
        r.clos = READDOZEN(r.clos, screenRow, cols_.clos, kDozenWidth, r.mode, false, r.yield);
        store("CLOS", r.clos, r.recno);
        k = forms::exitKey();
        if (k == key::Up && purchases_) again = true;
      } while (again);

      r.sale = (r.open + r.purc) - (r.cred + r.clos);
      tb::SELECT("TRAN");
      tb::GOTO(r.recno);
      if (full_ && !isCaseCategory(r) && !VALIDSALE(r.sale, screenRow, cols_.sales)) continue;
      if (r.purc != purc || r.clos != clos) saveLineValues(r, screenRow);
      return k;
    }
  }

  static void store(const char* field, double value, int recno) {
    tb::SELECT("TRAN");
    tb::GOTO(recno);
    tb::REPLACE(field, value);
  }

  void saveLineValues(MassRow& r, int screenRow) {
    tb::SELECT("TRAN");
    tb::GOTO(r.recno);
    LineFigures f = LINEFIGURES();
    LINEVALUES(f, r.cost, full_, ISCONSEXCLUDED(r.group), LineEntry::kMass);
    PUTLINEFIGURES(f);
    r.purc = f.purc;
    r.cred = f.cred;
    r.sale = f.sale;
    changed_ = true;
    drawSales(r, screenRow);
  }

  std::string bar_;
  bool full_;
  bool purchases_;
  MassColumns cols_;
  std::vector<MassRow> rows_;
  GridPaging grid_;
  int firstRow_ = 5;
  bool changed_ = false;
};

}  // namespace

void TRANMASS(int /*mode*/, int closingOnly) {
  for (;;) {
    SCRCLEAR();
    const std::string bar = chooseBar();
    if (bar == "99") return;
    MassEntry entry(bar, closingOnly == 1);
    if (entry.run()) BARANDLEDGER(bar);
    screen::clearKeys();
    if (HOUSETYPE() == 1) return;
  }
}

}  // namespace qv
