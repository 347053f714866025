// The modal read of the pending entry fields, the header date check, and
// message boxes over the frame, on a headless screen.
#include <gtest/gtest.h>

#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "platform/forms/forms.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"
#include "screen_fixture.h"

namespace qv {
namespace {

using testing::ScreenTest;
using windows::Answer;
using windows::Buttons;

// Checks the modal read of pending fields and the parts of the frame drawn around it. The ReadTest
// cases queue two bound fields with addFields, load a key script and call READPROMPT, which
// consumes the queue, so a second read needs the fields added again. What the screen showed during
// the wait is seen through an F12 handler run from the script. The ScreenTest cases draw the frame
// first and then compare cells or whole snaps with what a redraw, a heading or a message box
// should leave.
class ReadTest : public ScreenTest {
 protected:
  std::string name = "     ";
  double amount = 0;
  void addFields() {
    forms::Field a(5, 10, forms::bind(name), "@! XXXXX");
    a.message = "Enter the name";
    forms::add(std::move(a));
    forms::Field b(6, 10, forms::bind(amount, 7, 2), "9999.99");
    b.message = "Enter the amount";
    forms::add(std::move(b));
  }
};

TEST_F(ReadTest, FieldMessagesGoToThePromptRow) {
  addFields();
  captureOnF12();
  // Each F12 comes before its field's typing, so shot 0 holds the wait on the name and shot 1 the
  // wait on the amount.
  keys({"F12", "type ab", "Enter", "F12", "type 12.5", "Enter"});
  screen::setCursor(screen::Cursor::Hidden);
  READPROMPT();
  EXPECT_EQ(trim(shotRow(0, 37)), "Enter the name");
  EXPECT_EQ(trim(shotRow(1, 37)), "Enter the amount");
  EXPECT_EQ(shot(1, 37, 50).attr, slot(7));
  // The "@!" picture turns "ab" into capitals, and the bound string keeps its width of five.
  EXPECT_EQ(name, "AB   ");
  EXPECT_DOUBLE_EQ(amount, 12.5);
  EXPECT_TRUE(forms::updated());
  EXPECT_TRUE(forms::pending().empty());
  EXPECT_EQ(screen::cursor(), screen::Cursor::Hidden);
}

TEST_F(ReadTest, APromptTextReplacesTheMessages) {
  addFields();
  captureOnF12();
  keys({"F12", "Enter", "F12", "Enter"});
  READPROMPT("X Checking");
  EXPECT_EQ(trim(shotRow(0, 37)), "<< Please wait a moment   Checking >>");
  EXPECT_EQ(trim(shotRow(1, 37)), "<< Please wait a moment   Checking >>");
  EXPECT_FALSE(forms::updated());

  addFields();
  PROMPTTHIS("left alone");
  // The F12 binding and the shots taken so far outlive the first read, so this capture is number
  // 2.
  keys({"F12", "Esc"});
  // An empty text is not the same as no argument: it leaves the prompt row as PROMPTTHIS wrote it,
  // without the field messages.
  READPROMPT("");
  EXPECT_EQ(trim(shotRow(2, 37)), "left alone");
  EXPECT_TRUE(forms::pending().empty());
}

TEST_F(ReadTest, TheCursorShowsOnlyWhileFieldsAreRead) {
  addFields();
  // Starting from Hidden makes the check below fail if the handler never runs during the wait.
  screen::Cursor during = screen::Cursor::Hidden;
  screen::setKey(screen::key::F12, [&] { during = screen::cursor(); });
  keys({"F12", "Esc"});
  READPROMPT();
  EXPECT_NE(during, screen::Cursor::Hidden);
  EXPECT_EQ(screen::cursor(), screen::Cursor::Hidden);
}

TEST_F(ScreenTest, HeaderDateRedrawsOnlyWhenTheDayMoves) {
  BORDERS();
  EXPECT_EQ(row(1), " " + headerDateText(Date::today()));
  // The marker overwrites the drawn date, so it survives exactly when CHECKDATE draws nothing.
  screen::say(1, 1, "marker");
  CHECKDATE();  // the same day: nothing is drawn
  EXPECT_EQ(row(1).substr(1, 6), "marker");
  TODAYSDATE(Date::today() - 1);  // midnight passed while waiting
  CHECKDATE();
  EXPECT_EQ(row(1), " " + headerDateText(Date::today()));
  EXPECT_EQ(TODAYSDATE(), Date::today());
  TODAYSDATE(Date::today() - 3);  // the machine slept over several midnights
  screen::say(1, 1, "marker");
  CHECKDATE();
  EXPECT_EQ(row(1), " " + headerDateText(Date::today()));
}

TEST_F(ScreenTest, ColumnHeadingsOnOneAndTwoRows) {
  BORDERS();
  // A heading fills the cells between two starts: 8 and 30 leave columns 9 to 29, 21 cells. The
  // empty entry at 30 only closes the column before it.
  SCREENLINE({{0, "Code"}, {8, "Description", std::string("of item")}, {30, ""}}, false, true);
  // Two-row headings start on row 2, over the rule between the columns' starts.
  EXPECT_EQ(cells(2, 1, 7), centre("Code", 7));
  EXPECT_EQ(cells(2, 9, 21), centre("Description", 21));
  EXPECT_EQ(cells(3, 9, 21), centre("of item", 21));
  EXPECT_EQ(cells(2, 8, 1), "\x97");
  EXPECT_EQ(attr(2, 12), slot(8));
  SCREENLINE({{0, "Code"}, {8, "Name"}, {30, ""}}, false);
  EXPECT_EQ(cells(3, 9, 21), centre("Name", 21));
  // An empty list wipes the heading row.
  SCREENLINE({});
  EXPECT_EQ(row(3), "");
}

// Every box answers Enter with its default button and Esc with No, Cancel or OK,
// and leaves the frame as it was.
TEST_F(ScreenTest, MessageBoxesOverTheFrame) {
  BORDERS();
  HEADING("Questions");
  const std::string before = screen::snapText();
  // Default buttons count from 1, so YesNo with 2 starts on No. A letter such as "c" answers at
  // once, without Enter.
  struct Case { Buttons buttons; int defaultButton; const char* key; Answer answer; } cases[] = {
      {Buttons::YesNo, 2, "Enter", Answer::No},
      {Buttons::YesNo, 1, "Enter", Answer::Yes},
      {Buttons::YesNo, 1, "Esc", Answer::No},
      {Buttons::YesNo, 2, "Left", Answer::Yes},
      {Buttons::Ok, 1, "Esc", Answer::Ok},
      {Buttons::OkCancel, 1, "Esc", Answer::Cancel},
      {Buttons::RetryCancel, 1, "Enter", Answer::Retry},
      {Buttons::RetryCancel, 1, "type c", Answer::Cancel},
      {Buttons::YesNoCancel, 3, "Enter", Answer::Cancel},
      {Buttons::YesNoCancel, 1, "type n", Answer::No},
  };
  for (const auto& c : cases) {
    // Left only moves the choice, here from button 2 to button 1, so Enter must follow to give
    // Yes.
    if (std::string(c.key) == "Left")
      keys({"Left", "Enter"});
    else
      keys({c.key});
    EXPECT_EQ(windows::messageBox("Delete the house?\r\nIts files go too.", "Delete",
                                  c.buttons, windows::Icon::Question, c.defaultButton),
              c.answer)
        << c.key;
    EXPECT_EQ(screen::snapText(), before);
  }
}

}  // namespace
}  // namespace qv
