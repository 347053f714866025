/*
 * Runs the takings and allowances screen of a bar and the bar menu that leads to it, and holds the
 * F3 and F4 key handling shared with the sundry screen. The screen loads allowance lines, till
 * figures, main takings and sundry sums, then cycles through four sections until Esc. Main takings
 * and tills are stored as soon as they are changed, the allowance lines only at the end. F3 works
 * through two flags: one says whether descriptions can be edited, the other makes the interrupted
 * section read again.
 */
#include "app/takings/TAKEALLO.h"

#include <cmath>

#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/takings/PRINTTAK.h"
#include "app/takings/SUNDRY.h"
#include "app/takings/TAKEENTR.h"
#include "app/takings/TAKERULE.h"
#include "app/takings/TILLS.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "fields/ALLOMSTR.h"
#include "fields/BARSMSTR.h"
#include "fields/TAKEMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace allo = qv::fields::allo;
namespace bars = qv::fields::bars;
namespace take = qv::fields::take;
namespace key = qv::screen::key;

namespace {

constexpr int kTakingsArea = 16;
constexpr int kAllowanceArea = 11;
constexpr int kTillRow = 19, kTillCol = 6;
constexpr const char* kTakingsPicture = "9999999.99";

bool descEdit = false;
bool descRedraw = false;
bool f3Live = false;  // the F3 hint is shown

// An empty string counts as blank too, since nothing but spaces is found in it.
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// True also when the table was open already. The takings screen does not close it afterwards, but
// commits it with the others.
bool openAllowances() {
  if (tb::AREAOF("ALLO") != 0) return true;
  tb::AreaGuard keep;
  tb::SELECT(kAllowanceArea);
  return FILEOPEN(HOUSE(), kAllowanceArea);
}

void markNotCalculated(const std::string& bar) {
  tb::AreaGuard keep;
  if (SELECTOPEN("BARS") && tb::SEEK(bar)) tb::REPLACE(bars::CALCULATED, false);
}

// V, S or P only.
bool PERCVALUE(forms::Field& field) {
  // Held in a local because letter refers into it. The field must be bound to text, or std::get
  // throws.
  const forms::Value value = field.value();
  const std::string& letter = std::get<std::string>(value);
  if (letter == "P" || letter == "V" || letter == "S") return true;
  windows::messageBox(
      "Please enter [P] for %age calculation, [V] for manual value\r\nor [S] for manual value with %age shown",
      "Error", windows::Buttons::Ok, windows::Icon::Stop);
  return false;
}

// One list of the screen: the adjustments or the allowances.
struct Section {
  std::vector<AllowanceLine>* lines;
  int firstRow;   // of the rows
  int totalRow;   // of the total
  int hintRow;    // of the F3 hint
};

class TakingsScreen {
 public:
  explicit TakingsScreen(std::string bar) : bar_(std::move(bar)), method_(DIRECTTAKE()) {}

  // The order counts: the sundry sums must be loaded before a total is stored, and showTakings
  // passes the total to the till figures before they are drawn. Leaving the cycle by Esc still
  // saves the lines.
  void run() {
    HEADING("Takings and Allowances");
    RESETDESCEDIT();
    PROMPTTHIS("X");
    if (!openAllowances()) return;
    LOADALLOWANCES(bar_, adjustments_, allowances_);
    {
      tb::AreaGuard keep;
      tb::SELECT("BARS");
      if (!SEEKEXACT(bar_)) return;
      tills_ = TILLLOAD();
    }
    openTakingsRows();
    drawLabels();
    GETSUNDRY(bar_);
    showTakings();
    TILLDISP(kTillRow, kTillCol, tills_);
    drawSection(adjustSection());
    drawSection(allowSection());
    cycle();
    PROMPTTHIS("X Updating Records");
    SAVEALLOWANCES(bar_, adjustments_, allowances_);
    tb::CLOSE("TAKE");
    tb::COMMITALL();
  }

 private:
  Section adjustSection() { return {&adjustments_, 8, 12, 11}; }
  Section allowSection() { return {&allowances_, 17, 27, 27}; }
  // With methods 0 and 1 the main takings are one amount typed on this screen; with higher ones
  // they come from the entered rows and are only shown.
  bool wholeTakings() const { return method_ <= 1; }

