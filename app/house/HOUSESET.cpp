/*
 * Runs the settings form of one house, where each lettered item is edited alone and stored before
 * the next is chosen. Form::run loads the state, draws all items and loops: a key or click gives a
 * letter, offered decides whether it counts, and edit changes the house record in area 7 along
 * with the matching in-memory setting. Items that depend on one another are redrawn by the case
 * that changes them. Form::close does the work left until the end, such as rebuilding the product
 * file. Code that opens other tables must select or reopen area 7 before the record is touched
 * again.
 */
#include "app/house/HOUSESET.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/house/HOUSDEFA.h"
#include "app/jobs/GETCODES.h"
#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/jobs/MAKEFILE.h"
#include "app/jobs/SETFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/takings/TAKEROWS.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TRAPKEY.h"
#include "app/toolkit/YESNOGET.h"
#include "fields/BARSMSTR.h"
#include "fields/CASHMSTR.h"
#include "fields/HOUSMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {
namespace tb = qv::tables;
namespace bars = qv::fields::bars;
namespace cash = qv::fields::cash;
namespace hous = qv::fields::hous;
namespace fs = std::filesystem;
namespace key = screen::key;

namespace {

// ----------------------------------------------------------------- small helpers

int whole(double v) { return static_cast<int>(std::lround(v)); }

// Right-aligned in three cells, so 7 gives two spaces and "7". A larger number is not cut but
// takes more cells.
std::string threeDigits(double n) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", whole(n));
  return text;
}

void errorBox(const std::string& text) {
  windows::messageBox(text, "Error", windows::Buttons::Ok, windows::Icon::Stop);
}
void warningBox(const std::string& text) {
  windows::messageBox(text, "Warning", windows::Buttons::Ok, windows::Icon::Exclamation);
}

// Reads one entry field; answers how it was left.
forms::Exit readOne(int row, int col, forms::Access access, const std::string& picture, const std::string& message,
                    FieldCheck valid = {}) {
  // Works on whatever the caller bound, mostly a local copy, and stores nothing in the record. The
  // caller judges by the returned exit or by the value whether to keep it.
  std::vector<forms::Field> fields;
  forms::Field field(row, col, std::move(access), picture);
  field.message = message;
  field.valid = std::move(valid);
  field.setColour(CCOLOUR(11));
  fields.push_back(std::move(field));
  const forms::ReadOptions options = PROMPTOPTIONS();
  return forms::read(fields, options).exit;
}

// A pick list at (row, col) over `choices` starting on the one whose digit is
// `current`; answers the chosen text's leading digit, or nothing for Esc.
std::optional<int> pickDigit(int row, int col, const std::vector<std::string>& choices, int current,
                             const std::string& message) {
  // When no choice carries the current digit, the list starts on its first text, so a shortened
  // list still opens on something valid.
  std::string chosen = choices.front();
  for (const auto& c : choices)
    if (!c.empty() && c[0] - '0' == current) chosen = c;
  screen::setPos(row, col);
  std::vector<forms::Field> fields;
  fields.push_back(CHOICEGETNEW(forms::bind(chosen), "Choice", choices, {}, CCOLOUR(11), message));
  if (forms::read(fields, {}).exit == forms::Exit::Escape) return std::nullopt;
  // The result is the digit in the text, not the position, so a list with gaps works: picking the
  // second of structures 1 and 3 gives 3. Each choice passed in must therefore start with one
  // digit.
  return chosen[0] - '0';
}

// A Yes/No field at (row, col); nothing for Esc.
std::optional<bool> askYesNoField(int row, int col, bool current, const std::string& message) {
  std::string answer = current ? "Yes" : "No ";
  screen::setPos(row, col);
  std::vector<forms::Field> fields;
  fields.push_back(YESNOGETNEW(forms::bind(answer), "YesNo", CCOLOUR(11), message));
  if (forms::read(fields, {}).exit == forms::Exit::Escape) return std::nullopt;
  return answer == "Yes";
}

// In the numbered lists the leading digit is the value stored in the record. Texts may be left out
// of a list, but not renumbered without changing what existing records mean.
const std::vector<std::string> kStockTypes = {"1  Full results (LIQUOR)", "2  GP only (FOOD)     ",
                                              "3  GP only (NON FOOD) "};
const std::vector<std::string> kStructures = {"1  Single Result             ", "2  Multi-Bar with Mainstock  ",
                                              "3  Multi-Bar w/out Mainstock "};
const std::vector<std::string> kTakings = {"0 Total Inc.VAT  ",  "1 Total Exc.VAT  ",  "2 Weekly Inc.VAT ",
                                           "3 Weekly Exc.VAT ",  "4 Daily Inc.VAT  ",  "5 Daily Exc.VAT  ",
                                           "6 Monthly Inc.VAT", "7 Monthly Exc.VAT"};
const std::vector<std::string> kCashRec = {"1  Current Week Only        ", "2  Previous and Current Week",
                                           "3  Full Stock Period        "};
const std::vector<std::string> kRatios = {"1  Cost   ", "2  Selling"};
const std::vector<std::string> kBarrelage = {"1  Sales    ", "2  Purchases"};
const std::vector<std::string> kValuation = {"0 Stock Date          ", "1 Previous End of Month",
                                             "2 Previous Sunday     ", "3 Previous Monday      ",
                                             "4 Previous Tuesday    ", "5 Previous Wednesday   ",
                                             "6 Previous Thursday   ", "7 Previous Friday      ",
                                             "8 Previous Saturday   "};
const std::vector<std::string> kPlanMethods = {"0 Exclude from Planner ", "1 Fixed Length Period  ",
                                               "2 Day of the Week      ", "3 Date in a Month      ",
                                               "4 Annual Day and Month ", "5 Annual Date and Month",
                                               "6 Manual Date Entry    "};
// The day, month and week lists have no digits and go by position, counted from 1 in the record:
// Sunday is 1, December 12, "Last" 5.
const std::vector<std::string> kDays = {"Sunday   ", "Monday   ", "Tuesday  ", "Wednesday",
                                        "Thursday ", "Friday   ", "Saturday "};
const std::vector<std::string> kMonths = {"January  ", "February ", "March    ", "April    ", "May      ", "June     ",
                                          "July     ", "August   ", "September", "October  ", "November ", "December "};
