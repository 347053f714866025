/*
 * Turns a bar's takings rows into screen lines, lets the amounts be typed, and writes them back
 * with a new total for the bar. TAKINGSENTRIES builds the lines from rows alone, and PERIODTAKINGS
 * and CALCTAKE total them without touching a table. EntryScreen reads rows and sundry sums, builds
 * the lines, gives each a place, then draws, totals and reads page by page before saving. The
 * lines in entries_ are the shared state: fields edit their amounts, the totals are summed from
 * them, and each editable line carries the index of the row it returns to.
 */
#include "app/takings/TAKEENTR.h"

#include <algorithm>
#include <cmath>

#include "app/jobs/JOBFILES.h"
#include "app/settings/SETGET.h"
#include "app/takings/SUNDRY.h"
#include "app/takings/TAKERULE.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/TAKEMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace tb = qv::tables;
namespace take = qv::fields::take;
namespace key = qv::screen::key;

namespace {

constexpr int kTakingsArea = 16;
constexpr int kDailyRows = 25;   // entries per column of the daily screen
constexpr int kDailyColumns = 7; // columns that fit the screen; more go to further pages

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Indexed by dayOfWeek() - 1, so the weekday number runs from 1 for Sunday to 7 for Saturday.
const char* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Text already as wide as the field comes back uncut; the test also keeps the unsigned subtraction
// from wrapping round.
std::string padLeft(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string dayMonth(Date d) { return d.dmy().substr(0, 5); }

int monthLength(Date d) { return daysInMonth(d.year(), d.month()); }

}  // namespace

// Weekly and monthly lines come out in a fixed order: first full period, deduction, rule, net, the
// other full periods, the odd days at the end, rule, total. A total method gives an empty list,
// and the daily layout is a plain list with no rule or total line.
TakingsEntries TAKINGSENTRIES(int method, const std::vector<TakingsRow>& rows, bool weekEnding) {
  TakingsEntries e;
  const TakingsPeriod period = TAKINGSPERIOD(method);
  if (period == TakingsPeriod::Total) return e;
  if (period == TakingsPeriod::Daily) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].days <= 0) continue;
      TakingsEntry entry;
      entry.editable = true;
      // The weekday and its space take exactly four characters, which layOut() cuts off when
      // columns are narrow.
      entry.label = std::string(kDayNames[rows[i].from.dayOfWeek() - 1]) + " " + dayMonth(rows[i].from);
      entry.days = "1";
      entry.amount = rows[i].take;
      entry.row = static_cast<int>(i);
      e.entries.push_back(entry);
    }
    return e;
  }
  const bool weekly = period == TakingsPeriod::Weekly;
  // Full means 7 days, or for months the length of the month the row starts in, so 28 days is full
  // in a common-year February but partial in March.
  auto full = [&](const TakingsRow& r) { return weekly ? r.days == 7 : r.days == monthLength(r.from); };
  auto label = [&](const TakingsRow& r) {
    // A week from the 1st is labelled with the 7th when weekEnding is set.
    if (weekly) return dayMonth(weekEnding ? r.from + 6 : r.from);
    // 14 is the width of the longest label, "September" with a four-digit year.
    return padLeft(std::string(kMonthNames[r.from.month() - 1]) + " " + std::to_string(r.from.year()), 14);
  };
  auto editable = [](std::string text, const TakingsRow& r, int index) {
    TakingsEntry entry;
    entry.editable = true;
    entry.label = std::move(text);
    entry.days = std::to_string(r.days);
    entry.amount = r.take;
    entry.row = index;
    return entry;
  };
  auto separator = [] {
    TakingsEntry entry;
    entry.separator = true;
    return entry;
  };

  // Indexes of the first full row, the first partial row and the first deduction; -1 means there
  // is none.
  int first = -1, partial = -1, deduction = -1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TakingsRow& r = rows[i];
    const int at = static_cast<int>(i);
    if (!r.addition) {
      if (deduction < 0) deduction = at;
    } else if (full(r)) {
      if (first < 0) first = at;
    } else if (partial < 0) {
      partial = at;
    }
  }
  // The leading line is the first full period. When there is none, the partial row leads as "ODD",
  // and the "+" line further down is then left out so that it isn't listed twice.
  const int lead = first >= 0 ? first : partial;
  if (lead >= 0) e.entries.push_back(editable(first >= 0 ? label(rows[lead]) : "ODD", rows[lead], lead));
  if (deduction >= 0) {
    TakingsEntry minus;
    minus.label = "-";
    minus.days = std::to_string(rows[deduction].days);
    minus.amount = rows[deduction].take;
    minus.row = deduction;
    // The deduction is shown but not editable, so its amount and days are also kept in e for the
    // totals.
    e.entries.push_back(minus);
    e.deducted = minus.amount;
    e.deductedDays = rows[deduction].days;
    const auto additions = std::count_if(rows.begin(), rows.end(), [](const TakingsRow& r) { return r.addition; });
    // With a single addition row the period total already equals this net, so the net line appears
    // only when more periods follow.
    if (lead >= 0 && additions > 1) {
      e.entries.push_back(separator());
      TakingsEntry net;
      net.days = std::to_string(rows[lead].days - e.deductedDays);
      net.amount = rows[lead].take - e.deducted;
      // Taken before the push, so it is the index the net line is about to get: 3 after the lead,
      // the deduction and the rule.
      e.netEntry = static_cast<int>(e.entries.size());
      e.entries.push_back(net);
    }
  }
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (static_cast<int>(i) != first && rows[i].addition && full(rows[i]))
      e.entries.push_back(editable(label(rows[i]), rows[i], static_cast<int>(i)));
  if (first >= 0 && partial >= 0) e.entries.push_back(editable("+", rows[partial], partial));

  // Deducted days count against the period: a 2-day deduction, two weeks and 3 odd days give -2 +
  // 7 + 7 + 3 = 15.
  int days = -e.deductedDays;
  for (const TakingsEntry& entry : e.entries)
    if (entry.editable) days += std::stoi(entry.days);
  e.entries.push_back(separator());
  TakingsEntry total;
  total.total = true;
  total.label = std::to_string(days);
  e.entries.push_back(total);
  return e;
}

