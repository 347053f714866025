/*
 * Lets the user amend, create and delete the history records of a house, and gives other code the
 * means to read, write and show one record as a HistoryRow. A row travels from the table through
 * READHIST, is shown by HISTSAYS, edited in place by HISTGETS and stored by FILLHIST. Amending
 * works on a copy of all rows and stores them on leaving, while creating stores row by row. The
 * stock type decides whether a row carries a GP% or a result with barrelage, and headings,
 * display, entry and storage all have to follow the same choice.
 */
#include "app/results/HISTMENU.h"

#include <vector>

#include "app/jobs/JOBFILES.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/GRIDPAGE.h"
#include "app/toolkit/PROMPT.h"
#include "platform/text/TEXTUTIL.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/HISTMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace hist = qv::fields::hist;

namespace {

namespace key = screen::key;

// Shared by showing and entering, so that a figure keeps its place when the field is replaced by
// plain text.
constexpr const char* kMoney = "@Z 9999999.99";

bool grossProfitOnly() { return STOCKTYPE() > 1; }
bool smallScreen() { return NROWS() <= 26; }
int firstRow() { return smallScreen() ? 3 : 4; }
int linesPerPage() { return smallScreen() ? 20 : 21; }
// One row short of the last line of a full page when amending: 3 + 20 - 1 = 22 against 21 on a
// small screen, 4 + 21 - 1 = 24 against 23 on a larger one.
int lastCreateRow() { return smallScreen() ? 21 : 23; }

void errorBox(const std::string& text) {
  windows::messageBox(text, "Error", windows::Buttons::Ok, windows::Icon::Stop);
}

// The date checks of a typed row; false after a message.
bool rowDatesOk(const HistoryRow& h) {
  if (h.open.empty() || h.close.empty()) {
    errorBox("Dates cannot be blank");
    return false;
  }
  // Equal dates pass and give a period of 0 days. The blank test comes first, so this compares two
  // filled dates.
  if (h.open > h.close) {
    errorBox("Opening Date must be before Closing Date");
    return false;
  }
  return true;
}

// Selects the history table; false when the house has none open.
bool selectHistory() {
  tb::SELECT(Area::Hist);
  return tb::USED();
}

// Each row keeps its record number, which is how HISTAMEN finds the record again when it stores
// the rows.
std::vector<HistoryRow> readRows() {
  std::vector<HistoryRow> rows;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) rows.push_back(READHIST());
  return rows;
}

int visibleCount() {
  int count = 0;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) ++count;
  return count;
}

// The screen row after `row` for the one-row-at-a-time screens: after the last
// row a pause, and the rows start again at the top.
int nextRow(int row) {
  // On a small screen row 20 gives 21, but 21 would give 22, so the user is asked for a key, the
  // rows are cleared and entry resumes at row 3.
  if (++row <= lastCreateRow()) return row;
  PROMPTTHIS("Press any key to continue");
  TRAPKEY(kMaskPresses);
  CLEARBELOW(firstRow());
  return firstRow();
}

void operationComplete() {
  PROMPTTHIS("Operation Complete  Press any key");
  screen::beep();
  TRAPKEY(kMaskPresses);
}

}  // namespace

// Selects the history area itself and leaves it selected, reading whichever record is current
// there.
HistoryRow READHIST() {
  tb::SELECT(Area::Hist);
  HistoryRow h;
  h.recno = tb::RECNO();
  h.open = tb::FIELDD(hist::OPENDATE);
  h.close = tb::FIELDD(hist::CLOSDATE);
  h.takeIncl = tb::FIELDN(hist::TAKEINCL);
  h.takeExcl = tb::FIELDN(hist::TAKEEXCL);
  h.consCost = tb::FIELDN(hist::CONSCOST);
  h.result = tb::FIELDN(hist::RESULT);
  h.barrelage = tb::FIELDN(hist::BARRELAGE);
  h.gpAfterAll = tb::FIELDN(hist::GPAFTERALL);
  h.closCost = tb::FIELDN(hist::CLOSCOST);
  return h;
}

// The caller must have moved to the record, or appended it, beforehand. Fields belonging to the
// other stock type are left as they were.
void FILLHIST(const HistoryRow& h) {
  tb::SELECT(Area::Hist);
  tb::REPLACE(hist::OPENDATE, h.open);
  tb::REPLACE(hist::CLOSDATE, h.close);
  // The closing day is not counted: 1 January to 29 January gives 28.
  tb::REPLACE(hist::NODAYS, h.days());
  tb::REPLACE(hist::TAKEINCL, h.takeIncl);
  tb::REPLACE(hist::TAKEEXCL, h.takeExcl);
  tb::REPLACE(hist::CONSCOST, h.consCost);
  if (grossProfitOnly()) {
    tb::REPLACE(hist::GPAFTERALL, h.gpAfterAll);
  } else {
    tb::REPLACE(hist::RESULT, h.result);
    tb::REPLACE(hist::BARRELAGE, h.barrelage);
  }
  tb::REPLACE(hist::CLOSCOST, h.closCost);
}