const std::vector<std::string> kWeeks = {"First ", "Second", "Third ", "Fourth", "Last  "};

// A digit that is not in the list shows the first text; the record itself is left as it is.
std::string choiceText(const std::vector<std::string>& choices, int digit) {
  for (const auto& c : choices)
    if (!c.empty() && c[0] - '0' == digit) return c;
  return choices.front();
}

// ----------------------------------------------------------------- the item table

struct Item {
  // The row and column are where the bracketed letter is drawn, and run tests mouse clicks against
  // the same place.
  char letter;
  int row, col;
};
// L, O and Q have no entry and so cannot be chosen. The order does not matter, since items are
// found by letter, but moving one here moves its letter, its default label and its click area;
// values and second labels have their own fixed positions in the drawing code.
constexpr std::array<Item, 21> kItems = {{{'A', 3, 1},   {'B', 5, 1},   {'C', 8, 1},   {'D', 10, 1},
                                          {'E', 12, 1},  {'F', 17, 1},  {'G', 19, 1},  {'H', 22, 1},
                                          {'I', 24, 1},  {'X', 27, 1},  {'J', 3, 48},  {'K', 5, 48},
                                          {'M', 7, 48},  {'N', 9, 48},  {'P', 11, 48}, {'R', 13, 48},
                                          {'S', 15, 48}, {'T', 17, 48}, {'U', 19, 48}, {'V', 21, 48},
                                          {'W', 23, 48}}};

const Item* itemOf(char letter) {
  for (const auto& item : kItems)
    if (item.letter == letter) return &item;
  return nullptr;
}

// With `blank` the letter is overwritten by three spaces, which is how an item that is not offered
// appears. Fields still pending are dropped as well, so it must not be called between placing
// fields and reading them.
void SAYLETTER(char letter, bool highlight = false, bool blank = false) {
  const Item* item = itemOf(letter);
  if (item == nullptr) return;
  screen::say(item->row, item->col, blank ? std::string("   ") : "[" + std::string(1, letter) + "]",
              CCOLOUR(highlight ? 10 : 8));
  forms::clearPending();
}

// Without a position the text goes five columns right of the item's bracket: item A at (3, 1) gets
// its label at (3, 6). Expects a letter held in kItems.
void label(char letter, const std::string& text, int row = -1, int col = -1) {
  const Item* item = itemOf(letter);
  screen::say(row < 0 ? item->row : row, col < 0 ? item->col + 5 : col, text, CCOLOUR(8));
}

void value(int row, int col, const std::string& text) { screen::say(row, col, text, CCOLOUR(11)); }

// ----------------------------------------------------------------- the form

class Form {
 public:
  // The flag is fixed for the life of the form. For a new house it skips the warnings and the
  // conversion of takings, since there are no figures to lose yet.
  explicit Form(bool newHouse) : newHouse_(newHouse) {}
  void run();

 private:
  // Stock types 0 and 1 count as liquor, 2 and 3 as gross profit only. Reads the current record,
  // so area 7 must be the selected one.
  bool liquor() const { return whole(tb::FIELDN(hous::STYPE)) <= 1; }
  bool offered(char letter) const;
  void drawAll();
  void drawRatioItems();
  void drawPeriod();
  void drawTakings();
  // Leaves area 7 as the one table open. Needed after steps that opened or replaced other files,
  // before the house record is used again.
  void reopen() {
    tb::CLOSEALL();
    FILEOPEN(HOUSE(), 7);
  }
  void edit(char letter);
  void renumber();
  void period();
  void takingsMethod();
  void taxRate();
  void close();

  bool newHouse_;
  // The bars handed on when takings are recreated or converted: "01" for a new house, else those
  // listed in the bars file without "00" and "50".
  std::vector<std::string> bars_;
  // The closing date goes through READCLOSDATE and WRITECLOSDATE rather than a field of the record
  // used here, so the form keeps its own copy. Empty means none has been set.
  Date closing_;
  // LONGDESC as it was when the form opened; close compares with it to decide whether the product
  // file has to be rebuilt.
  bool longOnEntry_ = false;
  // Set once barrelage is changed and not reset, so changing it back still makes close mark the
  // bars for recalculation.
  bool barrelChanged_ = false;
};

// Decides both whether a letter is drawn and whether a key or click on it is obeyed. J and K shut
// each other out: with a master product file linked J disappears, and with a master description
// file linked K does. D can be changed in a new house or while the type is gross profit only.
bool Form::offered(char letter) const {
  const bool prodLinked = !trim(tb::FIELDC(hous::PRODMAST)).empty();
  const bool descLinked = !trim(tb::FIELDC(hous::DESCMAST)).empty();
  switch (letter) {
    case 'D': return newHouse_ || !liquor();
    case 'J': return !prodLinked && liquor();
    case 'K': return !descLinked;
    case 'U': return liquor();
    case 'L': case 'O': case 'Q': return false;
    default: return itemOf(letter) != nullptr;
  }
}

void Form::drawPeriod() {
  value(5, 18, tb::FIELDD(hous::OPENDATE).dmy());
  value(6, 18, closing_.dmy());
  label('B', "to", 6, 15);
  // Shows the stored day count, so period must have replaced DAYS before it calls this.
  screen::say(6, 30, threeDigits(tb::FIELDN(hous::DAYS)) + " Days", CCOLOUR(8));
}

void Form::drawTakings() {
  const int method = whole(tb::FIELDN(hous::ENTRYTAKE));
  value(19, 20, choiceText(kTakings, method));
  if (method == 2 || method == 3) {
    label('G', "First DoW", 20, 6);
    label('G', "Display", 20, 27);
    // The clamp keeps the index within the seven names: a setting of 0 shows Sunday instead of
    // reading before the list.
    value(20, 16, kDays[static_cast<std::size_t>(std::clamp(STARTDAY(), 1, 7) - 1)]);
    value(20, 35, tb::FIELDL(hous::WEEKENDING) ? "W/E" : "W/C");
  } else {
    // 33 cells from column 6 reach column 38, enough to wipe both week labels and their values
    // when the method is not weekly.
    screen::say(20, 6, std::string(33, ' '), CCOLOUR(9));
  }
}

