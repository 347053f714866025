// The built program on key scripts: a house with a week of takings backed up
// from Disk Utilities, its tables then damaged, restored from the backup drive,
// and the same surplus read again in the Result Quick View of the opened house.
#include <filesystem>
#include <fstream>

#include "app/products/LINEVALS.h"
#include "app/jobs/JOBFILES.h"
#include "app/settings/SETGET.h"
#include "platform/tables/tables.h"
#include "platform/zip/zip.h"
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

// A colleague's attachment of a house already here for the same period, opened
// from the mail folder: the program asks, imports it on Yes and opens the house.
TEST_F(ProgramRun, AnAttachmentNamedOnTheCommandLineIsAskedImportedAndOpened) {
  const Date today = Date::today();
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                         "B", "type " + ddmmyy(today - 7), "Enter", "type " + ddmmyy(today), "Enter",
                         "G", "Down", "Down", "Down", "Enter", "Enter", "Esc",
                         "Down", "Down", "Down", "Enter", "Enter",
                         "Enter", "Esc", "Esc"}),
            0);
  const std::string data = home() + "/.local/share/Quorvel/Data Files/";
  stockTheBar(data);
  // The colleague's copy: the same house with its bar stocked, sent by mail.
  const std::string mail = dir.string() + "/Mail/QVSQ-OTHER-JB-" + today.dtos() + "-3600.QVB";
  fs::create_directories(dir / "Mail");
  zip::Writer writer;
  ASSERT_EQ(writer.create(mail), 0);
  for (const auto& e : fs::directory_iterator(data)) {
    const std::string name = e.path().filename().string();
    if (zip::matches(name, "HOUSEINF.123") || zip::matches(name, "????FILE.123")) {
      ASSERT_EQ(writer.add(e.path().string(), name), 0);
    }
  }
  ASSERT_EQ(writer.close(), 0);
  fs::remove(data + "TRANFILE.123");  // ours has lost its lines: theirs is what we want

  std::string command = this->command("import", {"snap asked", "Y", "snap list", "Enter", "snap opened", "Esc", "Esc"});
  command.insert(command.find(" >'"), " '" + mail + "'");
  std::system(command.c_str());
  for (const char* name : {"asked", "list", "opened"})
    if (std::getenv("QV_SHOW_SNAPS"))
      for (const auto& line : snap("import", name)) std::fprintf(stderr, "%s|%s\n", name, line.c_str());
  EXPECT_TRUE(shows(snap("import", "asked"), "House 123 received from OTHER"));
  EXPECT_TRUE(shows(snap("import", "list"), "123 " + today.dmy() + " - THE CROWN"));
  // Ours was backed up first, under the period's name, so the import adds none.
  EXPECT_TRUE(shows(snap("import", "list"), "- Extracted - Hard Disk Backup not done - already exists"));
  const std::string ours = home() + "/.local/share/Quorvel/Backup Files/123/123-" + today.dtos() + ".QVB";
  std::string listing;
  FILE* p = ::popen(("zipinfo -1 '" + ours + "'").c_str(), "r");
  ASSERT_NE(p, nullptr);
  for (int c; (c = std::fgetc(p)) != EOF;) listing += static_cast<char>(c);
  EXPECT_EQ(::pclose(p), 0);
  EXPECT_NE(listing.find("HOUSEINF.123"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("TRANFILE.123"), std::string::npos) << listing;
  EXPECT_TRUE(shows(snap("import", "opened"), "Main Menu"));
  EXPECT_TRUE(fs::exists(data + "TRANFILE.123"));
  EXPECT_TRUE(fs::exists(mail));  // the file in the mail folder stays
  EXPECT_FALSE(fs::exists(home() + "/Desktop/" + fs::path(mail).filename().string()));  // the Desktop copy is gone
}

}  // namespace
}  // namespace qv
