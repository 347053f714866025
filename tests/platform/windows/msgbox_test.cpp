/*
 * Checks the message box on a headless screen, both by what it draws and by the answer it returns
 * to scripted input. Drawing is read by letting the box run out of input, which raises ScriptEnd,
 * and taking the last snapshot. Answers are read by queueing keys or clicks before the call, since
 * the box takes them while it waits. The queue outlives a call, so it is cleared before each use.
 */
#include "platform/screen/screen.h"
#include "platform/windows/windows.h"

#include <gtest/gtest.h>

#include <sstream>

namespace sc = qv::screen;
namespace w = qv::windows;
namespace k = qv::screen::key;

namespace {

struct MessageBox : ::testing::Test {
  void SetUp() override {
    sc::Options o;
    o.device = sc::Device::Headless;
    // With this off, running out of input throws ScriptEnd, which shown() needs to get control
    // back.
    o.exitOnScriptEnd = false;
    sc::open(o);
  }
  void TearDown() override { sc::close(); }

  // The box as it stands while it waits: the script runs out inside it.
  static std::string shown(std::string_view text, std::string_view title, w::Buttons b, w::Icon i, int def = 1) {
    sc::clearKeys();
    try {
      w::messageBox(text, title, b, i, def);
    } catch (const sc::ScriptEnd&) {
      std::string s = sc::lastSnap();
      std::istringstream in(s);
      std::string out;
      // Blank rows and indentation are dropped, so the expected text does not depend on where the
      // box is placed.
      for (std::string l; std::getline(in, l);)
        if (l.find_first_not_of(' ') != std::string::npos) out += l.substr(l.find_first_not_of(' ')) + "\n";
      return out;
    }
    return "answered";
  }
};

TEST_F(MessageBox, DrawsTitleIconLinesAndTheFocusedDefaultButton) {
  // Default 2 puts the angle brackets on No. Inside the frame are 58 columns: margin 2, icon 3,
  // gap 2, the longest line's 49, margin 2.
  EXPECT_EQ(shown("Are you sure you want to delete 3 selected items?\r\nThis cannot be undone.", "Confirm Deletion",
                  w::Buttons::YesNo, w::Icon::Question, 2),
            "╔════════════════════ Confirm Deletion ════════════════════╗\n"
            "║                                                          ║\n"
            "║  [?]  Are you sure you want to delete 3 selected items?  ║\n"
            "║       This cannot be undone.                             ║\n"
            "║                                                          ║\n"
            "║                   [ Yes  ]   <  No  >                    ║\n"
            "╚══════════════════════════════════════════════════════════╝\n");  std::string ok = shown("Incorrect Password Entered\r\nPlease try again", "Password Error", w::Buttons::Ok,
                         w::Icon::Exclamation);
  EXPECT_NE(ok.find("[!]  Incorrect Password Entered"), std::string::npos) << ok;
  EXPECT_NE(ok.find("<  OK  >"), std::string::npos) << ok;
}

TEST_F(MessageBox, KeysAndClicksAnswer) {
  using B = w::Buttons;
  using A = w::Answer;
  struct Case {
    B buttons;
    // Counted from 1: ShiftTab from 3 of YesNoCancel goes to 2, so Enter answers No.
    int def;
    std::vector<int> keys;
    A answer;
  } cases[] = {
      {B::YesNo, 2, {k::Enter}, A::No},
      {B::YesNo, 1, {k::Enter}, A::Yes},
      {B::YesNo, 1, {k::Esc}, A::No},
      {B::YesNo, 2, {k::Left, k::Enter}, A::Yes},
      {B::YesNo, 2, {k::Right, k::Enter}, A::Yes},  // wraps round
      {B::YesNo, 1, {k::Tab, k::Space}, A::No},
      {B::YesNo, 2, {'y'}, A::Yes},
      {B::YesNoCancel, 1, {k::Esc}, A::Cancel},
      {B::YesNoCancel, 1, {'n'}, A::No},
      {B::YesNoCancel, 3, {k::ShiftTab, k::Enter}, A::No},
      {B::Ok, 1, {k::Esc}, A::Ok},
      {B::Ok, 1, {'x', 'O'}, A::Ok},
      {B::OkCancel, 1, {'c'}, A::Cancel},
      {B::RetryCancel, 1, {'R'}, A::Retry},
      {B::RetryCancel, 1, {k::Esc}, A::Cancel},
      {B::RetryCancel, 9, {k::Enter}, A::Retry},  // a default out of range is the first button
      {B::YesNo, 1, {k::RightDown}, A::No},
  };
  for (const auto& c : cases) {
    sc::clearKeys();
    for (int key : c.keys) sc::stuff(key);
    EXPECT_EQ(w::messageBox("Question?", "T", c.buttons, w::Icon::Question, c.def), c.answer)
        << static_cast<int>(c.buttons) << " default " << c.def << " first key " << c.keys.front();
  }
}

TEST_F(MessageBox, ClickOnAButtonPressesItAndTheScreenComesBack) {
  sc::say(19, 40, "underneath");
  std::string before = sc::snapText();
  // Called only for its drawing. Yes has the focus by default, so No stands in square brackets, as
  // searched for below.
  shown("Delete?", "", w::Buttons::YesNo, w::Icon::None);
  // Find the "No" button on the drawn box and click it.
  std::istringstream in(sc::lastSnap());
  int row = 0, col = -1;
  for (std::string l; std::getline(in, l); ++row)
    if (auto p = l.find("[  No  ]"); p != std::string::npos) {
      // A byte offset, not a column: the frame's ║ before the button takes three bytes in UTF-8,
      // so this is two past the button's left edge. Adding 2 more for the click still lands within
      // its eight columns.
      col = static_cast<int>(p);
      break;
    }
  ASSERT_GE(col, 0);
  sc::clearKeys();
  sc::stuffMouse(k::LeftDown, row, 3);  // not on a button: ignored
  sc::stuffMouse(k::LeftDown, row, col + 2);
  EXPECT_EQ(w::messageBox("Delete?", "", w::Buttons::YesNo), w::Answer::No);
  EXPECT_EQ(sc::snapText(), before);
}

TEST_F(MessageBox, LongLinesWrapAndTabsExpand) {
  std::string text = "Duplicate transactions found in Bar 01:\r\n\r\nItem Code :\t101234\r\n" + std::string(120, 'w');
  std::string s = shown(text, "Duplicate Transactions Found", w::Buttons::YesNo, w::Icon::Question, 2);
  // The label takes 11 columns and the tab fills up to 16, hence five spaces.
  EXPECT_NE(s.find("Item Code :     101234"), std::string::npos) << s;
  // 85 columns of text fit beside the icon on a 100-column screen.
  EXPECT_NE(s.find(" " + std::string(85, 'w') + " "), std::string::npos) << s;
  // The 120 letters offer no space to break at, so they split at the width, 85 and then 35. The
  // blanks on both sides make each count exact.
  EXPECT_NE(s.find(" " + std::string(35, 'w') + " "), std::string::npos) << s;
}

}  // namespace
