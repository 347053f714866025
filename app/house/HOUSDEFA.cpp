/*
 * Lets the user edit one record of default settings on a single screen. HOUSEDEFAULTS opens the
 * settings table, readRecord turns the record into display texts, and addFields draws the labels
 * and binds the fields to those texts. After the read, storeRecord turns the texts back into
 * digits, positions and flags. The choice texts carry the data between record and screen, so their
 * leading digits and their order are part of the stored format. VALIDTAXNAME and SHOWHIDE are
 * called back during the read and redraw parts of the screen as entries change.
 */
#include "app/house/HOUSDEFA.h"

#include <string>
#include <vector>

#include "app/settings/DEFAULTS.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/YESNOGET.h"
#include "fields/DEFAMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

namespace tb = qv::tables;
namespace sc = qv::screen;
namespace defa = qv::fields::defa;

// The digit that opens a text is the value DET stores, and its list position is that digit plus
// one, so the two must stay in step: "4 Daily Inc.VAT " stands fifth and stores 4.
const std::vector<std::string> kTakings = {"0 Total Inc.VAT ",  "1 Total Exc.VAT ", "2 Weekly Inc.VAT",
                                           "3 Weekly Exc.VAT",  "4 Daily Inc.VAT ", "5 Daily Exc.VAT ",
                                           "6 Monthly Inc.VAT", "7 Monthly Exc.VAT"};
// STARTDAY stores the 1-based position in this list, Sunday being 1, so the order must not change.
const std::vector<std::string> kDays = {"Sunday   ", "Monday   ", "Tuesday  ", "Wednesday",
                                        "Thursday ", "Friday   ", "Saturday "};
const std::vector<std::string> kWeekShown = {"W/C", "W/E"};
const std::vector<std::string> kCashPeriods = {"1  Current Week Only         ", "2  Previous and Current Week ",
                                               "3  Full Stock Period         "};
const std::vector<std::string> kRatios = {"1  Cost    ", "2  Selling "};
const std::vector<std::string> kBarrelage = {"1  Sales     ", "2  Purchases "};

// The tax name right-aligned in three cells, as the rate's label shows it.
void showTaxName(std::string name, int row, int col) {
  name = trim(name);
  // Cut before the padding is worked out, since 3 minus a larger unsigned size would wrap round. A
  // two-letter name gets one space in front.
  if (name.size() > 3) name.resize(3);
  sc::say(row, col, std::string(3 - name.size(), ' ') + name, CCOLOUR(9));
}

// 48 cells from column 18 reach column 65, which covers both week fields and their labels, the
// second label starting at column 53.
constexpr int kWeekRow = 7, kWeekLeft = 18, kWeekWidth = 48;
constexpr int kTaxRow = 15, kTaxCol = 32;

// The choice at a 1-based position, the first when out of range.
std::string choiceAt(const std::vector<std::string>& choices, int position) {
  // A stored 0 in CASHREC, for example, shows the first cash period, and storeRecord then writes 1
  // in its place.
  return position >= 1 && position <= static_cast<int>(choices.size()) ? choices[static_cast<std::size_t>(position - 1)]
                                                                        : choices.front();
}
// The 1-based position of a chosen text.
int positionOf(const std::vector<std::string>& choices, const std::string& chosen) {
  // Both sides are trimmed, so padding does not matter. "Wednesday" is found at index 3 and gives
  // 4; a text that is not in the list gives 1.
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (trim(choices[i]) == trim(chosen)) return static_cast<int>(i) + 1;
  return 1;
}
int leadingDigit(const std::string& chosen) {
  // "3 Weekly Exc.VAT" gives 3 and a blank text gives 0. Only the first character counts, so a
  // choice list read this way can number its texts no higher than 9.
  const std::string t = trim(chosen);
  return t.empty() ? 0 : t.front() - '0';
}

// What the screen edits, as read from the record and stored back.
struct Defaults {
  // The Yes/No fields edit text, so these flags are not bound themselves: Answers carries them
  // through the read and HOUSEDEFAULTS copies them back.
  bool purchases = true, summaryYield = true, longDesc = false;
  std::string takings, day, weekShown, cash, ratio, barrelage;
  std::string currency, taxName;
  double taxRate = 0;
};

