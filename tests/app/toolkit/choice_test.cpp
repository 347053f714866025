// Pick-list and Yes/No entry fields, driven by key scripts through the headless
// screen and read back from the grid as text.
#include <gtest/gtest.h>

#include "app/settings/SETGET.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/YESNOGET.h"
#include "platform/forms/forms.h"
#include "screen_fixture.h"

namespace qv {
namespace {

using testing::ScreenTest;

class ChoiceFields : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    screen::setColour(CCOLOUR(9));
    captureOnF12();
  }
  void TearDown() override {
    forms::clearPending();
    ScreenTest::TearDown();
  }
  const std::vector<std::string> kinds{"Beer", "Wine", "Spirits"};
  static constexpr int kPromptRow = 37;
};

TEST_F(ChoiceFields, DropDownBoxStaysAboveTheStatusLine) {
  // Row 30 of 38 with six choices: the box would pass STATUSLINE() - 2 = 33.
  const auto b = choiceBoxFor(30, 10, 8, 6);
  EXPECT_EQ(b.top, 26);
  EXPECT_EQ(b.bottom, 33);
  EXPECT_EQ(b.left, 11);
  EXPECT_EQ(b.right, 20);
  // Near the right edge the box moves left to keep its width.
  const auto r = choiceBoxFor(5, 95, 10, 2);
  EXPECT_EQ(r.right, 98);
  EXPECT_EQ(r.left, 87);
  EXPECT_EQ(r.top, 6);
  EXPECT_EQ(r.bottom, 9);
}

TEST_F(ChoiceFields, PickListFieldChoosesFromItsDropDown) {
  std::string kind = "Wine";
  screen::say(5, 2, "Type ");
  forms::add(CHOICEGETNEW(forms::bind(kind), "KIND", kinds, {}, {}, "Select type"));
  EXPECT_EQ(row(5), "  Type Wine");  // no stray bar after the field
  EXPECT_EQ(attr(5, 14), slot(9));
  // Look, open, look, move from "Wine" to "Spirits", take it, look, leave.
  keys({"F12", "Down", "F12", "Down", "Enter", "F12", "Enter"});
  READPROMPT();
  ASSERT_EQ(shotCount(), 3u);
  EXPECT_EQ(shotRow(0, kPromptRow),
            std::string(22, ' ') + "Select type -  [Down Arrow] for choices, [Esc] to cancel");
  EXPECT_NE(shotRow(1, kPromptRow).find("Press [Up/Down Arrow] then [Enter] to select or [Esc] to cancel"),
            std::string::npos);
  EXPECT_EQ(shotRow(1, 7), std::string(9, ' ') + "Beer");  // the list in its box
  EXPECT_EQ(shotRow(1, 8), std::string(9, ' ') + "Wine");
  EXPECT_EQ(shotRow(1, 9), std::string(9, ' ') + "Spirits");
  // The choices in the colour of the text the field sits in, not the frame's.
  EXPECT_EQ(shot(1, 8, 9).attr, screen::parseColour(CCOLOUR(9), screen::Enhanced));  // lit
  EXPECT_EQ(shot(1, 7, 9).attr, screen::parseColour(CCOLOUR(9)));
  EXPECT_EQ(shot(1, 9, 9).attr, screen::parseColour(CCOLOUR(9)));
  EXPECT_EQ(shotRow(2, 5), "  Type Spirits");
  EXPECT_EQ(shotRow(2, 7), "");  // the box is closed
  EXPECT_EQ(kind, "Spirits");
  EXPECT_TRUE(forms::updated());
}

// A long field message once ran the keys past the last column ("... [Esc] t").
TEST_F(ChoiceFields, TheFieldPromptKeepsItsKeysWithinTheRow) {
  const std::string keys = " [Down Arrow] for choices, [Esc] to cancel";
  EXPECT_EQ(FIELDPROMPT("Select type - ", keys), "Select type -  [Down Arrow] for choices, [Esc] to cancel");
  const std::string longMessage =
      "Select the method of entering takings for this house from the list of methods - ";
  const std::string fitted = FIELDPROMPT(longMessage, keys);
  EXPECT_LE(fitted.size(), 100u);
  EXPECT_EQ(fitted, "Select the method of entering takings for this house from" + keys);  // cut at a word
}