void HISTSCREEN(int headingRow) {
  const std::string tax = trim(TAXNAME());
  CLEARBELOW(headingRow);
  const std::string c = CCOLOUR(8);
  screen::say(headingRow, 0, "OpenDate", c);
  screen::say(headingRow, 9, "ClosDate", c);
  screen::say(headingRow, 18, "T/S In " + tax, c);
  screen::say(headingRow, 29, "T/S Ex " + tax, c);
  screen::say(headingRow, 40, "Cons@Cost", c);
  if (grossProfitOnly()) {
    screen::say(headingRow, 51, "GP% After Allow", c);
  } else {
    screen::say(headingRow, 51, "Result +/-", c);
    screen::say(headingRow, 62, "Brlge", c);
  }
  screen::say(headingRow, 68, "St on Hand", c);
}

// The columns must stay equal to those of HISTGETS, since a row is drawn over its own entry fields
// once it has been read.
void HISTSAYS(int row, const HistoryRow& h, const std::string& colour) {
  const screen::Batch batch;
  screen::say(row, 1, h.open.dmy(), colour);
  screen::say(row, 10, h.close.dmy(), colour);
  screen::say(row, 19, forms::transform(h.takeIncl, kMoney), colour);
  screen::say(row, 30, forms::transform(h.takeExcl, kMoney), colour);
  screen::say(row, 41, forms::transform(h.consCost, kMoney), colour);
  if (grossProfitOnly()) {
    screen::say(row, 57, forms::transform(h.gpAfterAll, "@Z 9999.99"), colour);
  } else {
    screen::say(row, 52, forms::transform(h.result, kMoney), colour);
    screen::say(row, 63, forms::transform(h.barrelage, "@Z 999.9"), colour);
  }
  screen::say(row, 69, forms::transform(h.closCost, kMoney), colour);
}

// The fields are bound to h itself, so what is typed changes the row at once; a caller that may
// have to undo it needs its own copy.
int HISTGETS(int row, HistoryRow& h, const std::string& prompt) {
  const screen::ColourGuard colour(CCOLOUR(11));
  forms::add(forms::Field(row, 1, forms::bind(h.open), "@D"));
  forms::add(forms::Field(row, 10, forms::bind(h.close), "@D"));
  forms::add(forms::Field(row, 19, forms::bind(h.takeIncl, 12, 2), kMoney));
  forms::add(forms::Field(row, 30, forms::bind(h.takeExcl, 12, 2), kMoney));
  forms::add(forms::Field(row, 41, forms::bind(h.consCost, 12, 2), kMoney));
  if (grossProfitOnly()) {
    forms::add(forms::Field(row, 57, forms::bind(h.gpAfterAll, 8, 2), "@Z 9999.99"));
  } else {
    forms::add(forms::Field(row, 52, forms::bind(h.result, 12, 2), kMoney));
    forms::add(forms::Field(row, 63, forms::bind(h.barrelage, 10, 2), "@Z 999.9"));
  }
  forms::add(forms::Field(row, 69, forms::bind(h.closCost, 12, 2), kMoney));
  READPROMPT(prompt);
  return forms::exitKey();
}

void HISTMENU() {
  QV_TRACE("HISTMENU");
  // Kept outside the loop so the menu comes back on the entry last used; an answer other than 1 to
  // 4 leaves.
  int choice = 1;
  for (;;) {
    HEADING("Amend History File");
    const MenuItems items = {"Amend Existing Records", "Create New Record", "Delete Existing Record", "DELETE ALL Existing Records"};
    choice = DISPMENU(choice, items);
    switch (choice) {
      case 1: HISTAMEN(); break;
      case 2: HISTCREA(); break;
      case 3: HISTDELE(); break;
      case 4: HISTALLDEL(); break;
      default: return;
    }
  }
}

