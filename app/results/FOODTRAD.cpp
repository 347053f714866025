/*
 * Runs the live trading account screen of one bar. FoodScreen holds the opening stock, purchases,
 * credits and allowances as typed, and run leads the user through four sections: purchases,
 * credits, main takings and allowances. Field validators call update, which redraws the figures
 * worked out by FOODRULE from the typed values together with the closing stock, takings and
 * targets of the bar record. Sections 1, 2 and 4 are written when left, but main takings and the
 * opening stock are stored as soon as they change. The pointer live connects the free functions to
 * the screen while it runs.
 */
#include "app/results/FOODTRAD.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/results/BARCALC.h"
#include "app/results/FOODRULE.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/takings/SUNDRY.h"
#include "app/takings/TAKEALLO.h"
#include "app/takings/TAKEENTR.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/BARSMSTR.h"
#include "fields/TAKEMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace tb = qv::tables;
namespace bars = qv::fields::bars;
namespace take = qv::fields::take;
namespace tran = qv::fields::tran;
namespace key = qv::screen::key;

namespace {

// The work area in which the takings table is opened when it is not open already.
constexpr int kTakingsArea = 16;
constexpr const char* kFigure = "9999999.99";
constexpr const char* kEntered = "@Z 9999999.99";
constexpr const char* kAllowance = "@Z 9999.99";
constexpr const char* kTitle = "XXXXXXXXXXXXXXXXXXXX";  // the titles: 20
// Index 0 is cost and index 1 retail. Both words are six wide, so one overwrites the other on
// screen, and the padding matters because types are compared with these exact strings.
const std::vector<std::string> kTypes = {"Cost  ", "Retail"};

struct Line {
  std::string title;
  double amount = 0;
};
struct Allowance {
  std::string title;
  std::string type;  // "Cost  " or "Retail"
  double amount = 0;
};

std::string accountTitle() { return FOODTRADING() ? "Food Trading Account" : "Trading Account"; }
std::string money(double value) { return forms::transform(value, kFigure); }
std::string oneDecimal(double value) { return trim(forms::transform(value, "999.9")); }

class FoodScreen;
// It does not own the screen. It is null outside run, which turns FIGUREUPDATE and OPENCHANGE into
// harmless calls.
FoodScreen* live = nullptr;  // the screen OPENCHANGE and FIGUREUPDATE act on

class FoodScreen {
 public:
  explicit FoodScreen(std::string bar)
      : bar_(std::move(bar)), method_(DIRECTTAKE()), direct_(DIRECTPURC()) {}

  // The bar is recalculated before load copies its record, so the screen starts from current
  // figures. If the bar has no record, run ends before F3 is bound or anything of the account is
  // drawn.
  void run() {
    HEADING(accountTitle());
    {
      tb::AreaGuard keep;
      BARCALC(bar_);
    }
    GETSUNDRY(bar_, true);
    loadMainTakings();
    if (!load()) return;
    live = this;
    // Puts back the earlier F3 action and clears live on every way out of run from here on. The
    // members of the screen are still alive at that point.
    struct Unbind {
      screen::Action before;
      ~Unbind() {
        screen::setKey(key::F3, before);
        live = nullptr;
      }
    } unbind{screen::setKey(key::F3, OPENCHANGE)};
    // When direct_ is set, purchases and credits have no fields, so entry starts at main takings,
    // or at allowances when the method is above 1 and main takings cannot be typed either.
    const int start = direct_ ? (method_ > 1 ? 4 : 3) : (method_ > 1 ? 2 : 1);
    draw();
    int section = start;
    for (;;) {
      const int last = readSection(section);
      // Coming back from the sundry takings redraws the figures from section 3 down and reads the
      // same section again instead of moving on.
      if (section == 3 && SUNDRYRETURNED()) {
        update(3);
        continue;
      }
      // Moving up from section 1 leaves the screen. With direct_ set, the starting section is the
      // top, so moving up there only redraws.
      if (last == key::Up || last == key::PgUp) {
        if (section == 1) break;
        if (direct_ && section == start) {
          draw();
          continue;
        }
        // Main takings are skipped when the method is above 1, so moving up from section 4 goes to
        // section 2. The step down below skips them the same way, from 2 to 4.
        section = section - 1 == 3 && method_ > 1 ? 2 : section - 1;
        continue;
      }
      // Only these three keys move forward; another key, such as Esc, ends the entry.
      if (last != key::Down && last != key::Enter && last != key::PgDn) break;
      section = section + 1 == 3 && method_ > 1 ? 4 : section + 1;
      if (section <= 4) continue;
      PROMPTTHIS("Press any key to exit or [R] to Redo");
      const int answer = TRAPKEY();
      if (answer != 'R' && answer != 'r') break;
      draw();
      section = start;
    }
    SCRCLEAR(1);
  }

