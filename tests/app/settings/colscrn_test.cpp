#include "app/shell/COLSCRN.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "settings_fixture.h"

namespace qv {
namespace {

namespace tb = qv::tables;

std::vector<std::string> lines(const std::string& snap) {
  std::vector<std::string> rows;
  for (std::size_t at = 0, nl; (nl = snap.find('\n', at)) != std::string::npos; at = nl + 1)
    rows.push_back(snap.substr(at, nl - at));
  return rows;
}

std::string userField(const char* field) {
  tb::SELECT(1);
  EXPECT_TRUE(tb::USE(SETTINGS() + "SCREEN.COL", "LOOK"));
  std::string value;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    if (tb::FIELDC("COLOURNAME").rfind("USER", 0) == 0) {
      value = tb::FIELDC(field);
      break;
    }
  tb::CLOSE();
  return value;
}

class ColourScreen : public SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    screen::Options options;
    options.device = screen::Device::Headless;
    options.exitOnScriptEnd = false;
    screen::open(options);
    NROWS(38);
    NCOLS(100);
  }
  void TearDown() override {
    screen::close();
    SettingsFolderTest::TearDown();
  }
};

TEST_F(ColourScreen, KeysSetTheUserSchemeAndTheSlotsFollow) {
  // An element holding a code that is not one of the 16 shows NOT DEF.
  tb::SELECT(1);
  ASSERT_TRUE(tb::USE(SETTINGS() + "SCREEN.COL"));
  tb::GOTOP();
  tb::REPLACE("COLOURCL8", "XX");
  tb::CLOSE();

  // Up from the first element wraps to Data Entry Background; C is green.
  // Then down to Menu Borders (the eighth element) and E, red.
  screen::loadScript("Up\ntype c\nDown\nDown\nDown\nDown\nDown\nDown\nDown\nDown\ntype E\nEsc\n");
  SCREENSETTINGS();

  if (std::getenv("QV_SHOW_SNAP")) std::fputs(screen::snapText().c_str(), stderr);
  const auto rows = lines(screen::snapText());
  ASSERT_GT(rows.size(), 22u);
  EXPECT_EQ(rows[4].substr(5, 24), "Main Screen Background..");
  EXPECT_EQ(rows[4].substr(29, 7), "..Black");
  EXPECT_EQ(rows[13].substr(5, 31), "On Screen Data Displays.NOT DEF");
  EXPECT_EQ(rows[15].substr(5, 31), "Data Entry Background.....Green");
  EXPECT_NE(rows[21].find("A=(Black)"), std::string::npos);
  EXPECT_NE(rows[22].find("P=Dk Grey"), std::string::npos);

  EXPECT_EQ(userField("COLOURCL10"), "G  ");
  EXPECT_EQ(userField("COLOURCL12"), "R  ");
  EXPECT_EQ(userField("COLOURCL8"), "XX ");  // kept until given a colour
  EXPECT_EQ(CCOLOUR(15).substr(0, 4), "R/N,");  // menu borders on the background
  EXPECT_EQ(CCOLOUR(11).substr(0, 5), "B+/G,");
}

TEST_F(ColourScreen, APresetLoadsTwelveElements) {
  screen::loadScript("Alt+3\nEsc\n");
  SCREENSETTINGS();
  const ColourScheme& mono1 = BUILTINSCHEME(BuiltinScheme::Mono1);
  for (int n = 1; n <= 12; ++n)
    EXPECT_EQ(trim(userField(("COLOURCL" + std::to_string(n)).c_str())), mono1[n - 1]) << n;
  EXPECT_EQ(CCOLOUR(7).substr(0, 7), "W+/N,N/");  // Mono 1: prompts W+ on N
}

TEST_F(ColourScreen, LeavingRedrawsTheFrameLineBelowTheStatusLine) {
  // The screen blanks the calculator and output-device line for its sample; every menu after it showed that line blank.
  screen::loadScript("Esc\n");
  SCREENSETTINGS();
  const auto rows = lines(screen::snapText());
  ASSERT_GT(rows.size(), static_cast<std::size_t>(STATUSLINE() + 1));
  const std::string below = rows[static_cast<std::size_t>(STATUSLINE() + 1)];
  EXPECT_NE(below.find("F5 Calculator"), std::string::npos) << below;
  EXPECT_NE(below.find("Device:F8"), std::string::npos) << below;
}

}  // namespace
}  // namespace qv