void HISTAMEN() {
  QV_TRACE("HISTAMEN");
  tb::AreaGuard keep;
  if (!selectHistory()) return;
  // Editing works on this copy, so changing an opening date cannot disturb the order of the rows
  // while the user moves through them.
  std::vector<HistoryRow> rows = readRows();
  if (rows.empty()) return;
  HEADING("Amend History File");
  HISTSCREEN(firstRow() - 1);
  GridPaging grid;
  grid.itemCount = static_cast<int>(rows.size());
  grid.linesPerPage = linesPerPage();
  bool changed = false;
  const std::string prompt = "Enter Amendments  [Up][Down] [PageUp][PageDn]  or  [Esc] to Exit";
  while (grid.current <= grid.itemCount) {
    int drawn = 0;
    for (int i = grid.current; i <= grid.itemCount && drawn < grid.linesPerPage; ++i, ++drawn)
      HISTSAYS(firstRow() + drawn, rows[static_cast<size_t>(i - 1)], CCOLOUR(9));
    // Counts from 1: a page of 20 rows starting at 21 leaves current at 41, just past the last row
    // drawn, when EMPTYSPACE is called.
    grid.current += drawn;
    grid.drawn = drawn;
    EMPTYSPACE(grid, firstRow());
    for (;;) {
      if (grid.current > grid.itemCount) break;
      HistoryRow& h = rows[static_cast<size_t>(grid.current - 1)];
      const HistoryRow before = h;
      const int row = firstRow() + grid.line;
      int k = 0;
      // The row is read again until its dates pass. Esc ends this too: with bad dates the old row
      // comes back, with good dates the typed values stay.
      for (;;) {
        k = HISTGETS(row, h, prompt);
        if (forms::updated()) changed = true;
        if (rowDatesOk(h)) break;
        if (k == key::Esc) {  // leaving: the row goes back to what it was
          h = before;
          break;
        }
      }
      HISTSAYS(row, h, CCOLOUR(9));
      KEYLAST(grid, false, k);
      if (k == key::Esc) break;
      grid.atTop = false;
      if (grid.redraw) {
        grid.redraw = false;
        break;
      }
      if (grid.line >= grid.linesPerPage) break;
    }
  }
  if (changed) {
    // Once anything was changed all rows are written back, not just the altered ones. A record
    // number that leads to the end of the table is skipped.
    for (const HistoryRow& h : rows) {
      tb::GOTO(h.recno);
      if (!tb::ISEOF()) FILLHIST(h);
    }
    tb::COMMIT();
  }
}

void HISTCREA() {
  QV_TRACE("HISTCREA");
  HEADING("Create History Records");
  tb::AreaGuard keep;
  if (!selectHistory()) return;
  HISTSCREEN(firstRow() - 1);
  int row = firstRow();
  for (;;) {
    // Tested again before each new record: with 44 records one more may be typed, with 45 the
    // screen closes with a message.
    if (visibleCount() >= kHistoryLimit) {
      errorBox("Maximum number of History Records has been reached\r\n"
               "Delete one or more records before manually creating another record");
      return;
    }
    // A new row for each record, but declared outside the entry loop, so after a date message the
    // typed figures are still there to correct.
    HistoryRow h;
    for (;;) {
      if (HISTGETS(row, h, "Enter New History Record or [Esc] to Exit") == key::Esc) return;
      if (rowDatesOk(h)) break;
    }
    if (!tb::APPENDBLANK()) return;
    FILLHIST(h);
    // Done after FILLHIST, when the blank record has its real opening date.
    tb::REINDEX();
    tb::COMMIT();
    HISTSAYS(row, h, CCOLOUR(9));
    row = nextRow(row);
  }
}

void HISTDELE() {
  QV_TRACE("HISTDELE");
  HEADING("Delete History Records");
  tb::AreaGuard keep;
  if (!selectHistory()) return;
  HISTSCREEN(firstRow() - 1);
  int row = firstRow();
  for (;;) {
    Date open;
    {
      const screen::ColourGuard colour(CCOLOUR(11));
      forms::add(forms::Field(row, 1, forms::bind(open), "@D"));
    }
    READPROMPT("Enter OPENING DATE of History Record to Delete or [Esc] to Exit");
    // An empty date leaves just as Esc does; either way the PACK below is reached.
    if (forms::exitKey() == key::Esc || open.empty()) break;
    if (!tb::SEEK(open.dtos())) {
      errorBox("History Record with opening\r\ndate " + open.dmy() + " not found");
      continue;
    }
    // Shown before the deletion, so the user sees which record went under the two DELETED marks.
    HISTSAYS(row, READHIST(), CCOLOUR(9));
    tb::DELETE();
    screen::say(row, 31, "DELETED", CCOLOUR(7));
    screen::say(row, 53, "DELETED", CCOLOUR(7));
    row = nextRow(row);
  }
  // Records are marked one by one in the loop and removed here together, once no further search is
  // to come.
  tb::PACK();
  tb::COMMIT();
}

void HISTALLDEL() {
  QV_TRACE("HISTALLDEL");
  HEADING("Delete all History");
  // No is the default: one Enter must never empty the history.
  if (windows::messageBox("You are about to delete ALL existing\r\nHistory records for this house\r\n"
                          "Are you sure you wish to continue?",
                          "Warning", windows::Buttons::YesNo, windows::Icon::Exclamation,
                          2) != windows::Answer::Yes)
    return;
  tb::AreaGuard keep;
  if (!selectHistory()) return;
  tb::ZAP();
  tb::COMMIT();
  operationComplete();
}

Date GOFIRST(Date date) {
  tb::AreaGuard keep;
  if (!selectHistory()) return date;
  // The second argument asks for the next later key when there is no exact one: with records
  // opening 1 March and 29 March, 10 March gives 29 March.
  tb::SEEK(date.dtos(), true);
  return tb::ISEOF() ? date : tb::FIELDD(hist::OPENDATE);
}


}  // namespace qv
