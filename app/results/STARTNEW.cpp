/*
 * Everything that can stop the job comes before anything is rolled. STARTNEW calculates the bars,
 * runs its two checks, then has askNewPeriod gather the new date, initials and year flag in
 * memory, so leaving at any of these stages rolls nothing. RUNNEWPERIOD then closes all tables and
 * hands the roll to REWRITEONCOPIES, which means facts needed from the open house must be read
 * before it is called. STARTNEW loads the house again on success and on failure alike, since the
 * tables are closed by then.
 */
#include "app/results/STARTNEW.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/house/HOUSESET.h"
#include "app/jobs/FILESWAP.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/OPENHOUS.h"
#include "app/results/BARCALC.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/jobs/GETCODES.h"
#include "app/toolkit/GRIDPAGE.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "platform/text/TEXTUTIL.h"
#include "app/toolkit/TRAPKEY.h"
#include "app/toolkit/YESNOGET.h"
#include "fields/HOUSMSTR.h"
#include "platform/error/error.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace hous = qv::fields::hous;

namespace {

namespace key = screen::key;

// TRAPACTION's answer for leaving the form. It lies above the last step, so it must be tested
// straight after the call: the loop would otherwise end normally and the answers would count as
// accepted.
constexpr int kCancelled = 99;

void errorBox(const std::string& text) {
  windows::messageBox(text, "Error", windows::Buttons::Ok, windows::Icon::Stop);
}

bool closingDateBeforeToday() {
  const Date today = TODAYSDATE();
  // The comparison is strict: a period closing on the 14th is refused on the 14th and can be
  // rolled from the 15th.
  if (CDATE < today) return true;
  errorBox("Unable to Start a New Period as existing Closing Date (" + CDATE.dmy() + ")\r\n" +
           "is not before today's date (" + today.dmy() + ")");
  return false;
}

bool warned() {
  // Only an explicit Yes goes on; any other answer, however the box was closed, stops the job.
  return windows::messageBox("WARNING!  Current information for stock period\r\n" + ODATE.dmy() + " to " +
                                 CDATE.dmy() + " will be erased\r\nfrom the hard disk.\r\n\r\n"
                                 "Do NOT proceed unless you have\r\nbacked up this stocktake.\r\n\r\n"
                                 "Do you wish to continue?",
                             "Start New Period", windows::Buttons::YesNo, windows::Icon::Exclamation,
                             2) == windows::Answer::Yes;
}

// Reads one field on its own; answers the key that ended it.
int readOne(forms::Field field, const std::string& message) {
  // The typed value reaches the caller through the variable its field is bound to, not through the
  // result, so that variable must outlive the read.
  std::vector<forms::Field> fields;
  field.message = message;
  fields.push_back(std::move(field));
  forms::ReadOptions options;
  options.messages = true;
  screen::setCursor(screen::Cursor::Normal);
  const forms::ReadResult result = forms::read(fields, options);
  screen::setCursor(screen::Cursor::Hidden);
  return result.lastKey;
}

// The step form of the new period: new stock date, initials, new financial
// year, then a last key to accept. Nothing is written: the answers are.
std::optional<NewPeriodChoice> askNewPeriod() {
  const screen::SavedRegion saved(7, 20, 18, 61);
  const std::string label = CCOLOUR(8);
  screen::box(7, 20, 17, 59, screen::Frame::Double, screen::parseColour(CCOLOUR(15)));
  screen::say(9, 27, "Period from " + CDATE.dmy(), label);
  screen::say(11, 36, "to", label);
  screen::say(13, 23, "Auditor's Initials", label);
  screen::say(15, 23, "New Financial Year ?", label);
  NewPeriodChoice choice;
  Date date = TODAYSDATE();
  std::string initials;
  {
    // The inner block ends the guard's life as soon as the initials are read, before the form
    // starts.
    const tb::AreaGuard keep;
    tb::SELECT(Area::Hous);
    initials = padRight(tb::FIELDC(hous::STOCKTAKER), 5);
  }
  std::string newYear = "No ";
  auto showFields = [&] {
    screen::say(11, 39, date.dmy(), CCOLOUR(9));
    screen::say(13, 42, initials, CCOLOUR(9));
    screen::say(15, 44, newYear, CCOLOUR(9));
  };
  showFields();
  int step = 1;
  while (step <= 4) {
    int k = 0;
    if (step == 1) {
      forms::Field field(11, 39, forms::bind(date), "@D");
      field.valid = CHECKYEAREND;
      k = readOne(std::move(field), "Enter New Stock Date  or  [Esc] to cancel");
      if (k != key::Esc) {
        // A refused date leaves step at 1, so the same field is asked again. Esc is let through
        // unchecked, so a bad date cannot hold the user in the form.
        if (INVALIDDATES("STARTNEW", CDATE, date)) continue;
        const int days = date - CDATE;
        char text[16];
        // A gap of 28 gives "  28 days" and a gap of 1 gives "   1 day ". The blank after "day"
        // wipes the "s" left by an earlier, longer answer.
        std::snprintf(text, sizeof text, "%4d", days);
        screen::say(11, 48, std::string(text) + " day" + (days == 1 ? " " : "s"), CCOLOUR(9));
      }
    } else if (step == 2) {
      // The initials field of the house record's form, read here without
      // storing: the house's files stay untouched until the roll.
      GETINITCOMP(false, 13, 42, false);
      // GETINITCOMP leaves its field on the pending list. It is taken from the end of that list,
      // and the list is then cleared so that no later read picks up the emptied entry.
      forms::Field field = std::move(forms::pending().back());
      forms::clearPending();
      // Shows the initials held by this form, so coming back to the step offers what was typed
      // last.
      field.setValue(initials);
      std::vector<forms::Field> fields;
      fields.push_back(std::move(field));
      forms::ReadOptions options;
      options.messages = true;
      k = forms::read(fields, options).lastKey;
      if (k != key::Esc) initials = std::get<std::string>(fields.front().value());
    } else if (step == 3) {
      screen::setPos(15, 44);
      k = readOne(YESNOGETNEW(forms::bind(newYear), "NEWYEAR"), "New Financial Year ?");
    } else {
      PROMPTTHIS("Press any key to accept  or  [R] to Redo, [Esc] to cancel");
      k = TRAPKEY(kMaskPresses);
      // Redo goes straight to the date without asking TRAPACTION. The date, initials and year
      // answer keep their values and are offered again.
      if (k == 'R' || k == 'r') {
        step = 1;
        continue;
      }
      // Any key accepts except Esc and Up, which fall through to TRAPACTION like the keys of the
      // earlier steps.
      if (k != key::Esc && k != key::Up) break;
    }
    step = TRAPACTION(step, k);
    if (step == kCancelled) return std::nullopt;
  }
  choice.newClosing = date;
  choice.initials = trim(initials);
  choice.newYear = newYear.starts_with("Y");
  return choice;
}

}  // namespace

