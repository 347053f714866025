/*
 * Checks how quantities held as decimals are turned into units and twelfths and back, and how they
 * are shown on screen and in print. DECTODOZ splits a quantity and DOZTODEC joins it again; the
 * category's mode and the item's yield decide whether the text uses twelfths or decimals. A Dozens
 * pair cannot hold the sign of a quantity whose whole part is 0, so the text functions have to
 * show that minus themselves. The item and grid tests set shared house variables and colours
 * before they call the code.
 */
#include "app/toolkit/DOZENS.h"

#include <gtest/gtest.h>

#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "platform/arith/ARITH.h"
#include "platform/screen/screen.h"

namespace qv {
namespace {

TEST(Dozens, ConversionRoundsToHundredthsThenTwelfthsAndCarriesAwayFromZero) {
  struct Case { double quantity; Dozens expected; };
  // 5.97 is 11.64 twelfths past 5, which rounds to 12 and carries to 6:0. 2.999 is already 3.00 at
  // the hundredths step. -0.5 gives the same pair as 0.5, because a whole part of 0 has no sign.
  const Case cases[] = {
      {5.5, {5, 6}},    {0.5, {0, 6}},    {-0.5, {0, 6}},   {2.999, {3, 0}},
      {5.97, {6, 0}},   {-5.97, {-6, 0}}, {-0.97, {-1, 0}}, {3.42, {3, 5}},
      {-0.03, {0, 0}},  {0, {0, 0}},      {-2.25, {-2, 3}}, {11.92, {11, 11}},
  };
  for (const Case& c : cases) EXPECT_EQ(DECTODOZ(c.quantity), c.expected) << c.quantity;
}

TEST(Dozens, TwelfthsStoredToHundredthsComeBackUnchanged) {
  // Every n:t held to two decimals (as the quantity fields hold it) reads back as n:t.
  for (int whole : {-12, -1, 0, 1, 3, 9999}) {
    for (int t = 0; t < 12; ++t) {
      // For example 5 twelfths is 0.41667, stored as 0.42, and 0.42 times 12 is 5.04, which rounds
      // back to 5. Storing to hundredths shifts a value by at most 0.06 of a twelfth, so the
      // rounding recovers it.
      const double stored = ROUND(DOZTODEC(whole, t), 2);
      EXPECT_EQ(DECTODOZ(stored), (Dozens{whole, t})) << whole << ":" << t;
    }
  }
  EXPECT_DOUBLE_EQ(DOZTODEC(3, 5), 3 + 5 / 12.0);
  EXPECT_DOUBLE_EQ(DOZTODEC(-2, 3), -2.25);
  // The third argument supplies the minus that a whole part of 0 cannot carry.
  EXPECT_DOUBLE_EQ(DOZTODEC(0, 6, true), -0.5);
}

TEST(Dozens, FormFollowsTheCategoryModeAndTheYield) {
  struct Case { int mode; double yield; bool dozen; int decimals; };
  // Mode 2 uses twelfths even with a yield of 24, while modes 3 and 4 do so here at a yield of 12
  // and otherwise fall back to one and two decimals.
  const Case cases[] = {
      {0, 12, false, 1}, {1, 12, false, 2}, {2, 24, true, 1},
      {3, 12, true, 1},  {3, 24, false, 1}, {4, 12, true, 2}, {4, 6, false, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ISDOZENFORM(c.mode, c.yield), c.dozen) << c.mode << " " << c.yield;
    // The decimals given in the twelfths rows of the table are not compared.
    if (!c.dozen) {
      EXPECT_EQ(DOZENDECIMALS(c.mode), c.decimals) << c.mode;
    }
  }
}

TEST(Dozens, ScreenAndPrintTexts) {
  struct Case { double quantity; int mode; double yield; const char* screen; const char* print; };
  // Screen texts fill all seven columns, with a blank where a second decimal would stand; print
  // drops trailing blanks and prints nothing for a quantity that rounds to 0:0. A number too wide
  // for its columns becomes asterisks.
  const Case cases[] = {
      {5.5, 2, 12, "   5:6 ", "5:6"},
      {0.5, 2, 12, "   0:6 ", "0:6"},
      {-0.5, 2, 12, "  -0:6 ", "-0:6"},
      {0, 2, 12, "       ", ""},
      {2.999, 2, 12, "   3:0 ", "3:0"},
      {-0.03, 2, 12, "  -0   ", ""},
      {-0.04, 2, 12, "  -0   ", ""},       // rounds to 0:0: nothing printed
      {-2.25, 2, 12, "  -2:3 ", "-2:3"},
      {12.92, 2, 12, "  12:11", "12:11"},
      {0, 0, 12, "       ", ""},
      {5.5, 3, 24, "   5.5 ", "   5.5"},  // mode 3, yield 24: tenths
      {5.25, 4, 6, "   5.25", "   5.25"},
      {-12.5, 1, 12, " -12.50", " -12.50"},
      {123456, 0, 12, "****.* ", "****.*"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SAYDOZENTEXT(c.quantity, kDozenWidth, c.mode, c.yield), c.screen) << c.quantity;
    EXPECT_EQ(PRINTDOZENTEXT(c.quantity, kDozenWidth, c.mode, c.yield), c.print) << c.quantity;
  }
}

TEST(Dozens, NegativeUnderOneUnitKeepsItsMinus) {
  // -0.08 is one twelfth below zero: both forms must show the sign.
  EXPECT_EQ(PRINTDOZENTEXT(-0.08), "-0:1");
  // 0.08 is 0.96 of a twelfth, so it rounds to 0:1 and the sign has to come from the quantity, not
  // from the pair.
  EXPECT_EQ(SAYDOZENTEXT(-0.08), "  -0:1 ");
}

TEST(Dozens, ItemModeComesFromTheItemsCategory) {
  // Cleared first because the last two checks rely on categories with no mode set.
  CLEARHOUSEVARS();
  FRACTION[3] = kTwelfths;
  FRACTION[20] = kHundredths;
  // The first two characters of the item code pick the category: 03 and 20 find the modes set
  // above. Category 21 has none and X1 is not a number, so both give tenths.
  EXPECT_EQ(ITEMQTYMODE("030001"), kTwelfths);
  EXPECT_EQ(ITEMQTYMODE("200105"), kHundredths);
  EXPECT_EQ(ITEMQTYMODE("210001"), kTenths);
  EXPECT_EQ(ITEMQTYMODE("X1"), kTenths);
  CLEARHOUSEVARS();
}

std::string cells(int row, int col, int count) {
  std::string text;
  for (int c = col; c < col + count; ++c) text += static_cast<char>(screen::cell(row, c).ch);
  return text;
}

TEST(Dozens, ShownOnTheGridInTheColourAsked) {
  CCOLOUR(1, "W/N");
  // Eight X's under a seven-column field: the last one must survive, which shows that the text
  // stays within its width.
  screen::say(5, 10, "XXXXXXXX");
  SAYDOZEN(-0.5, 5, 10, kDozenWidth, kTwelfths, 12, std::string("GR+/B"));
  EXPECT_EQ(cells(5, 10, 8), "  -0:6 X");
  EXPECT_EQ(screen::cell(5, 13).attr, screen::parseColour("GR+/B"));

  screen::say(6, 10, "XXXXXXXX", "N/W");
  // Column 16 is the seventh column, blank in a tenths text. It must take slot 1, neither the
  // colour asked for nor the N/W that was there.
  SAYDOZEN(5.5, 6, 10, kDozenWidth, kTenths, 12, std::string("B/W"));
  EXPECT_EQ(cells(6, 10, 8), "   5.5 X");
  EXPECT_EQ(screen::cell(6, 16).attr, screen::parseColour("W/N"));  // slot 1 where a second decimal would stand
}

}  // namespace
}  // namespace qv