void PUTTAKINGSENTRIES(const TakingsEntries& e, std::vector<TakingsRow>& rows) {
  // Deduction, net, rule and total lines are not editable, so their rows keep the amounts they
  // had.
  for (const TakingsEntry& entry : e.entries)
    if (entry.editable && entry.row >= 0 && entry.row < static_cast<int>(rows.size()))
      rows[static_cast<std::size_t>(entry.row)].take = entry.amount;
}

double PERIODTAKINGS(const TakingsEntries& e) {
  // Only editable lines are added. The net line repeats the lead less the deduction and would
  // otherwise be counted twice: 700 and 500 with 200 deducted give 1000.
  double total = -e.deducted;
  for (const TakingsEntry& entry : e.entries)
    if (entry.editable) total += entry.amount;
  return total;
}

bool CALCTAKE(bool subtotal, int totalRow, int totalCol, const TakingsEntries& e, double sundryPlus,
              double sundryMinus, int netRow, int netCol) {
  const double period = PERIODTAKINGS(e);
  // A net line exists only when there is a leading line, which is then the front entry, so the net
  // can be worked out afresh from the amount just typed.
  if (netRow >= 0 && !e.entries.empty())
    screen::say(netRow, netCol, forms::transform(e.entries.front().amount - e.deducted, "999999.99"),
                CCOLOUR(9));
  if (subtotal) screen::say(totalRow, totalCol, TAKINGSTEXT(period, 10), CCOLOUR(9));
  const int row = STATUSLINE() - 1;
  screen::say(row, 66, "TOTAL:", CCOLOUR(8));
  screen::say(row, 72, TAKINGSTEXT(period + sundryPlus - sundryMinus, 11), CCOLOUR(9));
  return true;
}

namespace {

// Where one entry stands.
struct Place {
  int row = 0, col = 0;  // the label
  int daysCol = 0, fieldCol = 0, ruleCol = 0;
};

// State of one run of the screen. places_ runs parallel to entries_ and recnos_ to rows_, so none
// of them may be reordered or resized alone.
class EntryScreen {
 public:
  explicit EntryScreen(std::string bar)
      : bar_(std::move(bar)), method_(DIRECTTAKE()), period_(TAKINGSPERIOD(method_)) {}