  void openTakingsRows() {
    tb::AreaGuard keep;
    tb::SELECT(kTakingsArea);
    if (!FILEOPEN(HOUSE(), kTakingsArea)) return;
    // The single amount needs a row to live in: setMainTakings replaces only what it finds, so
    // without this row a new bar's takings would not be kept.
    if (wholeTakings() && !tb::SEEK(bar_)) {
      tb::APPENDBLANK();
      tb::REPLACE(take::BAR, bar_);
      tb::REPLACE(take::DATEFROM, ODATE);
      tb::REPLACE(take::DAYS, 0);
      tb::REPLACE(take::ADDITION, true);
    }
    main_ = MAINTAKINGS(method_, BARTAKINGSROWS(bar_));
  }

  void drawLabels() const {
    const std::string s8 = CCOLOUR(8), tax = TAXNAME();
    // TAX2() is 100 plus the rate: 120 shows as 20.0%.
    screen::say(5, 2, "Main Takings Inc " + tax + " @" + forms::transform(TAX2() - 100, "99.9") + "%", s8);
    screen::say(6, 9, "Main Takings Exc " + tax, s8);
    screen::say(8, 7, "Sundry Takings Inc " + tax, s8);
    screen::say(9, 7, "Sundry Takings Exc " + tax, s8);
    screen::say(11, 8, "Total Takings Inc " + tax, s8);
    screen::say(12, 8, "Total Takings Exc " + tax, s8);
    if (NNODAYS > 0) {
      screen::say(14, 10, "Average Daily", s8);
      screen::say(15, 10, "Takings Inc " + tax + " ", s8);
    }
    screen::say(5, 53, "ADJUSTMENTS (Inc " + tax + ")", s8);
    screen::say(7, 53, "Description       V/S/P %age Cat  Amount", s8);
    screen::say(11, 84, std::string(9, '\x97'), s8);
    screen::say(14, 53, "ALLOWANCES (Inc " + tax + ")", s8);
    screen::say(16, 53, "Description       V/S/P %age Cat  Amount", s8);
    screen::say(25, 84, std::string(9, '\x97'), s8);
  }

  // The takings figures: main, total and the daily average.
  void showTakings() {
    const TakingsPair main = TAKINGSPAIR(main_, method_, TAX());
    screen::say(5, 30, TAKINGSTEXT(main.inc, 10), CCOLOUR(9));
    screen::say(6, 30, TAKINGSTEXT(main.exc, 10), CCOLOUR(9));
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    if (!SEEKEXACT(bar_)) return;
    const double inc = tb::FIELDN(bars::TAKEINC);
    // The till figures work with this total, so showTakings has to run before they are redrawn.
    tills_.takeInc = inc;
    screen::say(11, 30, TAKINGSTEXT(inc, 10), CCOLOUR(1));
    screen::say(12, 30, TAKINGSTEXT(tb::FIELDN(bars::TAKEEXC), 10), CCOLOUR(1));
    // The test also guards the division: 700 over 7 days gives 100, and with 0 days nothing is
    // shown.
    if (NNODAYS > 0) screen::say(15, 30, TAKINGSTEXT(inc / NNODAYS, 10), CCOLOUR(1));
  }

  void drawLine(int row, const AllowanceLine& line) const {
    screen::say(row, 53, padRight(line.name, 20), CCOLOUR(1));
    screen::say(row, 74, padRight(line.kind, 1), CCOLOUR(1));
    screen::say(row, 77, forms::transform(line.percent, "@Z 99.9"), CCOLOUR(1));
    screen::say(row, 82, padRight(line.group, 2), CCOLOUR(1));
    screen::say(row, 85, forms::transform(line.value, "@Z 99999.99"), CCOLOUR(1));
  }

  void drawSection(const Section& s) const {
    for (std::size_t n = 0; n < s.lines->size(); ++n) drawLine(s.firstRow + static_cast<int>(n), (*s.lines)[n]);
    sayTotal(s);
  }

  // SAYADJTOTAL / SAYALLTOTAL.
  static void sayTotal(const Section& s) {
    double total = 0;
    for (const AllowanceLine& line : *s.lines) total += line.value;
    screen::say(s.totalRow, 85, TAKINGSTEXT(total, 8), CCOLOUR(9));
  }

