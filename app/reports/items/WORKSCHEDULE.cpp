/*
 * Lists the stocktaking jobs planned for a chosen week, four weeks or month and prints them day by
 * day. The house files are read once into memory. For each period asked, a rule that touches no
 * table turns a house's planning method into dates within the period and at most one past-due
 * date. The entries are sorted by date and name and drawn with page breaks, and overdue houses
 * without a date in the period follow in a list of their own. Entries point into the house list,
 * which must stay unchanged while they are in use.
 */
#include "app/reports/items/WORKSCHEDULE.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBDIR.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PROMPT.h"
#include "fields/HOUSMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace tb = qv::tables;
namespace hous = qv::fields::hous;

namespace qv {

namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Both ends count as inside, and an empty date never does.
bool within(Date d, Date first, Date last) { return !d.empty() && d >= first && d <= last; }
// A date must lie before the period as well as before today: one inside the period is listed as a
// job even if its day has gone by.
bool passed(Date d, Date first, Date today) { return !d.empty() && d < today && d < first; }

// The date nearest to `from` whose day of the month is `day`; the earlier one
// only when strictly nearer.
Date nearestDay(Date from, int day) {
  Date after, before;
  // Months without the wanted day give no date and are passed over, up to a year each way. From 20
  // March with day 31, the later date is 31 March and the earlier one 31 January.
  for (int m = 0; m <= 12 && after.empty(); ++m) {
    const Date first = addMonths(Date::fromYMD(from.year(), from.month(), 1), m);
    const Date d = Date::fromYMD(first.year(), first.month(), day);
    if (!d.empty() && d >= from) after = d;
  }
  for (int m = 0; m <= 12 && before.empty(); ++m) {
    const Date first = addMonths(Date::fromYMD(from.year(), from.month(), 1), -m);
    const Date d = Date::fromYMD(first.year(), first.month(), day);
    if (!d.empty() && d < from) before = d;
  }
  if (after.empty()) return before;
  // On a tie the later date wins: from 16 April with day 1, both 1 April and 1 May are 15 days
  // away, and 1 May is returned.
  if (!before.empty() && from - before < after - from) return before;
  return after;
}

void add(PlanDates& p, Date d, Date since) {
  // The two lists run in parallel, so each date must be added together with its day count.
  p.listed.push_back(d);
  p.daysSince.push_back(d - since);
}

}  // namespace

Date NTHWEEKDAY(int year, int month, int week, int dayOfWeek) {
  // Values out of range give an empty date, which callers must allow for; the loops below would
  // not end for a weekday that does not exist.
  if (month < 1 || month > 12 || dayOfWeek < 1 || dayOfWeek > 7) return {};
  // Week 5 or above means the last such weekday of the month, found by stepping back from its end,
  // so the result cannot run into the next month.
  if (week >= 5) {
    Date d = Date::fromYMD(year, month, daysInMonth(year, month));
    while (d.dayOfWeek() != dayOfWeek) d = d - 1;
    return d;
  }
  Date d = Date::fromYMD(year, month, 1);
  while (d.dayOfWeek() != dayOfWeek) d = d + 1;
  // In a month that begins on a Wednesday, the first Monday is the 6th, and week 2 gives the 13th.
  // A week below 1 counts as the first.
  return d + 7 * (std::max(week, 1) - 1);
}