  void run() {
    const bool inclusive = TAKINGSINCLUSIVE(method_);
    const std::string kind = period_ == TakingsPeriod::Monthly ? "Monthly"
                             : period_ == TakingsPeriod::Daily ? "Daily"
                                                               : "Weekly";
    HEADING(kind + " Takings " + (inclusive ? "Inc" : "Exc") + ". " + TAXNAME());
    PROMPTTHIS("X");
    loadSundries();
    // Remembers whether this screen had to open the table, so that one already open for a caller
    // is left open at the end.
    const bool opened = tb::AREAOF("TAKE") == 0;
    if (opened) {
      tb::AreaGuard keep;
      tb::SELECT(kTakingsArea);
      if (!FILEOPEN(HOUSE(), kTakingsArea)) return;
    }
    loadRows();
    entries_ = TAKINGSENTRIES(method_, rows_, WEEKENDING());
    const int bottom = MAXROW() - 3;
    screen::say(bottom, 2, "Plus Sundry Takings " + TAKINGSTEXT(plus_, 9), CCOLOUR(8));
    screen::say(bottom, 33, "Minus Sundry Takings" + TAKINGSTEXT(minus_, 9), CCOLOUR(8));
    // Places must be set before the first drawPage(), which indexes places_ by entry.
    layOut();

    const std::string prompt = std::string("Enter Takings ") + (inclusive ? "Incl. " : "Excl. ") + TAXNAME();
    bool changed = false;
    int last = 0;
    const int pages = pageCount();
    // Drawing comes before calc() because it clears the area and notes where the total goes. Up
    // and PgUp return to the previous page if there is one; other keys except Esc move on, and
    // passing the last page ends the loop.
    for (int page = 0; page < pages;) {
      drawPage(page);
      calc();
      placeFields(page);
      READPROMPT(prompt);
      // Gathered over all pages, so an edit on page 1 is still saved after page 2 is left
      // untouched.
      changed = forms::updated() || changed;
      last = forms::exitKey();
      if (last == key::Esc) break;
      if ((last == key::Up || last == key::PgUp) && page > 0) --page;
      else ++page;
    }
    // Esc ends the reading but doesn't cancel: changes already noted are saved, and only the
    // closing pause is skipped.
    if (changed) save();
    tb::AreaGuard keep;
    if (SELECTOPEN("TAKE")) {
      tb::COMMIT();
      if (opened) tb::CLOSE();
    }
    if (last != key::Esc) {
      PROMPTTHIS("Press any key to Exit");
      TRAPKEY();
    }
  }

 private:
  void loadSundries() {
    tb::AreaGuard keep;
    const bool opened = tb::AREAOF("XTAK") == 0;
    if (opened) {
      tb::SELECT(17);
      // If the table can't be opened, both sundry sums stay 0 and the screen goes on without them.
      if (!FILEOPEN(HOUSE(), 17)) return;
    }
    const SundrySums sums = SUNDRYSUMS(SUNDRYROW(bar_));
    tb::COMMIT();
    if (opened) tb::CLOSE();
    plus_ = sums.plus;
    minus_ = sums.minus;
  }

  void loadRows() {
    tb::AreaGuard keep;
    tb::SELECT("TAKE");
    // Reads on from the first match until the bar code changes, which needs a current order that
    // keeps a bar's rows together.
    for (tb::SEEK(bar_); !tb::ISEOF() && tb::FIELDC(take::BAR) == bar_; tb::SKIP()) {
      rows_.push_back({tb::FIELDD(take::DATEFROM), static_cast<int>(std::lround(tb::FIELDN(take::DAYS))),
                       tb::FIELDL(take::ADDITION), tb::FIELDN(take::TAKE1)});
      recnos_.push_back(tb::RECNO());
    }
  }

  int dailyColumns() const {
    const int n = static_cast<int>(entries_.entries.size());
    // Rounds up: 31 days give (31 + 24) / 25 = 2 columns. An empty list still counts as one
    // column, so there is always a page.
    return std::max(1, (n + kDailyRows - 1) / kDailyRows);
  }

  int pageCount() const {
    if (period_ != TakingsPeriod::Daily) return 1;
    return (dailyColumns() + kDailyColumns - 1) / kDailyColumns;
  }