  // ADJGET / ALLGET.
  void placeSection(const Section& s) {
    for (std::size_t n = 0; n < s.lines->size(); ++n) {
      AllowanceLine& line = (*s.lines)[n];
      const int row = s.firstRow + static_cast<int>(n);
      // Clears what the letter no longer uses, such as the percentage of a line changed from P to
      // S. SAVEALLOWANCES does the same for changes made in the last read.
      if (line.kind == "V") line.group = "  ";
      if (line.kind != "P") line.percent = 0;
      if (!DESCEDIT()) {
        drawLine(row, line);
      } else {
        forms::add(forms::Field(row, 53, forms::bind(line.name), "XXXXXXXXXXXXXXXXXXXX"));
        forms::Field kind(row, 74, forms::bind(line.kind), "@! A");
        kind.valid = PERCVALUE;
        forms::add(std::move(kind));
        forms::Field percent(row, 77, forms::bind(line.percent, 5, 1), "@Z 99.9");
        // Tested on entry to the field, so a letter changed earlier in the same read already
        // counts. The line is held by reference, so the vector must not be rearranged during the
        // read.
        percent.when = [&line](forms::Field&) { return line.kind == "P"; };  // ISPERCENT
        forms::add(std::move(percent));
        forms::Field group(row, 82, forms::bind(line.group), "@K 99");
        group.when = [&line](forms::Field&) { return line.kind == "P" || line.kind == "S"; };
        group.valid = CATEGORYFORMAT;
        forms::add(std::move(group));
      }
      forms::Field value(row, 85, forms::bind(line.value, 9, 2), "@Z 99999.99");
      value.when = [&line](forms::Field&) { return line.kind == "V" || line.kind == "S"; };
      value.valid = [s](forms::Field&) {
        sayTotal(s);
        return true;
      };
      forms::add(std::move(value));
    }
  }

  // Reads one list; answers the key that ended it.
  int readSection(const Section& s, const Section& other) {
    for (;;) {
      // The hint must be shown before the read, because F3 is ignored without it. TAKINGSKEYS
      // comes after the fields are placed, as it reaches only those already pending.
      SETTOGGLE(s.hintRow, 53);
      placeSection(s);
      TAKINGSKEYS();
      READPROMPT();
      CLEARTOGGLE(s.hintRow, 53);
      const int last = forms::exitKey();
      if (forms::updated()) markNotCalculated(bar_);
      // Moves lines within the vector, which is allowed only now that no field is bound to them.
      COMPACTALLOWANCES(*s.lines);  // ADJTOTAL / ALLTOTAL
      drawSection(s);
      // After F3 the list is read again in the new mode instead of passing its exit key on to
      // cycle().
      if (!DESCREDRAW()) return last;
      drawSection(other);
    }
  }

  int readMain() {
    for (;;) {
      // A copy is edited so that the old amount remains for comparison, and an unchanged field
      // stores nothing.
      double amount = main_;
      F4SETTOGGLE(bar_, false);
      // Method 0 takes the amount including tax on row 5, method 1 the amount without tax on row
      // 6.
      forms::Field field(method_ == 0 ? 5 : 6, 30, forms::bind(amount, 12, 2), kTakingsPicture);
      field.setColour(CCOLOUR(9));
      forms::add(std::move(field));
      TAKINGSKEYS();
      READPROMPT();
      F4CLEARTOGGLE(false);
      const int last = forms::exitKey();
      const bool back = SUNDRYRETURNED();
      if (amount != main_) setMainTakings(amount);
      showTakings();
      TILLREC(kTillRow, kTillCol, tills_);
      // The read was left for the sundry screen and not by the user moving on, so the field is
      // offered again.
      if (!back) return last;
    }
  }

  void setMainTakings(double amount) {
    {
      tb::AreaGuard keep;
      if (SELECTOPEN("TAKE") && tb::SEEK(bar_)) tb::REPLACE(take::TAKE1, amount);
    }
    main_ = amount;
    // The stored total includes the sundry sums: main takings of 1000 with plus 50 and minus 20
    // are stored as 1030.
    STORETAKINGS(bar_, main_ + NSUNDRYADD() - NSUNDRYDED());
  }

