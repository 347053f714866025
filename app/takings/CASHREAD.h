// The cash reconciliation record of a house (CASHFILE, area 14, one record) as
// rows: the readers that the reconciliation screen and the cash certificate
// share, the weeks of a whole stock period, and the cash figures. The readers
// read the record of the table open under alias CASH and never write it; the
// weekly rows and the figures are pure.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/date/date.h"

namespace qv {

inline constexpr int kCashRows = 7;    // takings, bankings and petty cash
inline constexpr int kMoneyRows = 15;  // the money count
inline constexpr const char* kCashAmount = "@Z 999999.99";

// One takings row: the day's three letters ("Mon"; a week's label for a whole
// stock period), its date (the week's last day) and the takings under the
// three headings.
struct CashTakings {
  std::string day;
  Date date;
  std::array<double, 3> amounts{};
  double total() const { return amounts[0] + amounts[1] + amounts[2]; }
  bool operator==(const CashTakings&) const = default;
};
// A banking or a petty-cash row: date, reference or description, amount.
struct CashLine {
  Date date;
  std::string text;
  double amount = 0;
  bool operator==(const CashLine&) const = default;
};
struct MoneyLine {
  std::string heading;
  double amount = 0;
};

// The first three letters of the day `n` rows after `startDay` (1 Sunday ..
// 7 Saturday), wrapping after Saturday.
std::string CASHDAYNAME(int startDay, int n);

// Readers over the current record of the table open under CASH.
std::vector<CashTakings> TAKINGS();  // seven rows, named from STARTDAY()
std::vector<CashLine> PETTYCASH();   // seven rows
std::vector<CashLine> BANKING();     // seven rows
std::vector<MoneyLine> MONEY();      // fifteen rows

// The weeks of a whole stock period (opening o, closing c, first day of the
// week s): the first week from o to the day before the next day s (a whole
// week when o is day s), then whole weeks, the last ending on c-1; a week is
// labelled "dd/mm  7" by its last day, a shorter one "  ODD  <days>". At most
// seven: `tooLong` tells that the period had more.
struct CashWeek {
  Date last;
  std::string label;
};
struct CashWeeks {
  std::vector<CashWeek> weeks;
  bool tooLong = false;
};
CashWeeks CASHWEEKS(Date opening, Date closing, int startDay);

// The takings rows as the weeks of the open house's period (ODATE, CDATE,
// STARTDAY()): each row takes its week's last day and label, rows beyond the
// weeks go, the amounts stay. A period of more than seven weeks shows the
// message that it is too long and keeps seven.
std::vector<CashTakings> WEEKLYTAKE(std::vector<CashTakings> rows);
// Bankings (petty cash) made as many rows as there are weeks, blank rows added
// or the last dropped, each with its week's label as its text.
std::vector<CashLine> WEEKLYBANK(std::vector<CashLine> lines, const std::vector<CashTakings>& weeks);
std::vector<CashLine> WEEKLYPETT(std::vector<CashLine> lines, const std::vector<CashTakings>& weeks);

// Everything the expected cash is made of.
struct CashRecord {
  double broughtForward = 0;
  std::array<std::string, 3> headings;
  std::vector<CashTakings> takings;
  std::array<double, 3> weekTotals{};  // the previous week's (span 2)
  double other = 0, cashFloat = 0, introduced = 0;
  std::vector<CashLine> bankings, petty;
  std::vector<MoneyLine> money;
};
// The record of the table open under CASH, read through the readers (the
// headings untrimmed, as stored).
CashRecord READCASH();

struct CashFigures {
  double expected = 0;
  double counted = 0;     // the money count
  double difference = 0;  // counted - expected
};
// Expected = brought forward + each takings row less the petty cash of the same
// row number - bankings + other income + float + cash introduced + the
// previous week's totals.
CashFigures CASHFIGURES(const CashRecord& cash);

// Area 14 opened for the open house with its record (appended with start day 1
// when the table is empty), the record current; answers false when the table
// could not be opened. Closed when the scope ends unless it was open already.
class CashTable {
 public:
  CashTable();
  ~CashTable();
  CashTable(const CashTable&) = delete;
  CashTable& operator=(const CashTable&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  bool opened_ = false;
};

}  // namespace qv
