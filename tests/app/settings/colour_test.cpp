/*
 * Checks how a colour scheme becomes the numbered strings that CCOLOUR returns. DEFSCREEN names a
 * scheme and OBTAINCOLOUR then loads it and fills the slots, falling back to the built-in scheme
 * for an unknown name and to a fresh colour table for a damaged one. SETCOLOURSLOTS fills them
 * directly from a scheme in memory.
 */
#include "app/settings/COLOUR.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/settings/SETGET.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "settings_fixture.h"

namespace qv {
namespace {

class ColourSlots : public SettingsFolderTest {};

TEST_F(ColourSlots, BuiltFromTheSchemeAsTheSlotTableSays) {
  ColourScheme s;
  // Each entry is its own label, so the expected text shows which entry went where; c1 is s[0].
  for (int n = 1; n <= 13; ++n) s[n - 1] = "c" + std::to_string(n);
  SETCOLOURSLOTS(s);
  const char* expected[18] = {
      "c1/c11,c9/c10,c11",  "c2/c1,c9/c10,c11",   "c3/c1,c9/c10,c11",  "c4/c11,c9/c10,c11",
      "c5/c11,c11/c5,c11",  "c11/c5,c9/c10,c11",  "c6/c11,c9/c10,c11", "c7/c11,c9/c10,c11",
      "c8/c11,c9/c10,c11",  "c8*/c11,c9/c10,c11", "c9/c10,c9/c10,c11", "c11/c10,c11/c10,c11",
      "c2/c1,c9/c10,c11",   "c3/c1,c9/c10,c11",   "c12/c11,c9/c10,c11", "c8/c11,c8/c11",
      "c11/c11,c11/c11",    "W/N"};
  for (int n = 1; n <= 18; ++n) EXPECT_EQ(CCOLOUR(n), expected[n - 1]) << "slot " << n;
}

TEST_F(ColourSlots, AnUnknownSchemeNameGivesTheBuiltInColourScheme) {
  DEFSCREEN("NO SUCH SCHEME");
  OBTAINCOLOUR();
  EXPECT_EQ(CCOLOUR(7), "W/N,B+/W,N");  // W on N, enhanced B+ on W, border N
  EXPECT_EQ(CCOLOUR(1), "R/N,B+/W,N");
}

TEST_F(ColourSlots, ANamedSchemeIsReadFromTheColourTable) {
  DEFSCREEN("MONO 2");
  OBTAINCOLOUR();
  EXPECT_EQ(CCOLOUR(7), "W+/W,W+/N,W");
  EXPECT_EQ(screen::colour(), CCOLOUR(7));  // the current colour after loading
  EXPECT_FALSE(tables::USED());             // all tables closed again
  EXPECT_TRUE(TAKESETTINGSNOTICES().empty());
}

TEST_F(ColourSlots, ADamagedColourTableIsPutBackFromTheProgramsCopy) {
  const std::string path = SETTINGS() + "SCREEN.COL";
  // Cut to a few junk bytes before OBTAINCOLOUR reads it; the damaged file must survive under .BAD
  // and exactly one notice must tell of it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "\x03garbage";
  DEFSCREEN("COLOUR 2");
  OBTAINCOLOUR();
  EXPECT_EQ(CCOLOUR(7).substr(0, 5), "W/B,N");  // Colour 2: prompts W on B
  const auto notices = TAKESETTINGSNOTICES();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].text.find("SCREEN.COL.BAD"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(path + ".BAD"));
}

TEST_F(ColourSlots, TheSixteenColoursInKeyOrder) {
  ASSERT_EQ(COLOURCHOICES().size(), 16u);
  EXPECT_STREQ(FINDCOLOUR("RB+")->name, "Lilac");
  EXPECT_EQ(FINDCOLOUR("N+")->key, 'P');
  // An unknown code gives null, so a caller must test the result before using it.
  EXPECT_EQ(FINDCOLOUR("X"), nullptr);
  EXPECT_EQ(FINDCOLOUR("w"), nullptr);  // codes are upper case as stored
  EXPECT_EQ(BUILTINSCHEME(BuiltinScheme::LcdGreyscale)[0], "BG");
}

}  // namespace
}  // namespace qv