  // Entries [from, to) of a page.
  std::pair<int, int> pageRange(int page) const {
    const int n = static_cast<int>(entries_.entries.size());
    if (period_ != TakingsPeriod::Daily) return {0, n};
    const int size = kDailyRows * kDailyColumns;
    // A page holds 25 * 7 = 175 entries, so 200 days fill entries 0 to 174 and then 175 to 199.
    return {page * size, std::min(n, (page + 1) * size)};
  }

  void layOut() {
    places_.assign(entries_.entries.size(), Place{});
    const int n = static_cast<int>(entries_.entries.size());
    if (period_ == TakingsPeriod::Daily) {
      const int c = std::min(dailyColumns(), kDailyColumns);
      // The start moves left as columns are added. With 31 days in 2 columns it is 33 - 10 = 23,
      // and the last day (index 30) lands on row 3 + 5 = 8, column 23 + 21 = 44, its field at 54.
      const int first = c <= 4 ? 33 - (c - 1) * 10 : 2;
      const int step = c <= 4 ? 21 : c == 5 ? 17 : 14;
      const int offset = c <= 4 ? 10 : c == 5 ? 6 : 5;
      picture_ = c >= 6 ? "99999.99" : "999999.99";
      for (int i = 0; i < n; ++i) {
        const int onPage = i % (kDailyRows * kDailyColumns);
        Place& p = places_[static_cast<std::size_t>(i)];
        p.row = 3 + onPage % kDailyRows;
        p.col = first + (onPage / kDailyRows) * step;
        p.fieldCol = p.col + offset;
        // Shortens the label in place, turning "Mon 05/03" into "05/03". A second call would cut
        // into the date, so layOut() may run only once per list.
        if (c > 4) entries_.entries[static_cast<std::size_t>(i)].label =
                       entries_.entries[static_cast<std::size_t>(i)].label.substr(4);
      }
      return;
    }
    const bool weekly = period_ == TakingsPeriod::Weekly;
    const int columns = n < 25 ? 1 : n < 49 ? 2 : 3;
    const int per = (n + columns - 1) / columns;
    // Centres the block around row 14 but never starts above row 4. Thirty weekly entries make 2
    // columns of 15 from row 7; entry 20 stands on row 7 + 5 = 12, column 25 + 21 = 46.
    const int top = std::max(4, 14 - per / 2);
    const int first = weekly ? (columns == 1 ? 35 : columns == 2 ? 25 : 15)
                             : (columns == 1 ? 30 : columns == 2 ? 15 : 0);
    const int step = weekly ? 21 : 30;
    for (int i = 0; i < n; ++i) {
      Place& p = places_[static_cast<std::size_t>(i)];
      p.row = top + i % per;
      p.col = first + (i / per) * step;
      p.daysCol = p.col + (weekly ? 6 : 15);
      p.fieldCol = p.col + (weekly ? 8 : 19);
      p.ruleCol = weekly ? p.col : p.col + 11;
    }
    perColumn_ = per;
    picture_ = "999999.99";
  }