void Form::drawRatioItems() {
  // The three rows hold different items for liquor and for gross profit only, so they are wiped
  // first. That removes the letters too, which is why S, T and, for liquor, U are drawn again
  // afterwards.
  for (int row : {15, 17, 19}) screen::say(row, 48, std::string(35, ' '), CCOLOUR(9));
  if (liquor()) {
    label('S', "Sales Ratio at");
    value(15, 68, choiceText(kRatios, whole(tb::FIELDN(hous::RATIO))));
    label('T', "Barrelage on");
    value(17, 66, choiceText(kBarrelage, whole(tb::FIELDN(hous::BARREL))));
    label('U', "Show Yield on Summary");
    value(19, 75, tb::FIELDL(hous::SUMMYIELD) ? "Yes" : "No ");
    SAYLETTER('U');
  } else {
    label('S', "Long Description");
    value(15, 70, tb::FIELDL(hous::LONGDESC) ? "Yes" : "No ");
    label('T', "Include Selling Prices");
    value(17, 76, tb::FIELDL(hous::FOODSELL) ? "Yes" : "No ");
  }
  SAYLETTER('S');
  SAYLETTER('T');
}

void Form::drawAll() {
  label('A', "House Number");
  value(3, 19, tb::FIELDC(hous::HSE));
  label('B', "Period from");
  drawPeriod();
  label('C', "Reference Number");
  value(8, 23, threeDigits(tb::FIELDN(hous::REF)));
  label('D', "Type");
  value(10, 11, choiceText(kStockTypes, whole(tb::FIELDN(hous::STYPE))));
  label('E', "Structure");
  value(13, 6, choiceText(kStructures, whole(tb::FIELDN(hous::HTYPE))));
  label('F', "Direct Entry Purchases");
  value(17, 29, tb::FIELDL(hous::PURCDETAIL) ? "Yes" : "No ");
  label('G', "Takings Entry");
  drawTakings();
  label('H', "Cash Rec");
  value(22, 15, choiceText(kCashRec, whole(tb::FIELDN(hous::CASHREC))));
  label('I', "Auditor's Initials / Company");
  // Called without editing, it may leave fields pending, so they are cleared before the next item
  // is drawn.
  GETINITCOMP(false, 25, 6);
  forms::clearPending();
  label('X', "Work Schedule");
  label('X', "Method", 27, 22);
  value(27, 29, choiceText(kPlanMethods, whole(tb::FIELDN(hous::PLANMETHOD))));
  GETPLANSETTINGS(whole(tb::FIELDN(hous::PLANMETHOD)));
  label('J', "Master Description File");
  value(3, 77, tb::FIELDC(hous::DESCMAST));
  label('K', "Master Product File");
  value(5, 73, tb::FIELDC(hous::PRODMAST));
  label('M', "Currency Symbol");
  value(7, 69, tb::FIELDC(hous::CURRENCY));
  label('N', "Next Year End Date");
  value(9, 72, tb::FIELDD(hous::YEAREND).dmy());
  label('P', "Tax Name");
  value(11, 62, tb::FIELDC(hous::TAXNAME));
  // The label starts at column 53 and "House " takes six cells, so the tax name falls at column
  // 59. That is where item P redraws it.
  label('R', "House " + padRight(trim(tb::FIELDC(hous::TAXNAME)), 3) + " Rate");
  screen::say(13, 73, "%", CCOLOUR(8));
  value(13, 68, forms::transform(tb::FIELDN(hous::VAT), "99.9"));
  drawRatioItems();
  label('V', "Auto-Adjust Valuation Certificate");
  value(21, 87, tb::FIELDL(hous::AUTOADJUST) ? "Yes" : "No ");
  label('W', "Valuation COB");
  value(23, 67, choiceText(kValuation, whole(tb::FIELDN(hous::SOHADJUST))));
  // S, T and U are left out because drawRatioItems has already drawn the letters that apply to
  // this stock type.
  for (const auto& item : kItems)
    if (item.letter != 'S' && item.letter != 'T' && item.letter != 'U') SAYLETTER(item.letter, false, !offered(item.letter));
}

// [A]
void Form::renumber() {
  const std::string old = HOUSE();
  std::string entry = old;
  if (readOne(3, 19, forms::bind(entry), "!99", "Enter new House Number or [Esc] to abandon change") ==
          forms::Exit::Escape ||
      entry == old)
    return;
  // The new number has to pass the same test as a number for a new house, before the user is asked
  // to confirm.
  if (!VALIDHOUSE(entry, static_cast<int>(HouseMode::New))) {
    value(3, 19, old);
    return;
  }
  if (windows::messageBox("Are you sure you want to renumber\r\nHouse " + old + " to number " + entry + " ?",
                          "Renumber House", windows::Buttons::YesNo, windows::Icon::Question, 2) !=
      windows::Answer::Yes) {
    value(3, 19, old);
    return;
  }
  PROMPTTHIS("Please wait a moment   Renumbering files");
  // The number inside the record is changed while the table is still open. All tables are then
  // written and closed, since the files are about to be renamed.
  tb::REPLACE(hous::HSE, entry);
  tb::COMMITALL();
  tb::CLOSEALL();
  if (RENUMBERFILES(old, entry)) {
    // The current house changes only once the files carry the new number, because what is opened
    // below is found through it.
    HOUSE(entry);
    NEEDDIRSEARCH(1);
  } else {
    errorBox("House " + old + " could not be renumbered to " + entry + "\r\nIts files are left as they were");
    // On failure the old number still names the files, so the record is reopened under it and gets
    // its old number back.
    FILEOPEN(old, 7);
    tb::REPLACE(hous::HSE, old);
    tb::COMMIT();
  }
  ALLOPEN();
  tb::SELECT(7);
  CHECKDATE();
  HOUSELOC();
  value(3, 19, HOUSE());
}