bool CHECKYEAREND(forms::Field& field) {
  const forms::Value value = field.value();
  const Date* typed = std::get_if<Date>(&value);
  const auto yearEnd = Date::fromDTOS(YEAREND());
  const std::string colour = CCOLOUR(7);
  // A year end that is missing or unreadable counts as no warning, and a date equal to the year
  // end is not flagged.
  if (typed && yearEnd && !yearEnd->empty() && *typed > *yearEnd) {
    screen::say(13, 49, "YEAR END", colour);
    screen::say(14, 49, "   IS   ", colour);
    screen::say(15, 49, yearEnd->dmy(), colour);
  } else {
    // Blanks the same three rows the warning uses, so correcting the date removes it.
    for (int row = 13; row <= 15; ++row) screen::say(row, 49, std::string(8, ' '), colour);
  }
  return true;
}

bool RUNNEWPERIOD(const NewPeriodChoice& choice, bool takingsEntered) {
  const std::string house = HOUSE();
  tb::CLOSEALL();
  // The tables are already closed when this refuses, so the caller has to reopen the house on this
  // path too.
  if (!HOUSENUMBEROK(house)) return false;
  return REWRITEONCOPIES(house, "QVNEWPERIOD_" + house, [&] {
    // Opening belongs inside the callback: the tables were closed above, and ROLLPERIOD needs them
    // open on the copies. Its answer is passed on as the callback's own.
    ALLOPEN();
    return ROLLPERIOD(choice, takingsEntered);
  });
}

void STARTNEW() {
  QV_TRACE("STARTNEW");
  HEADING("Start New Period");
  BARCALCALL();
  if (!closingDateBeforeToday() || !warned()) return;
  // Must be read now, because RUNNEWPERIOD closes the tables before the roll uses the answer.
  const bool takingsEntered = TAKINGSENTERED();
  const std::optional<NewPeriodChoice> choice = askNewPeriod();
  if (!choice) {
    PROMPTTHIS("X");
    return;
  }
  const std::string house = HOUSE();
  const bool rolled = RUNNEWPERIOD(*choice, takingsEntered);
  // Whatever happened, the house is loaded again from its files.
  const bool reopened = OPENHOUSE(house);
  if (!rolled) {
    errorBox("The new period could not be started: a file of House " + house +
             " could not be written.\r\nThe house's files have been left as they were.");
    // The dates are redrawn only if the house could be loaded again.
    if (reopened) DISDATES();
    return;
  }
  DISDATES();
  HOUSELOC();
  screen::beep();
  NEEDDIRSEARCH(1);
  PROMPTTHIS("Operation complete  Press any key to continue");
  TRAPKEY(kMaskPresses);
}

}  // namespace qv
