// The planned dates of the work schedule, a table over method, period and
// dates: every seven days over four weeks, December into January, the 29th of
// February of a year that is not a leap year, past-due dates, a stored interval
// of 0, and a house without a closing date.
#include "app/reports/items/WORKSCHEDULE.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBDIR.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/reports/audit/report_fixture.h"

namespace qv {
namespace {

// Shortens the many dates in the table below to year, month, day.
Date d(int y, int m, int day) { return Date::fromYMD(y, m, day); }

// PLANNEDDATES is called directly with plain values, so no table or screen is needed to check the
// date rules.
TEST(WorkSchedule, PlannedDatesByMethodAndPeriod) {
  struct Case {
    const char* name;
    // Fields a method does not use are left out of the case and keep their defaults.
    PlanHouse house;
    // Both ends of the period count: the first case lists 28 June, which is its last day.
    Date first, last, today;
    std::vector<Date> listed;
    // Runs parallel to listed. The first figure counts from the closing date, later ones from the
    // listed date before. Closing on 1 May with 5 June as the first listed date gives 35, although
    // weekly dates fell in between.
    std::vector<int> days;
    // The earliest planned date missed before today, or empty. Weekly from 1 May with today 20 May
    // misses the 8th and the 15th, and the 8th is expected.
    Date pastDue;
  };
  // Method 3 pulls day 31 back to the month's end (28 February, 30 April), while method 5 skips a
  // year without its 29 February. Weekdays count from Sunday as 1, and week 5 means the last one:
  // March 2027 has four Fridays, so the 26th is expected.
  const std::vector<Case> cases = {
      {"method 1 every 7 days over four weeks", {.closing = d(2026, 5, 31), .method = 1, .period = 7},
       d(2026, 6, 1), d(2026, 6, 28), d(2026, 5, 20),
       {d(2026, 6, 7), d(2026, 6, 14), d(2026, 6, 21), d(2026, 6, 28)}, {7, 7, 7, 7}, {}},
      {"method 1 past due before the period", {.closing = d(2026, 5, 1), .method = 1, .period = 7},
       d(2026, 6, 1), d(2026, 6, 7), d(2026, 5, 20), {d(2026, 6, 5)}, {35}, d(2026, 5, 8)},
      {"method 1 with no period stored is daily", {.closing = d(2026, 6, 2), .method = 1, .period = 0},
       d(2026, 6, 1), d(2026, 6, 4), d(2026, 6, 1), {d(2026, 6, 3), d(2026, 6, 4)}, {1, 1}, {}},
      {"method 3 December into January", {.closing = d(2026, 11, 16), .method = 3, .dayOfMonth = 15, .length = 1},
       d(2027, 1, 1), d(2027, 1, 31), d(2026, 12, 1), {d(2027, 1, 15)}, {60}, {}},
      {"method 3 a stored length of 0 is monthly", {.closing = d(2026, 1, 31), .method = 3, .dayOfMonth = 31, .length = 0},
       d(2026, 4, 1), d(2026, 4, 30), d(2026, 4, 1), {d(2026, 4, 30)}, {89}, d(2026, 2, 28)},
      {"method 5 in January of a December-January period", {.closing = d(2026, 1, 12), .method = 5, .dayOfMonth = 10, .month = 1},
       d(2026, 12, 28), d(2027, 1, 24), d(2026, 12, 1), {d(2027, 1, 10)}, {363}, {}},
      {"method 5 on 29 February of 2027 never comes", {.closing = d(2026, 2, 27), .method = 5, .dayOfMonth = 29, .month = 2},
       d(2027, 2, 1), d(2027, 2, 28), d(2027, 1, 1), {}, {}, {}},
      {"method 5 on 29 February of 2028", {.closing = d(2027, 2, 27), .method = 5, .dayOfMonth = 29, .month = 2},
       d(2028, 2, 1), d(2028, 2, 29), d(2028, 1, 1), {d(2028, 2, 29)}, {367}, {}},
      {"method 4 on the last Friday of March", {.closing = d(2026, 3, 27), .method = 4, .week = 5, .dayOfWeek = 6, .month = 3},
       d(2027, 3, 1), d(2027, 3, 28), d(2027, 1, 1), {d(2027, 3, 26)}, {364}, {}},
      {"method 4 on 29 February's weekday in a leap year", {.closing = d(2027, 2, 20), .method = 4, .week = 5, .dayOfWeek = 3, .month = 2},
       d(2028, 2, 1), d(2028, 2, 29), d(2028, 1, 1), {d(2028, 2, 29)}, {374}, {}},
      {"method 2 first Monday every two months", {.closing = d(2026, 3, 2), .method = 2, .week = 1, .dayOfWeek = 2, .length = 2},
       d(2026, 7, 1), d(2026, 7, 31), d(2026, 6, 15), {d(2026, 7, 6)}, {126}, d(2026, 5, 4)},
      {"method 6 fixed date past due", {.closing = d(2026, 4, 1), .method = 6, .fixed = d(2026, 5, 10)},
       d(2026, 6, 1), d(2026, 6, 7), d(2026, 5, 20), {}, {}, d(2026, 5, 10)},
      {"method 6 fixed date in the period", {.closing = d(2026, 4, 1), .method = 6, .fixed = d(2026, 6, 3)},
       d(2026, 6, 1), d(2026, 6, 7), d(2026, 5, 20), {d(2026, 6, 3)}, {63}, {}},
      {"no closing date, no dates", {.method = 1, .period = 7}, d(2026, 6, 1), d(2026, 6, 28), d(2026, 5, 20), {}, {}, {}},
  };
  for (const Case& c : cases) {
    const PlanDates p = PLANNEDDATES(c.house, c.first, c.last, c.today);
    // Stops the test here on a wrong count, since the loop below would index past the end of a
    // shorter list.
    ASSERT_EQ(p.listed.size(), c.listed.size()) << c.name;
    for (std::size_t i = 0; i < c.listed.size(); ++i) {
      EXPECT_EQ(p.listed[i].dtos(), c.listed[i].dtos()) << c.name;
      EXPECT_EQ(p.daysSince[i], c.days[i]) << c.name;
    }
    EXPECT_EQ(p.pastDue.dtos(), c.pastDue.dtos()) << c.name;
  }
}

}  // namespace
}  // namespace qv