  int readTills() {
    TILLGET(kTillRow, kTillCol, tills_);
    READPROMPT();
    const int last = forms::exitKey();
    if (forms::updated()) {
      tb::AreaGuard keep;
      tb::SELECT("BARS");
      // TILLSAVE is given no bar, so the bars table must stand on the right record first.
      if (SEEKEXACT(bar_)) TILLSAVE(tills_);
    }
    TILLREC(kTillRow, kTillCol, tills_);
    return last;
  }

  // Goes round main takings, tills, adjustments and allowances, backwards on Up and forwards on
  // other keys except Esc. A section that cannot be entered leaves last as it was, so it is passed
  // in the direction of travel: Up from the tills with typed main takings switched off goes on to
  // the allowances. The initial 0 counts as forwards.
  void cycle() {
    const bool hasTills = tills_.type > kNoTills;
    int section = 1;
    int last = 0;
    for (;;) {
      switch (section) {
        case 1:
          if (wholeTakings()) last = readMain();
          if (last == key::Esc) return;
          section = last == key::Up ? 4 : 2;
          break;
        case 2:
          if (hasTills) last = readTills();
          if (last == key::Esc) return;
          section = last == key::Up ? 1 : 3;
          break;
        case 3:
          last = readSection(adjustSection(), allowSection());
          if (last == key::Esc) return;
          section = last == key::Up ? (hasTills ? 2 : 1) : 4;
          break;
        default:
          last = readSection(allowSection(), adjustSection());
          if (last == key::Esc) return;
          section = last == key::Up ? 3 : 1;
          break;
      }
    }
  }

  std::string bar_;
  int method_;
  double main_ = 0;
  TillFigures tills_;
  std::vector<AllowanceLine> adjustments_, allowances_;
};

}  // namespace

// A line is empty only if its name is blank and its value 0; a letter or percentage alone does not
// keep it. Each line removed is replaced by a fresh one at the end, so the list keeps its length.
void COMPACTALLOWANCES(std::vector<AllowanceLine>& lines) {
  if (lines.empty()) return;
  for (std::size_t n = 0; n + 1 < lines.size(); ++n) {
    if (!blank(lines[n].name) || lines[n].value != 0) continue;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(n));
    lines.push_back(AllowanceLine{});
  }
}

void LOADALLOWANCES(const std::string& bar, std::vector<AllowanceLine>& adjustments,
                    std::vector<AllowanceLine>& allowances) {
  adjustments.clear();
  allowances.clear();
  tb::AreaGuard keep;
  if (!SELECTOPEN("ALLO")) return;
  // A bar without records gets its full set at once, adjustments first, because saving only fills
  // existing records and never appends.
  if (!tb::SEEK(bar)) {
    for (int n = 0; n < kAdjustmentRows + kAllowanceRows; ++n) {
      tb::APPENDBLANK();
      tb::REPLACE(allo::BAR, bar);
      tb::REPLACE(allo::ISALLOW, n >= kAdjustmentRows);
      tb::REPLACE(allo::ISPERC, "V");
    }
    tb::COMMIT();
  }
  // Relies on the index keeping a bar's records together, since the loop stops at the first record
  // of another bar.
  for (tb::SEEK(bar); !tb::ISEOF() && tb::FIELDC(allo::BAR) == bar; tb::SKIP()) {
    AllowanceLine line{tb::FIELDC(allo::NAME), tb::FIELDC(allo::ISPERC), tb::FIELDC(allo::GROUP), tb::FIELDN(allo::PERCENT),
                       tb::FIELDN(allo::VALUE)};
    if (blank(line.kind)) line.kind = "V";
    (tb::FIELDL(allo::ISALLOW) ? allowances : adjustments).push_back(line);
  }
  // The screen has a fixed number of rows, so short lists are padded with empty lines and surplus
  // ones are cut.
  adjustments.resize(kAdjustmentRows);
  allowances.resize(kAllowanceRows);
}

