/*
 * Amends or zeroes the year-to-date figures kept in the bar records and the transaction lines.
 * FINAMENU loops over the three actions. The amend action copies a bar's record into a YearToDate,
 * lets the form edit that copy in place and writes it back only when the form reports a change.
 * The results reset writes a zeroed YearToDate through the same writer to every bar record it
 * walks, while the sales and purchases reset works on the lines directly. The reader and writer
 * both act on the current record, so a caller must position the table first.
 */
#include "app/results/FINAMENU.h"

#include <string>
#include <vector>

#include "app/jobs/JOBFILES.h"
#include "app/results/BARCALC.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/jobs/GETCODES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "platform/text/TEXTUTIL.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/BARSMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace bars = qv::fields::bars;

namespace {

// In both pictures @Z shows a zero as blanks, so an unused figure appears as an empty field.
constexpr const char* kMoney = "@Z 99999999999.99";
constexpr const char* kBarrels = "@Z 999999999.99";

// The year-to-date fields of one bar record, by name.
const std::vector<std::string>& ytdFields() {
  // The order here fixes the slots of YearToDate::values, and the list must stay at seven names to
  // match that array.
  static const std::vector<std::string> names = {"FYTDTAKINC", "FYTDTAKEXC", "FYTDGROSPR", "FYTDRESULT",
                                                 "FYTDADJUST", "FYTDALLOWA", "FYTDBARREL"};
  return names;
}

bool fullResults() { return STOCKTYPE() == 1; }

// Whether the amend screen offers a bar's barrelage (full-results houses only).
bool barrelageOffered(const std::string& bar) {
  // Bar 00 has no barrelage. With CALCBARREL at 2 a house of type 2 is refused for its other bars
  // as well, while types 1 and 3 are offered it.
  if (!fullResults() || bar == "00") return false;
  if (CALCBARREL != 2) return true;  // on sales
  return HOUSETYPE() == 1 || HOUSETYPE() == 3;
}

// A house of type 1 goes straight to bar 01 without being asked. The others choose through GETBAR,
// and an answer of 99 makes FINAUPDA leave.
std::string chooseBar() {
  if (HOUSETYPE() == 1) return "01";
  return GETBAR(HOUSETYPE() == 2 ? 50 : 9);
}

// A working copy of one record's figures, zero until read. Slot i belongs to ytdFields()[i], so
// the name FYTDGROSPR reaches values[2].
struct YearToDate {
  Date from;
  double values[7] = {};
  double& operator[](const std::string& name) {
    const auto& names = ytdFields();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return values[i];
    return values[0];
  }
};

YearToDate readYearToDate() {
  tb::SELECT(Area::Bars);
  YearToDate y;
  y.from = tb::FIELDD(bars::FYTDDATE);
  for (const auto& name : ytdFields()) y[name] = tb::FIELDN(name);
  return y;
}

// Writes to whichever bar record is current and commits at once, so the caller must have found the
// right bar beforehand.
void writeYearToDate(YearToDate& y) {
  tb::SELECT(Area::Bars);
  tb::REPLACE(bars::FYTDDATE, y.from);
  for (const auto& name : ytdFields()) tb::REPLACE(name, y[name]);
  tb::COMMIT();
}

// The label is drawn first because the field starts at the column where the cursor is left. The
// form edits the caller's own double, which must therefore outlive the read.
void field(int row, int col, const std::string& label, double& value, const char* picture = kMoney) {
  screen::say(row, col, label, CCOLOUR(8));
  forms::add(forms::Field(row, screen::cursorCol(), forms::bind(value, 14, 2), picture));
}

// The bar code decides what the stored fields mean on screen. Bar 50 shows FYTDGROSPR and
// FYTDRESULT as cellar differences, bar 00 shows the start date alone, and the rest get the full
// set. FYTDADJUST and FYTDALLOWA are also relabelled as allowances at cost and at retail when the
// house does not keep full results.
void placeFields(const std::string& bar, YearToDate& y) {
  const std::string tax = trim(TAXNAME());
  if (bar == "50") {
    screen::say(6, 27, "Cellar Differences to Date", CCOLOUR(8));
    field(10, 21, "Cost Value +over/-short  ", y["FYTDGROSPR"]);
    if (fullResults()) field(11, 18, "Selling Value +over/-short  ", y["FYTDRESULT"]);
  } else {
    screen::say(6, 31, "Year to Date from  ", CCOLOUR(8));
    forms::add(forms::Field(6, screen::cursorCol(), forms::bind(y.from), "@D"));
  }
  if (bar != "00" && bar != "50") {
    field(8, 23, "Takings Including " + tax + "  ", y["FYTDTAKINC"]);
    field(9, 23, "Takings Excluding " + tax + "  ", y["FYTDTAKEXC"]);
    field(10, 23, "         Gross Profit  ", y["FYTDGROSPR"]);
    if (fullResults()) {
      field(11, 21, "Result (- for shortage)  ", y["FYTDRESULT"]);
      field(12, 23, "      Adjustments Total  ", y["FYTDADJUST"]);
      field(13, 23, "       Allowances Total  ", y["FYTDALLOWA"]);
    } else {
      field(12, 21, "      Allowances @ Cost  ", y["FYTDADJUST"]);
      field(13, 15, "Allowances @ Retail excl. " + tax + "  ", y["FYTDALLOWA"]);
    }
  }
  if (barrelageOffered(bar))
    field(14, 26, CALCBARREL == 2 ? "Purchase Barrelage    " : "   Sales Barrelage    ", y["FYTDBARREL"], kBarrels);
}

// "Operation Complete" on the prompt row, a beep and a wait for a key or click.
void operationComplete(const std::string& text) {
  PROMPTTHIS(text);
  screen::beep();
  TRAPKEY(kMaskPresses);
}

// Only an explicit Yes counts; every other answer leaves the figures alone.
bool warningYes(const std::string& text) {
  return windows::messageBox(text, "Warning", windows::Buttons::YesNo, windows::Icon::Exclamation, 2) ==
         windows::Answer::Yes;
}

}  // namespace