PlanDates PLANNEDDATES(const PlanHouse& h, Date first, Date last, Date today) {
  PlanDates p;
  const Date c = h.closing;
  // Without a closing date there is nothing to count from, so the house gets neither planned nor
  // past-due dates.
  if (c.empty()) return p;
  // A stored interval below 1 would never move on: it counts as 1.
  const int length = std::max(h.length, 1), period = std::max(h.period, 1);
  switch (h.method) {
    case 6:
      if (within(h.fixed, first, last)) add(p, h.fixed, c);
      if (passed(h.fixed, first, today)) p.pastDue = h.fixed;
      break;
    case 5: {
      // Looking at the months of the first and last day is enough, as the periods offered touch at
      // most two. When both days fall in the same month the second is skipped, or the job would be
      // listed twice. For 25 December to 21 January and a plan in January, the last day supplies
      // the right year.
      for (const Date end : {first, last}) {
        if (h.month != end.month() || (end == last && last.month() == first.month() && last.year() == first.year()))
          continue;
        const Date d = Date::fromYMD(end.year(), h.month, h.dayOfMonth);
        if (within(d, first, last)) add(p, d, c);
      }
      // The next yearly date is taken in the year after the closing date: closed in March 2023 and
      // planned for 10 February, it falls due on 10 February 2024.
      const Date due = Date::fromYMD(c.year() + 1, h.month, h.dayOfMonth);
      if (passed(due, first, today)) p.pastDue = due;
      break;
    }
    case 4:
      for (const Date end : {first, last}) {
        if (h.month != end.month() || (end == last && last.month() == first.month() && last.year() == first.year()))
          continue;
        const Date d = NTHWEEKDAY(end.year(), h.month, h.week, h.dayOfWeek);
        if (within(d, first, last)) add(p, d, c);
        // Past due is looked for only in the months that the period touches, and the first date
        // found is kept.
        if (p.pastDue.empty() && passed(d, first, today)) p.pastDue = d;
      }
      break;
    case 3: {
      if (h.dayOfMonth < 1 || h.dayOfMonth > 31) break;
      // Starts from the planned day nearest the closing date, so a stocktake done a little early
      // or late does not shift the plan. With day 1 and monthly jobs, closing on 28 March or on 3
      // April both lead to 1 May.
      const Date start = nearestDay(c, h.dayOfMonth);
      Date since = c;
      for (int n = 1;; ++n) {
        // Counted from the starting month each time and not from the previous date, so a day cut
        // short does not carry on: day 31 gives 30 April and then 31 May.
        const Date month = addMonths(Date::fromYMD(start.year(), start.month(), 1), n * length);
        if (month.empty()) break;
        const Date d = Date::fromYMD(month.year(), month.month(),
                                     std::min(h.dayOfMonth, daysInMonth(month.year(), month.month())));
        if (d > last) break;
        // Only the first date missed is kept, however many intervals have gone by.
        if (p.pastDue.empty() && passed(d, first, today)) p.pastDue = d;
        if (within(d, first, last)) {
          // The first listed date counts its days from the closing date, and each later one from
          // the listed date before it.
          add(p, d, since);
          since = d;
        }
      }
      break;
    }
    case 2: {
      Date base = Date::fromYMD(c.year(), c.month(), 1);
      const Date planned = NTHWEEKDAY(base.year(), base.month(), h.week, h.dayOfWeek);
      if (planned.empty()) break;
      // A closing far from its planned day is credited to the neighbouring month. Planned for the
      // 3rd of June but closed on the 28th, it counts as July's, and a monthly plan goes on in
      // August. Planned for the 28th but closed on the 2nd, it counts as the previous month's, so
      // the 28th is still to come.
      if (c - planned > 21) base = addMonths(base, 1);
      if (planned - c > 21) base = addMonths(base, -1);
      // The date moves on inside the loop, so the last one worked out may lie beyond the period;
      // within() keeps it off the list.
      for (Date d = planned; !d.empty() && d < last;) {
        base = addMonths(base, length);
        d = NTHWEEKDAY(base.year(), base.month(), h.week, h.dayOfWeek);
        if (within(d, first, last)) add(p, d, c);
        if (p.pastDue.empty() && passed(d, first, today)) p.pastDue = d;
      }
      break;
    }
    case 1: {
      Date since = c;
      // A closing on 1 May with a period of 28 days gives 29 May, 26 June and so on. The period is
      // at least 1, so the loop moves forward.
      for (Date d = c + period; !d.empty() && d <= last; d = d + period) {
        if (p.pastDue.empty() && passed(d, first, today)) p.pastDue = d;
        if (within(d, first, last)) {
          add(p, d, since);
          since = d;
        }
      }
      break;
    }
    default:
      break;
  }
  return p;
}

