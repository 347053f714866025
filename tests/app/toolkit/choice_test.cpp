// Pick-list and Yes/No entry fields, driven by keys through the headless screen
// and read back from the grid as text.
#include <gtest/gtest.h>

#include <sstream>

#include "app/settings/SETGET.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/YESNOGET.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"

namespace qv {
namespace {

namespace key = screen::key;

struct ChoiceFields : ::testing::Test {
  void SetUp() override {
    RESETSETTINGS();
    NROWS(38);
    NCOLS(100);
    CCOLOUR(3, "W+/B");
    CCOLOUR(7, "GR+/N");
    CCOLOUR(15, "W/B,N/W");
    screen::Options o;
    o.device = screen::Device::Headless;
    o.exitOnScriptEnd = false;
    screen::open(o);
    screen::setColour("W/N,N/W,,,W/N");
    screen::setCursor(screen::Cursor::Normal);
    // F2 takes a picture of the screen wherever the read is waiting.
    screen::setKey(key::F2, [this] { shots.push_back(screen::snapText()); });
    screen::setKey(key::F3, [this] { litAttr = screen::cell(litRow, litCol).attr; });
  }
  void TearDown() override {
    forms::clearPending();
    screen::close();
    RESETSETTINGS();
  }
  static std::string line(const std::string& snap, int row) {
    std::istringstream in(snap);
    std::string text;
    for (int i = 0; i <= row && std::getline(in, text); ++i) {
    }
    return text;
  }
  static std::string line(int row) { return line(screen::snapText(), row); }
  static void keys(std::initializer_list<int> codes) {
    for (int c : codes) screen::stuff(c);
  }
  forms::ReadResult readAll() {
    forms::ReadOptions o;
    o.messages = true;
    o.messageRow = 37;
    o.messageColour = CCOLOUR(7);
    return forms::readPending(o);
  }
  std::vector<std::string> shots;
  int litRow = 0, litCol = 0;  // F3 takes the colour of this cell
  screen::Attr litAttr;
  const std::vector<std::string> kinds{"Beer", "Wine", "Spirits"};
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
  EXPECT_EQ(line(5), "  Type Wine   |");
  EXPECT_EQ(screen::cell(5, 14).attr, screen::parseColour("W+/B"));
  // Open, look, move from "Wine" to "Spirits", take it, look again, leave.
  keys({key::F2, key::Down, key::F2, key::Down, key::Enter, key::F2, key::Enter});
  const auto r = readAll();
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(line(shots[0], 37),
            std::string(22, ' ') + "Select type -  [Down Arrow] for choices, [Esc] to cancel");
  EXPECT_NE(line(shots[1], 37).find("Press [Up/Down Arrow] then [Enter] to select or [Esc] to cancel"),
            std::string::npos);
  EXPECT_EQ(line(shots[1], 7), std::string(9, ' ') + "Beer");  // the box's list
  EXPECT_EQ(line(shots[1], 8), std::string(9, ' ') + "Wine");
  EXPECT_EQ(line(shots[1], 9), std::string(9, ' ') + "Spirits");
  EXPECT_EQ(line(shots[2], 5), "  Type Spirits|");
  EXPECT_EQ(line(shots[2], 7), "");  // the box is closed
  EXPECT_EQ(kind, "Spirits");
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(line(37), "");  // the prompt row is put back
}

TEST_F(ChoiceFields, EscInTheDropDownKeepsTheOldValue) {
  std::string kind = "Cider  ";  // not among the choices: the list opens on the first
  screen::setPos(5, 2);
  forms::add(CHOICEGETNEW(forms::bind(kind), "KIND", kinds));
  litRow = 7;
  litCol = 4;
  keys({key::Down, key::F3, key::Esc, key::Enter});
  const auto r = readAll();
  EXPECT_EQ(litAttr, screen::parseColour("N/W"));  // "Beer" lit
  EXPECT_EQ(kind, "Cider  ");
  EXPECT_FALSE(r.changed);
}

TEST_F(ChoiceFields, PickListFieldRefusesTypingAndOpensOnAClick) {
  std::string kind = "Beer";
  screen::setPos(5, 2);
  forms::add(CHOICEGETNEW(forms::bind(kind), "KIND", kinds));
  const int before = screen::beepCount();
  screen::stuff("xyz");
  screen::stuffMouse(key::LeftDown, 5, 9);  // one column past the field's end
  keys({key::End, key::Enter, key::Esc});
  readAll();
  EXPECT_EQ(screen::beepCount() - before, 3);
  EXPECT_EQ(kind, "Beer");  // "Spirits" came in, and Esc undid the field
  EXPECT_EQ(line(5), "  Beer   |");
}

TEST_F(ChoiceFields, EscAfterAChoiceUndoesTheField) {
  std::string kind = "Beer";
  screen::setPos(5, 2);
  forms::add(CHOICEGETNEW(forms::bind(kind), "KIND", kinds));
  keys({key::Down, key::Down, key::Enter, key::Esc});
  readAll();
  EXPECT_EQ(kind, "Beer");
}

TEST_F(ChoiceFields, YesNoFieldAnswersAndMovesOn) {
  std::string permanent = "No ", print = "Yes";
  std::string other = "    ";
  screen::setPos(8, 2);
  forms::add(YESNOGETNEW(forms::bind(permanent), "PERM", {}, "Permanent"));
  screen::setPos(9, 2);
  forms::add(YESNOGETNEW(forms::bind(print), "PRINT"));
  forms::add(forms::Field(10, 2, forms::bind(other)));
  const int before = screen::beepCount();
  // "Y" changes the answer and stays; "x" is refused; Enter moves on. Down in
  // a Yes/No field moves to the next field.
  keys({'Y', 'x', key::F2, key::Enter, key::F2, key::Down, 'q', key::Enter});
  const auto r = readAll();
  EXPECT_EQ(screen::beepCount() - before, 1);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(line(shots[0], 8), "  Yes");
  EXPECT_NE(line(shots[0], 37).find("Permanent  [Y]es, [N]o  or [Esc] to exit"), std::string::npos);
  EXPECT_NE(line(shots[1], 37).find("Enter [Y]es, [N]o  or [Esc] to exit"), std::string::npos);
  EXPECT_EQ(permanent, "Yes");
  EXPECT_EQ(print, "Yes");
  EXPECT_EQ(other, "q   ");
  EXPECT_TRUE(r.changed);
}

TEST_F(ChoiceFields, YesNoDoubleClickFlipsAndEscRestores) {
  std::string answer = "Yes";
  screen::setPos(8, 2);
  forms::add(YESNOGETNEW(forms::bind(answer), "ANSWER"));
  screen::stuffMouse(key::LeftDouble, 8, 3);
  keys({key::F2});
  screen::stuffMouse(key::RightDown, 8, 3);  // ignored
  keys({key::PgDn});
  readAll();
  EXPECT_EQ(line(shots.at(0), 8), "  No");
  EXPECT_EQ(answer, "No ");

  forms::add(YESNOGETNEW(forms::bind(answer), "ANSWER"));
  keys({'y', key::Esc});
  readAll();
  EXPECT_EQ(answer, "No ");
}

}  // namespace
}  // namespace qv
