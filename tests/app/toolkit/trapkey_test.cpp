// The key reader: hot keys run inside the wait and never reach the screen,
// clicks on the hot-key texts act as their keys while those are bound, and the
// masks choose what a wait returns.
#include <gtest/gtest.h>

#include "app/shell/INFOMSG.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/TRAPKEY.h"
#include "screen_fixture.h"

namespace qv {
namespace {

using testing::ScreenTest;
namespace key = screen::key;

class TrapKeyTest : public ScreenTest {
 protected:
  int f1 = 0, f5 = 0, f8 = 0;
  void bindHotKeys() {
    screen::setKey(key::F1, [this] { ++f1; });
    screen::setKey(key::F5, [this] { ++f5; });
    screen::setKey(key::F8, [this] { ++f8; });
  }
};

TEST_F(TrapKeyTest, HotKeysRunAndTheWaitGoesOn) {
  bindHotKeys();
  keys({"F5", "F8", "F1", "type a"});
  EXPECT_EQ(TRAPKEY(), 'a');
  EXPECT_EQ(f5, 1);
  EXPECT_EQ(f8, 1);
  EXPECT_EQ(f1, 1);
}

TEST_F(TrapKeyTest, AHotKeyMayWaitForKeysItself) {
  int inner = 0;
  screen::setKey(key::F5, [&] { inner = TRAPKEY(); });
  keys({"F5", "type q", "Enter"});
  EXPECT_EQ(TRAPKEY(), key::Enter);
  EXPECT_EQ(inner, 'q');
}

TEST_F(TrapKeyTest, ClicksOnTheHotKeyTexts) {
  bindHotKeys();
  // Status line 35: "F1 Helpline" at 44-54; hot-key line 36: "F5 Calculator" at
  // 44-57 and the device at 72-98.
  keys({"click 35 44", "click 35 54", "click 36 57", "click 36 72", "click 36 98", "click 36 99"});
  EXPECT_EQ(TRAPKEY(kMaskPresses), key::LeftDown);  // column 99 is past the device text
  EXPECT_EQ(screen::mouseCol(), 99);
  EXPECT_EQ(f1, 2);
  EXPECT_EQ(f5, 1);
  EXPECT_EQ(f8, 2);
}

TEST_F(TrapKeyTest, AnUnboundHotKeyTextIsAnOrdinaryClick) {
  keys({"click 35 50"});
  EXPECT_EQ(TRAPKEY(), key::LeftDown);
  EXPECT_EQ(screen::mouseRow(), 35);
}

// Start-up binds the two information keys as it binds the other hot keys.
TEST_F(TrapKeyTest, InformationKeysShowTheirBoxesAndNeverReachTheScreen) {
  screen::setKey(key::CtrlF10, [] { INFOMESSAGE('M'); });
  screen::setKey(key::CtrlF11, [] { INFOMESSAGE('F'); });
  keys({"Ctrl+F10", "snap status", "Enter", "Ctrl+F11", "snap files", "Enter", "Esc"});
  EXPECT_EQ(TRAPKEY(), key::Esc);
  const auto shows = [](const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(shows(snapped("status"), "Status Information"));
  EXPECT_TRUE(shows(snapped("files"), "File Information"));
}

TEST_F(TrapKeyTest, MasksChooseTheEvents) {
  keys({"rclick 3 3", "type z"});
  EXPECT_EQ(TRAPKEY(kMaskKeysLeft), 'z');  // 130: no right clicks
  keys({"rclick 3 3"});
  EXPECT_EQ(TRAPKEY("SCREEN"), key::RightDown);  // a screen's tag: 170
  keys({"wheel up", "type k"});
  EXPECT_EQ(TRAPKEY(kMaskKeysButtons), 'k');
  keys({"wheel down"});
  EXPECT_EQ(TRAPKEY(), key::WheelDown);
}

TEST_F(TrapKeyTest, PlainReaderRunsNoHotKeys) {
  bindHotKeys();
  EXPECT_EQ(QVINKEY(), 0);  // nothing pending, no wait
  keys({"F5"});
  EXPECT_EQ(QVINKEY(0), key::F5);
  EXPECT_EQ(f5, 0);
  keys({"click 10 10"});  // the press comes back; its release is left out
  EXPECT_EQ(QVINKEY(0), key::LeftDown);
  keys({"type m"});
  EXPECT_EQ(QVINKEY(1.0), 'm');
}

TEST_F(TrapKeyTest, TheWaitKeepsColourAndCursor) {
  screen::setColour("GR+/B");
  screen::setPos(7, 9);
  screen::setKey(key::F5, [] {
    screen::setColour("W/R");
    screen::setPos(1, 1);
  });
  keys({"F5", "Enter"});
  TRAPKEY();
  EXPECT_EQ(screen::colour(), "GR+/B");
  EXPECT_EQ(screen::cursorRow(), 7);
  EXPECT_EQ(screen::cursorCol(), 9);
}

}  // namespace
}  // namespace qv
