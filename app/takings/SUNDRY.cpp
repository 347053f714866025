/*
 * Edits one bar's sundry additions and deductions, keeps their plus and minus sums for the takings
 * screens and rolls the rows into a new stock period. The screen works on a copy of the bar's row,
 * reads additions and deductions in turn while redrawing the totals, and on leaving writes the
 * row, the two sums and, after a change, the bar's total. GETSUNDRY refreshes the same sums
 * without that screen. The F4 state belongs to the calling screen, which sets it before its read
 * and clears it afterwards. The sundry table is closed only by the call that opened it.
 */
#include "app/takings/SUNDRY.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "app/jobs/JOBFILES.h"
#include "app/settings/SETGET.h"
#include "app/takings/TAKEALLO.h"
#include "app/takings/TAKERULE.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/BARSMSTR.h"
#include "fields/XTAKMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace tb = qv::tables;
namespace bars = qv::fields::bars;
namespace xtak = qv::fields::xtak;
namespace key = qv::screen::key;

namespace {

constexpr int kSundryArea = 17;
constexpr int kTakingsArea = 16;
constexpr const char* kAmount = "@Z 999999.99";

// These sums are shared and carry no bar name: they belong to the bar loaded or saved last. A
// total built from them is right only if that bar's sums were loaded first.
double sundryAdd = 0, sundryDed = 0;
bool sundryReturned = false;

// F4 while its hint is shown: the sundry screen of this bar.
struct F4Toggle {
  bool live = false;
  std::string bar;
  bool food = false;
} f4;

std::string taxLabel(bool inclusive) {
  return std::string(inclusive ? "Inc. " : "Exc. ") + TAXNAME();
}

// Makes sure the sundry table is open under XTAK; answers whether this call opened it.
bool openSundry() {
  // False means that the table was already in use, so the caller must leave it open; callers close
  // XTAK only when they got true.
  if (tb::AREAOF("XTAK") != 0) return false;
  tb::AreaGuard keep;
  tb::SELECT(kSundryArea);
  FILEOPEN(HOUSE(), kSundryArea);
  return true;
}

// Entry fields are bound straight to the items in row_, so the totals follow each validated entry,
// but the edits reach the sundry table only in save().
class SundryScreen {
 public:
  explicit SundryScreen(std::string bar) : bar_(std::move(bar)), inclusive_(TAKINGSINCLUSIVE(DIRECTTAKE())) {}

  void run() {
    HEADING("Sundry Takings " + taxLabel(inclusive_));
    RESETDESCEDIT();
    const bool opened = openSundry();
    loadMain();
    {
      tb::AreaGuard keep;
      row_ = SUNDRYROW(bar_);
      // Kept because save() has to return to this record after other tables and areas were used; 0
      // makes save() skip the row.
      recno_ = tb::ALIAS() == "XTAK" ? tb::RECNO() : 0;  // SUNDRYROW leaves the row selected
    }
    drawLabels();
    drawAdditions();
    drawDeductions();
    drawTotals();
    // 1 is the additions, 2 the deductions, 0 the end. In the additions, Up reads them again, Esc
    // ends and other keys go on; in the deductions, Up goes back and other keys end.
    int section = 1;
    int last = 0;
    while (section != 0) {
      const int top = section == 1 ? 8 : 19;
      SETTOGGLE(top, 65);
      if (section == 1) placeAdditions(); else placeDeductions();
      TAKINGSKEYS();
      READPROMPT("Enter Sundry Takings   [Esc] when finished");
      CLEARTOGGLE(top, 65);
      last = forms::exitKey();
      if (forms::updated()) {
        changed_ = true;
        markNotCalculated();
      }
      drawAdditions();
      drawDeductions();
      drawTotals();
      // F3 ended the read only to switch description editing, so the same section is placed again
      // with the fields of the new mode.
      if (DESCREDRAW()) continue;
      if (section == 1) section = last == key::Up ? 1 : last == key::Esc ? 0 : 2;
      else section = last == key::Up ? 1 : 0;
    }
    // Esc comes through here too, so it ends the entry without discarding it. The table may be
    // closed only after this write.
    save();
    if (opened) tb::CLOSE("XTAK");
    if (last != key::Esc) {
      PROMPTTHIS("Press any key to Exit");
      TRAPKEY();
    }
  }

 private:
  void loadMain() {
    tb::AreaGuard keep;
    bool opened = false;
    // When the takings screen lies underneath, TAKE is already open and must stay open for it.
    if (tb::AREAOF("TAKE") == 0) {
      tb::SELECT(kTakingsArea);
      opened = FILEOPEN(HOUSE(), kTakingsArea);
    }
    main_ = MAINTAKINGS(DIRECTTAKE(), BARTAKINGSROWS(bar_));
    if (opened) tb::CLOSE("TAKE");
  }