void FINAMENU() {
  QV_TRACE("FINAMENU");
  int choice = 1;
  for (;;) {
    HEADING("Utilities");
    const MenuItems items = {"Amend Year to Date Results", "RESET Year to Date Results", "RESET Year to Date Sales & Purchases"};
    // The last choice is handed back to DISPMENU on each pass, starting from item 1.
    choice = DISPMENU(choice, items);
    switch (choice) {
      case 1: FINAUPDA(); break;
      case 2: FINARESET(); break;
      case 3: FINPURSALE(); break;
      default: return;
    }
  }
}

void FINAUPDA() {
  QV_TRACE("FINAUPDA");
  HEADING("Year to Date");
  const std::string bar = chooseBar();
  if (bar == "99") {
    HOUSELOC();
    return;
  }
  tb::AreaGuard keep;
  tb::SELECT("BARS");
  if (!SEEKEXACT(bar)) {
    HOUSELOC();
    return;
  }
  YearToDate y = readYearToDate();
  // A barrelage that is not offered could not be cleared by hand, so it is zeroed here. The write
  // comes before the form opens and stands even if the user then escapes.
  if (fullResults() && !barrelageOffered(bar) && y["FYTDBARREL"] != 0) {
    // Only the mainstock carries barrelage on purchases in a house with one.
    y["FYTDBARREL"] = 0;
    writeYearToDate(y);
  }
  screen::box(4, 12, 21, 68, screen::Frame::Single, screen::parseColour(CCOLOUR(15)));
  placeFields(bar, y);
  const std::string warn = CCOLOUR(7);
  screen::say(16, 18, "WARNING  Extreme caution should be taken when", warn);
  screen::say(17, 18, "         altering any of the above details.", warn);
  screen::say(18, 18, "REMEMBER The above figures DO NOT include the", warn);
  screen::say(19, 18, "         current stock period.", warn);
  READPROMPT("Enter Year to Date figures  [Esc] to exit");
  if (forms::updated()) {
    // The writer acts on the current record, so the bar is sought again after the read. BARCALC
    // follows the write so that it runs on the amended figures.
    tb::SELECT("BARS");
    if (SEEKEXACT(bar)) {
      writeYearToDate(y);
      BARCALC(bar);
    }
  }
  HOUSELOC();
}

void FINARESET() {
  QV_TRACE("FINARESET");
  HEADING("Reset YTD Results");
  if (!warningYes("You are about to reset the Year to Date\r\nresult figures to ZERO.\r\n\r\n"
                  "Are you sure you wish to continue?"))
    return;
  tb::AreaGuard keep;
  tb::SELECT("BARS");
  // The walk moves the record pointer, so the position is noted here and put back by GOTO once the
  // loop is done.
  const int at = tb::RECNO();
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    // A fresh YearToDate already holds zeros, so only its start date has to be set.
    YearToDate y;
    y.from = ODATE;
    writeYearToDate(y);
  }
  tb::COMMIT();
  tb::GOTO(at);
  operationComplete("Operation Complete.  Press any key.");
}

void FINPURSALE() {
  QV_TRACE("FINPURSALE");
  HEADING("Reset YTD Sale/Purc");
  if (!warningYes("You are about to reset all Year to Date Sales and Purchase\r\n"
                  "figures to ZERO.  This will affect both itemised Barrelage reports.\r\n\r\n"
                  "Are you sure you wish to continue?"))
    return;
  tb::AreaGuard keep;
  const tb::DeletedGuard showDeleted(false);
  tb::SELECT("TRAN");
  const int at = tb::RECNO();
  // The three fields of each line are replaced without a commit inside the loop; one commit
  // follows the whole walk.
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    for (const char* name : {"FYTDSALE", "FYTDCRED", "FYTDPURC"}) tb::REPLACE(name, 0.0);
  tb::COMMIT();
  tb::GOTO(at);
  operationComplete("Operation Complete  Press any key");
}

}  // namespace qv
