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
  EXPECT_FALSE(Date::fromDTOS("20230229"));
  EXPECT_FALSE(Date::fromDTOS("2023021"));
  EXPECT_FALSE(Date::fromDMY("31/04/23"));
  EXPECT_TRUE(Date::fromYMD(2023, 13, 1).empty());
}

TEST(Date, ArithmeticAndWeekdays) {
  Date a = Date::fromYMD(2026, 12, 21);  // a Monday
  EXPECT_EQ(a.dayOfWeek(), 2);
  EXPECT_EQ((a + 11).dtos(), "20270101");
  EXPECT_EQ((a + 11) - a, 11);
  EXPECT_EQ(Date::fromYMD(1900, 3, 1) - Date::fromYMD(1900, 2, 28), 1);
  EXPECT_EQ(Date::fromYMD(2000, 3, 1) - Date::fromYMD(2000, 2, 28), 2);
  EXPECT_EQ(Date::fromYMD(1, 1, 1).serial(), 1);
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
  for (const auto& c : cases) EXPECT_EQ(c.from.plusDays(c.days), c.want) << c.from.dtos() << " + " << c.days;
  EXPECT_TRUE((last + 2147483647).empty());
  EXPECT_TRUE((first - 2147483647).empty());
  EXPECT_TRUE((last - (-2147483647 - 1)).empty());
}

}  // namespace
