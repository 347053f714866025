/*
 * Shows the twenty categories as a grid, edits them in memory and writes them back. A screen loads
 * the rows, draws them, lets the user move from cell to cell, and stores all rows at the end; for
 * the open house it first compares each row with its values on entry and converts stored lines
 * where the quantity mode changed. The same code serves the default category files, which are
 * opened in the same work area and closed afterwards. The swap screen only collects and checks two
 * numbers before it hands them to SWAPCATEGORIES.
 */
#include "app/house/CATEGORY.h"

#include <array>
#include <string>
#include <vector>

#include "app/house/CATCONV.h"
#include "app/jobs/SETFILES.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TRAPKEY.h"
#include "app/toolkit/YESNOGET.h"
#include "fields/GROUMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace tb = tables;
namespace grou = qv::fields::grou;
namespace key = screen::key;

constexpr int kGroupArea = 4;
constexpr int kNameWidth = 20;

// Both texts are three characters wide, so a "No " drawn over a "Yes" leaves no letter behind.
std::string yesNo(bool value) { return value ? "Yes" : "No "; }
// Only the first letter counts, in either case; an empty text is a no.
bool isYes(const std::string& text) { return !text.empty() && (text[0] == 'Y' || text[0] == 'y'); }

// One category as the grid edits it.
struct CategoryRow {
  std::string name;
  // The OnEntry copies are set once by loadRows and not edited. applyHouseChanges needs them to
  // see what changed, to know which mode the stored lines are in, and to put a refused tax switch
  // back.
  std::string barrelage, days, taxRated, taxRatedOnEntry;  // "Yes" / "No "
  std::string mode, modeOnEntry;                            // a mode text
  double target = 0;
};

// Where the columns of the grid go: liquor or food layout.
struct Layout {
  bool food;
  int number, name, barrelage, days, mode, tax, target;
};
constexpr Layout kLiquor{false, 5, 9, 33, 44, 53, 78, 85};
// The zeros stand for columns the food grid does not have: drawing them depends on `food`, and
// editGrid steps around them.
constexpr Layout kFood{true, 12, 16, 0, 0, 39, 65, 0};

std::string categoryName(int n) { return "Category " + twoDigits(n); }

// The record of category n of the table in the current area; appended with the
// defaults of a new record when missing.
void locateOrAppend(int n) {
  // The search goes by the two-digit number, so the table needs its GROUP index active. Appending
  // here means every number from 1 to 20 has a record after a load, even in an empty or shorter
  // table.
  if (tb::SEEK(twoDigits(n))) return;
  tb::APPENDBLANK();
  tb::REPLACE(grou::GROUP, twoDigits(n));
  tb::REPLACE(grou::GROUPNAME, categoryName(n));
  for (const char* field : {"BARRELAGE", "SHOWDAYS", "DOZENS", "HUNDREDTHS", "TENTHS"}) tb::REPLACE(field, false);
  tb::REPLACE(grou::GROUPVAT, true);
}

std::array<CategoryRow, 20> loadRows() {
  std::array<CategoryRow, 20> rows;
  // This has to come before the loop: afterwards the table holds at least twenty records, so the
  // count of 13 cannot turn up again. PACK removes the deleted record for good instead of leaving
  // it marked.
  if (tb::LASTREC() == 13) {  // a table of an old layout carries one record too many
    tb::GOBOTTOM();
    tb::DELETE();
    tb::PACK();
  }
  for (int n = 1; n <= 20; ++n) {
    locateOrAppend(n);
    CategoryRow& row = rows[static_cast<std::size_t>(n - 1)];
    // Padded so that the name can be edited over its full width of 20.
    row.name = padRight(tb::FIELDC(grou::GROUPNAME), kNameWidth);
    row.barrelage = yesNo(tb::FIELDL(grou::BARRELAGE));
    row.days = yesNo(tb::FIELDL(grou::SHOWDAYS));
    row.taxRated = row.taxRatedOnEntry = yesNo(tb::FIELDL(grou::GROUPVAT));
    // The three switches of the record become one mode text, which is what the grid edits;
    // storeRows splits it into switches again.
    row.mode = row.modeOnEntry =
        MODETEXT(QUANTITYMODE(tb::FIELDL(grou::TENTHS), tb::FIELDL(grou::HUNDREDTHS), tb::FIELDL(grou::DOZENS)));
    row.target = tb::FIELDN(grou::TARGETGP);
  }
  // Loading may have appended or removed records, so it is committed too.
  tb::COMMIT();
  return rows;
}

