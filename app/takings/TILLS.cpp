/*
 * Compares a bar's till readings with its takings and shows the gap, as a panel other screens can
 * place or in FOODTILL's own loop. TILLLOAD copies the bar record into a TillFigures, TILLDISP
 * draws it, TILLGET ties its readings to entry fields and TILLSAVE puts the edited ones back. Load
 * and save work on the current BARS record without seeking, so the caller must be on the right
 * bar. The entry fields refer to the caller's figures, which must outlive the read.
 */
#include "app/takings/TILLS.h"

#include <cmath>

#include "app/jobs/GETCODES.h"
#include "app/settings/SETGET.h"
#include "app/takings/TAKERULE.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "fields/BARSMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace bars = qv::fields::bars;

namespace {

constexpr const char* kTillPicture = "@Z 99999999.99";
constexpr int kEsc = 27;

std::string tillField(int n) { return "TILL" + std::to_string(n); }

}  // namespace

TillCheck TILLCHECK(const TillFigures& f) {
  TillCheck check;
  for (double reading : f.tills) check.total += reading;
  // The opening figure counts for grand totals alone, as those tills are not reset between
  // periods. Readings of 8000, over-rings of 50 and an opening of 7000 leave 950; takings of 900
  // then give -50, which is "Short".
  const double opening = f.type == kGrandTotals ? f.opening : 0;
  check.difference = f.takeInc - (check.total - (f.overrings + opening));
  return check;
}

TillFigures TILLLOAD() {
  tb::AreaGuard keep;
  tb::SELECT("BARS");
  TillFigures f;
  f.type = static_cast<int>(std::lround(tb::FIELDN(bars::TILLTYPE)));
  for (int n = 1; n <= kTillCount; ++n) f.tills[n - 1] = tb::FIELDN(tillField(n));
  f.overrings = tb::FIELDN(bars::TILLADJUST);
  f.opening = tb::FIELDN(bars::TILLOPEN);
  f.takeInc = tb::FIELDN(bars::TAKEINC);
  return f;
}

void TILLSAVE(const TillFigures& f) {
  tb::AreaGuard keep;
  tb::SELECT("BARS");
  // Just the readings and the over-rings go back, because the type, the opening figure and the
  // takings are not edited on this panel.
  for (int n = 1; n <= kTillCount; ++n) tb::REPLACE(tillField(n), f.tills[n - 1]);
  tb::REPLACE(bars::TILLADJUST, f.overrings);
}

void TILLDISP(int r, int c, TillFigures& f) {
  const screen::Batch batch;
  screen::say(r, c + 10, "Till Reconciliation", CCOLOUR(8));
  if (f.type == kNoTills) {
    screen::say(r + 5, c + 11, "No reconciliation", CCOLOUR(8));
    return;
  }
  screen::say(r + 2, c + 2, "Till", CCOLOUR(8));
  for (int n = 1; n <= kTillCount; ++n)
    screen::say(r + 1 + n, c + 6, forms::transform(n, "99"), CCOLOUR(8));
  screen::say(r + 3, c + 21, "Till Overrings", CCOLOUR(8));
  if (f.type == kGrandTotals) {
    screen::say(r + 6, c + 22, "Opening NRGT", CCOLOUR(8));
    screen::say(r + 7, c + 21, forms::transform(f.opening, kTillPicture), CCOLOUR(9));
  }
  // The ten readings fill rows r + 2 to r + 11, so the rule falls directly under them and
  // TILLREC's total one row lower.
  screen::say(r + 12, c + 7, std::string(13, '\x97'), CCOLOUR(8));
  for (int n = 1; n <= kTillCount; ++n)
    screen::say(r + 1 + n, c + 9, forms::transform(f.tills[n - 1], kTillPicture), CCOLOUR(1));
  screen::say(r + 4, c + 23, forms::transform(f.overrings, kTillPicture), CCOLOUR(1));
  TILLREC(r, c, f);
}

void TILLGET(int r, int c, TillFigures& f) {
  // TILLREC answers true on both of its paths, so this check redraws the result after a field but
  // does not refuse an entry.
  auto recheck = [r, c, &f](forms::Field&) { return TILLREC(r, c, f); };
  for (int n = 1; n <= kTillCount; ++n) {
    forms::Field field(r + 1 + n, c + 9, forms::bind(f.tills[n - 1], 12, 2), kTillPicture);
    field.valid = recheck;
    forms::add(std::move(field));
  }
  forms::Field overrings(r + 4, c + 23, forms::bind(f.overrings, 12, 2), kTillPicture);
  overrings.valid = recheck;
  forms::add(std::move(overrings));
}

bool TILLREC(int r, int c, const TillFigures& f) {
  if (f.type == kNoTills) return true;
  const TillCheck check = TILLCHECK(f);
  screen::say(r + 13, c + 7, TAKINGSTEXT(check.total, 13), CCOLOUR(9));
  // The size is shown without its sign because the word beside it carries the direction.
  screen::say(r + 12, c + 21, TAKINGSTEXT(std::fabs(check.difference), 13), CCOLOUR(9));
  screen::say(r + 13, c + 29, check.word(), CCOLOUR(9));
  return true;
}

void FOODTILL() {
  for (;;) {
    HEADING("Till Reconciliation");
    const std::string bar = GETBAR(1);
    if (bar == "99") break;
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    tb::REINDEX();
    // A bar that cannot be found ends the whole screen instead of asking for another number.
    if (!SEEKEXACT(bar)) break;
    TillFigures f = TILLLOAD();
    if (f.type == kNoTills) {
      windows::messageBox("Bar Number " + bar +
                              " is currently set to 'No Reconciliation'\r\nThis setting can be altered at "
                              "Main Menu > Information > Tills",
                          "Error", windows::Buttons::Ok, windows::Icon::Stop);
      HOUSELOC();
      // A single-bar house would be handed the same bar again at once.
      if (HOUSETYPE() == 1) break;
      continue;
    }
    TILLDISP(6, 19, f);
    do {
      // The fields are added again on each pass, since the loop reads repeatedly until Esc.
      TILLGET(6, 19, f);
      READPROMPT("Enter Till Reconciliation details  [Esc] when finished");
      // Saving comes before the exit key is tested, so figures typed before Esc are kept too.
      TILLSAVE(f);
      TILLREC(6, 19, f);
    } while (forms::exitKey() != kEsc);
    SCRCLEAR();
    HOUSELOC();
    if (HOUSETYPE() == 1) break;
  }
  // Each way out of the loop is a break, so all of them reach this commit.
  tb::COMMITALL();
}

}  // namespace qv
