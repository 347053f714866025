#include "platform/arith/ARITH.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Arith, DivisionByZeroYieldsZero) {
  EXPECT_EQ(qv::DIV(10, 0), 0.0);
  EXPECT_EQ(qv::DIV(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(qv::DIV(10, 4), 2.5);
}

TEST(Arith, RoundsHalfAwayFromZero) {
  struct Case { double in; int dec; double out; } cases[] = {
      {1.005, 2, 1.01},   {-2.345, 2, -2.35}, {2.5, 0, 3},      {-2.5, 0, -3},
      {0.125, 2, 0.13},   {1.004999, 2, 1.0}, {-0.001, 2, 0.0}, {9999.995, 2, 10000.0},
      {123.456789, 4, 123.4568}, {0.0, 2, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(qv::ROUND(c.in, c.dec), c.out) << c.in << " to " << c.dec;
  }
  EXPECT_FALSE(std::signbit(qv::ROUND(-0.001, 2)));
}

}  // namespace
