// The built program on key scripts: a house with a week of takings backed up
// from Disk Utilities, its tables then damaged, restored from the backup drive,
// and the same surplus read again in the Result Quick View of the opened house.
#include <filesystem>
#include <fstream>

#include "app/entry/LINEVALS.h"
#include "app/jobs/JOBFILES.h"
#include "app/settings/SETGET.h"
#include "platform/tables/tables.h"
#include "tests/app/shell/program_fixture.h"
#include "tests/app/shell/stocked_bar.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
namespace tb = qv::tables;
using testing::ProgramRun;

using testing::ddmmyy;
using testing::stockTheBar;

void expectSurplus(const std::vector<std::string>& quick) {
  const auto row = [&quick](std::size_t r) { return r < quick.size() ? quick[r] : std::string(); };
  EXPECT_NE(row(19).find("80.00"), std::string::npos) << row(19);
  EXPECT_NE(row(20).find("52.60"), std::string::npos) << row(20);
  EXPECT_NE(row(23).find("27.40"), std::string::npos) << row(23);
}

TEST_F(ProgramRun, AHouseBackedUpDamagedAndRestoredShowsItsFiguresAgain) {
  const Date today = Date::today();
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                         "B", "type " + ddmmyy(today - 7), "Enter", "type " + ddmmyy(today), "Enter",
                         "G", "Down", "Down", "Down", "Enter", "Enter", "Esc",  // 4 Daily Inc.VAT
                         "Down", "Down", "Down", "Enter", "Enter",             // an empty product file
                         "Enter", "Esc", "Esc"}),
            0);
  const std::string data = home() + "/.local/share/Quorvel/Data Files/";
  stockTheBar(data);
  // The backup drive: BIOS Compatibility Mode, so a plain folder serves.
  const std::string stick = dir.string() + "/stick/QVSQ Backup Files/";
  fs::create_directories(stick);
  ASSERT_TRUE(tb::USE(settingsFolder() + "DEFAULTS.DAT", "DEFAULTS"));
  ASSERT_TRUE(tb::REPLACE("BACKPATH", stick));
  ASSERT_TRUE(tb::REPLACE("NONINTEL", true));
  ASSERT_TRUE(tb::REPLACE("HARDBACK", true));
  tb::CLOSE();

  const std::vector<std::string> quickView = {"Esc", "Esc", "2", "Q", "snap quick", "Enter", "Esc", "Esc", "Esc"};
  std::vector<std::string> takings = {"1", "type 123", "Enter", "1", "4", "2",
                                      "type 10", "Enter", "type 12.5", "Enter", "type 8", "Enter", "type 9", "Enter",
                                      "type 11", "Enter", "type 14", "Enter", "type 15.5", "Enter", "Enter",
                                      "1", "Enter", "Enter", "Enter",
                                      "F3", "type Wastage", "Enter", "type V", "Enter", "type 5", "Enter",
                                      "type Line cleaning", "Enter", "type P", "Enter", "type 10", "Enter",
                                      "type 00", "Enter", "Esc"};
  takings.insert(takings.end(), quickView.begin(), quickView.end());
  ASSERT_EQ(run("takings", takings), 0);
  expectSurplus(snap("takings", "quick"));

  ASSERT_EQ(run("backup", {"3", "2", "type 123", "Enter", "snap done", "Enter", "Esc", "Esc"}), 0);
  EXPECT_TRUE(shows(snap("backup", "done"), "BACKUP COMPLETE"));
  const std::string archive = stick + "123/123-" + today.dtos() + ".QVB";
  ASSERT_TRUE(fs::exists(archive));
  EXPECT_EQ(std::system(("unzip -tq '" + archive + "' >/dev/null").c_str()), 0);

  // A bad evening: the lines and the takings are lost.
  std::ofstream(data + "TRANFILE.123", std::ios::binary | std::ios::trunc) << "damaged";
  fs::remove(data + "TAKEFILE.123");

  ASSERT_EQ(run("restore", {"3", "1", "type 123", "Enter", "snap exists", "Enter", "snap pick", "Enter",
                            "snap done", "Enter", "Esc", "Esc"}),
            0);
  EXPECT_TRUE(shows(snap("restore", "exists"), "House Number 123 already exists"));
  EXPECT_TRUE(shows(snap("restore", "pick"), today.dmy()));
  EXPECT_TRUE(shows(snap("restore", "done"), "RESTORE COMPLETE."));

  ASSERT_EQ(run("open", {"1", "type 123", "Enter", "2", "Q", "snap quick", "Enter", "Esc", "Esc", "Esc"}), 0);
  expectSurplus(snap("open", "quick"));
}

}  // namespace
}  // namespace qv