  void drawLabels() const {
    const std::string s8 = CCOLOUR(8);
    const std::string tax = taxLabel(inclusive_);
    screen::say(5, 8, "Additions (" + tax + ")", s8);
    screen::say(5, 30, "Additions   Deduct   Minus Last", s8);
    screen::say(6, 8, "Description             Amount  Next Stock    Stock", s8);
    screen::say(16, 8, "Deductions (" + tax + ")", s8);
    screen::say(16, 30, " Plus Last   Add     Deductions", s8);
    screen::say(17, 8, "Description              Stock  Next Stock   Amount", s8);
    const std::string rule(12, '\x97');
    for (int r : {13, 22, 25}) {
      screen::say(r, 28, rule, s8);
      screen::say(r, 49, rule, s8);
    }
    screen::say(29, 8, "Main Takings", s8);
    screen::say(29, 67, "Total Takings", s8);
  }

  // An unmarked item shows 0 as its carried amount although item.last keeps its value; drawTotals
  // applies the same rule, so the rows and the sums agree.
  void drawItem(int row, const SundryItem& item, int amountCol, int lastCol) const {
    screen::say(row, 8, padRight(item.desc, 21), CCOLOUR(1));
    screen::say(row, amountCol, forms::transform(item.amount, kAmount), CCOLOUR(1));
    screen::say(row, 44, item.next ? "Y" : "N", CCOLOUR(1));
    screen::say(row, lastCol, forms::transform(item.next ? item.last : 0.0, kAmount),
                CCOLOUR(item.next && DESCEDIT() ? 11 : 16));
  }
  void drawAdditions() const {
    for (int n = 0; n < 5; ++n) drawItem(8 + n, row_.additions[n], 30, 51);
  }
  void drawDeductions() const {
    for (int n = 0; n < 3; ++n) drawItem(19 + n, row_.deductions[n], 51, 30);
  }

  // Plus is the additions' amounts and the deductions' carried amounts; minus is the other two
  // sums. Additions of 100 with 30 carried and deductions of 50 with 20 carried give plus 120,
  // minus -80 and net 40; with main takings of 500 the total is 540.
  void drawTotals() {
    double addAmounts = 0, addLast = 0, dedAmounts = 0, dedLast = 0;
    for (const SundryItem& a : row_.additions) {
      addAmounts += a.amount;
      addLast += a.next ? a.last : 0;
    }
    for (const SundryItem& d : row_.deductions) {
      dedAmounts += d.amount;
      dedLast += d.next ? d.last : 0;
    }
    const std::string s9 = CCOLOUR(9);
    screen::say(14, 28, TAKINGSTEXT(addAmounts, 11), s9);
    screen::say(14, 48, TAKINGSTEXT(-addLast, 12), s9);
    screen::say(23, 28, TAKINGSTEXT(dedLast, 11), s9);
    screen::say(23, 48, TAKINGSTEXT(-dedAmounts, 12), s9);
    const double plus = addAmounts + dedLast, minus = -(addLast + dedAmounts);
    screen::say(26, 28, TAKINGSTEXT(plus, 11), s9);
    screen::say(26, 48, TAKINGSTEXT(minus, 12), s9);
    // The net block changes columns with the sign of the net, so both places are cleared first.
    screen::clear(28, 27, 30, 60);
    // The smaller figure goes under the larger one: with 120 and -80 the -80 stands in the left
    // column, with 80 and -120 the 80 stands in the right one.
    if (plus >= std::fabs(minus)) {
      screen::say(28, 27, TAKINGSTEXT(minus, 12), s9);
      screen::say(29, 28, std::string(12, '\x97'), CCOLOUR(8));
      screen::say(30, 27, TAKINGSTEXT(plus + minus, 12), s9);
    } else {
      screen::say(28, 48, TAKINGSTEXT(plus, 12), s9);
      screen::say(29, 49, std::string(12, '\x97'), CCOLOUR(8));
      screen::say(30, 48, TAKINGSTEXT(plus + minus, 12), s9);
    }
    screen::say(30, 8, TAKINGSTEXT(main_, 12), s9);
    screen::say(30, 68, TAKINGSTEXT(main_ + plus + minus, 12), s9);
  }