Defaults readRecord() {
  Defaults d;
  d.purchases = tb::FIELDL(defa::DEP);
  // DET counts from 0 and choiceAt from 1, hence the added one. STARTDAY, CASHREC, RATIO and
  // BARREL already count from 1 and are passed as stored.
  d.takings = choiceAt(kTakings, static_cast<int>(tb::FIELDN(defa::DET)) + 1);
  d.day = choiceAt(kDays, static_cast<int>(tb::FIELDN(defa::STARTDAY)));
  d.weekShown = choiceAt(kWeekShown, tb::FIELDL(defa::WEEKENDING) ? 2 : 1);
  d.cash = choiceAt(kCashPeriods, static_cast<int>(tb::FIELDN(defa::CASHREC)));
  d.currency = padRight(tb::FIELDC(defa::CURRENCY), 3);
  d.taxName = padRight(tb::FIELDC(defa::TAXNAME), 3);
  d.taxRate = tb::FIELDN(defa::TAXRATE);
  d.ratio = choiceAt(kRatios, static_cast<int>(tb::FIELDN(defa::RATIO)));
  d.barrelage = choiceAt(kBarrelage, static_cast<int>(tb::FIELDN(defa::BARREL)));
  d.summaryYield = tb::FIELDL(defa::SUMMYIELD);
  d.longDesc = tb::FIELDL(defa::LONGDESC);
  return d;
}

void storeRecord(const Defaults& d) {
  tb::REPLACE(defa::DEP, d.purchases);
  tb::REPLACE(defa::DET, leadingDigit(d.takings));
  // Day texts carry no digit, so the day goes back by position, while takings, cash, ratio and
  // barrelage go back by their leading digit.
  tb::REPLACE(defa::STARTDAY, positionOf(kDays, d.day));
  tb::REPLACE(defa::WEEKENDING, trim(d.weekShown) == "W/E");
  tb::REPLACE(defa::CASHREC, leadingDigit(d.cash));
  tb::REPLACE(defa::CURRENCY, d.currency);
  tb::REPLACE(defa::TAXNAME, d.taxName);
  tb::REPLACE(defa::TAXRATE, d.taxRate);
  tb::REPLACE(defa::RATIO, leadingDigit(d.ratio));
  tb::REPLACE(defa::BARREL, leadingDigit(d.barrelage));
  tb::REPLACE(defa::SUMMYIELD, d.summaryYield);
  tb::REPLACE(defa::LONGDESC, d.longDesc);
}

// "No " is padded so that either answer fills the same three cells.
std::string yesNo(bool flag) { return flag ? "Yes" : "No "; }
bool isYes(const std::string& answer) { return trim(answer) == "Yes"; }

void label(int row, int col, const std::string& text) { sc::say(row, col, text, CCOLOUR(9)); }

// The cursor one column after a label, where its field goes.
void after(int row, int col, const std::string& text) {
  label(row, col, text);
  sc::setPos(row, col + static_cast<int>(text.size()) + 1);
}

void drawNotes() {
  label(11, 45, "(Hold down [Ctrl] and [Alt]");
  label(12, 46, "and press 4 for the \x80 symbol)");
  for (const auto& [row, text] : {std::pair{26, "New jobs created will include the above settings by default."},
                                  std::pair{27, "Settings changed here will not affect any existing jobs."},
                                  std::pair{28, "Any job can be customised at any time independent of these settings."}})
    sc::say(row, (MAXCOL() + 1 - static_cast<int>(std::string(text).size())) / 2, text, CCOLOUR(9));
}

// Yes/No texts bound for the read, and the numbers the form keeps as text.
struct Answers {
  std::string purchases, summaryYield, longDesc;
};