// Writes all twenty rows, changed or not, and finds each record again by its number, so it does
// not depend on where the table stood.
void storeRows(const std::array<CategoryRow, 20>& rows) {
  PROMPTTHIS("X");
  for (int n = 1; n <= 20; ++n) {
    locateOrAppend(n);
    const CategoryRow& row = rows[static_cast<std::size_t>(n - 1)];
    tb::REPLACE(grou::GROUPNAME, row.name);
    tb::REPLACE(grou::BARRELAGE, isYes(row.barrelage));
    tb::REPLACE(grou::SHOWDAYS, isYes(row.days));
    tb::REPLACE(grou::GROUPVAT, isYes(row.taxRated));
    // All three switches are written together, so none is left over from the earlier mode.
    // "Twelfths or Tenths" sets DOZENS and TENTHS and clears HUNDREDTHS.
    const ModeSwitches s = SWITCHESOFTEXT(row.mode);
    tb::REPLACE(grou::DOZENS, s.dozens);
    tb::REPLACE(grou::HUNDREDTHS, s.hundredths);
    tb::REPLACE(grou::TENTHS, s.tenths);
    tb::REPLACE(grou::TARGETGP, row.target);
  }
  tb::COMMIT();
}

// The width of 22 is that of the longest text, "Twelfths or Hundredths"; readCell and drawRow pad
// to the same width.
std::vector<std::string> modeChoices() {
  std::vector<std::string> out;
  for (int mode = 0; mode <= 4; ++mode) out.push_back(padRight(MODETEXT(mode), 22));
  return out;
}

void drawHeadings(const Layout& at) {
  const std::string label = CCOLOUR(8);
  screen::say(4, at.number - 1, "Cat", label);
  screen::say(4, at.name, "Description", label);
  if (!at.food) {
    screen::say(4, 30, " Collect", label);
    screen::say(5, 30, "Barrelage", label);
    screen::say(4, 40, "Display Days", label);
    screen::say(5, 40, "Stockholding", label);
    screen::say(4, 84, "Target", label);
    screen::say(5, 84, "GP%", label);
  }
  screen::say(4, at.mode, "Fractions in", label);
  screen::say(4, at.tax - 1, " " + trim(TAXNAME()), label);
  screen::say(5, at.tax - 1, "Rated", label);
}

void drawRow(const Layout& at, int n, const CategoryRow& row) {
  // Category 1 is on row 7 and category 20 on row 26. readCell uses the same sum, so both must
  // change together or a field opens away from its value.
  const int r = 6 + n;
  const std::string value = CCOLOUR(11);
  screen::say(r, at.number, twoDigits(n), CCOLOUR(9));
  screen::say(r, at.name, row.name, value);
  if (!at.food) {
    screen::say(r, at.barrelage, row.barrelage, value);
    screen::say(r, at.days, row.days, value);
    screen::say(r, at.target, forms::transform(row.target, "99.9"), value);
  }
  screen::say(r, at.mode, padRight(row.mode, 22), value);
  screen::say(r, at.tax, row.taxRated, value);
}

// The notes are placed from the bottom of the screen upwards. The first three concern new jobs and
// appear for the default files only; the two on twelfths are shown in both cases.
void drawNotes(bool defaults) {
  const int width = MAXCOL() + 1;
  const std::string text = CCOLOUR(9);
  if (defaults) {
    screen::say(MAXROW() - 9, 0, centre("New jobs created will use the above settings by default.", width), text);
    screen::say(MAXROW() - 8, 0, centre("Settings changed here will not affect any existing jobs.", width), text);
    screen::say(MAXROW() - 7, 0,
                centre("All jobs can be customised at any time, independent of these settings.", width), text);
  }
  screen::say(MAXROW() - 5, 0,
              centre("\"Twelfths\" option: All items in the category are counted with fractions in twelfths.", width),
              text);
  screen::say(MAXROW() - 4, 0,
              centre("\"Twelfths or Hundr/Tenths\" options: Only items with a yield of 12 are counted as \"Twelfths\".",
                     width),
              text);
}