// [B]
void Form::period() {
  for (;;) {
    if (!newHouse_ && DIRECTTAKE() > 1)
      warningBox("Changing the dates may erase any\r\nexisting takings figures entered");
    // The read works on copies, so refused dates never reach the record and each new round starts
    // from the stored ones.
    Date opening = tb::FIELDD(hous::OPENDATE), closing = closing_;
    screen::say(6, 30, std::string(8, ' '), CCOLOUR(9));
    std::vector<forms::Field> fields;
    forms::Field open(5, 18, forms::bind(opening), "@D");
    open.message = "Enter Opening Date";
    forms::Field close(6, 18, forms::bind(closing), "@D");
    close.message = "Enter Closing Date";
    fields.push_back(std::move(open));
    fields.push_back(std::move(close));
    const forms::ReadOptions options = PROMPTOPTIONS();
    const auto result = forms::read(fields, options);
    // Esc leaves the form only when the dates already held are valid. In a new house, where the
    // closing date is empty, Esc falls through to the check below, which refuses an empty closing
    // date and asks again.
    if (result.exit == forms::Exit::Escape && !closing_.empty() &&
        !INVALIDDATES("HOUSEINF", tb::FIELDD(hous::OPENDATE), closing_)) {
      drawPeriod();
      return;
    }
    if (INVALIDDATES("HOUSEINF", opening, closing)) continue;
    // Worked out before the record and closing_ are overwritten, after which there would be
    // nothing left to compare with.
    const bool changed = opening != tb::FIELDD(hous::OPENDATE) || closing != closing_;
    if (closing != closing_) NEEDDIRSEARCH(1);
    tb::REPLACE(hous::OPENDATE, opening);
    WRITECLOSDATE(closing);
    // The difference of the two dates: from the 1st to the 29th of a month is 28 days. Without an
    // opening date the count is 0.
    tb::REPLACE(hous::DAYS, opening.empty() ? 0 : closing - opening);
    tb::COMMIT();
    closing_ = closing;
    ODATE = opening;
    CDATE = closing;
    drawPeriod();
    screen::say(6, 30, threeDigits(tb::FIELDN(hous::DAYS)) + " Days", CCOLOUR(9));
    if (!newHouse_) {
      DISDATES();
      // The takings are recreated only when a date really changed, so confirming the same dates
      // leaves them alone. Area 7 is selected again, as the call may leave another one current.
      if (changed) {
        CREATETAKINGS(bars_, true);
        tb::SELECT(7);
      }
    }
    return;
  }
}

// [G]
void Form::takingsMethod() {
  const int onEntry = whole(tb::FIELDN(hous::ENTRYTAKE));
  if (!newHouse_ && onEntry > 1) warningBox("Changing this setting may erase any\r\nexisting takings figures entered");
  const auto chosen = pickDigit(19, 20, kTakings, onEntry, "Select Takings Entry method");
  if (!chosen) return;
  // The present day and display are the starting values, so Esc in either of the next two lists
  // keeps what was set.
  int startDay = STARTDAY();
  bool weekEnding = tb::FIELDL(hous::WEEKENDING);
  if (*chosen == 2 || *chosen == 3) {
    label('G', "First DoW", 20, 6);
    label('G', "Display", 20, 27);
    if (auto day = pickDigit(20, 16,
                             {"1 Sunday   ", "2 Monday   ", "3 Tuesday  ", "4 Wednesday", "5 Thursday ",
                              "6 Friday   ", "7 Saturday "},
                             startDay, "Enter First Day of Week"))
      startDay = *day;
    if (auto display = pickDigit(20, 35, {"0 W/C", "1 W/E"}, weekEnding ? 1 : 0,
                                 "Show Dates as Week Ending or Week Commencing?"))
      weekEnding = *display == 1;
  }
  const int method = *chosen;
  tb::REPLACE(hous::ENTRYTAKE, method);
  // Methods come in pairs that differ only in the tax basis, and halving gives the pair: 2 and 3
  // both give 1, so changing between them is a conversion, while 3 to 4 gives 1 and 2 and is not.
  // Picking the same method again does not count as one either.
  const bool converted = method != onEntry && method / 2 == onEntry / 2;
  bool firstDayChanged = false;
  if (!converted || newHouse_) {
    // A change of tax basis alone keeps the first day and the week display.
    if ((method == 2 || method == 3) && startDay != STARTDAY()) {
      // The first day is kept in two places, the setting and the cash file, and both are written
      // here so that they agree.
      STARTDAY(startDay);
      firstDayChanged = true;
      tb::AreaGuard keep;
      if (FILEOPEN(HOUSE(), 14)) {
        // An empty cash file gets a record first, as REPLACE needs one to write to.
        if (tb::LASTREC() == 0) tb::APPENDBLANK();
        tb::GOTOP();
        tb::REPLACE(cash::STARTDAY, startDay);
        tb::CLOSE();
      }
    }
    tb::REPLACE(hous::WEEKENDING, weekEnding);
    WEEKENDING(weekEnding);
  }
  tb::SELECT(7);
  tb::COMMIT();
  if (newHouse_) {
    DIRECTTAKE(method);  // a new house has no takings yet
  } else {
    // Gets the method before and after, so it has to be called with the value read at the start;
    // the record already holds the new one.
    TAKINGSMETHOD(onEntry, method, firstDayChanged, bars_);
    tb::SELECT(7);
  }
  drawTakings();
}

// [R]
void Form::taxRate() {
  double rate = tb::FIELDN(hous::VAT);
  const double old = rate;
  const std::string taxName = trim(tb::FIELDC(hous::TAXNAME));
  // Esc puts the old rate back, so an existing house falls past both branches, while a new house
  // still stores its rate and sets TAX from it.
  if (readOne(13, 68, forms::bind(rate, 4, 1), "99.9", "Enter new " + taxName + " rate or press [Esc] to abandon changes") ==
      forms::Exit::Escape)
    rate = old;
  if (newHouse_) {
    tb::REPLACE(hous::VAT, rate);
    // TAX is a divisor, not a percentage: a rate of 20 gives 1.2, and 17.5 gives 1.175.
    TAX(1 + rate / 100);
  } else if (rate != old) {
    char shown[16];
    std::snprintf(shown, sizeof shown, "%.1f", rate);
    if (windows::messageBox("Are you sure you want to change\r\n" + taxName + " Rate to " + trim(shown) + "% ?",
                            "Warning", windows::Buttons::YesNo, windows::Icon::Exclamation) == windows::Answer::Yes) {
      tb::REPLACE(hous::VAT, rate);
      tb::COMMIT();
      PROMPTTHIS("Please wait a moment   Recalculating Gross Profits");
      // Must be set before the loop below, which divides by it: takings of 120 including tax
      // become 100 at a rate of 20.
      TAX(1 + rate / 100);
      PROMPTTHIS("Please wait a moment   Recalculating Net Takings");
      if (FILEOPEN(HOUSE(), 3))
        for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
          tb::REPLACE(bars::TAKEEXC, tb::FIELDN(bars::TAKEINC) / TAX()) && tb::REPLACE(bars::CALCULATED, false);
    }
    // Also reached when the user answers No. Area 7 comes back either way, and the rate shown
    // below is read from the record, so a refused entry disappears from the screen.
    reopen();
  }
  tb::SELECT(7);
  tb::COMMIT();
  value(13, 68, forms::transform(tb::FIELDN(hous::VAT), "99.9"));
  PROMPTTHIS("");
}