  // FIGUREUPDATE.
  bool update(int section, std::optional<TakingsPair> mainTakings = {}) {
    if (mainTakings) storeMainTakings(*mainTakings);
    showFigures(section);
    return true;
  }

  // OPENCHANGE.
  void changeOpening() {
    const screen::Image prompt = screen::save(MAXROW(), 0, MAXROW(), MAXCOL());
    const screen::CursorGuard cursor;
    {
      PROMPTTHIS("Select [1] or [2], [Esc] to Quit without changing");
      // The box lives in this inner block so that it is gone before the saved prompt row is
      // restored.
      const PopupBox box(9, 14, STATUSLINE() - 5, MAXCOL() - 14);
      const int width = box.right() - box.left() - 1;
      screen::say(12, box.left() + 1, centre("Change Opening Stock", width));
      screen::say(14, 23, "1. Automatic Calculation");
      screen::say(16, 23, "2. Manual Entry " + bar_);
      for (;;) {
        const int choice = TRAPKEY();
        if (choice == key::Esc) break;
        if (choice == '1') {
          opening_ = openingFromLines();
          break;
        }
        if (choice == '2') {
          // Typing goes into a copy, so escaping from the field keeps the old opening stock.
          double typed = opening_;
          screen::say(18, 23, "Enter New Opening Stock ");
          std::vector<forms::Field> fields;
          fields.emplace_back(18, 47, forms::bind(typed, 10, 2), kFigure);
          if (forms::read(fields, PROMPTOPTIONS(false)).exit != forms::Exit::Escape) opening_ = typed;
          break;
        }
      }
    }
    screen::restore(prompt);
    storeOpening();
    screen::say(4, 46, money(opening_), CCOLOUR(9));
    showFigures(1);
  }

 private:
  // Fetches the main takings, opening the table only if it is not open and closing it again only
  // if it was opened here, so a table in use elsewhere stays open.
  void loadMainTakings() {
    tb::AreaGuard keep;
    bool opened = false;
    if (tb::AREAOF("TAKE") == 0) {
      tb::SELECT(kTakingsArea);
      opened = FILEOPEN(HOUSE(), kTakingsArea);
    }
    if (tb::AREAOF("TAKE") != 0) {
      tb::SELECT("TAKE");
      // With method 0 or 1 the main takings are typed, and storeMainTakings only replaces a row it
      // can find. A missing row is therefore added now, dated from the opening date with 0 days.
      if (method_ <= 1 && !tb::SEEK(bar_)) {
        tb::APPENDBLANK();
        tb::REPLACE(take::BAR, bar_);
        tb::REPLACE(take::DATEFROM, ODATE);
        tb::REPLACE(take::DAYS, 0);
        tb::REPLACE(take::ADDITION, true);
      }
      main_ = MAINTAKINGS(method_, BARTAKINGSROWS(bar_));
      if (opened) tb::CLOSE("TAKE");
    }
  }

  bool selectBar() const {
    tb::SELECT("BARS");
    return SEEKEXACT(bar_);
  }