// Reads one cell of the grid; answers the key that left it.
int readCell(const Layout& at, int n, int column, CategoryRow& row) {
  // One field is added and read at a time, bound straight to the row, so what is typed is in the
  // row as soon as the read ends, whichever key ended it.
  const int r = 6 + n;
  const std::string num = std::to_string(n);
  switch (column) {
    case 1: {
      forms::Field field(r, at.name, forms::bind(row.name), "");
      field.message = "Enter Name for Category " + num + " or [Esc] to Exit";
      forms::add(std::move(field));
      break;
    }
    case 2:
      screen::setPos(r, at.barrelage);
      forms::add(YESNOGETNEW(forms::bind(row.barrelage), "BARRELAGE", {}, "Collect Barrelage in Category " + num));
      break;
    case 3:
      screen::setPos(r, at.days);
      forms::add(YESNOGETNEW(forms::bind(row.days), "SHOWDAYS", {}, "Display Days Stockholding in Category " + num));
      break;
    case 4:
      screen::setPos(r, at.mode);
      // Brought to the width of the offered choices for the read; the padding is taken off again
      // below, after any column.
      row.mode = padRight(row.mode, 22);
      forms::add(CHOICEGETNEW(forms::bind(row.mode), "FRACTIONS", modeChoices(), {}, {},
                              "Fractions in 10ths, 12ths or 100ths in Category " + num));
      break;
    case 5:
      screen::setPos(r, at.tax);
      forms::add(YESNOGETNEW(forms::bind(row.taxRated), "GROUPVAT", {},
                             "Items sold subject to " + trim(TAXNAME()) + " in Category " + num));
      break;
    // Column 6, the target, which editGrid reaches in the liquor layout only.
    default: {
      forms::Field field(r, at.target, forms::bind(row.target, 4, 1), "99.9");
      field.message = "Enter Target GP% for Category " + num;
      forms::add(std::move(field));
      break;
    }
  }
  READPROMPT();
  row.mode = trim(row.mode);
  return forms::exitKey();
}

// The grid entry, cell by cell, moved by the key that left each cell.
void editGrid(const Layout& at, std::array<CategoryRow, 20>& rows) {
  // Columns keep their liquor numbers in both layouts. Food has only name, mode and tax, so it
  // goes 1, 4, 5 and back 5, 4, 1, jumping over 2 and 3.
  const int lastColumn = at.food ? 5 : 6;
  auto nextColumn = [&](int c) { return at.food && c == 1 ? 4 : c + 1; };
  auto previousColumn = [&](int c) { return at.food && c == 4 ? 1 : c - 1; };
  int n = 1, column = 1;
  for (;;) {
    const int key = readCell(at, n, column, rows[static_cast<std::size_t>(n - 1)]);
    // Redrawn after each read so that the cell returns to the plain colour and padding of the
    // grid.
    drawRow(at, n, rows[static_cast<std::size_t>(n - 1)]);
    switch (key) {
      case key::Up:
        if (n > 1) --n;
        break;
      case key::Down:
        // Down on the last category ends the entry, whereas Right or Enter in its last column goes
        // round to category 1.
        if (n == 20) return;
        ++n;
        break;
      case key::Left:
        // From the first column, Left goes to the last column of the category above; in category 1
        // it stays put.
        if (column > 1) column = previousColumn(column);
        else if (n > 1) --n, column = lastColumn;
        break;
      case key::Right:
      case key::Enter:
        // After the last column comes the first column of the next category: from category 5,
        // column 6, to category 6, column 1.
        if (column < lastColumn) column = nextColumn(column);
        else column = 1, n = n == 20 ? 1 : n + 1;
        break;
      case key::PgUp:
        n = 1, column = 1;
        break;
      case key::PgDn:
      // Esc leaves the grid just as PgDn does and discards nothing: categoryScreen goes on to
      // store the rows either way.
      case key::Esc:
        return;
      // With another key the loop reads the same cell again.
      default:
        break;
    }
  }
}

// House only: confirms changed tax switches and converts changed quantity modes.
void applyHouseChanges(std::array<CategoryRow, 20>& rows) {
  for (int n = 1; n <= 20; ++n) {
    CategoryRow& row = rows[static_cast<std::size_t>(n - 1)];
    // Compared as yes or no rather than as text, so a difference in case or padding does not raise
    // the question.
    if (isYes(row.taxRated) != isYes(row.taxRatedOnEntry)) {
      const auto answer = windows::messageBox(trim(TAXNAME()) + " SETTING FOR Category " + std::to_string(n) +
                                                  " HAS CHANGED\r\nAre you sure this is correct?",
                                              "Warning", windows::Buttons::YesNo, windows::Icon::Exclamation);
      // A yes makes the bars' calculated figures out of date, so they are marked. Any other answer
      // restores the value on entry, and storeRows then writes the old setting back.
      if (answer == windows::Answer::Yes) MARKBARSNOTCALCULATED();
      else row.taxRated = row.taxRatedOnEntry;
    }
    // The conversion needs the mode the lines are stored in, hence the text on entry. Going from
    // "Tenths" to "Twelfths" gives modes 0 and 2.
    const int oldMode = MODEOFTEXT(row.modeOnEntry), newMode = MODEOFTEXT(row.mode);
    if (oldMode != newMode) {
      CONVERTCATEGORY(twoDigits(n), oldMode, newMode);
      MARKBARSNOTCALCULATED();
    }
  }
}