  // The item is passed and captured by reference, which holds because it lives in row_ and row_
  // outlasts the read. Without description editing only the amount can be entered.
  void placeItem(int row, SundryItem& item, int amountCol, int lastCol) {
    auto retotal = [this](forms::Field&) {
      drawTotals();
      return true;
    };
    if (DESCEDIT()) forms::add(forms::Field(row, 8, forms::bind(item.desc), "XXXXXXXXXXXXXXXXXXXXX"));
    auto placeAmount = [&] {
      forms::Field amount(row, amountCol, forms::bind(item.amount, 10, 2), kAmount);
      amount.valid = retotal;
      forms::add(std::move(amount));
    };
    auto placeRest = [&] {
      if (!DESCEDIT()) return;
      forms::Field next(row, 44, forms::bind(item.next), "Y");
      next.valid = retotal;
      forms::add(std::move(next));
      forms::Field last(row, lastCol, forms::bind(item.last, 10, 2), kAmount);
      // The carried amount can be entered only while the flag beside it is set; the test runs at
      // entry, so it sees a flag changed in the same read.
      last.when = [&item](forms::Field& f) {  // ISNEXT
        if (!item.next) f.setColour(CCOLOUR(9));
        return item.next;
      };
      last.valid = retotal;
      last.setColour(CCOLOUR(11));
      forms::add(std::move(last));
    };
    // Additions read amount, flag, carried; deductions carried, flag, amount.
    if (amountCol < lastCol) {
      placeAmount();
      placeRest();
    } else {
      placeRest();
      placeAmount();
    }
  }
  void placeAdditions() {
    for (int n = 0; n < 5; ++n) placeItem(8 + n, row_.additions[n], 30, 51);
  }
  void placeDeductions() {
    for (int n = 0; n < 3; ++n) placeItem(19 + n, row_.deductions[n], 51, 30);
  }

  // Any changed entry makes the bar's calculated results out of date. The mark is set at once,
  // while the commit waits for save().
  void markNotCalculated() const {
    tb::AreaGuard keep;
    if (SELECTOPEN("BARS") && tb::SEEK(bar_)) tb::REPLACE(bars::CALCULATED, false);
  }

  void save() {
    PROMPTTHIS("X Updating Records");
    {
      tb::AreaGuard keep;
      if (SELECTOPEN("XTAK") && recno_ > 0) {
        tb::GOTO(recno_);
        PUTSUNDRYROW(row_);
        tb::COMMIT();
      }
    }
    // The shared sums are refreshed even without a change, so that they match this bar; the total
    // is stored only after a change.
    const SundrySums sums = SUNDRYSUMS(row_);
    NSUNDRYADD(sums.plus);
    NSUNDRYDED(sums.minus);
    if (changed_) STORETAKINGS(bar_, main_ + sums.net());
    tb::AreaGuard keep;
    if (SELECTOPEN("BARS")) tb::COMMIT();
  }

  std::string bar_;
  bool inclusive_;
  SundryRow row_;
  int recno_ = 0;
  double main_ = 0;
  bool changed_ = false;
};

}  // namespace

double NSUNDRYADD() { return sundryAdd; }
double NSUNDRYADD(double value) {
  const double old = sundryAdd;
  sundryAdd = value;
  return old;
}
double NSUNDRYDED() { return sundryDed; }
double NSUNDRYDED(double value) {
  const double old = sundryDed;
  sundryDed = value;
  return old;
}

void GETSUNDRY(const std::string& bar, bool food) {
  const bool opened = openSundry();
  {
    tb::AreaGuard keep;
    const SundrySums sums = SUNDRYSUMS(SUNDRYROW(bar));
    NSUNDRYADD(sums.plus);
    NSUNDRYDED(sums.minus);
    // Looking up the row may have appended one for a bar that had none, hence a commit in a
    // routine that otherwise only reads.
    tb::COMMIT();
  }
  if (opened) tb::CLOSE("XTAK");
  const TakingsPair net = TAKINGSPAIR(NSUNDRYADD() - NSUNDRYDED(), DIRECTTAKE(), TAX());
  const std::string s9 = CCOLOUR(9);
  if (food) {
    screen::say(23, 25, TAKINGSTEXT(net.inc, 10), s9);
    screen::say(24, 25, TAKINGSTEXT(net.inc - net.exc, 10), s9);
    screen::say(24, 36, TAKINGSTEXT(net.exc, 10), s9);
  } else {
    screen::say(8, 30, TAKINGSTEXT(net.inc, 10), s9);
    screen::say(9, 30, TAKINGSTEXT(net.exc, 10), s9);
  }
}