  bool load() {
    tb::AreaGuard keep;
    if (!selectBar()) return false;
    opening_ = tb::FIELDN(bars::OPENSTOCK);
    // Field numbers start at 1 and the arrays at 0, so PURC1 lands in purchases_[0].
    for (int n = 1; n <= 5; ++n)
      purchases_[n - 1] = {tb::FIELDC("PURC" + std::to_string(n) + "TITLE"), tb::FIELDN(bars::PURC[n])};
    for (int n = 1; n <= 3; ++n)
      credits_[n - 1] = {tb::FIELDC("CRED" + std::to_string(n) + "TITLE"), tb::FIELDN(bars::CRED[n])};
    for (int n = 1; n <= 8; ++n) {
      const std::string at = "ALLO" + std::to_string(n);
      // Only a stored type of 2 reads as retail; 0 and 1 both become cost.
      const int type = static_cast<int>(std::lround(tb::FIELDN(at + "TYPE")));
      allowances_[n - 1] = {tb::FIELDC(at + "TITLE"), kTypes[ALLOWATRETAIL(type) ? 1 : 0], tb::FIELDN(bars::ALLO[n])};
    }
    return true;
  }

  // The account as typed so far, with the bar record's closing stock, takings and targets.
  FoodAccount account() const {
    FoodAccount a;
    {
      tb::AreaGuard keep;
      if (selectBar()) a = FOODACCOUNT();
    }
    // Typed amounts are not in the record until the section is left, so the screen's own values
    // replace those just read.
    a.opening = opening_;
    a.purchases = a.credits = 0;
    for (const Line& p : purchases_) a.purchases += p.amount;
    for (const Line& c : credits_) a.credits += c.amount;
    // FOODACCOUNT has already filled the allowances from the record, so they are emptied before
    // adding; otherwise the stored amounts would count twice.
    a.allowances = {};
    for (const Allowance& al : allowances_) (al.type == kTypes[1] ? a.allowances.retail : a.allowances.cost) += al.amount;
    return a;
  }

  void draw() {
    HEADING(accountTitle());
    PROMPTTHIS("Enter Trading Account Details");
    const std::string s8 = CCOLOUR(8), s9 = CCOLOUR(9), tax = TAXNAME();
    // TAX() is a multiplier, so 1.2 is shown as 20.0 percent.
    const std::string rate = forms::transform((TAX() - 1) * 100, "999.9");
    screen::say(4, 3, "Opening Stock       " + ODATE.dmy(), s8);
    screen::say(4, 46, money(opening_), s9);
    screen::say(5, 3, "(Press F3 to change)", s8);
    if (direct_) {
      screen::say(7, 3, "Purchases", s8);
      screen::say(7, 34, forms::transform(purchases_[0].amount, kEntered), s9);
      screen::say(12, 3, "Credits", s8);
      screen::say(12, 34, forms::transform(credits_[0].amount, kEntered), s9);
    } else {
      screen::say(6, 3, "Purchases", s8);
      screen::say(12, 3, "Credits  ", s8);
      drawLines(6, purchases_.data(), 5);
      drawLines(12, credits_.data(), 3);
    }
    const std::string rule(10, '\x97');
    for (int row : {10, 14, 17, 28}) screen::say(row, 46, rule, s8);
    screen::say(16, 3, "Closing Stock       " + CDATE.dmy(), s8);
    screen::say(18, 3, "Consumption at Cost", s8);
    screen::say(20, 3, "Main Takings Inc." + tax, s8);
    screen::say(21, 3, "less " + tax + " @" + rate + "%", s8);
    screen::say(23, 3, "Sundry Takings Inc." + tax, s8);
    screen::say(24, 3, "less " + tax + " @" + rate + "%", s8);
    screen::say(26, 3, "Total Takings Inc." + tax, s8);
    screen::say(27, 3, "less " + tax + " @" + rate + "%", s8);
    screen::say(29, 3, "GP before allowances", s8);
    screen::say(32, 3, "GP after allowances", s8);
    screen::say(3, 64, centre("ALLOWANCES", 20), s8);
    screen::say(4, 66, " Cost excl. " + tax, s8);
    screen::say(5, 66, "Retail incl. " + tax, s8);
    // Each allowance takes two rows, its title above its type and amount: number 1 is on rows 7
    // and 8, number 8 on rows 21 and 22.
    for (int n = 1; n <= 8; ++n) {
      const Allowance& al = allowances_[n - 1];
      screen::say(5 + 2 * n, 65, padRight(al.title, 20), CCOLOUR(1));
      screen::say(6 + 2 * n, 65, "at", s8);
      screen::say(6 + 2 * n, 68, al.type, CCOLOUR(1));
      screen::say(6 + 2 * n, 76, forms::transform(al.amount, kAllowance), CCOLOUR(1));
    }
    screen::say(25, 68, "Stockholding", s8);
    GETSUNDRY(bar_, true);
    showMainTakings();
    showFigures(1);
  }