// Each case edits one item, writes the record and updates the setting that mirrors it, if there is
// one. Selecting area 7 and committing is done once after the switch, so a case commits itself
// only where a call it makes should find the value already written.
void Form::edit(char letter) {
  const std::string house = HOUSE();
  switch (letter) {
    case 'A': renumber(); break;
    case 'B': period(); break;
    case 'C': {
      double ref = tb::FIELDN(hous::REF);
      if (readOne(8, 23, forms::bind(ref, 3, 0), "999", "Enter new Reference Number") != forms::Exit::Escape)
        tb::REPLACE(hous::REF, ref);
      break;
    }
    case 'D': {
      // A house with a mainstock, structure 2, is offered liquor alone. Item E keeps the same rule
      // from the other side by leaving out structure 2 when the type is gross profit only.
      const bool onlyLiquor = whole(tb::FIELDN(hous::HTYPE)) == 2;
      std::vector<std::string> choices = kStockTypes;
      if (onlyLiquor) choices.resize(1);
      if (auto type = pickDigit(10, 11, choices, whole(tb::FIELDN(hous::STYPE)), "Select Stock Type")) {
        tb::REPLACE(hous::STYPE, *type);
        FOODTRADING(*type == 2);
        // The three types become two here: 1 stays 1, while 2 and 3 both set 2. FOODTRADING tells
        // those two apart.
        STOCKTYPE(*type == 1 ? 1 : 2);
        drawRatioItems();
        // The type decides whether J is offered, so its letter is drawn or wiped straight away.
        SAYLETTER('J', false, !offered('J'));
        SAYLETTER('K', false, !offered('K'));
      }
      break;
    }
    case 'E': {
      if (!newHouse_)
        warningBox("DO NOT ALTER THIS SETTING UNLESS YOU ARE SURE\r\nInformation may be lost if you change the "
                   "Structure of a house");
      std::vector<std::string> choices = kStructures;
      // The texts keep their own digits in the shorter list, so choosing the second one stores 3.
      if (!liquor()) choices = {kStructures[0], kStructures[2]};
      if (auto type = pickDigit(13, 6, choices, whole(tb::FIELDN(hous::HTYPE)), "Select House Structure")) {
        tb::REPLACE(hous::HTYPE, *type);
        HOUSETYPE(*type);
      }
      break;
    }
    case 'F':
      if (auto yes = askYesNoField(17, 29, tb::FIELDL(hous::PURCDETAIL), "Direct Entry Purchases"))
        tb::REPLACE(hous::PURCDETAIL, *yes);
      break;
    case 'G': takingsMethod(); break;
    case 'H':
      if (auto rec = pickDigit(22, 15, kCashRec, whole(tb::FIELDN(hous::CASHREC)), "Select Cash Reconciliation method"))
        tb::REPLACE(hous::CASHREC, *rec);
      break;
    case 'I':
      GETINITCOMP(true, 25, 6);
      if (!newHouse_) DISDATES();
      break;
    case 'J': {
      std::string digit = tb::FIELDC(hous::DESCMAST);
      const std::string before = digit;
      // The value decides here, not the exit. The check accepts a blank or a digit from 1 to 9, as
      // the digit becomes part of a file name: 3 stands for DESCFILE.MA3.
      readOne(3, 77, forms::bind(digit), "9",
              "Enter Name of Master Description File or leave blank if using own descriptions",
              [](forms::Field& f) {
                const forms::Value value = f.value();
                const std::string& v = std::get<std::string>(value);
                return v == " " || v.empty() || (v[0] >= '1' && v[0] <= '9');
              });
      // The tests run from left to right: a blank or an existing file is accepted at once, the
      // question appears only for a missing file, and the file is made only after a Yes. A refusal
      // or a failed creation brings back the previous value.
      if (trim(digit).empty() || DATAEXISTS("DESCFILE.MA" + digit) ||
          (windows::messageBox("Master Description File " + digit + " not found\r\nDo you wish to create it?",
                               "Please Note", windows::Buttons::YesNo, windows::Icon::Exclamation) ==
               windows::Answer::Yes &&
           DESCMAMAKE("MA" + digit, house))) {
        // Creating the file may have changed which tables are open, so area 7 is reopened before
        // the record is written, in both branches.
        reopen();
        tb::REPLACE(hous::DESCMAST, digit);
      } else {
        reopen();
        tb::REPLACE(hous::DESCMAST, before);
      }
      value(3, 77, tb::FIELDC(hous::DESCMAST));
      // A linked description file takes K away and a blank one brings it back; item K does the
      // same for J.
      SAYLETTER('K', false, !offered('K'));
      break;
    }
    case 'K': {
      std::string code = tb::FIELDC(hous::PRODMAST);
      const std::string before = code;
      readOne(5, 73, forms::bind(code), "@! AAA",
              "Enter Name of Master Product File or leave blank if using own Product File");
      // A code that is not blank must have the right form and its product file must exist,
      // otherwise the previous code is kept. INVALPRODMA comes first and shows its own message, so
      // the box below is for a well-formed code without a file.
      if (!trim(code).empty() && (INVALPRODMA(code) || !MASTERCODEOK(code) || !DATAEXISTS("PRODFILE." + code))) {
        if (MASTERCODEOK(code) && !DATAEXISTS("PRODFILE." + code)) errorBox("Master Product File " + code + " not found");
        code = before;
      }
      tb::REPLACE(hous::PRODMAST, code);
      value(5, 73, tb::FIELDC(hous::PRODMAST));
      SAYLETTER('J', false, !offered('J'));
      break;
    }
    case 'M': {
      std::string symbol = tb::FIELDC(hous::CURRENCY);
      if (readOne(7, 69, forms::bind(symbol), "",
                  "Enter Currency Symbol (eg \xA3) to be used for this house or press [Esc] to abandon changes",
                  VALIDCURRENCY) != forms::Exit::Escape) {
        // The record keeps the field's text, while the setting gets it trimmed.
        tb::REPLACE(hous::CURRENCY, symbol);
        CURRENCY(trim(symbol));
      }
      value(7, 69, tb::FIELDC(hous::CURRENCY));
      break;
    }
    case 'N': {
      Date yearEnd = tb::FIELDD(hous::YEAREND);
      if (readOne(9, 72, forms::bind(yearEnd), "@D",
                  "Enter next year end date for this house or press [Esc] to abandon changes") != forms::Exit::Escape)
        tb::REPLACE(hous::YEAREND, yearEnd);
      break;
    }
    case 'P': {
      std::string name = tb::FIELDC(hous::TAXNAME);
      if (readOne(11, 62, forms::bind(name), "@!",
                  "Enter Tax Name (eg VAT) to be used for this house or press [Esc] to abandon changes",
                  [](forms::Field& f) { return VALIDTAXNAME(f, 13, 59); }) != forms::Exit::Escape) {
        tb::REPLACE(hous::TAXNAME, name);
        TAXNAME(padRight(trim(name), 3));
      }
      // Read back from the record, so after Esc the label returns to the stored name, even if the
      // field's check had already drawn another.
      const std::string shown = trim(tb::FIELDC(hous::TAXNAME));
      screen::say(13, 59, std::string(shown.size() < 3 ? 3 - shown.size() : 0, ' ') + shown, CCOLOUR(8));
      break;
    }
    case 'R': taxRate(); break;
    case 'S':
      // S and T each stand for two settings, chosen by stock type as in drawRatioItems; the two
      // tests must agree, or the user would edit something other than what is shown.
      if (liquor()) {
        if (auto ratio = pickDigit(15, 68, kRatios, whole(tb::FIELDN(hous::RATIO)), "Select method of Ratio calculation"))
          tb::REPLACE(hous::RATIO, *ratio);
      } else if (auto yes = askYesNoField(15, 70, tb::FIELDL(hous::LONGDESC), "30 Character Description")) {
        tb::REPLACE(hous::LONGDESC, *yes);
      }
      break;
    case 'T':
      if (liquor()) {
        if (auto barrel = pickDigit(17, 66, kBarrelage, whole(tb::FIELDN(hous::BARREL)),
                                    "Select method of Barrelage calculation")) {
          // Compared before the REPLACE below, which would make the two values equal.
          if (*barrel != whole(tb::FIELDN(hous::BARREL))) barrelChanged_ = true;
          tb::REPLACE(hous::BARREL, *barrel);
        }
      } else if (auto yes = askYesNoField(17, 76, tb::FIELDL(hous::FOODSELL), "Include Selling Prices")) {
        tb::REPLACE(hous::FOODSELL, *yes);
      }
      break;
    case 'U':
      if (auto yes = askYesNoField(19, 75, tb::FIELDL(hous::SUMMYIELD), "Show Yield on Summary Sheet")) {
        tb::REPLACE(hous::SUMMYIELD, *yes);
        SUMMYIELD(*yes);
      }
      break;
    case 'V':
      if (auto yes = askYesNoField(21, 87, tb::FIELDL(hous::AUTOADJUST), "Auto-Adjust Valuation Certificate to COB Date")) {
        tb::REPLACE(hous::AUTOADJUST, *yes);
        AUTOSOHADJ(*yes);
      }
      break;
    case 'W':
      if (auto cob = pickDigit(23, 67, kValuation, whole(tb::FIELDN(hous::SOHADJUST)), "Select Valuation COB")) {
        tb::REPLACE(hous::SOHADJUST, *cob);
        tb::COMMIT();
        SOHADJUST(*cob);
      }
      break;
    case 'X':
      // The method is stored before its details are asked for. Leaving the list with Esc skips
      // both, so the old method and details stay together.
      if (auto method = pickDigit(27, 29, kPlanMethods, whole(tb::FIELDN(hous::PLANMETHOD)), "Select Work Schedule Method")) {
        tb::REPLACE(hous::PLANMETHOD, *method);
        tb::COMMIT();
        GETPLANSETTINGS(*method, true);
      }
      break;
    default: break;
  }
  tb::SELECT(7);
  tb::COMMIT();
}

