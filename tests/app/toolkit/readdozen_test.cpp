// Twelfths typed as keys: the whole units, "." and the twelfths.
#include <gtest/gtest.h>

#include "app/settings/HOUSEVAR.h"
#include "app/toolkit/DOZENS.h"
#include "platform/arith/ARITH.h"
#include "screen_fixture.h"

namespace qv::testing {
namespace {

// Feeds typed quantities to READDOZEN and checks both the returned decimal and the seven cells
// left on the screen. In twelfths mode the digits after the point count twelfths, while the
// decimal modes read the same keys as an ordinary fraction. The last cases round a result to two
// decimals, as a stored quantity would be, and convert it back with DECTODOZ.
class ReadDozen : public ScreenTest {
 protected:
  std::string cells(int row, int col, int count) {
    std::string text;
    for (int c = col; c < col + count; ++c) text += static_cast<char>(screen::cell(row, c).ch);
    return text;
  }
};

TEST_F(ReadDozen, KeySequences) {
  struct Case { double old; std::vector<std::string> keys; double value; const char* shown; };
  // 12:3 is 12 + 3/12 = 12.25, and 5.5 shows as 5:6. The units stand right-aligned in four cells,
  // then ":" and the twelfths left-aligned in two. The sign must survive zero units, so -0:3 is
  // -0.25.
  const Case cases[] = {
      {5.5, {"type 12", "Enter"}, 12.0, "  12:0 "},
      {5.5, {"type 12", "type .", "type 3", "Enter"}, 12.25, "  12:3 "},
      {5.5, {"type .", "type 6", "Enter"}, 0.5, "   0:6 "},
      {5.5, {"type -0", "type .", "type 6", "Enter"}, -0.5, "  -0:6 "},
      {5.5, {"type -", "type .", "type 3", "Enter"}, -0.25, "  -0:3 "},
      {0, {"type 3", "type .", "type 5", "Enter"}, 3 + 5 / 12.0, "   3:5 "},
      {5.5, {"Enter"}, 5.5, "   5:6 "},                   // nothing typed: kept
      {-0.5, {"Enter"}, -0.5, "  -0:6 "},                 // a negative zero stays negative
      {-2.25, {"type 4", "Enter"}, 4.0, "   4:0 "},
      {-2.25, {"type -4", "type .", "type 11", "Enter"}, -4 - 11 / 12.0, "  -4:11"},
      {5.5, {"type 7", "Esc"}, 5.5, "   5:6 "},           // Esc keeps the old quantity
      {5.5, {"type 12", "type .", "type 12", "Enter", "Backspace", "Backspace", "type 11", "Enter"},
       12 + 11 / 12.0, "  12:11"},                        // 12 twelfths refused, 11 taken
  };
  for (const Case& c : cases) {
    std::vector<std::string> script = c.keys;
    keys(script);
    SAYDOZEN(c.old, 10, 20, kDozenWidth, kTwelfths);
    const double value = READDOZEN(c.old, 10, 20, kDozenWidth, kTwelfths);
    // Twelfths such as 5/12 have no exact binary form, hence the tolerance.
    EXPECT_NEAR(value, c.value, 1e-12) << c.keys.front();
    EXPECT_EQ(cells(10, 20, 7), c.shown) << c.keys.front();
  }
}

TEST_F(ReadDozen, ThreeAndFiveTwelfthsAreHeldAsThreePointFourTwo) {
  keys({"type 3", "type .", "type 5", "Enter"});
  // 3 + 5/12 is 3.41666..., held as 3.42. On the way back 0.42 x 12 = 5.04, which must come out as
  // 5 twelfths.
  const double held = ROUND(READDOZEN(0, 5, 5, kDozenWidth, kTwelfths), 2);  // as a quantity field holds it
  EXPECT_DOUBLE_EQ(held, 3.42);
  EXPECT_EQ(DECTODOZ(held), (Dozens{3, 5}));
}

TEST_F(ReadDozen, DecimalModesReadTheirPicture) {
  keys({"type 12.5", "Enter"});
  // With these arguments the mode falls to tenths: "12.5" is twelve and a half, not 12 and 5
  // twelfths (about 12.417).
  EXPECT_DOUBLE_EQ(READDOZEN(0, 5, 5, kDozenWidth, kTwelfthsIfDozenElseTenths, false, 24), 12.5);
  keys({"type 3.25", "Enter"});
  EXPECT_DOUBLE_EQ(READDOZEN(0, 6, 5, kDozenWidth, kHundredths), 3.25);
  keys({"type 9", "Esc"});
  EXPECT_DOUBLE_EQ(READDOZEN(1.5, 7, 5, kDozenWidth, kTenths), 1.5);
}

}  // namespace
}  // namespace qv::testing