  static void drawLines(int top, const Line* lines, int count) {
    for (int n = 0; n < count; ++n) {
      screen::say(top + n, 13, padRight(lines[n].title, 20), CCOLOUR(1));
      screen::say(top + n, 34, forms::transform(lines[n].amount, kEntered), CCOLOUR(1));
    }
  }

  // The amount in main_ is held with or without tax as the method says, and TAKINGSPAIR works out
  // both sides from it.
  void showMainTakings() const {
    const TakingsPair main = TAKINGSPAIR(main_, method_, TAX());
    const std::string s9 = CCOLOUR(9);
    screen::say(20, 25, money(main.inc), s9);
    screen::say(21, 25, money(main.inc - main.exc), s9);
    screen::say(21, 36, money(main.exc), s9);
  }

  // The worked-out figures of `section` and the sections below it.
  void showFigures(int section) const {
    const FoodAccount a = account();
    const FoodFigures f = FOODFIGURES(a, TAX());
    const std::string s9 = CCOLOUR(9);
    // The tests widen as the number falls: 1 redraws everything, while 4 skips purchases, credits
    // and takings and redraws just the profit, stockholding and target lines.
    if (section <= 1) {
      screen::say(9, 46, money(a.purchases), s9);
      screen::say(11, 46, money(a.opening + a.purchases), s9);
    }
    if (section <= 2) {
      screen::say(13, 46, money(a.credits), s9);
      screen::say(15, 46, money(a.opening + a.purchases - a.credits), s9);
      screen::say(16, 46, money(a.closing), s9);
      screen::say(18, 46, money(f.consumption), s9);
    }
    if (section <= 3) {
      screen::say(26, 25, money(a.takeInc), s9);
      screen::say(27, 25, money(a.takeInc - a.takeExc), s9);
      screen::say(27, 46, money(a.takeExc), s9);
    }
    screen::say(29, 36, forms::transform(f.gpPercent, "999.99") + "%", s9);
    screen::say(29, 46, money(f.grossProfit), s9);
    screen::say(32, 36, forms::transform(f.gpPercentAfter, "999.99") + "%", s9);
    screen::say(25, 81, STOCKHOLDING(NNODAYS, f.consumption, a.closing) + " days", s9);
    showTarget(28, a.targetBefore, "before", f.before, a.costRetail);
    showTarget(31, a.targetAfter, "after", f.after, a.costRetail);
  }

  // The target block at `row`: its heading, the retail line and the cost line
  // as COSTRETAIL says (the cost line's word only when it stands alone).
  static void showTarget(int row, double target, const std::string& when, const FoodTarget& t, int costRetail) {
    // The block is cleared first because a target of 0 shows nothing and COSTRETAIL may drop
    // either line.
    screen::clear(row, 59, row + 2, MAXCOL());
    if (target == 0) return;
    const std::string s8 = CCOLOUR(8), s9 = CCOLOUR(9), tax = TAXNAME();
    screen::say(row, 59, "Target GP", s8);
    screen::say(row, 69, oneDecimal(target) + "% " + when + " allowances", s8);
    if (costRetail == 0 || costRetail == 2) {
      const std::string word = t.retail < 0 ? "SHORTAGE" : " SURPLUS";
      screen::say(row + 1, 59, word + " (at retail inc." + tax + ")" +
                                   forms::transform(t.retail, "99999999.99"), s9);
    }
    if (costRetail == 0 || costRetail == 1) {
      // When both lines are shown, eight blanks take the place of the word, which keeps the cost
      // line aligned under the retail line.
      const std::string word = costRetail == 1 ? (t.cost < 0 ? "SHORTAGE" : " SURPLUS") : std::string(8, ' ');
      screen::say(row + 2, 59, word + " (at cost exc." + tax + ")" + forms::transform(t.cost, "9999999999.99"), s9);
    }
  }

