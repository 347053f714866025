/*
 * Pins down calendar dates: their text forms, day counts, weekdays, ISO weeks and month steps. The
 * empty date is a value of its own, written as blanks, and it also comes back from impossible
 * parts and from operators that would leave the years 1 to 9999. The text readers and plusDays can
 * tell the two apart, since they answer nullopt for a failure and an empty date for an empty
 * input.
 */
#include "platform/date/date.h"

#include <gtest/gtest.h>

namespace {

using qv::Date;

TEST(Date, TextFormsRoundTrip) {
  Date d = Date::fromYMD(2024, 2, 29);
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.dtos(), "20240229");
  EXPECT_EQ(d.dmy(), "29/02/24");
  EXPECT_EQ(d.dmy(true), "29/02/2024");
  EXPECT_EQ(*Date::fromDTOS("20240229"), d);
  EXPECT_EQ(*Date::fromDMY("29/02/24"), d);
  EXPECT_EQ(*Date::fromDMY("29/02/2024"), d);
}

TEST(Date, EmptyAndInvalid) {
  EXPECT_TRUE(Date().empty());
  EXPECT_EQ(Date().dtos(), "        ");
  EXPECT_TRUE(Date::fromDTOS("        ")->empty());
  EXPECT_TRUE(Date::fromDMY("  /  /  ")->empty());
  // 2023 is no leap year, so 29 February is refused and not moved on to 1 March.
  EXPECT_FALSE(Date::fromDTOS("20230229"));
  EXPECT_FALSE(Date::fromDTOS("2023021"));
  EXPECT_FALSE(Date::fromDMY("31/04/23"));
  EXPECT_TRUE(Date::fromYMD(2023, 13, 1).empty());
}

TEST(Date, ArithmeticAndWeekdays) {
  Date a = Date::fromYMD(2026, 12, 21);  // a Monday
  // Weekdays count from Sunday as 1, which makes Monday 2.
  EXPECT_EQ(a.dayOfWeek(), 2);
  EXPECT_EQ((a + 11).dtos(), "20270101");
  EXPECT_EQ((a + 11) - a, 11);
  // 1900 divides by 100 but not by 400 and has no 29 February; 2000 divides by 400 and has one,
  // hence one day against two.
  EXPECT_EQ(Date::fromYMD(1900, 3, 1) - Date::fromYMD(1900, 2, 28), 1);
  EXPECT_EQ(Date::fromYMD(2000, 3, 1) - Date::fromYMD(2000, 2, 28), 2);
  EXPECT_EQ(Date::fromYMD(1, 1, 1).serial(), 1);
  // The century of a two-digit year turns between 49 and 50.
  EXPECT_EQ(*Date::fromDMY("01/01/49"), Date::fromYMD(2049, 1, 1));
  EXPECT_EQ(*Date::fromDMY("01/01/50"), Date::fromYMD(1950, 1, 1));
}

TEST(Date, ArithmeticNeverLeavesTheCalendar) {
  const Date last = Date::fromYMD(9999, 12, 31), first = Date::fromYMD(1, 1, 1);
  struct Case {
    Date from;
    std::int64_t days;
    std::optional<Date> want;
  } cases[] = {
      {last, 0, last},
      {last, 1, std::nullopt},
      {first, -1, std::nullopt},
      {first, 1, Date::fromYMD(1, 1, 2)},
      {last, 9999999999, std::nullopt},
      {last, -9999999999, std::nullopt},
      {first, INT64_MAX, std::nullopt},
      {first, INT64_MIN, std::nullopt},
      {Date(), 5, Date()},
  };
  // An empty start stays an empty date whatever is added, which is a different answer from the
  // nullopt of a step outside the calendar.
  for (const auto& c : cases) EXPECT_EQ(c.from.plusDays(c.days), c.want) << c.from.dtos() << " + " << c.days;
  EXPECT_TRUE((last + 2147483647).empty());
  EXPECT_TRUE((first - 2147483647).empty());
  // The lowest int is written as a difference because its positive form does not fit an int.
  // Negating it would overflow for the same reason, so subtraction cannot simply add the negated
  // count as an int.
  EXPECT_TRUE((last - (-2147483647 - 1)).empty());
}

}  // namespace

TEST(Date, IsoWeekNumbers) {
  // An ISO week belongs to the year of its Thursday: 3 January 2021 falls in the week of Thursday
  // 31 December 2020, hence week 53 of 2020.
  struct Case {
    int y, m, d, isoYear, week;
  };
  for (const Case& c : std::initializer_list<Case>{
           {2025, 12, 29, 2026, 1},  // a Monday whose Thursday is in 2026
           {2026, 1, 1, 2026, 1},
           {2021, 1, 3, 2020, 53},   // a Sunday still in the last week of 2020
           {2021, 1, 4, 2021, 1},
           {2024, 12, 30, 2025, 1},
           {2020, 12, 31, 2020, 53},
           {2026, 6, 15, 2026, 25},
       }) {
    const qv::IsoWeek w = qv::isoWeek(Date::fromYMD(c.y, c.m, c.d));
    EXPECT_EQ(w.year, c.isoYear) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(w.week, c.week) << c.y << "-" << c.m << "-" << c.d;
  }
  // Real weeks start at 1, so 0 marks the empty date.
  EXPECT_EQ(qv::isoWeek(Date()).week, 0);
}

// The day is cut once, against the month arrived at: 31 May 2024 plus 25 months is June 2026,
// which has 30 days, so the answer is the 30th.
TEST(Date, MonthArithmeticCutsTheDayToTheMonth) {
  struct Case {
    Date from;
    int months;
    const char* to;
  };
  for (const Case& c : std::initializer_list<Case>{
           {Date::fromYMD(2026, 12, 15), 1, "20270115"},   // December into January
           {Date::fromYMD(2027, 1, 15), -1, "20261215"},
           {Date::fromYMD(2025, 1, 31), 1, "20250228"},
           {Date::fromYMD(2024, 1, 31), 1, "20240229"},
           {Date::fromYMD(2024, 2, 29), 12, "20250228"},   // no 29 February in 2025
           {Date::fromYMD(2024, 3, 31), -1, "20240229"},
           {Date::fromYMD(2024, 5, 31), 25, "20260630"},
           {Date::fromYMD(2024, 5, 10), 0, "20240510"},
           {Date::fromYMD(9999, 12, 1), 1, "        "},    // past the calendar
           {Date(), 3, "        "},
       })
    EXPECT_EQ(qv::addMonths(c.from, c.months).dtos(), c.to) << c.from.dtos() << " + " << c.months;
}