  void drawPage(int page) {
    CLEARBELOW(3, MAXROW() - 4);
    const auto [from, to] = pageRange(page);
    const bool weekly = period_ == TakingsPeriod::Weekly;
    const bool monthly = period_ == TakingsPeriod::Monthly;
    const std::string s8 = CCOLOUR(8), s9 = CCOLOUR(9);
    for (int i = from; i < to; ++i) {
      const TakingsEntry& e = entries_.entries[static_cast<std::size_t>(i)];
      const Place& p = places_[static_cast<std::size_t>(i)];
      if (e.separator) {
        screen::say(p.row, p.ruleCol, std::string(17, '\x97'), s8);
        continue;
      }
      if (e.total) {
        screen::say(p.row, monthly ? p.col + 8 : p.col, padLeft(e.label, monthly ? 10 : 7), s8);
        // calc() prints the period total here, so the position must be known before it runs.
        totalRow_ = p.row;
        totalCol_ = p.col + (weekly ? 7 : 18);
        continue;
      }
      if (period_ == TakingsPeriod::Daily) {
        screen::say(p.row, p.col, e.label, s8);
      } else {
        screen::say(p.row, p.col, weekly ? padRight(e.label, 5) : padLeft(e.label, 14), s8);
        const bool odd = e.label == "ODD" || e.label == "-" || e.label == "+";
        std::string days = e.days;
        if (monthly) days = odd ? padLeft(days, 2) : days;
        screen::say(p.row, p.daysCol, padRight(days, monthly ? 3 : 2), s8);
      }
      // Editable amounts are shown by their fields and the net by CALCTAKE, which leaves just the
      // deduction to print here.
      if (!e.editable && &e - entries_.entries.data() != entries_.netEntry)
        screen::say(p.row, p.fieldCol, forms::transform(e.amount, picture_), s9);
    }
    // Week-ending or week-commencing above each column with a full week.
    if (weekly && hasFullWeek()) {
      const int n = static_cast<int>(entries_.entries.size());
      // Needs at least four entries from the column's start. A lone week makes three (week, rule,
      // total), and 3 - 0 - 1 = 2 gives no heading.
      for (int start = 0; start < n; start += perColumn_)
        if (n - start - 1 > 2)
          screen::say(places_[static_cast<std::size_t>(start)].row - 1, places_[static_cast<std::size_t>(start)].col,
                      WEEKENDING() ? "W/E" : "W/C", s8);
    }
  }

  bool hasFullWeek() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const TakingsRow& r) { return r.addition && r.days == 7; });
  }

  void calc() const {
    const bool daily = period_ == TakingsPeriod::Daily;
    int netRow = -1, netCol = 0;
    if (entries_.netEntry >= 0) {
      netRow = places_[static_cast<std::size_t>(entries_.netEntry)].row;
      netCol = places_[static_cast<std::size_t>(entries_.netEntry)].fieldCol;
    }
    // The daily layout has no total line, so the subtotal is switched off and totalRow_ stays
    // unused.
    CALCTAKE(!daily, totalRow_, totalCol_, entries_, plus_, minus_, netRow, netCol);
  }

  void placeFields(int page) {
    const auto [from, to] = pageRange(page);
    for (int i = from; i < to; ++i) {
      TakingsEntry& e = entries_.entries[static_cast<std::size_t>(i)];
      if (!e.editable) continue;
      const Place& p = places_[static_cast<std::size_t>(i)];
      // The field is bound to the amount inside entries_, so that vector must not grow or shrink
      // while a read is pending.
      forms::Field field(p.row, p.fieldCol, forms::bind(e.amount, 12, 2), picture_);
      // Accepts whatever was typed; it is here to refresh the totals after each field.
      field.valid = [this](forms::Field&) {
        calc();
        return true;
      };
      forms::add(std::move(field));
    }
  }

  void save() {
    PUTTAKINGSENTRIES(entries_, rows_);
    {
      tb::AreaGuard keep;
      tb::SELECT("TAKE");
      for (std::size_t i = 0; i < rows_.size(); ++i) {
        // recnos_[i] is the record rows_[i] was read from, so the table must not be packed between
        // loading and saving.
        tb::GOTO(recnos_[i]);
        if (tb::FIELDN(take::TAKE1) != rows_[i].take) tb::REPLACE(take::TAKE1, rows_[i].take);
      }
    }
    // Stores the same figure as the grand total on screen: period takings plus and minus the
    // sundries.
    STORETAKINGS(bar_, PERIODTAKINGS(entries_) + plus_ - minus_);
    tb::AreaGuard keep;
    if (SELECTOPEN("BARS")) tb::COMMIT();
  }

  std::string bar_;
  // Members are initialised in declaration order and period_ is worked out from method_, so
  // method_ must stay above it.
  int method_;
  TakingsPeriod period_;
  std::vector<TakingsRow> rows_;
  std::vector<int> recnos_;
  TakingsEntries entries_;
  std::vector<Place> places_;
  std::string picture_ = "999999.99";
  int perColumn_ = 1;
  int totalRow_ = 0, totalCol_ = 0;
  double plus_ = 0, minus_ = 0;
};

}  // namespace

// A new EntryScreen for each call means rows and sundries are read from the tables afresh.
void TAKINGSENTRY(const std::string& bar) { EntryScreen(bar).run(); }

}  // namespace qv
