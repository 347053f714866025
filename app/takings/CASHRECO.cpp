#include "app/takings/CASHRECO.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/takings/TAKERULE.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "fields/CASHMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace tb = qv::tables;
namespace cash = qv::fields::cash;
namespace key = qv::screen::key;

namespace {

constexpr const char* kBroughtForward = "999999.99";
constexpr const char* kResult = "9999999.99";
constexpr const char* kHeading = "XXXXXXXXX";            // TAKEDESC: 9
constexpr const char* kText = "XXXXXXXXXXXXXXX";         // BANKREF, PCASHDESC: 15
constexpr const char* kMoneyHeading = "XXXXXXXXXXXXXXXXXX";  // MONYDESC: 18
constexpr int kAmountCols[] = {19, 29, 39};
constexpr const char* kDayNames[] = {"Sunday   ", "Monday   ", "Tuesday  ", "Wednesday",
                                     "Thursday ", "Friday   ", "Saturday "};

bool toggled = false;

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}
std::string hint(const std::string& text) { return text + " or [Esc] to exit"; }
std::string rightIn(const std::string& text, int width) {
  return text.size() >= static_cast<std::size_t>(width) ? text : std::string(width - text.size(), ' ') + text;
}
std::string nine(double value) { return forms::transform(value, "999999.99"); }

// The rule of DATES without the screen.
void setDates(std::vector<CashTakings>& rows, int startDay) {
  if (rows.empty() || rows[0].date.empty()) return;
  const Date first = rows[0].date - (rows[0].date.dayOfWeek() - startDay + 7) % 7;
  for (std::size_t n = 0; n < rows.size(); ++n) {
    rows[n].date = first + static_cast<int>(n);
    rows[n].day = CASHDAYNAME(startDay, static_cast<int>(n));
    if (!CDATE.empty() && rows[n].date > CDATE) rows[n].amounts = {};
  }
}

// A row of spans 1 and 2 that lies after the stocktake is hidden.
bool shown(const CashTakings& row) { return CDATE.empty() || row.date.empty() || row.date <= CDATE; }

class CashScreen {
 public:
  CashScreen() : span_(std::clamp(CASHREC(), 1, 3)) {}

  void run() {
    HEADING("Cash Reconciliation");
    const CashTable table;
    if (!table.ok()) return;
    rec_ = READCASH();
    prepare();
    bool takingsView = true;
    for (;;) {
      HEADING("Cash Reconciliation");
      if (takingsView) {
        drawTakings();
        placeTakings();
      } else {
        drawMoney();
        placeMoney();
      }
      CALCCASH(rec_);
      toggled = false;
      const screen::Action before = screen::setKey(key::F3, CASHTOGGLE);
      const forms::ReadResult result = read();
      screen::setKey(key::F3, before);
      if (toggled) {
        if (takingsView) takingsHeadings(); else moneyHeadings();
        continue;
      }
      if (redo_) {
        redo_ = false;
        continue;
      }
      if (result.exit == forms::Exit::Escape || result.lastKey == key::Esc) break;
      takingsView = !takingsView;
      start_ = 0;
    }
    save();
  }

 private:
  bool weekly() const { return span_ == 3; }

  void prepare() {
    if (weekly()) {
      rebuildWeeks();
      return;
    }
    if (rec_.takings[0].date.empty() || span_ == 2) rec_.takings[0].date = CASHFIRSTDATE(CDATE, STARTDAY());
    setDates(rec_.takings, STARTDAY());
    weekLine_ = span_ == 2 && !CDATE.empty() && CDATE.dayOfWeek() != STARTDAY();
    first_ = weekLine_ ? 10 : 9;
  }

  void rebuildWeeks() {
    rec_.takings = WEEKLYTAKE(TAKINGS());
    rec_.bankings = WEEKLYBANK(rec_.bankings, rec_.takings);
    rec_.petty = WEEKLYPETT(rec_.petty, rec_.takings);
  }