namespace {

// Every house with a planning method, and the files that could not be read.
struct Planned {
  std::vector<PlanHouse> houses;
  std::vector<std::string> unreadable;
};

Planned readHouses() {
  Planned found;
  const std::vector<HouseFile> files = HOUSEFILES();
  tb::AreaGuard keep;
  for (std::size_t i = 0; i < files.size(); ++i) {
    char left[24];  // room for any count, so the format can never truncate
    std::snprintf(left, sizeof left, "%3zu", files.size() - i);
    // Counts down the files still to be read; the fixed width of three overwrites the digits of a
    // longer number.
    screen::say(15, 42, left);
    const QuietTableErrors quiet;
    tb::SELECT(0);
    if (!tb::USE(files[i].path)) {
      // Collected here and shown in one message by WORKSCHEDULE, so an unreadable file does not
      // stop the search.
      found.unreadable.push_back("HOUSEINF." + files[i].house);
      continue;
    }
    tb::GOTOP();
    // The field is looked for before it is read, so a house file without planning fields is simply
    // passed over.
    if (tb::FIELDEXISTS(hous::PLANMETHOD) && tb::FIELDN(hous::PLANMETHOD) > 0 && !tb::ISEOF()) {
      PlanHouse h;
      h.house = files[i].house;
      h.name = trim(tb::FIELDC(hous::NAME));
      h.location = trim(tb::FIELDC(hous::LOCATION));
      const int type = static_cast<int>(std::lround(tb::FIELDN(hous::STYPE)));
      h.stockType = type == 1 ? "Liquor " : type == 2 ? "Food   " : "GP Only";
      h.stocktaker = trim(tb::FIELDC(hous::STOCKTAKER));
      h.closing = READCLOSDATE();
      h.method = static_cast<int>(tb::FIELDN(hous::PLANMETHOD));
      h.period = static_cast<int>(tb::FIELDN(hous::PLANPERIOD));
      // The correction is also written to the house file. PLANNEDDATES guards against such values
      // again, as it can be given others.
      if (h.method == 1 && h.period < 1) {
        tb::REPLACE(hous::PLANPERIOD, 1.0);
        h.period = 1;
      }
      h.week = static_cast<int>(tb::FIELDN(hous::PLANWEEK));
      h.dayOfWeek = static_cast<int>(tb::FIELDN(hous::PLANDOW));
      h.dayOfMonth = static_cast<int>(tb::FIELDN(hous::PLANDOM));
      h.month = static_cast<int>(tb::FIELDN(hous::PLANMONTH));
      h.length = static_cast<int>(tb::FIELDN(hous::PLANLENGTH));
      h.fixed = tb::FIELDD(hous::PLANDATE);
      found.houses.push_back(h);
    }
    tb::CLOSE();
  }
  screen::say(15, 42, "   ");
  return found;
}

struct Entry {
  Date date;
  // Points into the houses of Planned and owns nothing, so that vector must not grow or be
  // destroyed while entries exist.
  const PlanHouse* house = nullptr;
  int days = 0;
  Date pastDue;
};

bool byDateThenName(const Entry& a, const Entry& b) {
  if (a.date != b.date) return a.date < b.date;
  return a.house->name < b.house->name;
}

struct Schedule {
  std::string title;
  Date first, last;
  bool oneWeek = false;
};

// The period asked: Esc at the period menu ends the screen (nullopt); Esc in
// the month menu or the date box asks the period again.
std::optional<Schedule> askPeriod(int& choice, Date today) {
  for (;;) {
    // The choice is passed by reference, so the menu opens on the last selection when the period
    // is asked again.
    choice = DISPMENU(choice, {"One Week", "Four Weeks", "One Month"});
    if (choice == kMenuEsc || choice == kMenuHome) return std::nullopt;
    Schedule s;
    if (choice == 3) {
      const Date thisMonth = Date::fromYMD(today.year(), today.month(), 1), next = addMonths(thisMonth, 1);
      const auto name = [](Date d) { return std::string(kMonths[d.month() - 1]) + " " + std::to_string(d.year()); };
      const int month = DISPMENU(1, {name(thisMonth), name(next)});
      if (month != 1 && month != 2) continue;
      s.first = month == 1 ? thisMonth : next;
      s.last = Date::fromYMD(s.first.year(), s.first.month(), daysInMonth(s.first.year(), s.first.month()));
      s.title = "Work Schedule " + std::to_string(s.first.year()) + " - " + kMonths[s.first.month() - 1];
      return s;
    }
    Date start = today;
    while (start.dayOfWeek() != 2) start = start + 1;  // the first Monday on or after today
    {
      // The box lives in this block alone and is destroyed before the loop goes on, whether the
      // date is accepted or refused.
      PopupBox box(13, 25, 17, 62);
      screen::say(15, choice == 1 ? 30 : 29, choice == 1 ? "One week beginning" : "Four weeks beginning", CCOLOUR(8));
      std::vector<forms::Field> fields;
      fields.emplace_back(15, 51, forms::bind(start), "@D");
      if (forms::read(fields, PROMPTOPTIONS()).exit == forms::Exit::Escape || start.empty()) continue;
    }
    while (start.dayOfWeek() != 2) start = start - 1;  // back to its Monday
    // The date typed may be any weekday: a Thursday the 12th has become Monday the 9th by now.
    s.first = start;
    // The last day belongs to the period, so one week adds 6 days and four weeks add 27.
    s.last = start + (choice == 1 ? 6 : 27);
    s.oneWeek = choice == 1;
    // The year in the title is that of the week and not of the day: Monday 30 December 2024 opens
    // week 1 of 2025.
    const IsoWeek w1 = isoWeek(s.first), w2 = isoWeek(s.last);
    s.title = "Work Schedule " + std::to_string(w1.year) +
              (s.oneWeek ? " - Week " + std::to_string(w1.week)
                         : " - Weeks " + std::to_string(w1.week) + " to " + std::to_string(w2.week));
    return s;
  }
}

std::string clockText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M", &local);
  return text;
}