TEST_F(ChoiceFields, EscInTheDropDownKeepsTheOldValue) {
  std::string kind = "Cider  ";  // not among the choices: the list opens on the first
  screen::setPos(5, 2);
  forms::add(CHOICEGETNEW(forms::bind(kind), "KIND", kinds));
  keys({"Down", "F12", "Esc", "Enter"});
  READPROMPT();
  ASSERT_EQ(shotCount(), 1u);
  EXPECT_EQ(shot(0, 7, 4).attr, screen::parseColour(CCOLOUR(9), screen::Enhanced));  // "Beer"
  EXPECT_EQ(kind, "Cider  ");
  EXPECT_FALSE(forms::updated());
}

TEST_F(ChoiceFields, PickListFieldRefusesTypingAndOpensOnAClick) {
  std::string kind = "Beer";
  screen::setPos(5, 2);
  forms::add(CHOICEGETNEW(forms::bind(kind), "KIND", kinds));
  const int before = screen::beepCount();
  keys({"type xyz", "click 5 9" /* one column past the field */, "End", "Enter", "F12", "Esc"});
  READPROMPT();
  EXPECT_EQ(screen::beepCount() - before, 3);
  EXPECT_EQ(shotRow(0, 5), "  Spirits");
  EXPECT_EQ(kind, "Beer");  // Esc undid the field
  EXPECT_EQ(row(5), "  Beer");
}

TEST_F(ChoiceFields, YesNoFieldAnswersAndMovesOn) {
  std::string permanent = "No ", print = "Yes", other = "    ";
  screen::setPos(8, 2);
  forms::add(YESNOGETNEW(forms::bind(permanent), "PERM", {}, "Permanent"));
  screen::setPos(9, 2);
  forms::add(YESNOGETNEW(forms::bind(print), "PRINT"));
  forms::add(forms::Field(10, 2, forms::bind(other)));
  const int before = screen::beepCount();
  // "Y" changes the answer and stays; "x" is refused; Enter moves on. Down in
  // a Yes/No field moves to the next field.
  keys({"type Y", "type x", "F12", "Enter", "F12", "Down", "type q", "Enter"});
  READPROMPT();
  EXPECT_EQ(screen::beepCount() - before, 1);
  ASSERT_EQ(shotCount(), 2u);
  EXPECT_EQ(shotRow(0, 8), "  Yes");
  EXPECT_NE(shotRow(0, kPromptRow).find("Permanent  [Y]es, [N]o  or [Esc] to exit"), std::string::npos);
  EXPECT_NE(shotRow(1, kPromptRow).find("Enter [Y]es, [N]o  or [Esc] to exit"), std::string::npos);
  EXPECT_EQ(permanent, "Yes");
  EXPECT_EQ(print, "Yes");
  EXPECT_EQ(other, "q   ");
  EXPECT_TRUE(forms::updated());
}

TEST_F(ChoiceFields, YesNoDoubleClickFlipsAndEscRestores) {
  std::string answer = "Yes";
  screen::setPos(8, 2);
  forms::add(YESNOGETNEW(forms::bind(answer), "ANSWER"));
  keys({"dclick 8 3", "F12", "rclick 8 3" /* ignored */, "PgDn"});
  READPROMPT();
  EXPECT_EQ(shotRow(0, 8), "  No");
  EXPECT_EQ(answer, "No ");

  forms::add(YESNOGETNEW(forms::bind(answer), "ANSWER"));
  keys({"type y", "Esc"});
  READPROMPT();
  EXPECT_EQ(answer, "No ");
}

}  // namespace
}  // namespace qv
