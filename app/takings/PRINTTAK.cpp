#include "app/takings/PRINTTAK.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/jobs/JOBFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/takings/TAKEENTR.h"
#include "app/takings/TAKERULE.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/REPHEAD.h"
#include "fields/BARSMSTR.h"
#include "platform/printing/printing.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace tb = qv::tables;
namespace bars = qv::fields::bars;

namespace {

constexpr int kTakingsArea = 16, kSundryArea = 17;
constexpr int kDaysPerColumn = 40;
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

void text(double row, double col, const std::string& value, int justify = 0, int style = 0) {
  if (style)
    PSTEXTOUT(row, col, value, {}, justify, {}, {}, style);
  else
    PSTEXTOUT(row, col, value, {}, justify);
}
void amount(double row, double col, double value, const char* picture = "9999999.99") {
  PSTEXTOUT(row, col, value, picture, 1);
}
void rule(double row, double from, double to) { PSLINEEX(row, from, row, to); }

// Opens a table of the open house under its alias for the scope unless it is open.
class OpenFor {
 public:
  explicit OpenFor(int area) : alias_(JOBFILEROW(area) ? JOBFILEROW(area)->alias : "") {
    if (alias_.empty() || tb::AREAOF(alias_) != 0) return;
    tb::AreaGuard keep;
    tb::SELECT(area);
    opened_ = FILEOPEN(HOUSE(), area);
  }
  ~OpenFor() {
    if (!opened_) return;
    tb::AreaGuard keep;
    if (tb::SELECT(alias_)) {
      tb::CLEARFILTER();
      tb::CLOSE();  // committing it
    }
  }
  OpenFor(const OpenFor&) = delete;
  OpenFor& operator=(const OpenFor&) = delete;

 private:
  std::string alias_;
  bool opened_ = false;
};

// Where the daily rows go: in columns of at most forty, the totals under the last.
struct DailyLayout {
  int columns = 1, perColumn = 1;
  double x = 49;  // the amount column of the first column
  double totalsCol() const { return x + 26.0 * (columns - 1); }
};
DailyLayout dailyLayout(int count) {
  DailyLayout l;
  l.columns = std::max(1, (count + kDaysPerColumn - 1) / kDaysPerColumn);
  l.perColumn = count <= kDaysPerColumn
                    ? std::max(count, 1)
                    : static_cast<int>(std::lround(static_cast<double>(count) / l.columns + 0.5));
  l.x = 49 - 13 * (l.columns - 1);
  return l;
}

// The day rows from row 10; answers the row after the longest column.
double dailyBody(const std::vector<const TakingsRow*>& days, const DailyLayout& l) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  for (std::size_t i = 0; i < days.size(); ++i) {
    const int n = static_cast<int>(i);
    const double row = 10 + n % l.perColumn;
    const double shift = 26.0 * (n / l.perColumn);
    const Date d = days[i]->from;
    text(row, l.x - 14 + shift, kDays[d.dayOfWeek() - 1]);
    text(row, l.x - 8 + shift, d.dmy().substr(0, 5));
    amount(row, l.x + shift, days[i]->take, "999999.99");
  }
  return 10 + std::min(static_cast<int>(days.size()), l.perColumn);
}

// The weekly and monthly rows, two print rows each, from `row`; answers the
// row after them.
double periodBody(const TakingsEntries& e, const std::vector<TakingsRow>& rows, bool weekly, bool weekEnding,
                  double x) {
  auto rowOf = [&rows](const TakingsEntry& entry) -> const TakingsRow& { return rows[static_cast<std::size_t>(entry.row)]; };
  auto label = [&](const TakingsRow& r) {
    if (!weekly) return std::string(kMonthNames[r.from.month() - 1]) + " " + std::to_string(r.from.year());
    return (weekEnding ? r.from + 6 : r.from).dmy();
  };
  auto days = [weekly](int n) {
    const std::string d = std::to_string(n);
    return weekly || d.size() >= 2 ? d : " " + d;
  };
  double row = 12;
  auto entryRows = [&](const std::string& date, const std::string& dayText, double value) {
    if (!date.empty()) text(row, x - 11, date, 1);
    text(row, x - 8, dayText);
    amount(row + 1, x, value);
    row += 2;
  };
  bool first = true;
  for (std::size_t i = 0; i < e.entries.size(); ++i) {
    const TakingsEntry& entry = e.entries[i];
    if (entry.total) break;
    if (entry.separator) {
      if (static_cast<int>(i) + 1 == e.netEntry) rule(row, x - 7, x + 3);
      continue;
    }
    if (static_cast<int>(i) == e.netEntry) {
      entryRows("", days(std::stoi(entry.days)), entry.amount);
      continue;
    }
    if (entry.label == "-") {
      entryRows("", "- " + days(e.deductedDays), entry.amount);
      continue;
    }
    const TakingsRow& r = rowOf(entry);
    if (entry.label == "+") {
      entryRows(weekEnding && weekly ? "" : label(r), weekEnding ? "+ " + days(r.days) : days(r.days), entry.amount);
      continue;
    }
    if (first && weekly && entry.label != "ODD") {
      entryRows((weekEnding ? "W/E " : "W/C ") + label(r), days(r.days), entry.amount);
    } else {
      entryRows(entry.label == "ODD" ? "ODD" : label(r), days(r.days), entry.amount);
    }
    first = false;
  }
  return row;
}