void Form::close() {
  tb::SELECT(7);
  if (closing_.empty()) {
    // A house left without a closing date gets today's, so it does not stay undated.
    WRITECLOSDATE(TODAYSDATE());
    NEEDDIRSEARCH(1);
  }
  if (trim(tb::FIELDC(hous::NAME)).empty()) tb::REPLACE(hous::NAME, "** NAME UNDEFINED **");
  tb::COMMIT();
  CLEARBELOW();
  PROMPTTHIS("X");
  // Barrelage affects calculated results, so every bar is marked as not calculated. This is done
  // once at the end, however often the setting was changed.
  if (!newHouse_ && barrelChanged_ && FILEOPEN(HOUSE(), 3))
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) tb::REPLACE(bars::CALCULATED, false);
  reopen();

  if (!liquor()) {
    const bool longNow = tb::FIELDL(hous::LONGDESC);
    bool rebuild = false;
    // Shortening the descriptions of an existing house can lose text, so it is confirmed first,
    // and a No restores the long setting. Lengthening goes ahead without a question, and so does a
    // new house that uses long descriptions.
    if (longOnEntry_ && !longNow && !newHouse_) {
      if (windows::messageBox("Are you sure you want to reduce size of\r\nproduct descriptions from 30 to 19 ?",
                              "Warning", windows::Buttons::YesNo, windows::Icon::Exclamation) == windows::Answer::Yes) {
        rebuild = true;
      } else {
        tb::REPLACE(hous::LONGDESC, true);
      }
    } else if (longNow != longOnEntry_ || (newHouse_ && longNow)) {
      rebuild = true;
    }
    // Read from the record again, because the answer above may have put the flag back.
    PLONGDESC(tb::FIELDL(hous::LONGDESC));
    tb::COMMIT();
    const std::string prod = "PRODFILE." + HOUSE();
    if (rebuild && DATAEXISTS(prod)) {
      // The product file must be closed before it is copied and made again.
      tb::CLOSEALL();
      std::error_code ec;
      const std::string scratch = DATAPATH("TEMP.FIL");
      fs::copy_file(DATAPATH(prod), scratch, fs::copy_options::overwrite_existing, ec);
      // The new file is made only if the copy succeeded, since its records are then read back from
      // that copy. The index is rebuilt after they are in.
      if (!ec && PRODMAKE(HOUSE()) && FILEOPEN(HOUSE(), 2)) {
        tb::APPENDFROM(scratch);
        tb::COMMIT();
        tb::REINDEX();
      }
      fs::remove(scratch, ec);
    }
  }
  tb::CLOSEALL();
  SETFILES(newHouse_);
}

