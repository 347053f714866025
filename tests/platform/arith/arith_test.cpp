/*
 * Checks division, decimal rounding and digit strings, then sends the same values through a
 * numeric table field to hold rounding and storage to one rule. That last test works on a real
 * table: it creates one in a temporary folder, opens it, appends one record and overwrites the
 * record's field for each case. The table is closed before its folder is removed.
 */
#include "platform/arith/ARITH.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/tables/tables.h"

namespace {

TEST(Arith, DivisionByZeroYieldsZero) {
  EXPECT_EQ(qv::DIV(10, 0), 0.0);
  EXPECT_EQ(qv::DIV(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(qv::DIV(10, 4), 2.5);
}

TEST(Arith, RoundsHalfAwayFromZero) {
  // The double nearest 1.005 lies slightly below the half, yet 1.01 is wanted, while 1.004999 must
  // still go down to 1.0.
  struct Case { double in; int dec; double out; } cases[] = {
      {1.005, 2, 1.01},   {-2.345, 2, -2.35}, {2.5, 0, 3},      {-2.5, 0, -3},
      {0.125, 2, 0.13},   {1.004999, 2, 1.0}, {-0.001, 2, 0.0}, {9999.995, 2, 10000.0},
      {123.456789, 4, 123.4568}, {0.0, 2, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(qv::ROUND(c.in, c.dec), c.out) << c.in << " to " << c.dec;
  }
  // The comparison above takes minus zero and zero as equal, so the sign needs a check of its own.
  EXPECT_FALSE(std::signbit(qv::ROUND(-0.001, 2)));
}

// A value of many significant digits lying just below a half: ROUND and the
// number a field stores follow one rule, so they agree.
TEST(Arith, RoundAndTheStoredNumberAgree) {
  namespace tb = qv::tables;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("qv-arith-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string table = (dir / "ROUND.DBF").string();
  ASSERT_TRUE(tb::CREATE(table, {{"VALUE", tb::FieldType::Numeric, 16, 2}}));
  tb::SELECT(1);
  ASSERT_TRUE(tb::USE(table));
  ASSERT_TRUE(tb::APPENDBLANK());
  struct Case { double in, out; } cases[] = {
      {123.454999999999, 123.45}, {123.455, 123.46},     {-123.454999999999, -123.45}, {1.005, 1.01},
      {2.675, 2.68},              {99999.994999999, 99999.99}, {0.004999999999, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(qv::ROUND(c.in, 2), c.out) << c.in;
    ASSERT_TRUE(tb::REPLACE("VALUE", c.in));
    EXPECT_DOUBLE_EQ(tb::FIELDN("VALUE"), qv::ROUND(c.in, 2)) << c.in;
  }
  EXPECT_EQ(qv::ROUNDEDDIGITS(123.456, 2), "12346");
  tb::CLOSEALL();
  std::filesystem::remove_all(dir);
}

}  // namespace