// The sundry lines in the order they enter the total.
struct SundryLine {
  std::string text;
  double amount = 0;
};
std::vector<SundryLine> sundryLines(const SundryRow& s) {
  std::vector<SundryLine> lines;
  auto desc = [](const SundryItem& item) { return trim(item.desc); };
  for (const SundryItem& a : s.additions)
    if (a.amount != 0 || (a.next && a.last != 0)) lines.push_back({desc(a) + (a.next ? " C/F" : ""), a.amount});
  for (const SundryItem& d : s.deductions)
    if (d.next && d.last != 0) lines.push_back({desc(d) + " B/F", d.last});
  for (const SundryItem& a : s.additions)
    if (a.next && a.last != 0) lines.push_back({desc(a) + " B/F", -a.last});
  for (const SundryItem& d : s.deductions)
    if (d.amount != 0 || (d.next && d.last != 0)) lines.push_back({desc(d) + (d.next ? " C/F" : ""), -d.amount});
  return lines;
}

void totals(double row, double x, double period, int periodDays, const SundryRow& sundry) {
  rule(row, x - 7, x + 3);
  const std::vector<SundryLine> lines = sundryLines(sundry);
  double total = period;
  row += 1;
  if (!lines.empty()) {
    text(row, x - 13, "Sub Total");
    text(row, x - 8, std::to_string(periodDays));
    amount(row + 1, x, period);
    row += 2;
    for (const SundryLine& l : lines) {
      text(row, x - 8, l.text);
      amount(row + 1, x, l.amount);
      total += l.amount;
      row += 2;
    }
    rule(row, x - 7, x + 3);
    row += 1;
  }
  text(row, x - 13, "TOTAL");
  text(row, x - 8, std::to_string(periodDays));
  amount(row + 1, x, total);
  rule(row + 2, x - 7, x + 3);
}

}  // namespace

void PRINTTAKINGS(bool standalone, const std::string& bar) {
  const int method = DIRECTTAKE();
  const TakingsPeriod period = TAKINGSPERIOD(method);
  std::vector<TakingsRow> rows;
  SundryRow sundry;
  std::string barName;
  {
    const OpenFor takings(kTakingsArea);
    const OpenFor sundries(kSundryArea);
    rows = BARTAKINGSROWS(bar);
    {
      tb::AreaGuard keep;
      if (SELECTOPEN("XTAK")) sundry = SUNDRYROW(bar);
    }
    tb::AreaGuard keep;
    if (SELECTOPEN("BARS") && tb::SEEK(bar)) barName = tb::FIELDC(bars::BARNAME);
  }
  if (standalone) HEADING("Takings Figures");
  if (!BEGINREPORT(standalone, "Takings Figures", "Takings Figures")) return;
  PRINTHEADING(bar == "00" ? "" : bar, bar == "00" ? "" : barName);
  rule(4, 7, 135);
  QVSQSETLPICPI(6, 10);
  text(7, 42, "ANALYSIS OF TAKINGS", 2, printing::style::Bold);
  const TakingsEntries e = TAKINGSENTRIES(method, rows, WEEKENDING());
  if (period == TakingsPeriod::Daily) {
    std::vector<const TakingsRow*> days;
    double sum = 0;
    for (const TakingsRow& r : rows)
      if (r.days > 0) {
        days.push_back(&r);
        sum += r.take;
      }
    const DailyLayout layout = dailyLayout(static_cast<int>(days.size()));
    const double row = dailyBody(days, layout);
    totals(row, layout.totalsCol(), sum, CDATE - ODATE, sundry);
  } else if (period != TakingsPeriod::Total) {
    const double x = 50;
    const double row = periodBody(e, rows, period == TakingsPeriod::Weekly, WEEKENDING(), x);
    const int days = e.entries.empty() ? 0 : std::stoi(e.entries.back().label);
    totals(row, x, PERIODTAKINGS(e), days, sundry);
  }
  QVSQSETLPICPI(6, 17);
  rule(69, 7, 135);
  char ref[8];
  std::snprintf(ref, sizeof ref, "%03d", static_cast<int>(REFNO) % 1000);
  text(70, 7, std::string("Ref:") + ref);
  text(70, 118, std::string("Takings ") + (TAKINGSINCLUSIVE(method) ? "Incl. " : "Excl. ") + TAXNAME());
  ENDPRINT(standalone);
}

}  // namespace qv
