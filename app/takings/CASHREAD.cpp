#include "app/takings/CASHREAD.h"

#include <cstdio>
#include <utility>

#include "app/jobs/JOBFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/takings/TAKERULE.h"
#include "fields/CASHMSTR.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace tb = qv::tables;
namespace cash = qv::fields::cash;

namespace {

constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string weekLabel(Date last) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d  7", last.day(), last.month());
  return text;
}
std::string oddLabel(int days) { return "  ODD  " + std::to_string(days); }

// Lines made as many as the weeks, each with its week's label.
std::vector<CashLine> asWeeks(std::vector<CashLine> lines, const std::vector<CashTakings>& weeks) {
  lines.resize(weeks.size());
  for (std::size_t n = 0; n < weeks.size(); ++n) lines[n].text = weeks[n].day;
  return lines;
}

}  // namespace

std::string CASHDAYNAME(int startDay, int n) {
  const int first = (startDay >= 1 && startDay <= 7 ? startDay : 1) - 1;
  return std::string(kDays[(first + n) % 7]).substr(0, 3);
}

std::vector<CashTakings> TAKINGS() {
  std::vector<CashTakings> rows(kCashRows);
  tb::AreaGuard keep;
  if (!SELECTOPEN("CASH")) return rows;
  for (int n = 1; n <= kCashRows; ++n) {
    CashTakings& row = rows[static_cast<std::size_t>(n - 1)];
    row.day = CASHDAYNAME(STARTDAY(), n - 1);
    row.date = tb::FIELDD(cash::TAKEDATE[n]);
    row.amounts = {tb::FIELDN(cash::TAKE1DAY[n]), tb::FIELDN(cash::TAKE2DAY[n]), tb::FIELDN(cash::TAKE3DAY[n])};
  }
  return rows;
}

std::vector<CashLine> PETTYCASH() {
  std::vector<CashLine> lines(kCashRows);
  tb::AreaGuard keep;
  if (!SELECTOPEN("CASH")) return lines;
  for (int n = 1; n <= kCashRows; ++n)
    lines[static_cast<std::size_t>(n - 1)] = {tb::FIELDD(cash::PCASHDATE[n]), tb::FIELDC(cash::PCASHDESC[n]),
                                              tb::FIELDN(cash::PCASH[n])};
  return lines;
}

std::vector<CashLine> BANKING() {
  std::vector<CashLine> lines(kCashRows);
  tb::AreaGuard keep;
  if (!SELECTOPEN("CASH")) return lines;
  for (int n = 1; n <= kCashRows; ++n)
    lines[static_cast<std::size_t>(n - 1)] = {tb::FIELDD(cash::BANKDATE[n]), tb::FIELDC(cash::BANKREF[n]),
                                              tb::FIELDN(cash::BANKING[n])};
  return lines;
}

std::vector<MoneyLine> MONEY() {
  std::vector<MoneyLine> lines(kMoneyRows);
  tb::AreaGuard keep;
  if (!SELECTOPEN("CASH")) return lines;
  for (int n = 1; n <= kMoneyRows; ++n)
    lines[static_cast<std::size_t>(n - 1)] = {tb::FIELDC(cash::MONYDESC[n]), tb::FIELDN(cash::MONEY[n])};
  return lines;
}

CashWeeks CASHWEEKS(Date opening, Date closing, int startDay) {
  CashWeeks out;
  if (opening.empty() || closing.empty() || closing <= opening) return out;
  const Date lastDay = closing - 1;
  auto add = [&](Date from, Date to) {
    if (static_cast<int>(out.weeks.size()) == kCashRows) {
      out.tooLong = true;
      return false;
    }
    const int days = to - from + 1;
    out.weeks.push_back({to, days == 7 ? weekLabel(to) : oddLabel(days)});
    return true;
  };
  // The first week: a whole one when the period opens on the first day of the
  // week, else up to the day before the next first day; never past the last
  // day of the period (a short period is one odd week).
  Date end = opening + ((startDay - opening.dayOfWeek() + 13) % 7);
  if (end > lastDay) end = lastDay;
  add(opening, end);
  while (end < lastDay) {
    const Date from = end + 1;
    const Date to = end < closing - 7 ? end + 7 : lastDay;
    if (!add(from, to)) break;
    end = to;
  }
  return out;
}

std::vector<CashTakings> WEEKLYTAKE(std::vector<CashTakings> rows) {
  const CashWeeks weeks = CASHWEEKS(ODATE, CDATE, STARTDAY());
  if (weeks.tooLong)
    windows::messageBox(
        "Stock period is too long to facilitate\r\ncash reconciliation for entire period.\r\n\r\nPlease revert to "
        "latest week only.",
        "Error", windows::Buttons::Ok, windows::Icon::Stop);
  rows.resize(weeks.weeks.size());
  for (std::size_t n = 0; n < rows.size(); ++n) {
    rows[n].day = weeks.weeks[n].label;
    rows[n].date = weeks.weeks[n].last;
  }
  return rows;
}

std::vector<CashLine> WEEKLYBANK(std::vector<CashLine> lines, const std::vector<CashTakings>& weeks) {
  return asWeeks(std::move(lines), weeks);
}

std::vector<CashLine> WEEKLYPETT(std::vector<CashLine> lines, const std::vector<CashTakings>& weeks) {
  return asWeeks(std::move(lines), weeks);
}

CashRecord READCASH() {
  CashRecord r;
  r.takings = TAKINGS();
  r.petty = PETTYCASH();
  r.bankings = BANKING();
  r.money = MONEY();
  tb::AreaGuard keep;
  if (!SELECTOPEN("CASH")) return r;
  for (int n = 1; n <= 3; ++n) r.headings[static_cast<std::size_t>(n - 1)] = tb::FIELDC(cash::TAKEDESC[n]);
  r.broughtForward = tb::FIELDN(cash::CASHBFWD);
  r.weekTotals = {tb::FIELDN(cash::TAKE1WEEK), tb::FIELDN(cash::TAKE2WEEK), tb::FIELDN(cash::TAKE3WEEK)};
  r.other = tb::FIELDN(cash::TAKEOTHER);
  r.cashFloat = tb::FIELDN(cash::CASHFLOAT);
  r.introduced = tb::FIELDN(cash::CASHINTRO);
  return r;
}

CashFigures CASHFIGURES(const CashRecord& c) {
  CashFigures f;
  f.expected = c.broughtForward + c.other + c.cashFloat + c.introduced;
  for (std::size_t n = 0; n < c.takings.size(); ++n) {
    f.expected += c.takings[n].total();
    if (n < c.petty.size()) f.expected -= c.petty[n].amount;
  }
  for (const CashLine& b : c.bankings) f.expected -= b.amount;
  for (double w : c.weekTotals) f.expected += w;
  for (const MoneyLine& m : c.money) f.counted += m.amount;
  f.difference = f.counted - f.expected;
  return f;
}

CashTable::CashTable() {
  tb::AreaGuard keep;
  if (tb::AREAOF("CASH") == 0) {
    tb::SELECT(Area::Cash);
    if (!FILEOPEN(HOUSE(), Area::Cash)) return;
    opened_ = true;
  } else {
    tb::SELECT("CASH");
  }
  if (tb::LASTREC() == 0) {
    if (!tb::APPENDBLANK() || !tb::REPLACE(cash::STARTDAY, 1)) return;
    tb::COMMIT();
  }
  tb::GOTOP();
  ok_ = !tb::ISEOF();
}

CashTable::~CashTable() {
  if (opened_) tb::CLOSE("CASH");  // committing it
}

}  // namespace qv
