/*
 * Draws the header date, the house panel and the bottom status lines straight onto the screen from
 * settings and open-house variables. STATUSNAME and DISDATES write over the same left part of the
 * status line, so whichever ran last shows there. CHECKDATE is different: it is called again and
 * again while keys are awaited and uses TODAYSDATE() to remember which day is on display.
 */
#include "app/toolkit/STATUS.h"

#include <algorithm>
#include <array>

#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

const char* ordinalSuffix(int day) {
  switch (day) {
    case 1: case 21: case 31: return "st";
    case 2: case 22: return "nd";
    case 3: case 23: return "rd";
    default: return "th";
  }
}

}  // namespace

Date headerDateSentinel() { return Date::fromYMD(1980, 1, 31); }

std::string headerDateText(Date day) {
  static const std::array<const char*, 7> weekdays = {
      "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const std::array<const char*, 12> months = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  if (day.empty()) return "";
  // dayOfWeek() counts from 1 for Sunday, and months from 1 as well, hence the - 1.
  std::string weekday = weekdays[day.dayOfWeek() - 1];
  const std::string rest = " " + std::to_string(day.day()) + ordinalSuffix(day.day()) + " " +
                           months[day.month() - 1] + " " + std::to_string(day.year());
  // "Wednesday 21st September 2022" has 9 + 20 = 29 characters and becomes "Wed 21st September
  // 2022"; with "Saturday" it has 28 and stays whole.
  if (weekday.size() + rest.size() > 28) weekday.resize(3);
  return weekday + rest;
}

std::string periodText(Date opening, Date closing) {
  std::string text = "Period " + opening.dmy() + " to " + closing.dmy();
  if (!opening.empty()) {
    // The closing day is not counted in: equal dates give "0 Days".
    const int days = closing - opening;
    text += "  " + std::to_string(days) + (days == 1 ? " Day" : " Days");
  }
  return text;
}

void CHECKDATE() {
  const Date today = Date::today();
  const Date held = TODAYSDATE();
  // A day later than the one held, not only the next day: after a machine slept
  // over several midnights the header and the program's today must still move on.
  if (!(held == headerDateSentinel() || today > held)) return;
  // The wait this interrupts may belong to a field being typed in, so colour and cursor are put
  // back on return.
  const screen::ColourGuard keepColour;
  const screen::CursorGuard keepCursor;
  screen::say(1, 0, " " + padRight(headerDateText(today), 30), CCOLOUR(2));
  // Without this the date would be redrawn at every call.
  TODAYSDATE(today);
}

void STATUSNAME() {
  const int row = STATUSLINE();
  screen::say(row, 1, padRight(CNAME(1, 1), 40), CCOLOUR(2));
  // The text covers columns 44 to 54, the range TRAPKEY takes as a click on F1, so the two must
  // change together. The blanks run on to MAXCOL() - 1; max keeps a narrow screen from giving a
  // negative count, which would turn into a huge length.
  screen::say(row, 44, "F1 Helpline" + std::string(std::max(0, MAXCOL() - 55), ' '), CCOLOUR(2));
  if (MAXROW() > 25) screen::say(row + 1, 1, std::string(42, ' '), CCOLOUR(2));
}

void DISDATES() {
  const int row = STATUSLINE();
  screen::say(row, 1, padRight(periodText(ODATE, CDATE), 40), CCOLOUR(2));
  // The three texts are padded to 12 characters so that each fully covers the one shown before.
  const char* kind = STOCKTYPE() == 1 ? "Full Results" : FOODTRADING() ? "Food GP Only" : "GP Only     ";
  screen::say(row, MAXCOL() - 24, kind, CCOLOUR(2));
  screen::say(row, MAXCOL() - 11, HOUSETYPE() == 1 ? "Single" : "Multi ", CCOLOUR(2));
  if (MAXROW() > 25) {
    const std::string initials = trim(INITIALS);
    const std::string who = (initials.empty() ? "" : initials + ": ") + AUDIT1();
    screen::say(row + 1, 1, padRight(who, kPanelWidth), CCOLOUR(2));
  }
}

void COPYRIGHTNOTICE() {
  const std::string blank(kPanelWidth, ' ');
  screen::say(0, NCOLS() - kPanelWidth, blank, CCOLOUR(2));
  screen::say(1, NCOLS() - kPanelWidth, blank, CCOLOUR(2));
}

void HOUSELOC() { HOUSELOC(HOUSE(), HNAME, LOCTN); }

void HOUSELOC(const std::string& house, const std::string& name, const std::string& location) {
  screen::say(0, NCOLS() - kPanelWidth, padRight(" " + house + " " + name, kPanelWidth), CCOLOUR(2));
  screen::say(1, NCOLS() - kPanelWidth, padRight("     " + location, kPanelWidth), CCOLOUR(2));
}

}  // namespace qv