void SAVEALLOWANCES(const std::string& bar, const std::vector<AllowanceLine>& adjustments,
                    const std::vector<AllowanceLine>& allowances) {
  tb::AreaGuard keep;
  if (!SELECTOPEN("ALLO")) return;
  // Each list has its own counter, so records pair with lines by their order within their kind:
  // adjustment, allowance, adjustment take adjustment 0, allowance 0 and adjustment 1. Surplus
  // records are left as they are. Loading and saving must therefore walk in the same order.
  std::size_t adj = 0, all = 0;
  for (tb::SEEK(bar); !tb::ISEOF() && tb::FIELDC(allo::BAR) == bar; tb::SKIP()) {
    const bool isAllow = tb::FIELDL(allo::ISALLOW);
    const auto& list = isAllow ? allowances : adjustments;
    std::size_t& at = isAllow ? all : adj;
    if (at >= list.size()) continue;
    const AllowanceLine& line = list[at++];
    tb::REPLACE(allo::NAME, line.name);
    tb::REPLACE(allo::ISPERC, line.kind);
    tb::REPLACE(allo::GROUP, line.kind == "V" ? std::string("  ") : line.group);
    tb::REPLACE(allo::PERCENT, line.kind == "P" ? line.percent : 0.0);
    tb::REPLACE(allo::VALUE, line.value);
  }
  tb::COMMIT();
}

void TAKINGSALLOWANCES(const std::string& bar) { TakingsScreen(bar).run(); }

// Asks for bars until 99 is given, or for one bar only with house type 1. Methods above 1 get a
// menu, as their main takings have a screen of their own; for the others the bar's screen opens
// directly.
void TAKINGSBARMENU(const std::string& title, const std::string& firstItem,
                    const std::function<void(const std::string& bar)>& barScreen) {
  for (;;) {
    HEADING(title);
    const std::string bar = GETBAR(1);
    if (bar == "99") return;
    if (DIRECTTAKE() > 1) {
      // Declared outside the loop so that the menu comes back on the item last chosen.
      int choice = 1;
      for (;;) {
        HEADING(title);
        choice = DISPMENU(choice, {firstItem, "Enter Main Takings", "Enter Sundry Takings", "Print Takings"});
        if (choice == kMenuEsc || choice == kMenuHome) break;
        if (choice == 1) barScreen(bar);
        if (choice == 2) TAKINGSENTRY(bar);
        if (choice == 3) SUNDRYTAKINGS(bar);
        if (choice == 4) PRINTTAKINGS(true, bar);
      }
    } else {
      barScreen(bar);
    }
    if (HOUSETYPE() == 1) return;
    SCRCLEAR();
    HOUSELOC();
  }
}

void TAKEALLO() { TAKINGSBARMENU("Takings and Allowances", "Enter Tills & Allowances", TAKINGSALLOWANCES); }

bool DESCEDIT() { return descEdit; }

void SETTOGGLE(int row, int col) {
  screen::say(row, col, descEdit ? "Press [F3] to disable " : "Press [F3] to enable ", CCOLOUR(7));
  screen::say(row + 1, col, "description edit ", CCOLOUR(7));
  f3Live = true;
}

void CLEARTOGGLE(int row, int col) {
  screen::clear(row, col, row + 1, col + 22);
  f3Live = false;
}

void DESCTOGGLE() {
  descEdit = !descEdit;
  descRedraw = true;
  // Ends the read as a whole, whereas F3KEY ends it through the field and keeps the typed value.
  forms::killRead();
}

// The screen's loop sees the redraw flag once the read has ended and places its fields anew; this
// handler only sets the state.
bool F3KEY(forms::Field& field, int code) {
  if (code != key::F3 || !f3Live) return false;
  descEdit = !descEdit;
  descRedraw = true;
  field.exit = forms::Exit::Write;  // the typed value is kept, the read ends
  return true;
}

// Call it after the last field was added and before the read. The till fields are read without it,
// so F3 and F4 do nothing there.
void TAKINGSKEYS() {
  for (forms::Field& field : forms::pending())
    field.onKey = [](forms::Field& f, int code) { return F3KEY(f, code) || F4KEY(f, code); };
}

// Clears the flag as it is read; otherwise the next section would take its own normal exit for an
// F3 and repeat.
bool DESCREDRAW() {
  const bool was = descRedraw;
  descRedraw = false;
  return was;
}

// Each screen starts with description editing off. The flags are shared, so opening the sundry
// screen with F4 also switches it off for the lists underneath.
void RESETDESCEDIT() {
  descEdit = false;
  descRedraw = false;
}

}  // namespace qv