  // ------------------------------------------------------------ sections
  int readSection(int section) {
    switch (section) {
      case 1: placeLines(6, purchases_.data(), 5, 1); break;
      case 2: placeLines(12, credits_.data(), 3, 2); break;
      case 3: placeMainTakings(); break;
      default: placeAllowances(); break;
    }
    // A section without fields counts as passed with Down, so run moves on without waiting for a
    // key.
    if (forms::pending().empty()) return key::Down;
    // F4 is set up for the main takings fields alone, and the toggle is cleared again after the
    // read.
    if (section == 3) {
      F4SETTOGGLE(bar_, true);
      for (forms::Field& field : forms::pending()) field.onKey = F4KEY;
    }
    READPROMPT("Enter Trading Account Details");
    const int last = forms::exitKey();
    const bool changed = forms::updated();
    if (section == 3) F4CLEARTOGGLE(true);
    // Allowances are stored even when untouched, so a type of 0 is rewritten as 1. This also marks
    // the bar as not calculated.
    if (changed || section == 4) store(section);
    if (section == 4) drawAllowanceTypes();
    return last;
  }

  // The form edits the titles and amounts in the screen's own arrays, so account sees each new
  // amount as soon as its validator runs.
  void placeLines(int top, Line* lines, int count, int section) {
    if (direct_) return;  // the delivery notes give them
    for (int n = 0; n < count; ++n) {
      forms::add(forms::Field(top + n, 13, forms::bind(lines[n].title), kTitle));
      forms::Field amount(top + n, 34, forms::bind(lines[n].amount, 10, 2), kEntered);
      amount.valid = [this, section](forms::Field&) { return update(section); };
      forms::add(std::move(amount));
    }
  }

  // Method 0 is typed including tax on row 20, method 1 excluding tax on row 21. Above 1 there is
  // no field, as the takings are not typed here.
  void placeMainTakings() {
    if (method_ > 1) return;
    const TakingsPair pair = TAKINGSPAIR(main_, method_, TAX());
    // Kept as members because the field and its validator use them after this method has returned.
    typedInc_ = pair.inc;
    typedExc_ = pair.exc;
    const bool inclusive = method_ == 0;
    forms::Field field(inclusive ? 20 : 21, inclusive ? 25 : 46,
                       forms::bind(inclusive ? typedInc_ : typedExc_, 10, 2), kFigure);
    field.setColour(CCOLOUR(9));
    field.valid = [this, inclusive](forms::Field&) {
      const double typed = inclusive ? typedInc_ : typedExc_;
      // An unchanged amount is not stored again; a changed one is completed to a pair, stored and
      // followed by a redraw from section 3.
      if (typed == main_) return true;
      return update(3, TAKINGSPAIR(typed, method_, TAX()));
    };
    forms::add(std::move(field));
  }

  void placeAllowances() {
    for (int n = 1; n <= 8; ++n) {
      Allowance& al = allowances_[n - 1];
      forms::add(forms::Field(5 + 2 * n, 65, forms::bind(al.title), kTitle));
      // The choice field is given no position of its own, so the cursor is put where the type
      // belongs.
      screen::setPos(6 + 2 * n, 68);
      forms::add(CHOICEGETNEW(forms::bind(al.type), "Type", kTypes, {}, {}, {}, {},
                              [this](forms::Field&) { return update(4); }));
      forms::Field amount(6 + 2 * n, 76, forms::bind(al.amount, 9, 2), kAllowance);
      amount.valid = [this](forms::Field&) { return update(4); };
      forms::add(std::move(amount));
    }
  }

  void drawAllowanceTypes() const {
    for (int n = 1; n <= 8; ++n) screen::say(6 + 2 * n, 68, allowances_[n - 1].type, CCOLOUR(1));
  }

  // ------------------------------------------------------------ storing
  void markNotCalculated() const { tb::REPLACE(bars::CALCULATED, false); }

