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
  const auto notices = TAKESETTINGSNOTICES();
  ASSERT_EQ(notices.size(), 2u);
  for (const auto& n : notices) EXPECT_EQ(n.text.find("hunter2"), std::string::npos);
  EXPECT_NE(notices[0].text.find("line 5"), std::string::npos);
}

}  // namespace
}  // namespace qv