void Form::run() {
  PROMPTTHIS("X");
  tb::CLOSEALL();
  HEADING("House Settings");
  if (newHouse_) {
    // A new house starts with a single bar, and both global dates are emptied so that none is
    // carried over from the house open before.
    bars_ = {"01"};
    ODATE = Date();
    CDATE = Date();
  } else if (FILEOPEN(HOUSE(), 3)) {
    // Bars "00" and "50" are left out of the list, so the takings calls that receive it do not get
    // them.
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
      const std::string bar = tb::FIELDC(bars::BAR);
      if (bar != "00" && bar != "50") bars_.push_back(bar);
    }
  }
  tb::CLOSEALL();
  // Without the house record there is nothing to edit. The return skips close, so nothing is
  // written either.
  if (!FILEOPEN(HOUSE(), 7)) return;
  tb::GOTOP();
  // The takings methods run from 0 to 7; a higher number is set to 0 before anything is drawn or
  // compared.
  if (whole(tb::FIELDN(hous::ENTRYTAKE)) > 7) tb::REPLACE(hous::ENTRYTAKE, 0);
  // Both values must be loaded before drawAll, which shows the closing date, and before any edit,
  // as the long description flag is the starting point for close.
  closing_ = READCLOSDATE();
  longOnEntry_ = tb::FIELDL(hous::LONGDESC);
  drawAll();

  for (;;) {
    PROMPTTHIS("Select information to update [A] to [W], [Esc] when finished");
    const int k = TRAPKEY(kMaskKeysButtons);
    if (k == key::Esc || k == '0' || k == key::RightDown) break;
    char letter = 0;
    if (k >= 'a' && k <= 'z') letter = static_cast<char>(k - 'a' + 'A');
    if (k >= 'A' && k <= 'Z') letter = static_cast<char>(k);
    if (k == key::LeftDown) {
      // The click area is one column wider than the bracket on each side: for J at column 48 it
      // runs from 47 to 51.
      for (const auto& item : kItems)
        if (screen::mouseRow() == item.row && screen::mouseCol() >= item.col - 1 && screen::mouseCol() <= item.col + 3)
          letter = item.letter;
    }
    // Keys and clicks both pass through this test, so an item whose letter is blanked cannot be
    // reached by either.
    if (letter == 0 || !offered(letter)) continue;
    SAYLETTER(letter, true);
    edit(letter);
    tb::SELECT(7);
    SAYLETTER(letter);
  }
  close();
}

}  // namespace

// Works in two passes: the first collects the renames and finds clashes while nothing has been
// touched, the second carries them out. A file belongs to the house when its extension equals the
// number, so PRODFILE.A01 becomes PRODFILE.B02 when A01 is renumbered to B02.
bool RENUMBERFILES(const std::string& from, const std::string& to) {
  if (!HOUSENUMBEROK(from) || !HOUSENUMBEROK(to)) return false;
  // An empty data path means the current folder.
  const fs::path folder = DATADISK().empty() ? fs::path(".") : fs::path(DATADISK());
  std::vector<std::pair<fs::path, fs::path>> moves;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || name.substr(dot + 1) != from || !entry.is_regular_file(ec)) continue;
    const fs::path target = folder / (name.substr(0, dot + 1) + to);
    if (fs::exists(target, ec)) return false;  // never over another house's file
    moves.emplace_back(entry.path(), target);
  }
  for (std::size_t i = 0; i < moves.size(); ++i) {
    fs::rename(moves[i].first, moves[i].second, ec);
    if (ec) {
      // When one rename fails, those already done are turned back, so the house does not end up
      // split between two numbers.
      for (std::size_t j = 0; j < i; ++j) fs::rename(moves[j].second, moves[j].first, ec);
      return false;
    }
  }
  return true;
}

bool INVALIDDATES(const std::string& /*caller*/, Date opening, Date closing) {
  const Date today = TODAYSDATE();
  const Date earliest = Date::fromYMD(1993, 1, 1);
  std::string message;
  // The first rule broken gives the message. The opening date may be empty, but otherwise
  // yesterday is the latest allowed: on the 10th, the 9th passes and the 10th does not. The
  // closing date is required and may lie up to 100 days ahead.
  if (!opening.empty() && opening + 1 > today)
    message = "Invalid Opening Date\r\nLatest date allowed is " + (today - 1).dmy(true);
  else if (closing.empty() || closing < earliest)
    message = "Invalid Closing Date\r\nEarliest date allowed is 01/01/93";
  else if (closing > today + 100)
    message = "Invalid Closing Date\r\nLatest date allowed is " + (today + 100).dmy(true);
  else if (!opening.empty() && opening >= closing)
    message = "Closing Date must be later than Opening Date";
  else if (!opening.empty() && closing - opening > 999)
    message = "Number of days is greater than 999";
  // Valid dates return without showing anything. Invalid ones are reported here, so callers need
  // no message of their own.
  if (message.empty()) return false;
  errorBox(message);
  forms::clearPending();
  return true;
}

bool INVALPRODMA(const std::string& name) {
  const std::string t = trim(name);
  // Blank is valid and means that no master product file is used.
  if (t.empty()) return false;
  if (t.size() < 3) {
    errorBox("Invalid Master Product File Name\r\nMust be 3 characters long");
    return true;
  }
  // Letters must be capitals: "ABC" passes, "AB1" and "abc" do not. Item K's field uses a picture
  // with "!", so its entries arrive in capitals.
  for (char c : t.substr(0, 3))
    if (c < 'A' || c > 'Z') {
      errorBox("Invalid Master Product File Name\r\nRange is AAA to ZZZ");
      return true;
    }
  return false;
}

