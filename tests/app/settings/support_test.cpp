/*
 * Checks that LOADSUPPORT reads NAME=value lines from SUPPORT.TXT in the settings folder into the
 * settings store, and gathers the lines it ignores into one notice. Each test writes the file,
 * loads it, then compares the getters and the notice.
 */
#include "app/settings/SUPPORT.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/settings/SETGET.h"
#include "settings_fixture.h"

namespace qv {
namespace {

class SupportSettings : public SettingsFolderTest {};

TEST_F(SupportSettings, ReadFromTheSettingsFolderButNeverThePassword) {
  EXPECT_TRUE(LOADSUPPORT());  // no file: nothing changes
  EXPECT_EQ(SENDERID(), "");
  // Binary mode keeps the mixed line ends as written. The good lines also vary in blanks around
  // the sign and in the case of the name, and the website holds a second equals sign that belongs
  // to its value.
  std::ofstream(SETTINGS() + "SUPPORT.TXT", std::ios::binary)
      << "# support lines\r\n"
         "SENDERID = AB123\r\n"
         "cloudhost=ftp.example.test\n"
         "CWEBSITE=https://support.example.test/a=b\n"
         "CLOUDPWD=hunter2\n"
         "no equals sign here\n";
  EXPECT_TRUE(LOADSUPPORT());
  EXPECT_EQ(SENDERID(), "AB123");
  EXPECT_EQ(CLOUDHOST(), "ftp.example.test");
  EXPECT_EQ(CWEBSITE(), "https://support.example.test/a=b");
  EXPECT_EQ(CLOUDPWD(), "");
  // Both ignored lines are told in one notice.
  const auto notices = TAKESETTINGSNOTICES();
  ASSERT_EQ(notices.size(), 1u);
  // The notice gives line numbers and not the lines' text, so the ignored password does not appear
  // on the screen.
  EXPECT_EQ(notices[0].text.find("hunter2"), std::string::npos);
  EXPECT_NE(notices[0].text.find("2 lines are not support settings"), std::string::npos);
  EXPECT_NE(notices[0].text.find("(lines 5, 6)"), std::string::npos);
}

// A file of junk once gave one box per line at every start.
TEST_F(SupportSettings, ManyBadLinesGiveOneNoticeThatCountsThem) {
  {
    std::ofstream out(SETTINGS() + "SUPPORT.TXT", std::ios::binary);
    out << "SENDERID=AB123\n";
    for (int i = 0; i < 500; ++i) out << "junk line " << i << "\n";
  }
  EXPECT_TRUE(LOADSUPPORT());
  EXPECT_EQ(SENDERID(), "AB123");
  const auto notices = TAKESETTINGSNOTICES();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].text.find("500 lines are not support settings"), std::string::npos);
  EXPECT_NE(notices[0].text.find("(lines 2, 3, 4, 5, 6, ...)"), std::string::npos);
}

}  // namespace
}  // namespace qv