// The week fields' condition keeps a reference to d, and the fields are bound to members of d and
// a, so both must outlive the read. HOUSEDEFAULTS holds them as locals across READPROMPT.
void addFields(Defaults& d, Answers& a) {
  after(4, 18, "Direct Entry Purchases");
  forms::add(YESNOGETNEW(forms::bind(a.purchases), "DEP", {}, "Direct Entry Purchases"));
  after(6, 18, "         Takings Entry");
  forms::add(CHOICEGETNEW(forms::bind(d.takings), "DET", kTakings, {}, {}, "Select Takings Entry method"));
  // Looks at the takings text as it stands at that moment, so a new method shows or hides the week
  // fields within the same read.
  const auto weekly = [&d](forms::Field&) { return SHOWHIDE(leadingDigit(d.takings), kWeekRow, kWeekLeft); };
  after(kWeekRow, kWeekLeft, "             First DOW");
  forms::add(CHOICEGETNEW(forms::bind(d.day), "STARTDAY", kDays, {}, {}, "Enter First Day of Week", weekly));
  after(kWeekRow, 53, "Display");
  forms::add(CHOICEGETNEW(forms::bind(d.weekShown), "WEEKENDING", kWeekShown, {}, {},
                          "Show Dates as Week Ending or Week Commencing?", weekly));
  after(9, 18, "   Cash Reconciliation");
  forms::add(CHOICEGETNEW(forms::bind(d.cash), "CASHREC", kCashPeriods));
  after(11, 18, "       Currency Symbol");
  forms::Field currency(11, 41, forms::bind(d.currency), "XXX");
  currency.valid = VALIDCURRENCY;
  forms::add(std::move(currency));
  after(13, 18, "        Sales Tax Name");
  forms::Field tax(13, 41, forms::bind(d.taxName), "@! XXX");
  tax.valid = [](forms::Field& f) { return VALIDTAXNAME(f, kTaxRow, kTaxCol); };
  forms::add(std::move(tax));
  label(kTaxRow, 18, std::string(14, ' '));
  // Draws the stored name at once; later changes are drawn by the tax field's check at the same
  // place.
  showTaxName(d.taxName, kTaxRow, kTaxCol);
  label(kTaxRow, kTaxCol + 3, " Rate");
  forms::add(forms::Field(kTaxRow, 41, forms::bind(d.taxRate), "99.9"));
  after(17, 11, "(Full Results) Sales Ratio at");
  forms::add(CHOICEGETNEW(forms::bind(d.ratio), "RATIO", kRatios));
  after(19, 13, "(Full Results) Barrelage on");
  forms::add(CHOICEGETNEW(forms::bind(d.barrelage), "BARREL", kBarrelage));
  after(21, 4, "(Full Results) Show Yield on Summary");
  forms::add(YESNOGETNEW(forms::bind(a.summaryYield), "SUMMYIELD", {}, "Show Yield on Summary Sheet"));
  after(23, 14, "(GP Only) Long Description");
  forms::add(YESNOGETNEW(forms::bind(a.longDesc), "LONGDESC", {}, "30 Character Description"));
}

}  // namespace

bool VALIDCURRENCY(forms::Field& field) {
  if (trim(std::get<std::string>(field.value())).empty()) field.setValue(std::string("\xA3"));
  return true;
}

bool VALIDTAXNAME(forms::Field& field, int row, int col) {
  std::string name = trim(std::get<std::string>(field.value()));
  if (name.empty()) {
    name = "VAT";
    field.setValue(name);
  }
  // Redrawn at each check, so the rate's label follows a new name while the read is still going
  // on.
  showTaxName(name, row, col);
  return true;
}

bool SHOWHIDE(int takingsMethod, int row, int col) {
  // Here `row` and `col` place the first label and the start of the blanking; the second label has
  // the fixed column 53, so another `col` would not move it.
  if (takingsMethod != 2 && takingsMethod != 3) {
    sc::say(row, col, std::string(kWeekWidth, ' '), CCOLOUR(1));
    return false;
  }
  sc::say(row, col, "             First DOW", CCOLOUR(9));
  sc::say(row, 53, "Display", CCOLOUR(9));
  return true;
}

void HOUSEDEFAULTS() {
  QV_TRACE("HOUSEDEFAULTS");
  tb::CLOSEALL();
  const tb::AreaGuard keep;
  tb::SELECT(1);
  if (OPENSETTINGSTABLE(DEFAULTSFILE(), "DEFAULTS") != TableState::Opened) {
    windows::messageBox("Cannot open the settings table\r\n" + DEFAULTSFILE(), "Default House Settings",
                        windows::Buttons::Ok, windows::Icon::Stop);
    return;
  }
  tb::GOTOP();
  // An empty table gets its record here, because readRecord and storeRecord both work on the
  // current record.
  if (tb::ISEOF()) tb::APPENDBLANK();
  HEADING("Default House Settings");
  STATUSNAME();
  const sc::ColourGuard colour;
  sc::setColour(CCOLOUR(1));
  Defaults values = readRecord();
  Answers answers{yesNo(values.purchases), yesNo(values.summaryYield), yesNo(values.longDesc)};
  drawNotes();
  addFields(values, answers);
  const int method = leadingDigit(values.takings);
  // addFields has drawn the week labels whatever the method, so they are wiped when the stored
  // method is not weekly. Method 4, for instance, leaves row 7 blank from the start.
  if (method != 2 && method != 3) sc::say(kWeekRow, kWeekLeft, std::string(kWeekWidth, ' '), CCOLOUR(1));
  READPROMPT();
  // How the read was left is not looked at: the texts are stored as they stand when it ends.
  values.purchases = isYes(answers.purchases);
  values.summaryYield = isYes(answers.summaryYield);
  values.longDesc = isYes(answers.longDesc);
  storeRecord(values);
  NEWHOUSEDEFAULTS();
  tb::COMMIT();
  tb::CLOSE();
  SCRCLEAR(2);
}

}  // namespace qv