void categoryScreen(bool defaults, const Layout& at) {
  PROMPTTHIS("X");
  auto rows = loadRows();
  for (int n = 1; n <= 20; ++n) drawRow(at, n, rows[static_cast<std::size_t>(n - 1)]);
  drawHeadings(at);
  drawNotes(defaults);
  editGrid(at, rows);
  CLEARBELOW(3, MAXROW() - 4);
  PROMPTTHIS("X");
  // Must run before the rows are stored, because it may put a refused tax switch back in them. The
  // default files have no stock lines behind them, so nothing is converted there.
  if (!defaults) applyHouseChanges(rows);
  storeRows(rows);
}

}  // namespace

void CATEGORYMENU() {
  // Kept across the loop, so the menu opens again on the item last used; an answer other than 1 or
  // 2 leaves it.
  int choice = 1;
  for (;;) {
    HEADING("Category Information");
    choice = DISPMENU(choice, {"Category Headings and Information", "Category Swap Facility"});
    if (choice == 1) CATEGORYNAME(false);
    else if (choice == 2) CATEGORYSWAP();
    else return;
  }
}

void CATEGORYNAME(bool defaults) {
  tb::AreaGuard keepArea;
  if (!defaults) {
    HEADING("Category Details");
    SCRCLEAR(1);
    tb::SELECT(kGroupArea);
    if (!tb::USED()) return;
    categoryScreen(false, STOCKTYPE() == 1 ? kLiquor : kFood);
    // Runs after the rows are stored, so that the settings loaded again include the new values.
    SETFILES(false);
    return;
  }
  HEADING("Default Categories");
  const int which = DISPMENU(1, {"Default LIQUOR Categories", "Default FOOD Categories"});
  if (which != 1 && which != 2) return;
  SCRCLEAR(2);
  PROMPTTHIS("X");
  // The default file takes the area used for the open house's categories, and loadRows and
  // storeRows simply work on whatever table is current there.
  tb::SELECT(kGroupArea);
  const std::string path = SETTINGS() + (which == 1 ? "GROUMAST.NO1" : "GROUMAST.NO2");
  // The index is built on each opening, since locateOrAppend searches by GROUP. It is tried only
  // when the file itself has opened; if either fails, the screen ends with a message and the table
  // is closed.
  if (!tb::USE(path, "GROUMAST") || !tb::INDEXON("GROUP", SETTINGS() + "GROUMAST.NTX")) {
    windows::messageBox("Default categories file " + path + " cannot be opened", "Error", windows::Buttons::Ok,
                        windows::Icon::Stop);
    tb::CLOSE();
    return;
  }
  categoryScreen(true, which == 1 ? kLiquor : kFood);
  // Closed while its area is still selected; the guard returns to the caller's area only when the
  // function ends.
  tb::CLOSE();
}

void CATEGORYSWAP() {
  HEADING("Category Swap Facility");
  PopupBox box(12, 30, 18, 56);
  const std::string label = CCOLOUR(8);
  screen::say(14, 32, "Swap Category number", label);
  screen::say(16, 32, "with Category number", label);
  DISDATES();
  std::string first = "  ", second = "  ";
  // Asks again until both numbers are valid or Esc is pressed. The numbers typed so far stay in
  // the fields for correction.
  for (;;) {
    forms::add(forms::Field(14, 53, forms::bind(first), "99"));
    forms::add(forms::Field(16, 53, forms::bind(second), "99"));
    READPROMPT("Enter Category numbers to swap  or [Esc] to cancel");
    if (forms::exitKey() == key::Esc) return;
    auto number = [](const std::string& text) {
      const std::string t = trim(text);
      // A blank entry counts as 0 and is then turned down by the range check.
      return t.empty() ? 0 : std::stoi(t);
    };
    const int a = number(first), b = number(second);
    // SWAPCATEGORIES compares category codes as text, so "5" has to become "05" before it can
    // match a record.
    first = twoDigits(a), second = twoDigits(b);
    screen::say(14, 53, first, CCOLOUR(9));
    screen::say(16, 53, second, CCOLOUR(9));
    auto error = [](const std::string& text) {
      windows::messageBox(text, "Error", windows::Buttons::Ok, windows::Icon::Stop);
    };
    // The checks form a chain, so one message is shown per attempt, and only the last branch
    // leaves the loop with two different numbers from 1 to 20.
    if (a < 1 || a > 20) error("First Category number entered is invalid\r\nRange is 1 to 20");
    else if (b < 1 || b > 20) error("Second Category number entered is invalid\r\nRange is 1 to 20");
    else if (a == b) error("Two Category numbers entered cannot be the same");
    else break;
  }
  SWAPCATEGORIES(first, second);
  box.close();
  BLIP();
  PROMPTTHIS("Operation Complete  Press any key");
  TRAPKEY();
}

}  // namespace qv