  // ------------------------------------------------------------ takings view
  void drawTakings() const {
    const std::string s8 = CCOLOUR(8);
    screen::say(4, 2, broughtForwardLabel(), s8);
    screen::say(6, 2, "plus TAKINGS", s8);
    screen::say(8, 2, weekly() ? "Date  Days   " : "Day   Date  Days", s8);
    for (int k = 0; k < 3; ++k) screen::say(8, kAmountCols[k], centre(trim(rec_.headings[k]), 9), s8);
    if (weekLine_) {
      const Date first = rec_.takings[0].date;
      screen::say(9, 2, WEEKENDING() ? "W/E " + (first - 1).dmy() : "W/C " + (first - 7).dmy(), CCOLOUR(1));
      screen::say(9, 16, "7", CCOLOUR(1));
      for (int k = 0; k < 3; ++k) screen::say(9, kAmountCols[k], forms::transform(rec_.weekTotals[k], kCashAmount));
    }
    drawRows();
    screen::say(first_ + 8, 7, "Press [F3] to change headings", CCOLOUR(7));
    screen::say(21, 2, "plus OTHER INCOME   ", s8);
    screen::say(22, 2, "plus CASH FLOAT     ", s8);
    screen::say(23, 2, "plus CASH INTRODUCED", s8);
    drawLines(6, "less BANKINGS", "Reference", rec_.bankings);
    drawLines(19, "less PETTY CASH", "Description", rec_.petty);
    drawResultLabels();
  }

  std::string broughtForwardLabel() const {
    return "Cash brought forward from " + (weekly() ? ODATE.dmy() : std::string("previous week"));
  }
  int broughtForwardCol() const { return 2 + static_cast<int>(broughtForwardLabel().size()) + 1; }

  void drawRows() const {
    for (int n = 0; n < kCashRows; ++n) {
      const int row = first_ + n;
      screen::clear(row, 2, row, 48);
      if (n >= static_cast<int>(rec_.takings.size())) continue;
      const CashTakings& t = rec_.takings[static_cast<std::size_t>(n)];
      if (!weekly() && !shown(t)) continue;
      screen::say(row, 2, weekly() ? t.day : upper(t.day), CCOLOUR(1));
      if (!weekly()) {
        screen::say(row, 6, t.date.dmy(), CCOLOUR(1));
        if (t.date != CDATE) screen::say(row, 16, "1", CCOLOUR(1));
      }
      for (int k = 0; k < 3; ++k) screen::say(row, kAmountCols[k], forms::transform(t.amounts[k], kCashAmount));
    }
  }