class SchedulePrint {
 public:
  explicit SchedulePrint(const Schedule& s) : s_(s) {}

  void print(const std::vector<Entry>& entries, const std::vector<Entry>& pastDue) {
    row_ = PLANHEADING(0, s_.title);
    // Each day of the period gets its own block, including days without a job.
    for (Date day = s_.first; !day.empty() && day <= s_.last; day = day + 1) {
      std::vector<const Entry*> today;
      for (const Entry& e : entries)
        if (e.date == day) today.push_back(&e);
      // Tested before the day is drawn, so its jobs stay on one page: at row 60, 11 jobs would
      // reach 71 and start a new page.
      if (row_ + static_cast<int>(today.size()) > 70) row_ = PLANHEADING(row_, s_.title);
      const int weekday = ++row_;
      LABEL(weekday, 10, kWeekdays[day.dayOfWeek() - 1]);
      LABEL(weekday + 1, 10, day.dmy());
      int r = weekday;
      for (const Entry* e : today) {
        houseColumns(r, *e->house, 0);
        if (s_.oneWeek) LABEL(r, 110, std::to_string(e->days) + (e->days > 1 ? " days" : " day"), 1);
        if (!e->pastDue.empty()) LABEL(r, 114, "Past Due: " + e->pastDue.dmy(), 0, 1);
        ++r;
      }
      // A day takes at least three rows, as the weekday and date stand below each other. Starting
      // at row 4, one job puts the rule at row 7 and five jobs put it at row 9.
      row_ = std::max(r, weekday + 3);
      RULEACROSS(row_, 7, 135);
    }
    if (!pastDue.empty()) {
      // The lower limit leaves room for the heading, its gaps and the closing rule.
      if (row_ + static_cast<int>(pastDue.size()) > 61) row_ = PLANHEADING(row_, s_.title);
      row_ += 2;
      LABEL(row_, 10, "PAST DUE (Not Listed Above):", 0, 1);
      row_ += 2;
      for (const Entry& e : pastDue) {
        LABEL(row_, 10, e.date.dmy(), 0, 1);
        houseColumns(row_, *e.house, 1);
        ++row_;
      }
      ++row_;
      RULEACROSS(row_, 7, 135);
    }
  }

