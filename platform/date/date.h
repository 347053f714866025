// Calendar dates as the tables and the program hold them: a day number, with an
// empty date (a blank date field) distinct from every real day. Arithmetic is in
// whole days; text forms are yyyymmdd (stored) and dd/mm/yy or dd/mm/yyyy (shown).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

class Date {
 public:
  Date() = default;  // the empty date
  static Date fromYMD(int year, int month, int day);  // empty when not a real day
  // "yyyymmdd"; blanks (or an empty string) give the empty date; anything else
  // that is not a real day gives std::nullopt.
  static std::optional<Date> fromDTOS(std::string_view text);
  // "dd/mm/yy" or "dd/mm/yyyy" (two-digit years below `epoch` % 100 are taken as
  // the next century, as an xBase SET EPOCH does); blanks give the empty date.
  static std::optional<Date> fromDMY(std::string_view text, int epoch = 1950);
  static Date today();

  bool empty() const { return serial_ == 0; }
  int year() const;
  int month() const;
  int day() const;
  int dayOfWeek() const;  // 1 Sunday .. 7 Saturday; 0 for the empty date

  std::string dtos() const;               // "yyyymmdd", or eight blanks when empty
  std::string dmy(bool century = false) const;  // "dd/mm/yy", blanks when empty

  // A day before 0001-01-01 or after 9999-12-31 is no date: plusDays() answers
  // nullopt and + and - the empty date. The empty date stays empty.
  std::optional<Date> plusDays(std::int64_t days) const;
  Date operator+(int days) const;
  Date operator-(int days) const { return plusDays(-static_cast<std::int64_t>(days)).value_or(Date()); }
  int operator-(Date other) const;  // days between; 0 when either is empty

  auto operator<=>(const Date&) const = default;

  std::int32_t serial() const { return serial_; }  // days since 0001-01-01 + 1; 0 empty

 private:
  std::int32_t serial_ = 0;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);

// The ISO 8601 week of a date: weeks begin on Monday and week 1 is the one that
// holds the year's first Thursday, so 29 December 2025 is week 1 of 2026.
struct IsoWeek {
  int year = 0;
  int week = 0;  // 1..53; 0 for the empty date
};
IsoWeek isoWeek(Date date);

// The date `months` calendar months on (back when negative), the day kept but cut
// to the length of the month it lands in: 31 January plus one month is 28 or 29
// February. The empty date stays empty, as does a result outside the calendar.
Date addMonths(Date date, int months);

// The local time of day now, formatted by strftime's `format` ("%H:%M").
std::string clockNow(const char* format);

}  // namespace qv
