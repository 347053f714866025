// The shared code inputs, driven by key scripts.
#include "app/toolkit/FRAME.h"
#include "app/jobs/GETCODES.h"
#include "tests/app/jobs/jobs_fixture.h"

namespace qv {
namespace {

namespace tb = qv::tables;

// A zero becomes blanks of the full width, while 3.5 with two decimals is right-aligned in eight
// characters. A code loses only its leading zero, which turns into a space so that columns still
// line up.
TEST(CodeTexts, BlankNilAndSayCode) {
  EXPECT_EQ(BLANKNIL(0, 8), "        ");
  EXPECT_EQ(BLANKNIL(3.5, 8, 2), "    3.50");
  EXPECT_EQ(SAYCODE("054321"), " 54321");
  EXPECT_EQ(SAYCODE("209999"), "209999");
}

// The inputs are tried against house 200, which has two bars and the default set of categories.
class CodeInputs : public JobsScreenTest {
 protected:
  void SetUp() override {
    JobsScreenTest::SetUp();
    makeHouse("100", 1, 1, {});
    addProducts("100", {{"010001", ""}});
    // House 100 has to exist with its product before this line, because house 200 copies its
    // products from it.
    makeHouse("200", 1, 2, {ProductStart::CopyHouse, "100", LineStart::BlankForClosingStock, 7});
    HOUSE("200");
    HOUSETYPE(2);
    // Tables 3 and 4, the bars and the categories, stay open for the whole test, ready for the
    // inputs that look codes up in them.
    FILEOPEN("200", 3);
    FILEOPEN("200", 4);
  }
};

TEST_F(CodeInputs, HouseNumbers) {
  for (const char* good : {"A00", "100", "001"}) EXPECT_TRUE(VALIDHOUSE(good, 2)) << good;
  // The script is queued before the calls that use it. Each refusal shows a message, which is
  // captured by the snap and dismissed by the Enter.
  keys({"snap bad", "Enter", "snap missing", "Enter"});
  EXPECT_FALSE(VALIDHOUSE("A0 ", 2));
  // 999 is a well-formed number, so it gets past the range check that stops "A0 " and is refused
  // for having no files.
  EXPECT_FALSE(VALIDHOUSE("999", 0));
  EXPECT_NE(snapped("bad").find("Valid range is 000 to 999 or A00 to Z99"), std::string::npos);
  EXPECT_NE(snapped("missing").find("House Number 999 not found on hard disk"), std::string::npos);
  EXPECT_TRUE(VALIDHOUSE("   ", -1));

  keys({"type 200", "Enter"});
  EXPECT_EQ(GETHOUSE(HouseMode::Existing), "200");
  keys({"Esc"});
  // Leaving with Esc gives the word NIL, which cannot be taken for a house number.
  EXPECT_EQ(GETHOUSE(HouseMode::Existing), "NIL");
}

// The house and bar number boxes once read with the cursor a menu had hidden.
TEST_F(CodeInputs, TheTextCursorShowsWhileACodeIsReadAndHidesAgainAfter) {
  std::vector<screen::Cursor> seen;
  // F12 is borrowed as a probe: its action runs while the box is waiting for keys, the only moment
  // at which the reading cursor can be seen. The action refers to a local list, so the earlier one
  // must be put back before the test ends.
  const screen::Action before =
      screen::setKey(screen::key::F12, [&seen] { seen.push_back(screen::cursor()); });
  screen::setCursor(screen::Cursor::Hidden);  // as a menu leaves it
  keys({"F12", "type 200", "Enter"});
  EXPECT_EQ(GETHOUSE(HouseMode::Existing), "200");
  EXPECT_EQ(screen::cursor(), screen::Cursor::Hidden);
  keys({"F12", "type 7", "Enter"});
  EXPECT_EQ(GETBAR(), "07");
  EXPECT_EQ(screen::cursor(), screen::Cursor::Hidden);
  screen::setKey(screen::key::F12, before);
  EXPECT_EQ(seen, (std::vector<screen::Cursor>{screen::Cursor::Normal, screen::Cursor::Normal}));
}

// After the frame the current colour was the house panel's (yellow on red):
// the house and bar boxes and their prompt row were drawn in it.
TEST_F(CodeInputs, TheCodeBoxesAndTheirPromptsKeepTheirOwnColours) {
  BORDERS();
  HEADING("Select House");
  std::vector<screen::Image> shots;
  // The whole screen is saved from inside the read, while the box and its prompt are still drawn.
  const screen::Action before = screen::setKey(screen::key::F12, [&shots] {
    shots.push_back(screen::save(0, 0, MAXROW(), MAXCOL()));
  });
  keys({"F12", "type 200", "Enter"});
  EXPECT_EQ(GETHOUSE(HouseMode::Existing), "200");
  keys({"F12", "type 7", "Enter"});
  EXPECT_EQ(GETBAR(), "07");
  screen::setKey(screen::key::F12, before);
  // This must stop the test if a shot is missing, since the checks below rely on there being one
  // for each box.
  ASSERT_EQ(shots.size(), 2u);
  const screen::Attr panel = screen::parseColour(CCOLOUR(2));
  for (const auto& shot : shots) {
    const int width = shot.right - shot.left + 1;
    // The rows above 3 are left out of the comparison.
    for (int r = 3; r <= MAXROW(); ++r) {
      if (r == STATUSLINE() || r == STATUSLINE() + 1) continue;  // the status lines are the panel's colour
      // Cells are stored row by row, so on a screen 80 wide row 5, column 10 is cell 5 x 80 + 10 =
      // 410.
      for (int c = 0; c < width; ++c)
        EXPECT_FALSE(shot.cells.at(static_cast<std::size_t>(r * width + c)).attr == panel) << r << ":" << c;
    }
    EXPECT_TRUE(shot.cells.at(static_cast<std::size_t>(MAXROW() * width + 1)).attr ==
                screen::parseColour(CCOLOUR(7)));  // the prompt row
  }
}

TEST_F(CodeInputs, Bars) {
  keys({"type 7", "Enter"});
  EXPECT_EQ(GETBAR(), "07");
  // A bar that is not found brings the box back after its message, so the script needs an Esc to
  // leave it, and that answers 99.
  keys({"type 08", "Enter", "snap missing", "Enter", "Esc"});
  EXPECT_EQ(GETBAR(), "99");
  EXPECT_NE(snapped("missing").find("Bar Number 08 Not Found"), std::string::npos);
  // 50 is no bar of this house, but it is accepted when the caller passes 50.
  keys({"type 50", "Enter"});
  EXPECT_EQ(GETBAR(50), "50");
  EXPECT_NE(screen::snapText().find("-50  CELLAR DIFFERENCES"), std::string::npos);
  // With 1 passed, bar 0 is refused and the box asks again, so the 3 that follows is the answer.
  keys({"type 0", "Enter", "snap zero", "Enter", "type 3", "Enter"});
  EXPECT_EQ(GETBAR(1), "03");
  EXPECT_NE(snapped("zero").find("Mainstock/Consolidated selection not valid"), std::string::npos);
  tb::SELECT(3);
  EXPECT_EQ(tb::FIELDC("BAR"), "03");  // the bars table is left on the bar
}

TEST_F(CodeInputs, CategoriesAndItemCodes) {
  keys({"type 5", "Enter"});
  EXPECT_EQ(GETCATEGORY(), "05");
  keys({"type 21", "Enter", "snap refused", "Enter", "Esc"});
  EXPECT_EQ(GETCATEGORY(), "99");
  EXPECT_NE(snapped("refused").find("Valid range for Category is 0 TO 20"), std::string::npos);

  keys({"type 54321", "Enter"});
  // A code always comes back as six characters, so the five typed digits gain a leading zero.
  EXPECT_EQ(GETCODE("Code", 10, 5), "054321");
  keys({"type 209999", "Enter"});
  EXPECT_EQ(GETCODE("Code", 10, 5), "209999");
  ASSERT_TRUE(FILEOPEN("200", 4));
  ASSERT_TRUE(tb::SEEK("20"));
  // Deleting only marks the record. It is SETDELETED(true) that hides it from searches, and so
  // makes category 20 of code 209999 undefined.
  tb::DELETE();
  tb::SETDELETED(true);
  keys({"type 209999", "Enter", "snap nocat", "Enter", "Esc"});
  // Leaving with Esc gives six blanks, the width of a code.
  EXPECT_EQ(GETCODE("Code", 10, 5), std::string(6, ' '));
  EXPECT_NE(snapped("nocat").find("Category Number 20 has not been defined"), std::string::npos);
  // The setting is global to the tables, so it is switched back before the next case.
  tb::SETDELETED(false);
  keys({"type 210000", "Enter", "snap range", "Enter", "Esc"});
  EXPECT_EQ(GETCODE("Code", 10, 5, true), std::string(6, ' '));
  EXPECT_NE(snapped("range").find("Range is 10000 to 209999"), std::string::npos);
}

// The function answers true for a code to be refused. "A " fails on length and "A1" on range,
// while two blanks are let through as no group.
TEST_F(CodeInputs, GroupCodes) {
  keys({"snap short", "Enter", "snap range", "Enter"});
  EXPECT_TRUE(INVALGROUP("A "));
  EXPECT_TRUE(INVALGROUP("A1"));
  EXPECT_NE(snapped("short").find("Must be 2 characters long"), std::string::npos);
  EXPECT_NE(snapped("range").find("Range is AA to ZZ"), std::string::npos);
  EXPECT_FALSE(INVALGROUP("AB"));
  EXPECT_FALSE(INVALGROUP("  "));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

class DescriptionMaster : public JobsScreenTest {};

TEST_F(DescriptionMaster, WithoutAHouseTheLengthIsAskedAndEscCancels) {
  // Down moves to the second length on offer, and N answers the question about copying.
  keys({"snap asked", "Down", "Enter", "N"});  // GP Only (30), then no copy
  ASSERT_TRUE(DESCMAMAKE("MA4"));
  EXPECT_NE(snapped("asked").find("Description Length"), std::string::npos);
  tables::SELECT(1);
  ASSERT_TRUE(tables::USE(DATAPATH("DESCFILE.MA4")));
  EXPECT_EQ(tables::FIELDLEN(tables::FIELDPOS("DESC")), 30);
  tables::CLOSEALL();
  keys({"Esc"});
  // Esc at the length question must end the making before any file is created.
  EXPECT_FALSE(DESCMAMAKE("MA5"));
  EXPECT_FALSE(DATAEXISTS("DESCFILE.MA5"));
}

}  // namespace
}  // namespace qv