namespace qv::testing {
namespace {

// The screen over a data folder of three house files: one planned, a copy of it
// whose name arrived in lower case, and one that is no table at all.
class WorkScheduleScreen : public ReportTest {
 protected:
  // Binary mode returns the bytes unchanged; a file that cannot be opened gives an empty string.
  static std::string readBytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
};

TEST_F(WorkScheduleScreen, ADamagedHouseFileIsNamedAndPassedOver) {
  tb::CLOSEALL();
  ASSERT_TRUE(HOUSMAKE("001"));
  {
    ASSERT_TRUE(tb::USE(DATAPATH("HOUSEINF.001")));
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("NAME", "CROWN");
    // A plan needs a closing date to give any dates.
    ASSERT_TRUE(WRITECLOSDATE(Date::today()));
    tb::REPLACE("PLANMETHOD", 1);
    // Stored as 0 on purpose: the screen has to replace it with 1, which is checked at the end.
    tb::REPLACE("PLANPERIOD", 0);
    // Closed before the copy below, so that the copy holds the finished record.
    tb::CLOSE();
  }
  std::filesystem::copy_file(DATAPATH("HOUSEINF.001"), DATAPATH("houseinf.003"));
  { std::ofstream(DATAPATH("HOUSEINF.002"), std::ios::binary) << "not a table at all"; }
  // The damaged file counts too, and so does the lower-case name: files are listed without regard
  // to their contents or the case of their names.
  EXPECT_EQ(HOUSEFILES().size(), 3u);
  // Loaded before the screen runs, as it supplies the keys. The snap comes first, while the
  // message is up; Enter then answers it and Esc leaves.
  screen::loadScript("snap unreadable\nEnter\nEsc\n");
  WORKSCHEDULE();
  const std::string snap = screen::lastSnap();
  EXPECT_NE(snap.find("HOUSEINF.002"), std::string::npos) << snap;
  // A readable house must not be named in the message.
  EXPECT_EQ(snap.find("HOUSEINF.001"), std::string::npos) << snap;
  // A daily plan stored without its period gets 1 stored.
  ASSERT_TRUE(tb::USE(DATAPATH("HOUSEINF.001")));
  EXPECT_EQ(tb::FIELDN("PLANPERIOD"), 1);
  tb::CLOSE();
  // Passing over the damaged file must also leave its bytes untouched.
  EXPECT_EQ(readBytesOf(DATAPATH("HOUSEINF.002")), "not a table at all");
}

}  // namespace
}  // namespace qv::testing