  void store(int section) {
    tb::AreaGuard keep;
    if (!selectBar()) return;
    switch (section) {
      case 1:
        for (int n = 1; n <= 5; ++n) {
          tb::REPLACE("PURC" + std::to_string(n) + "TITLE", purchases_[n - 1].title);
          tb::REPLACE(bars::PURC[n], purchases_[n - 1].amount);
        }
        break;
      case 2:
        for (int n = 1; n <= 3; ++n) {
          tb::REPLACE("CRED" + std::to_string(n) + "TITLE", credits_[n - 1].title);
          tb::REPLACE(bars::CRED[n], credits_[n - 1].amount);
        }
        break;
      case 4:
        // Types are stored 1 at cost and 2 at retail, so that a 0 of an older
        // file is written as the cost it was read as.
        for (int n = 1; n <= 8; ++n) {
          const std::string at = "ALLO" + std::to_string(n);
          const Allowance& al = allowances_[n - 1];
          tb::REPLACE(at + "TITLE", al.title);
          tb::REPLACE(at + "TYPE", al.type == kTypes[1] ? 2.0 : 1.0);
          tb::REPLACE(bars::ALLO[n], al.amount);
        }
        break;
      // Main takings have nothing to write here, since their validator has already stored them;
      // returning also skips the mark and the commit.
      default: return;
    }
    markNotCalculated();
    tb::COMMIT();
  }

  void storeOpening() const {
    tb::AreaGuard keep;
    if (!selectBar()) return;
    // An opening stock equal to the stored one is not written, so opening the F3 box and escaping
    // does not mark the bar as not calculated.
    if (tb::FIELDN(bars::OPENSTOCK) == opening_) return;
    tb::REPLACE(bars::OPENSTOCK, opening_);
    markNotCalculated();
    tb::COMMIT();
  }

  // Main takings in the method's basis: the bar's total takings follow by the takings rule.
  void storeMainTakings(const TakingsPair& pair) {
    main_ = method_ == 1 ? pair.exc : pair.inc;
    {
      tb::AreaGuard keep;
      if (SELECTOPEN("TAKE") && tb::SEEK(bar_)) tb::REPLACE(take::TAKE1, main_);
    }
    if (tb::AREAOF("TAKE") == 0) {
      tb::AreaGuard keep;
      tb::SELECT(kTakingsArea);
      if (FILEOPEN(HOUSE(), kTakingsArea)) {
        if (tb::SEEK(bar_)) tb::REPLACE(take::TAKE1, main_);
        tb::CLOSE();
      }
    }
    // The total is the main takings plus sundry additions less deductions: 1000 + 50 - 20 gives
    // 1030.
    STORETAKINGS(bar_, main_ + NSUNDRYADD() - NSUNDRYDED());
    showMainTakings();
  }

  double openingFromLines() const {
    double total = 0;
    tb::AreaGuard keep;
    // If the lines cannot be selected, the present opening stock is returned and nothing changes.
    if (!SELECTOPEN("TRAN")) return opening_;
    // The loop stops at the first line of another bar, so it relies on this order keeping a bar's
    // lines together. The earlier order is put back afterwards. A bar without lines totals 0.
    const int order = tb::SETORDER(1);
    for (tb::SEEK(bar_); !tb::ISEOF() && tb::FIELDC(tran::BAR) == bar_; tb::SKIP()) total += tb::FIELDN(tran::OPENCOST);
    tb::SETORDER(order);
    return total;
  }

  std::string bar_;
  int method_;
  bool direct_;
  double main_ = 0;
  double typedInc_ = 0, typedExc_ = 0;
  double opening_ = 0;
  std::array<Line, 5> purchases_;
  std::array<Line, 3> credits_;
  std::array<Allowance, 8> allowances_;
};

}  // namespace

// Without a running screen there is nothing to redraw, and true lets the calling field be left.
bool FIGUREUPDATE(int section, std::optional<TakingsPair> mainTakings) {
  return live ? live->update(section, mainTakings) : true;
}

void OPENCHANGE() {
  if (live) live->changeOpening();
}

void FOODTRAD(const std::string& bar) { FoodScreen(bar).run(); }

void FOOD() { TAKINGSBARMENU(accountTitle(), accountTitle(), FOODTRAD); }

}  // namespace qv
