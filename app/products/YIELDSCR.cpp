/*
 * Runs the menu and three full-screen loops that amend, create and delete default yields in the
 * table the menu opens. The menu must come first, since the loops select that area without opening
 * it. Create and delete pass typed keys through YIELDKEY, so that they match the stored form,
 * while amend replaces a bad entry with the old value. Each loop rebuilds the index when it ends.
 */
#include "app/products/YIELDSCR.h"

#include <vector>

#include "app/house/CATCONV.h"
#include "app/products/YIELDS.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/YIELMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace tb = tables;
namespace yiel = qv::fields::yiel;
namespace key = screen::key;

constexpr int kGroupCol = 36, kSizeCol = 42, kYieldCol = 48, kQtypbCol = 58;
// Records take rows 4 to 22; the headings stay above them.
constexpr int kFirstRow = 4, kPageRows = 19;

void error(const std::string& text) {
  windows::messageBox(text, "Error", windows::Buttons::Ok, windows::Icon::Stop);
}

// Pads a trimmed size to three characters, "70" to " 70". The length test keeps the unsigned
// subtraction from wrapping when the text is longer than three.
std::string rightJustified(const std::string& size) {
  const std::string t = trim(size);
  return std::string(t.size() < 3 ? 3 - t.size() : 0, ' ') + t;
}

void YIELSCREEN() {
  // Headings over their value columns.
  SCREENLINE({{kGroupCol - 2, "Group", {}},
              {kSizeCol - 1, "Size", {}},
              {kYieldCol - 1, "Yield", {}},
              {kQtypbCol - 3, "Qty/Barrel", {}},
              {kQtypbCol + 9, "", {}}},
             false);
}

// Draws the record the table stands on, so the caller must position it first.
void drawRecord(int row, const std::string& colour) {
  screen::say(row, kGroupCol, tb::FIELDC(yiel::GROUP), colour);
  screen::say(row, kSizeCol, tb::FIELDC(yiel::SIZE), colour);
  screen::say(row, kYieldCol, forms::transform(tb::FIELDN(yiel::YIELD), "@Z 999.9"), colour);
  screen::say(row, kQtypbCol, forms::transform(tb::FIELDN(yiel::QTYPB), "@Z 9999.99"), colour);
}

// Moves to the next entry row. From row 22 the step gives 23, which is past the page, so it waits
// for a key, clears the rows and starts again at 4.
void nextRow(int& row) {
  if (++row < kFirstRow + kPageRows) return;
  PROMPTTHIS("Press any key to continue");
  TRAPKEY();
  CLEARBELOW(kFirstRow);
  row = kFirstRow;
}

}  // namespace

std::optional<YieldKey> YIELDKEY(const std::string& group, const std::string& size) {
  const std::string g = trim(group);
  // The limit of two digits keeps the conversion within range. Blank or non-numeric text becomes
  // 0, so the range test below refuses it with the same message.
  const bool digits = !g.empty() && g.size() <= 2 && g.find_first_not_of("0123456789") == std::string::npos;
  const int n = digits ? std::stoi(g) : 0;
  if (n < 1 || n > 20) {
    error("Invalid Category Number\r\nRange is 1 to 20");
    return std::nullopt;
  }
  if (trim(size).empty()) {
    error("Size cannot be blank");
    return std::nullopt;
  }
  return YieldKey{twoDigits(n), rightJustified(size)};
}

// Starts from closed tables and returns without showing the menu when the defaults cannot be
// opened. The last choice is handed back to DISPMENU on each round, and a result other than 1 to 3
// leaves.
void YIEBARMENU() {
  tb::CLOSEALL();
  if (!OPENYIELDS()) return;
  int choice = 1;
  for (;;) {
    HEADING("Yields & Qty/Barrel");
    choice = DISPMENU(choice, {"Amend Existing Defaults", "Create New Default(s)", "Delete Existing Default(s)"});
    if (choice == 1) YIELAMEN();
    else if (choice == 2) YIELCREA();
    else if (choice == 3) YIELDELE();
    else break;
  }
  tb::CLOSEALL();
}