 private:
  static void houseColumns(int row, const PlanHouse& h, int style) {
    LABEL(row, 25, h.house, 0, style);
    LABEL(row, 31, h.name, 0, style);
    LABEL(row, 58, h.location, 0, style);
    LABEL(row, 82, h.stockType, 0, style);
    LABEL(row, 94, h.stocktaker, 0, style);
  }

  // A reference, so the schedule must outlive the printer object.
  const Schedule& s_;
  int row_ = 3;
};

// Kept between calls of PLANHEADING, so that the pages of one schedule are numbered on and bear
// the same time.
int pages = 0;
std::string printedAt;

}  // namespace

int PLANHEADING(int row, const std::string& title) {
  // Row 0 marks the first page, which resets the count and takes the time; any other row first
  // moves to a new page.
  if (row == 0) {
    pages = 0;
    printedAt = Date::today().dmy() + " " + clockText();
  } else {
    PSNEWPAGE();
  }
  ++pages;
  LABEL(1, 10, title);
  LABEL(1, 103, "Printed: " + printedAt);
  LABEL(1, 132, "Page " + std::to_string(pages), 1);
  RULEACROSS(3, 7, 135);
  // The row of the rule, from which the caller goes on counting.
  return 3;
}

void WORKSCHEDULE() {
  HEADING("Work Schedule");
  PROMPTTHIS("Please wait a moment   Searching", true);
  // Read once before the loop, so changes made to the house files meanwhile do not show in further
  // schedules.
  const Planned planned = readHouses();
  if (!planned.unreadable.empty()) {
    std::string names;
    for (const std::string& name : planned.unreadable) names += "\r\n" + name;
    windows::messageBox("These house files could not be read and are left out:" + names, "Work Schedule",
                        windows::Buttons::Ok, windows::Icon::Exclamation);
  }
  if (planned.houses.empty()) {
    windows::messageBox("No jobs found for work schedule", "Error", windows::Buttons::Ok,
                        windows::Icon::Exclamation);
    return;
  }
  int choice = 1;
  for (;;) {
    const Date today = Date::today();
    const std::optional<Schedule> s = askPeriod(choice, today);
    if (!s) return;
    PROMPTTHIS("Please wait a moment");
    std::vector<Entry> entries, pastDue;
    for (const PlanHouse& h : planned.houses) {
      const PlanDates p = PLANNEDDATES(h, s->first, s->last, today);
      // A listed job also carries its past-due date, which is printed beside it.
      for (std::size_t i = 0; i < p.listed.size(); ++i) entries.push_back({p.listed[i], &h, p.daysSince[i], p.pastDue});
      // Only houses without a date in the period come here, so none appears in both lists.
      if (!p.pastDue.empty() && p.listed.empty()) pastDue.push_back({p.pastDue, &h, 0, p.pastDue});
    }
    // Past-due jobs alone do not make a schedule: with no date in the period the screen ends here.
    if (entries.empty()) {
      windows::messageBox("No jobs found for selected period", "Error", windows::Buttons::Ok,
                          windows::Icon::Exclamation);
      return;
    }
    std::sort(entries.begin(), entries.end(), byDateThenName);
    std::sort(pastDue.begin(), pastDue.end(), byDateThenName);
    if (!INITPRINT(s->title)) continue;
    if (!BEGINDOCUMENT(1, false, s->title)) {
      // INITPRINT has succeeded by now, so the print is ended before the period is asked again.
      ENDPRINT(false);
      continue;
    }
    SchedulePrint(*s).print(entries, pastDue);
    ENDPRINT(true);
  }
}

}  // namespace qv
