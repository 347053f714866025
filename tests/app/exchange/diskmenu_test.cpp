// The Disk Utilities menu and creating a new job through it, driven by a key
// script on the headless screen.
#include <sstream>

#include "app/exchange/DISKMENU.h"
#include "app/settings/COLOUR.h"
#include "platform/screen/screen.h"
#include "tests/app/jobs/jobs_fixture.h"

namespace qv {
namespace {

class DiskMenu : public JobsScreenTest {};

TEST_F(DiskMenu, CreatesANewJobFromItsFourthItem) {
  keys({"snap menu", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
        // The house settings form of the new house: its defaults kept.
        "snap settings", "Esc",
        // Product file: open the list, move to "3  Start with empty Product File", take it.
        "snap products", "Down", "Down", "Down", "Enter", "Enter", "snap done", "Enter", "Esc"});
  DISKMENU();
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_NE(snapped("menu").find("CREATE a New Job"), std::string::npos);
  EXPECT_NE(snapped("menu").find("Backups on Hard Disk"), std::string::npos);
  EXPECT_NE(snapped("settings").find("House Settings"), std::string::npos);
  EXPECT_NE(snapped("products").find("Product File :"), std::string::npos);
  EXPECT_NE(snapped("products").find("Single Bar"), std::string::npos);
  EXPECT_NE(snapped("done").find("Operation Complete - New Job 123 Created - Press any key"), std::string::npos);

  ASSERT_TRUE(FILEOPEN("123", 7));
  EXPECT_EQ(tables::FIELDC("NAME").substr(0, 9), "THE CROWN");
  EXPECT_EQ(tables::FIELDC("LOCATION").substr(0, 13), "MARKET SQUARE");
  tables::CLOSEALL();
  EXPECT_EQ(rows("ALLOFILE.123"), 11);
  EXPECT_EQ(rows("BARSFILE.123"), 1);
}

TEST_F(DiskMenu, AnExistingOrMalformedHouseNumberIsAskedAgain) {
  makeHouse("123", 1, 1, {});
  const std::string before = readFile(data() + "HOUSEINF.123");
  keys({"4", "type 123", "Enter", "Enter", "Enter", "snap exists", "Enter", "Esc", "snap left", "Esc"});
  DISKMENU();
  EXPECT_NE(snapped("exists").find("House Number 123 Already Exists"), std::string::npos);
  EXPECT_EQ(readFile(data() + "HOUSEINF.123"), before);
}

}  // namespace
}  // namespace qv