void YIELAMEN() {
  HEADING("Amend Existing Defaults");
  YIELSCREEN();
  tb::AreaGuard keep;
  tb::SELECT(kYieldsArea);
  // Record numbers are collected before editing, because a changed group or size would move its
  // record in the index and a walk by SKIP could then miss or repeat one.
  std::vector<int> records;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) records.push_back(tb::RECNO());
  PROMPTTHIS("Enter Amendments  [\x1b\x18\x1c] [\x1b\x19\x1c] [PageUp] [PageDn]  or  [Esc] to Exit");
  const int count = static_cast<int>(records.size());
  int at = 0;
  while (at < count) {
    // The page and row come from the list position: 25 is on page 1 (counted from 0), at row 4 + 6
    // = 10.
    const int page = at / kPageRows;
    CLEARBELOW(kFirstRow, kFirstRow + kPageRows - 1);
    for (int i = page * kPageRows; i < std::min(count, (page + 1) * kPageRows); ++i) {
      tb::GOTO(records[static_cast<std::size_t>(i)]);
      drawRecord(kFirstRow + i % kPageRows, CCOLOUR(11));
    }
    int k = 0;
    // Runs while the position stays on the drawn page; leaving it returns to the outer loop, which
    // draws the new page.
    for (; at < count && at / kPageRows == page;) {
      tb::GOTO(records[static_cast<std::size_t>(at)]);
      const int row = kFirstRow + at % kPageRows;
      std::string group = tb::FIELDC(yiel::GROUP), size = tb::FIELDC(yiel::SIZE);
      double yield = tb::FIELDN(yiel::YIELD), qtypb = tb::FIELDN(yiel::QTYPB);
      const std::string oldGroup = group, oldSize = size;
      forms::add(forms::Field(row, kGroupCol, forms::bind(group), "99"));
      forms::add(forms::Field(row, kSizeCol, forms::bind(size), "@!"));
      forms::add(forms::Field(row, kYieldCol, forms::bind(yield, 5, 1), "@Z 999.9"));
      forms::add(forms::Field(row, kQtypbCol, forms::bind(qtypb, 7, 2), "@Z 9999.99"));
      READPROMPT("");
      k = forms::exitKey();
      if (forms::updated()) {
        const std::string g = trim(group);
        const bool digits = !g.empty() && g.find_first_not_of("0123456789") == std::string::npos;
        const int n = digits ? std::stoi(g) : 0;
        // A category outside 1 to 20 or a blank size keeps the old value, without a message.
        tb::REPLACE(yiel::GROUP, n >= 1 && n <= 20 ? twoDigits(n) : oldGroup);
        tb::REPLACE(yiel::SIZE, trim(size).empty() ? oldSize : rightJustified(size));
        tb::REPLACE(yiel::YIELD, yield <= 0 ? 1.0 : yield);
        tb::REPLACE(yiel::QTYPB, qtypb < 0 ? 0.0 : qtypb);
        tb::COMMIT();
      }
      // Drawn from the table again, so the row shows what was stored and not what was typed.
      drawRecord(row, CCOLOUR(11));
      if (k == key::Esc) break;
      if (k == key::PgUp) {
        // From inside a page this goes to its first record, and from there to the start of the
        // page before: 25 gives 19, then 19 gives 0.
        at = at % kPageRows == 0 ? std::max(0, at - kPageRows) : page * kPageRows;
      } else if (k == key::PgDn) {
        at = (page + 1) * kPageRows;
      } else if (k == key::Up || k == key::Left) {
        at = at == 0 ? 0 : at - 1;
      } else {
        // Other keys step forward. After the last record the position equals the count, which ends
        // both loops.
        ++at;
      }
    }
    // The break above leaves only the page loop, so Esc is tested again here.
    if (k == key::Esc) break;
  }
  SCRCLEAR(2);
  // Groups and sizes may have changed, so the index is rebuilt once the edits are over.
  tb::REINDEX();
}