  // The bankings (or petty cash) block: its title at `top`, the column header
  // two rows down and the rows after it.
  void drawLines(int top, const std::string& title, const std::string& text, const std::vector<CashLine>& lines) const {
    const std::string s8 = CCOLOUR(8);
    screen::say(top, 54, title, s8);
    screen::say(top + 2, 54, weekly() ? "Date  Days   Amount" : "Date      " + padRight(text, 16) + "Amount", s8);
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const int row = top + 3 + static_cast<int>(n);
      if (weekly()) {
        screen::say(row, 54, lines[n].text, CCOLOUR(1));
        screen::say(row, 65, forms::transform(lines[n].amount, kCashAmount));
      } else {
        screen::say(row, 54, lines[n].date.dmy());
        screen::say(row, 64, padRight(lines[n].text, 15));
        screen::say(row, 80, forms::transform(lines[n].amount, kCashAmount));
      }
    }
  }

  static void drawResultLabels() {
    screen::say(25, 4, "CASH EXPECTED", CCOLOUR(8));
    screen::say(26, 4, "TOTAL CASH/CHEQUES", CCOLOUR(8));
    screen::say(27, 4, "DIFFERENCE", CCOLOUR(8));
  }

  void amountField(int row, int col, double& value, const std::string& message,
                   const char* picture = kCashAmount) {
    forms::Field field(row, col, forms::bind(value, 10, 2), picture);
    field.message = hint(message);
    field.valid = [this](forms::Field&) { return CALCCASH(rec_); };
    forms::add(std::move(field));
  }
  static void textField(int row, int col, std::string& value, const char* picture, const std::string& message) {
    forms::Field field(row, col, forms::bind(value), picture);
    field.message = hint(message);
    forms::add(std::move(field));
  }
  static void dateField(int row, int col, Date& value, const std::string& message) {
    forms::Field field(row, col, forms::bind(value), "@D");
    field.message = hint(message);
    forms::add(std::move(field));
  }

  void placeTakings() {
    amountField(4, broughtForwardCol(), rec_.broughtForward, "Enter Cash Brought Forward", kBroughtForward);
    if (!weekly() && !weekLine_) {
      forms::Field date(first_, 6, forms::bind(rec_.takings[0].date), "@D");
      date.message = hint("Enter Date");
      date.valid = [this](forms::Field& f) {
        if (f.changed() || f.value() != f.original()) {
          DATES(rec_.takings, first_);
          drawRows();
          CALCCASH(rec_);
          redo_ = true;  // the rows shown may have changed: read again from the next field
          start_ = 2;  // after the brought-forward and the date fields
          forms::killRead();
        }
        return true;
      };
      forms::add(std::move(date));
    }
    if (weekLine_)
      for (int k = 0; k < 3; ++k)
        amountField(9, kAmountCols[k], rec_.weekTotals[k], "Enter " + trim(rec_.headings[k]) + " takings for the previous week");
    for (std::size_t n = 0; n < rec_.takings.size(); ++n) {
      CashTakings& t = rec_.takings[n];
      if (!weekly() && !shown(t)) continue;
      for (int k = 0; k < 3; ++k)
        amountField(first_ + static_cast<int>(n), kAmountCols[k], t.amounts[k],
                    "Enter " + trim(rec_.headings[k]) + " takings for " + trim(t.day));
    }
    amountField(21, 23, rec_.other, "Enter Other Income");
    amountField(22, 23, rec_.cashFloat, "Enter Cash Float");
    amountField(23, 23, rec_.introduced, "Enter Cash Introduced");
    placeLines(9, rec_.bankings, "Banking");
    placeLines(22, rec_.petty, "Petty Cash");
  }

  void placeLines(int top, std::vector<CashLine>& lines, const std::string& what) {
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const int row = top + static_cast<int>(n);
      if (weekly()) {
        amountField(row, 65, lines[n].amount, "Enter " + what + " Amount");
        continue;
      }
      dateField(row, 54, lines[n].date, "Enter " + what + " Date");
      textField(row, 64, lines[n].text, kText, "Enter " + what + (what == "Banking" ? " Reference" : " Description"));
      amountField(row, 80, lines[n].amount, "Enter " + what + " Amount");
    }
  }

  // -------------------------------------------------------------- money view
  void drawMoney() const {
    const std::string s8 = CCOLOUR(8);
    screen::say(7, 4, "Cash Brought Forward " + nine(rec_.broughtForward), s8);
    screen::say(9, 4, "plus", s8);
    for (std::size_t k = 0; k < 3; ++k) {
      double sum = rec_.weekTotals[k];
      for (const CashTakings& t : rec_.takings) sum += t.amounts[k];
      const std::string name = trim(rec_.headings[k]);
      screen::say(9 + static_cast<int>(k), 16, rightIn(name.substr(0, 8), 8) + " " + nine(sum), s8);
    }
    screen::say(12, 12, "Other Income " + nine(rec_.other), s8);
    screen::say(13, 14, "Cash Float " + nine(rec_.cashFloat), s8);
    screen::say(14, 9, "Cash Introduced " + nine(rec_.introduced), s8);
    double banked = 0, petty = 0;
    for (const CashLine& b : rec_.bankings) banked += b.amount;
    for (std::size_t n = 0; n < rec_.petty.size() && n < rec_.takings.size(); ++n) petty += rec_.petty[n].amount;
    screen::say(15, 4, "less        Bankings " + nine(banked), s8);
    screen::say(17, 14, "Petty Cash " + nine(petty), s8);
    for (int n = 0; n < kMoneyRows; ++n)
      screen::say(6 + n, 48, padRight(rec_.money[static_cast<std::size_t>(n)].heading, 18), s8);
    screen::say(23, 46, "Press [F3] to change headings", CCOLOUR(7));
    drawResultLabels();
  }

  void placeMoney() {
    for (int n = 0; n < kMoneyRows; ++n) {
      forms::Field field(6 + n, 67, forms::bind(rec_.money[static_cast<std::size_t>(n)].amount, 10, 2), kCashAmount);
      field.message = "Enter Amounts or [Esc] to exit";
      field.valid = [this](forms::Field&) { return CALCCASH(rec_); };
      forms::add(std::move(field));
    }
  }

  // ---------------------------------------------------------- headings boxes
  void moneyHeadings() {
    {
      // The right-hand column of 18-character headings needs the box to reach
      // column 61.
      const PopupBox box(8, 20, 20, 61);
      screen::say(9, 21, centre("Cash/Voucher Headings", 40));
      for (int n = 0; n < kMoneyRows; ++n)
        forms::add(forms::Field(n < 8 ? 11 + n : 3 + n, n < 8 ? 23 : 42,
                                forms::bind(rec_.money[static_cast<std::size_t>(n)].heading), kMoneyHeading));
      READPROMPT("Enter Headings");
    }
    tb::AreaGuard keep;
    if (!SELECTOPEN("CASH")) return;
    for (int n = 1; n <= kMoneyRows; ++n) tb::REPLACE(cash::MONYDESC[n], rec_.money[static_cast<std::size_t>(n - 1)].heading);
    tb::COMMIT();
  }

  void takingsHeadings() {
    const int method = DIRECTTAKE();
    const bool dayOffered = method != 2 && method != 3;  // weekly entry fixes the first day in the house settings
    const int before = std::clamp(STARTDAY(), 1, 7);
    std::string day = kDayNames[before - 1];
    {
      const PopupBox box(10, 25, 20, 58);
      screen::say(12, 28, "Takings    First Day");
      screen::say(13, 28, "Headings   of Week");
      for (int k = 0; k < 3; ++k) forms::add(forms::Field(15 + k, 28, forms::bind(rec_.headings[k]), kHeading));
      if (dayOffered) {
        screen::setPos(15, 39);
        forms::add(CHOICEGETNEW(forms::bind(day), "Day", {std::begin(kDayNames), std::end(kDayNames)}, {},
                                CCOLOUR(11), "Enter Takings Headings / First Day of Week"));
      } else {
        screen::say(15, 39, "(Please change");
        screen::say(16, 39, " first DoW in");
        screen::say(17, 39, " House Settings)");
      }
      READPROMPT(dayOffered ? "Enter Takings Headings / First Day of Week" : "Enter Takings Headings");
    }
    int after = before;
    for (int d = 1; d <= 7; ++d)
      if (trim(kDayNames[d - 1]) == trim(day)) after = d;
    tb::AreaGuard keep;
    if (!SELECTOPEN("CASH")) return;
    for (int k = 1; k <= 3; ++k) tb::REPLACE(cash::TAKEDESC[k], rec_.headings[static_cast<std::size_t>(k - 1)]);
    if (after != before) {
      tb::REPLACE(cash::STARTDAY, after);
      STARTDAY(after);
      if (weekly()) {
        rebuildWeeks();
      } else {
        for (std::size_t n = 0; n < rec_.takings.size(); ++n) {
          rec_.takings[n].date = Date();
          rec_.takings[n].day = CASHDAYNAME(after, static_cast<int>(n));
        }
      }
    }
    tb::COMMIT();
  }

  // ------------------------------------------------------------------ read
  forms::ReadResult read() {
    forms::ReadOptions options = PROMPTOPTIONS(true);
    options.startField = std::min(start_, std::max(0, static_cast<int>(forms::pending().size()) - 1));
    start_ = 0;
    screen::setCursor(screen::Cursor::Normal);
    const forms::ReadResult result = forms::readPending(options);
    forms::clearPending();
    screen::setCursor(screen::Cursor::Hidden);
    return result;
  }

  void save() {
    PROMPTTHIS("X Updating Records");
    tb::AreaGuard keep;
    if (!SELECTOPEN("CASH")) return;
    tb::REPLACE(cash::CASHBFWD, rec_.broughtForward);
    tb::REPLACE(cash::TAKEOTHER, rec_.other);
    tb::REPLACE(cash::CASHFLOAT, rec_.cashFloat);
    tb::REPLACE(cash::CASHINTRO, rec_.introduced);
    tb::REPLACE(cash::TAKE1WEEK, rec_.weekTotals[0]);
    tb::REPLACE(cash::TAKE2WEEK, rec_.weekTotals[1]);
    tb::REPLACE(cash::TAKE3WEEK, rec_.weekTotals[2]);
    for (int n = 1; n <= kCashRows && n <= static_cast<int>(rec_.takings.size()); ++n) {
      const CashTakings& t = rec_.takings[static_cast<std::size_t>(n - 1)];
      tb::REPLACE(cash::TAKEDATE[n], t.date);
      tb::REPLACE(cash::TAKE1DAY[n], t.amounts[0]);
      tb::REPLACE(cash::TAKE2DAY[n], t.amounts[1]);
      tb::REPLACE(cash::TAKE3DAY[n], t.amounts[2]);
      if (n <= static_cast<int>(rec_.petty.size())) {
        const CashLine& p = rec_.petty[static_cast<std::size_t>(n - 1)];
        tb::REPLACE(cash::PCASHDATE[n], p.date);
        if (!weekly()) tb::REPLACE(cash::PCASHDESC[n], p.text);  // a week's label is not a description
        tb::REPLACE(cash::PCASH[n], p.amount);
      }
    }
    for (int n = 1; n <= kCashRows && n <= static_cast<int>(rec_.bankings.size()); ++n) {
      const CashLine& b = rec_.bankings[static_cast<std::size_t>(n - 1)];
      tb::REPLACE(cash::BANKDATE[n], b.date);
      if (!weekly()) tb::REPLACE(cash::BANKREF[n], b.text);
      tb::REPLACE(cash::BANKING[n], b.amount);
    }
    for (int n = 1; n <= kMoneyRows; ++n) tb::REPLACE(cash::MONEY[n], rec_.money[static_cast<std::size_t>(n - 1)].amount);
    tb::COMMIT();
  }

  int span_;
  CashRecord rec_;
  bool weekLine_ = false;
  int first_ = 9;  // screen row of the first takings row
  bool redo_ = false;
  int start_ = 0;  // the field the next read starts at
};

}  // namespace

bool CALCCASH(const CashRecord& c) {
  const CashFigures f = CASHFIGURES(c);
  screen::say(25, 24, forms::transform(f.expected, kResult), CCOLOUR(9));
  screen::say(26, 24, forms::transform(f.counted, kResult), CCOLOUR(9));
  screen::say(27, 24, forms::transform(f.difference, kResult), CCOLOUR(9));
  return true;
}

void DATES(std::vector<CashTakings>& rows, int firstRow) {
  setDates(rows, STARTDAY());
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const int row = firstRow + static_cast<int>(n);
    if (shown(rows[n])) screen::say(row, 6, rows[n].date.dmy());
    else screen::clear(row, 2, row, 48);
  }
}

Date CASHFIRSTDATE(Date closing, int startDay) {
  if (closing.empty()) return Date();
  const int back = (closing.dayOfWeek() - startDay + 7) % 7;
  return closing - (back == 0 ? 7 : back);
}

void CASHTOGGLE() {
  toggled = true;
  forms::killRead();
}

void CASHRECO() { CashScreen().run(); }

}  // namespace qv
