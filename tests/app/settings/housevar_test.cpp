/*
 * Checks the shared house variables: arrays that count from 1 and throw outside their range, and
 * the reset of all kinds of value. The variables are global, so the tests clear them first or
 * last.
 */
#include "app/settings/HOUSEVAR.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(HouseVariables, ArraysAreNumberedFromOneAndRefuseOutsideIndexes) {
  CLEARHOUSEVARS();
  ATAX[1] = 1.2;
  ATAX[20] = 1.05;
  EXPECT_DOUBLE_EQ(*ATAX.begin(), 1.2);
  // The last iterated element is number 20, so no unused element 0 is included.
  EXPECT_DOUBLE_EQ(*(ATAX.end() - 1), 1.05);
  EXPECT_THROW(ATAX[0], std::out_of_range);
  EXPECT_THROW(ATAX[21], std::out_of_range);
  ABAR[49] = "Z9";
  EXPECT_THROW(ABAR[50], std::out_of_range);
  EXPECT_EQ(ABAR.size(), 49);
}

TEST(HouseVariables, ClearReturnsEverythingToEmpty) {
  HNAME = "The Swan";
  CDATE = Date::fromYMD(2026, 12, 20);
  CONTAINER[3] = true;
  ABAR[1] = "01";
  BARTOTAL = 1;
  CLEARHOUSEVARS();
  EXPECT_TRUE(HNAME.empty());
  EXPECT_TRUE(CDATE.empty());
  EXPECT_FALSE(CONTAINER[3]);
  EXPECT_TRUE(ABAR[1].empty());
  EXPECT_EQ(BARTOTAL, 0);
}

}  // namespace
}  // namespace qv