void GETPLANSETTINGS(int method, bool edit) {
  // Wipes what the previous method showed, since each method uses different columns of row 28. The
  // lower limit of 0 keeps a narrow screen from turning into a huge unsigned length.
  screen::say(28, 22, std::string(static_cast<std::size_t>(std::max(0, NCOLS() - 22)), ' '), CCOLOUR(9));
  forms::clearPending();
  if (method == 0) return;
  double period = tb::FIELDN(hous::PLANPERIOD);
  Date planDate = tb::FIELDD(hous::PLANDATE);
  // Kept within range because the values index the name lists below: a stored week of 0 becomes 1
  // and shows "First".
  int week = std::clamp(whole(tb::FIELDN(hous::PLANWEEK)), 1, 5), dow = std::clamp(whole(tb::FIELDN(hous::PLANDOW)), 1, 7);
  int dom = std::clamp(whole(tb::FIELDN(hous::PLANDOM)), 1, 31), month = std::clamp(whole(tb::FIELDN(hous::PLANMONTH)), 1, 12);
  int length = whole(tb::FIELDN(hous::PLANLENGTH));
  auto say = [](int col, const std::string& text) { screen::say(28, col, text, CCOLOUR(8)); };
  // Only 2, 3 and 6 are shown as a number of months; any other length reads as "month".
  auto interval = [](int n) { return n == 2 || n == 3 || n == 6 ? std::to_string(n) + " months" : std::string("month"); };
  auto ordinal = [](int d) {
    // 11, 12 and 13 are the exceptions: 1 gives "1st" and 21 "21st", but 11 gives "11th".
    const char* suffix = (d % 10 == 1 && d != 11) ? "st" : (d % 10 == 2 && d != 12) ? "nd" : (d % 10 == 3 && d != 13) ? "rd" : "th";
    return std::to_string(d) + suffix;
  };
  switch (method) {
    case 1: say(22, "No. of Days"); value(28, 34, forms::transform(period, "@Z 999")); break;
    case 2: say(22, "On the"); value(28, 29, kWeeks[week - 1]); value(28, 37, kDays[dow - 1]);
            say(48, "of the month every"); value(28, 67, interval(length)); break;
    case 3: say(22, "On the"); value(28, 29, ordinal(dom)); say(35, "of the month every"); value(28, 54, interval(length)); break;
    case 4: say(22, "Annually on the"); value(28, 38, kWeeks[week - 1]); value(28, 46, kDays[dow - 1]);
            say(57, "in"); value(28, 60, kMonths[month - 1]); break;
    case 5: say(22, "Annually on the"); value(28, 38, ordinal(dom)); say(44, "of"); value(28, 47, kMonths[month - 1]); break;
    case 6: say(22, "Next Stock Date"); value(28, 38, planDate.dmy()); break;
    default: return;
  }
  if (!edit) return;
  // Returns the 1-based position of the chosen text. `current` must lie within the list, which the
  // clamps above ensure; it is also the answer when the text is not found.
  auto pickIndex = [](int col, const std::vector<std::string>& texts, int current) {
    std::vector<std::string> choices;
    for (std::size_t i = 0; i < texts.size(); ++i) choices.push_back(texts[i]);
    std::string chosen = texts[static_cast<std::size_t>(current - 1)];
    screen::setPos(28, col);
    std::vector<forms::Field> fields;
    fields.push_back(CHOICEGETNEW(forms::bind(chosen), "Plan", choices, {}, CCOLOUR(11)));
    forms::read(fields, {});
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (trim(texts[i]) == trim(chosen)) return static_cast<int>(i) + 1;
    return current;
  };
  std::vector<std::string> ordinals, intervals = {"month   ", "2 months", "3 months", "6 months"};
  for (int d = 1; d <= 31; ++d) ordinals.push_back(padRight(ordinal(d), 4));
  // Turns the stored number of months into a list position, and intervalValue turns it back: 6
  // months is position 4, and entry 4 holds 6. Entry 0 is there because positions count from 1.
  const int intervalAt = length == 2 ? 2 : length == 3 ? 3 : length == 6 ? 4 : 1;
  const int intervalValue[] = {0, 1, 2, 3, 6};
  // Parts the chosen method does not use are stored as 1, so nothing is left from an earlier
  // method. The length is the exception under method 5, where the stored one is kept; the period
  // and the date also keep their values.
  int newWeek = 1, newDow = 1, newDom = 1, newMonth = 1, newLength = method == 5 ? length : 1;
  switch (method) {
    case 1:
      // Repeats until the number is above zero, whichever way the field is left.
      for (;;) {
        readOne(28, 34, forms::bind(period, 3, 0), "@Z 999", "Enter No. of Days");
        if (period > 0) break;
        errorBox("No. of Days must be greater than zero");
      }
      break;
    case 2: newWeek = pickIndex(29, kWeeks, week); newDow = pickIndex(37, kDays, dow);
            newLength = intervalValue[pickIndex(67, intervals, intervalAt)]; break;
    case 3: newDom = pickIndex(29, ordinals, dom); newLength = intervalValue[pickIndex(54, intervals, intervalAt)]; break;
    case 4: newWeek = pickIndex(38, kWeeks, week); newDow = pickIndex(46, kDays, dow); newMonth = pickIndex(60, kMonths, month); break;
    case 5:
      newDom = pickIndex(38, ordinals, dom);
      newMonth = pickIndex(47, kMonths, month);
      // 2001 is not a leap year, so a date repeated every year never falls on 29 February: the
      // 29th becomes the 28th there, and the 31st of April the 30th. The corrected day is drawn
      // over the one picked.
      if (newDom > 28 && newDom > daysInMonth(2001, newMonth)) {
        newDom = daysInMonth(2001, newMonth);
        value(28, 38, padRight(ordinal(newDom), 4));
      }
      break;
    case 6: readOne(28, 38, forms::bind(planDate), "@D", "Enter Next Stock Date"); break;
    default: break;
  }
  tb::REPLACE(hous::PLANPERIOD, period);
  tb::REPLACE(hous::PLANDATE, planDate);
  tb::REPLACE(hous::PLANWEEK, newWeek);
  tb::REPLACE(hous::PLANDOW, newDow);
  tb::REPLACE(hous::PLANDOM, newDom);
  tb::REPLACE(hous::PLANMONTH, newMonth);
  tb::REPLACE(hous::PLANLENGTH, newLength);
  tb::COMMIT();
}

void HOUSESETTINGS(bool newHouse) {
  Form form(newHouse);
  form.run();
}

}  // namespace qv
