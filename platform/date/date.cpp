/*
 * Turns calendar days into a serial number and back, and derives the fields, texts, ISO weeks and
 * month steps from that number. A Date stores only the serial, so toSerial and fromSerial must
 * stay exact inverses. Days given as year, month and day pass through fromYMD, which answers the
 * empty date (serial 0) for an impossible one; the parsers turn that into nullopt, so a bad text
 * stays distinct from a blank one.
 */
#include "platform/date/date.h"

#include <cstdio>
#include <ctime>

namespace qv {

namespace {

// Days from 0001-01-01 (proleptic Gregorian) to the given day, plus one, so that
// 0 stays free for the empty date.
std::int32_t toSerial(int y, int m, int d) {
  // Shift the year to start in March so that the leap day ends it.
  y -= m <= 2;
  // The Gregorian calendar repeats every 400 years, or 146097 days. Years start at 1, so y is
  // never negative here and plain division is enough.
  const int era = y / 400;
  const int yoe = y - era * 400;
  // Months count from March as 0, and (153 * m + 2) / 5 gives the days before each: 31 for April,
  // 61 for May.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1 January of year 1, y is 0 and doy is 306, so the result is 306 - 306 + 1 = 1.
  return era * 146097 + doe - 306 + 1;  // 306: 0000-03-01 .. 0001-01-01
}

// Needs a serial of at least 1; the accessors test empty() first.
void fromSerial(std::int32_t serial, int& y, int& m, int& d) {
  const int z = serial - 1 + 306;
  const int era = z / 146097;
  const int doe = z - era * 146097;
  // Leap days are taken out before dividing by 365. Day 1460, the 29 February that ends the fourth
  // year, gives 1459 / 365 = 3; undivided by this correction it would count as year 4.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they belong to the next calendar year.
  y = yoe + era * 400 + (m <= 2);
}

bool allBlank(std::string_view t) {
  for (char c : t)
    if (c != ' ') return false;
  return true;
}

bool digits(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// Does no checking: callers run digits() first and pass at most four characters, so n cannot
// overflow.
int number(std::string_view t) {
  int n = 0;
  for (char c : t) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Zero days makes fromYMD refuse every day of a bad month, and the test keeps the index inside
  // kDays.
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

Date Date::fromYMD(int year, int month, int day) {
  Date date;
  if (year < 1 || year > 9999 || day < 1 || day > daysInMonth(year, month)) return date;
  date.serial_ = toSerial(year, month, day);
  return date;
}

std::optional<Date> Date::fromDTOS(std::string_view text) {
  // Blanks are tested first because an empty string is a valid empty date, though its length is
  // not 8.
  if (allBlank(text)) return Date();
  if (text.size() != 8 || !digits(text)) return std::nullopt;
  Date d = fromYMD(number(text.substr(0, 4)), number(text.substr(4, 2)), number(text.substr(6, 2)));
  if (d.empty()) return std::nullopt;
  return d;
}

std::optional<Date> Date::fromDMY(std::string_view text, int epoch) {
  bool blank = true;  // "  /  /  " is the empty date
  for (char c : text) blank = blank && (c == ' ' || c == '/');
  if (blank) return Date();
  // The length is tested before positions 2 and 5 are read.
  if ((text.size() != 8 && text.size() != 10) || text[2] != '/' || text[5] != '/')
    return std::nullopt;
  auto dd = text.substr(0, 2), mm = text.substr(3, 2), yy = text.substr(6);
  if (!digits(dd) || !digits(mm) || !digits(yy)) return std::nullopt;
  int year = number(yy);
  if (yy.size() == 2) {
    // With epoch 1950, "50" gives 1950, while "49" gives 1949, which is below the epoch and
    // becomes 2049.
    const int century = epoch / 100 * 100;
    year += century;
    if (year < epoch) year += 100;
  }
  Date d = fromYMD(year, number(mm), number(dd));
  if (d.empty()) return std::nullopt;
  return d;
}

Date Date::today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return fromYMD(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int Date::year() const {
  if (empty()) return 0;
  int y, m, d;
  fromSerial(serial_, y, m, d);
  return y;
}

int Date::month() const {
  if (empty()) return 0;
  int y, m, d;
  fromSerial(serial_, y, m, d);
  return m;
}

int Date::day() const {
  if (empty()) return 0;
  int y, m, d;
  fromSerial(serial_, y, m, d);
  return d;
}

int Date::dayOfWeek() const {
  if (empty()) return 0;
  // Serial 1 (0001-01-01) was a Monday.
  return (serial_ % 7) + 1;
}

std::string Date::dtos() const {
  if (empty()) return std::string(8, ' ');
  int y, m, d;
  fromSerial(serial_, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}

std::string Date::dmy(bool century) const {
  if (empty()) return century ? "  /  /    " : "  /  /  ";
  int y, m, d;
  fromSerial(serial_, y, m, d);
  char buf[16];
  if (century)
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
  else
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d, m, y % 100);
  return buf;
}

std::optional<Date> Date::plusDays(std::int64_t days) const {
  if (empty()) return Date();
  // Worked in 64 bits against the last day there is, so no sum can overflow.
  static const std::int64_t kLast = toSerial(9999, 12, 31);
  if (days < -kLast || days > kLast) return std::nullopt;
  const std::int64_t serial = serial_ + days;
  // Serial 0 would read as the empty date, so the day before serial 1 is refused.
  if (serial < 1 || serial > kLast) return std::nullopt;
  Date d;
  d.serial_ = static_cast<std::int32_t>(serial);
  return d;
}

Date Date::operator+(int days) const { return plusDays(days).value_or(Date()); }

int Date::operator-(Date other) const {
  if (empty() || other.empty()) return 0;
  return serial_ - other.serial_;
}

IsoWeek isoWeek(Date date) {
  if (date.empty()) return {};
  // The week's Thursday decides the year; its day of the year decides the week.
  const int isoDay = (date.dayOfWeek() + 5) % 7 + 1;  // 1 Monday .. 7 Sunday
  // Monday 29 December 2025 has isoDay 1, so three days are added: 1 January 2026, day 0 of its
  // year, hence week 1 of 2026.
  const Date thursday = date + (4 - isoDay);
  if (thursday.empty()) return {};
  const Date firstOfYear = Date::fromYMD(thursday.year(), 1, 1);
  return {thursday.year(), (thursday - firstOfYear) / 7 + 1};
}

Date addMonths(Date date, int months) {
  if (date.empty()) return {};
  // Months are counted from year 0, in 64 bits so that a large step cannot overflow. 31 January
  // 2025 plus one is 24301, which splits into 2025 and February, and the day is cut to 28.
  const long long index = static_cast<long long>(date.year()) * 12 + (date.month() - 1) + months;
  if (index < 12 || index > 9999LL * 12 + 11) return {};
  const int year = static_cast<int>(index / 12), month = static_cast<int>(index % 12) + 1;
  const int day = date.day() < daysInMonth(year, month) ? date.day() : daysInMonth(year, month);
  return Date::fromYMD(year, month, day);
}

std::string clockNow(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

}  // namespace qv