void YIELCREA() {
  HEADING("Create New Default");
  YIELSCREEN();
  tb::AreaGuard keep;
  tb::SELECT(kYieldsArea);
  int row = kFirstRow;
  for (;;) {
    std::string group = "  ", size = "   ";
    double yield = 0, qtypb = 0;
    forms::add(forms::Field(row, kGroupCol, forms::bind(group), "99"));
    forms::add(forms::Field(row, kSizeCol, forms::bind(size), "@!"));
    forms::add(forms::Field(row, kYieldCol, forms::bind(yield, 5, 1), "@Z 999.9"));
    forms::add(forms::Field(row, kQtypbCol, forms::bind(qtypb, 7, 2), "@Z 9999.99"));
    READPROMPT("Enter New Default Details, [Esc] when finished");
    const int k = forms::exitKey();
    // Up starts the entry again with blank fields, before anything is checked.
    if (k == key::Up) continue;
    // Esc ends the loop only with a blank group; with one typed, the entry goes on to the checks.
    if (k == key::Esc && trim(group).empty()) break;
    const auto keyOf = YIELDKEY(group, size);
    if (!keyOf) continue;
    if (yield <= 0) yield = 1;
    if (qtypb < 0) qtypb = 0;
    // Shows the entry in its stored form before the replace question, so "3" already reads "03"
    // there.
    screen::say(row, kGroupCol, keyOf->group, CCOLOUR(11));
    screen::say(row, kSizeCol, keyOf->size, CCOLOUR(11));
    screen::say(row, kYieldCol, forms::transform(yield, "@Z 999.9"), CCOLOUR(11));
    screen::say(row, kQtypbCol, forms::transform(qtypb, "@Z 9999.99"), CCOLOUR(11));
    if (FINDDEFAULTYIELD(keyOf->group, keyOf->size)) {
      const auto answer = windows::messageBox("Default Entry already exists for Group " + keyOf->group +
                                                  " and Size " + trim(keyOf->size) +
                                                  "\r\nDo you wish to replace existing entry?",
                                              "Warning", windows::Buttons::YesNo, windows::Icon::Exclamation, 1);
      if (answer != windows::Answer::Yes) {
        // A refused replacement clears the row, and the next entry uses it again.
        screen::clear(row, 0, row, MAXCOL());
        continue;
      }
    }
    PUTDEFAULTYIELD(keyOf->group, keyOf->size, yield, qtypb);
    nextRow(row);
  }
  SCRCLEAR(2);
  tb::PACK();
  tb::REINDEX();
}

void YIELDELE() {
  HEADING("Delete Existing Default");
  YIELSCREEN();
  tb::AreaGuard keep;
  tb::SELECT(kYieldsArea);
  int row = kFirstRow;
  for (;;) {
    std::string group = "  ", size = "   ";
    forms::add(forms::Field(row, kGroupCol, forms::bind(group), "99"));
    forms::add(forms::Field(row, kSizeCol, forms::bind(size), "@!"));
    READPROMPT("Enter Default Group & Size to Delete or [Esc] to Exit");
    const int k = forms::exitKey();
    if (k == key::Up) continue;
    // A blank group ends this loop whatever key was pressed, where create would report it as
    // invalid.
    if (k == key::Esc || trim(group).empty()) break;
    const auto keyOf = YIELDKEY(group, size);
    if (!keyOf) continue;
    tb::SELECT(kYieldsArea);
    // A successful seek also positions the table on the record that is then drawn and deleted.
    if (!tb::SEEK(keyOf->group + keyOf->size)) {
      error("Default Setting for Group " + keyOf->group + " and Size " + trim(keyOf->size) + " not found");
      continue;
    }
    drawRecord(row, CCOLOUR(11));
    tb::DELETE();
    tb::COMMIT();
    screen::say(row, 67, "Deleted", CCOLOUR(7));
    nextRow(row);
  }
  SCRCLEAR(2);
  // Packing waits until the loop is over; the index is rebuilt after it because packing renumbers
  // the records.
  tb::PACK();
  tb::REINDEX();
}

}  // namespace qv
