/*
 * A menu loop leads to the year-to-date and history menus and to TAKEEXCL, which amends the
 * tax-exclusive takings of one bar after another. TAKEEXCL places the BARS table on the chosen
 * record, and amendBar relies on that position because it reads and replaces fields of the current
 * record. The Outcome it returns decides whether another bar is asked for.
 */
#include "app/results/UTILMENU.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/results/FINAMENU.h"
#include "app/results/HISTMENU.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/DISPMENU.h"
#include "platform/arith/ARITH.h"
#include "app/toolkit/FRAME.h"
#include "app/jobs/GETCODES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "platform/text/TEXTUTIL.h"
#include "fields/BARSMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace bars = qv::fields::bars;

namespace {

std::string taxName() { return trim(TAXNAME()); }

std::string rateText() {
  char text[16];
  // TAX() is a multiplier, so 1.175 is shown as 17.5.
  std::snprintf(text, sizeof text, "%4.1f", (TAX() - 1) * 100);
  return text;
}

// Amounts are compared as whole pennies, so a tiny binary fraction cannot make two equal sums
// differ.
long pennies(double amount) { return std::lround(amount * 100); }

void drawBox(double takingsIncl) {
  const std::string tax = taxName();
  screen::box(7, 3, 21, 75, screen::Frame::Single, screen::parseColour(CCOLOUR(15)));
  screen::say(9, 20, "Takings Excluding " + tax + " @" + rateText() + "%", CCOLOUR(8));
  char figure[32];
  // At a multiplier of 1.2, takings of 120.00 are shown as 100.00.
  std::snprintf(figure, sizeof figure, "%10.2f", DIV(takingsIncl, TAX()));
  screen::say(9, 49, figure, CCOLOUR(9));
  const std::string warn = CCOLOUR(7);
  screen::say(16, 5, "If Takings INCL " + tax + " is changed again in the Takings/Allowances Screen", warn);
  screen::say(17, 5, "after you have changed the Takings Excl " + tax + " above, you MUST return to", warn);
  screen::say(18, 5, "this screen and re-enter the Takings Excluding " + tax + " amount once again,", warn);
  screen::say(19, 5, "otherwise Takings Excl " + tax + " will be re-calculated at " + rateText() + "%", warn);
}

enum class Outcome { Next, End };

// One bar's figure: asked until it is valid or the box is cancelled.
Outcome amendBar() {
  const double incl = tb::FIELDN(bars::TAKEINC);
  const double old = tb::FIELDN(bars::TAKEEXC);
  drawBox(incl);
  screen::say(11, 20, "   New Takings Excluding " + taxName(), CCOLOUR(8));
  // The field follows the label just written, whose length depends on the tax name, so nothing may
  // be written between the two.
  const int col = screen::cursorCol() + 1;
  double figure = old;
  Outcome outcome = Outcome::Next;
  for (;;) {
    // The field is queued again on each pass. It stays bound to figure, so a refused amount is
    // there to be corrected.
    forms::add(forms::Field(11, col, forms::bind(figure, 12, 2), "@Z 9999999.99"));
    READPROMPT("Enter New Takings Excluding " + taxName() + " or [Esc] to Cancel");
    if (forms::exitKey() == screen::key::Esc) {
      // The bound variable may already hold a typed amount, so the old one is put back before the
      // write below.
      figure = old;
      outcome = Outcome::End;
      break;
    }
    // Both limits are allowed: with 120.00 including tax, 0.00 and 120.00 pass and 120.01 is
    // refused.
    if (pennies(figure) <= pennies(incl) && pennies(figure) >= 0) break;
    const auto answer = windows::messageBox("Invalid figure entered\r\nPress [OK] to re-enter or [Esc] to Cancel",
                                            "Error", windows::Buttons::OkCancel, windows::Icon::Stop);
    // Cancelling here keeps the old figure but leaves the outcome at Next, so another bar can be
    // chosen, whereas Esc in the field ends the facility.
    if (answer != windows::Answer::Ok) {
      figure = old;
      break;
    }
  }
  // Every way out of the loop arrives here. A cancelled entry writes the old figure back and also
  // clears CALCULATED.
  tb::REPLACE(bars::TAKEEXC, figure);
  tb::REPLACE(bars::CALCULATED, false);
  tb::COMMIT();
  return outcome;
}

}  // namespace

void UTILMENU() {
  QV_TRACE("UTILMENU");
  int choice = 1;
  for (;;) {
    HEADING("YTD, History, etc");
    const MenuItems items = {"Amend Year to Date", "Amend History File", "Amend Takings Excluding " + taxName()};
    // The last choice is passed back in, and any answer outside the three items leaves the menu.
    choice = DISPMENU(choice, items);
    switch (choice) {
      case 1: FINAMENU(); break;
      case 2: HISTMENU(); break;
      case 3: TAKEEXCL(); break;
      default: return;
    }
  }
}

void TAKEEXCL() {
  QV_TRACE("TAKEEXCL");
  const std::string tax = taxName();
  HEADING("Takings Excluding " + tax);
  if (windows::messageBox("This facility is for use ONLY in the event of a " + tax + " rate change\r\n"
                              "in the middle of the stock period. DO NOT USE AT ANY OTHER TIME.\r\n\r\n"
                              "Do you wish to continue?",
                          "Takings Excluding " + tax, windows::Buttons::YesNo, windows::Icon::Exclamation,
                          2) != windows::Answer::Yes)
    return;
  for (;;) {
    const std::string bar = GETBAR(1);
    // "99" is GETBAR's answer for no bar, tested before any table is selected.
    if (bar == "99") return;
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    if (!SEEKEXACT(bar)) return;
    if (amendBar() == Outcome::End) return;
    CLEARBELOW(3);
    // A house of type 1 is finished after one bar; others go round for the next.
    if (HOUSETYPE() == 1) return;
  }
}

}  // namespace qv