// Run once per period: the carried amounts are taken from this period's amounts, which are then 0,
// so a second run would set the carried amounts to 0 as well.
bool SUNDRYNEWPERIOD() {
  const bool opened = openSundry();
  std::map<std::string, double> opening;
  bool ok = false;
  {
    tb::AreaGuard keep;
    if (SELECTOPEN("XTAK")) {
      ok = true;
      // Order 0 walks the records as they lie in the table while they are rewritten; order 1 is
      // put back after the loop.
      tb::SETORDER(0);
      for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
        SundryRow row = SUNDRYRECORD();
        for (auto* items : {&row.additions, &row.deductions})
          for (SundryItem& item : *items) {
            // The order matters, as the amount is cleared next. A marked addition of 40 becomes 40
            // carried and 0 current, so the bar opens at -40; unmarked, it leaves nothing.
            item.last = item.next ? item.amount : 0;
            item.amount = 0;
          }
        PUTSUNDRYROW(row);
        opening[tb::FIELDC(xtak::BAR)] = SUNDRYSUMS(row).net();
      }
      tb::SETORDER(1);
      ok = tb::COMMIT();
    }
  }
  if (opened) tb::CLOSE("XTAK");
  tb::AreaGuard keep;
  if (!SELECTOPEN("BARS")) return false;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    const std::string bar = tb::FIELDC(bars::BAR);
    if (bar == "00" || bar == "50") continue;
    // A bar without a sundry row is not in the map, and the lookup then yields 0, so its takings
    // open at 0.
    const TakingsPair pair = TAKINGSPAIR(opening[bar], DIRECTTAKE(), TAX());
    // ok stands last so that an earlier failure does not stop the writes for the remaining bars;
    // it only makes the answer false.
    ok = tb::REPLACE(bars::TAKEINC, pair.inc) && tb::REPLACE(bars::TAKEEXC, pair.exc) && ok;
  }
  return tb::COMMIT() && ok;
}

void SUNDRYTAKINGS(const std::string& bar) { SundryScreen(bar).run(); }

void SUNDRYTAKE(const std::string& bar, bool food) {
  const screen::Image saved = screen::save(0, 0, screen::maxRow(), screen::maxCol());
  // The caller's read is still in progress, so its fields are taken out of the pending list;
  // otherwise the sundry screen would add its own to them.
  std::vector<forms::Field> fields = std::exchange(forms::pending(), {});
  const screen::CursorGuard cursor;
  const F4Toggle keep = std::exchange(f4, F4Toggle{});
  SUNDRYTAKINGS(bar);
  screen::restore(saved);
  // Drawn after the restore, since the saved picture still holds the old figures and would cover
  // the new ones.
  GETSUNDRY(bar, food);
  {
    tb::AreaGuard area;
    if (SELECTOPEN("BARS") && tb::SEEK(bar)) {
      const double inc = tb::FIELDN(bars::TAKEINC), exc = tb::FIELDN(bars::TAKEEXC);
      const std::string s9 = CCOLOUR(9);
      if (food) {
        screen::say(26, 25, TAKINGSTEXT(inc, 10), s9);
        screen::say(27, 25, TAKINGSTEXT(inc - exc, 10), s9);
        screen::say(27, 46, TAKINGSTEXT(exc, 10), s9);
      } else {
        screen::say(11, 30, TAKINGSTEXT(inc, 10), s9);
        screen::say(12, 30, TAKINGSTEXT(exc, 10), s9);
      }
    }
  }
  // Keys left over from the sundry screen must not run on into the caller's field.
  screen::clearKeys();
  sundryReturned = true;
  forms::pending() = std::move(fields);
  f4 = keep;
}

// Answers false for other keys and while no hint is shown, so that the key gets its normal
// handling.
bool F4KEY(forms::Field& field, int code) {
  if (code != key::F4 || !f4.live) return false;
  SUNDRYTAKE(f4.bar, f4.food);
  field.exit = forms::Exit::Write;  // the calling screen reads its field again
  return true;
}

// Reading the mark clears it; if it stayed set, the caller would read its field again without end.
bool SUNDRYRETURNED() {
  const bool was = sundryReturned;
  sundryReturned = false;
  return was;
}

void F4SETTOGGLE(const std::string& bar, bool food) {
  const std::string s7 = CCOLOUR(7);
  if (food) {
    screen::say(23, 47, "[F4] Edit", s7);
    screen::say(24, 47, "   Sundry", s7);
  } else {
    screen::say(8, 1, "[F4]", s7);
    screen::say(9, 1, "Edit", s7);
  }
  f4 = {true, bar, food};
}

// The cleared areas match the hint texts of F4SETTOGGLE: nine columns from 47, or four from 1. A
// change to one needs the other.
void F4CLEARTOGGLE(bool food) {
  if (food) screen::clear(23, 47, 24, 55);
  else screen::clear(8, 1, 9, 4);
  f4 = {};
}

}  // namespace qv
