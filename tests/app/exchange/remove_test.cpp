// Removing old backups and jobs, the master exchange and the backup drive
// setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/exchange/BACKSET.h"
#include "app/exchange/DELEJOB.h"
#include "app/exchange/MASTUPD.h"
#include "app/exchange/REMHARD.h"
#include "app/settings/DEFAULTS.h"
#include "app/settings/DEFUPDAT.h"
#include "platform/files/files.h"
#include "tests/app/exchange/backup_fixture.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

// Works on real files below root(): put lays out a tree under hard, the functions for removing
// backups, deleting a job, exchanging masters and storing the drive run on it, and the files left
// are compared. names turns full paths back into ones relative to hard, so that expected lists
// don't depend on where the test's folder lies. A test that drives a dialogue queues its keys and
// answers before the call and reads the boxes shown after it.
class Remove : public BackupTest {
 protected:
  void put(const std::string& relative, const std::string& text = "x") {
    const fs::path path = fs::path(root()) / "hard" / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  std::vector<std::string> names(const std::vector<std::string>& paths) const {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(fs::relative(p, root() + "/hard").string());
    return out;
  }
};

TEST_F(Remove, ByDateOnlyJobArchivesBeforeTheCutOffGo) {
  // Each name fails for one reason at most. The cut-off day itself stays, so 20191231 goes and
  // 20200101 doesn't. 013/012-20190131 sits in another house's folder, 2016022 is a digit short,
  // and 20160230 is no date, while 20160229 is one because 2016 was a leap year.
  for (const auto* name : {"012/012-20191231.QVB", "012/012-20200101.QVB", "012/HOUSE012.DBF", "012/PRODFILE.ABC",
                           "ABC/ABC-MASTPROD.QVB", "Ledger012/20190131.zip", "Ledger012/20240131.zip", "Ledger012/012-20190131.QVB",
                           "013/012-20190131.QVB", "013/013-20160229.QVB", "013/013-2016022.QVB", "013/013-20160230.QVB",
                           "01/01-20190101.QVB", "PRODFILE.ABC"})
    put(name);
  const auto old = OLDBACKUPS(HARDBACKDISK(), Date::fromYMD(2020, 1, 1));
  // The comparison is ordered: 012 has to come before 013 in the result.
  EXPECT_EQ(names(old), (std::vector<std::string>{"012/012-20191231.QVB", "013/013-20160229.QVB"}));
}

TEST_F(Remove, ByHouseTheChosenDateGoesAndTheOthersStay) {
  for (const auto* name : {"012/012-20240131.QVB", "012/012-20240430.QVB", "012/HOUSE012.DBF"}) put(name);
  // The house, the list opened and the second date taken, Yes; then Esc twice.
  keys({"type 012", "Enter", "Down", "Down", "Enter", "Enter", "Esc", "Esc"});
  jobui::QUEUEANSWERS({windows::Answer::Yes});
  REMHARDHOUSE();
  EXPECT_TRUE(fs::exists(root() + "/hard/012/012-20240131.QVB"));
  EXPECT_FALSE(fs::exists(root() + "/hard/012/012-20240430.QVB"));
  EXPECT_TRUE(fs::exists(root() + "/hard/012/HOUSE012.DBF"));
  EXPECT_TRUE(shownContains(jobui::TAKESHOWN(), "House Number 012, stock date 30/04/24"));
}

TEST_F(Remove, TheCutOffStartsFiveYearsBack) {
  EXPECT_EQ(REMOVALCUTOFF(Date::fromYMD(2026, 12, 26)), Date::fromYMD(2021, 12, 26));
  // 2023 has no 29 February, so the day drops to the 28th. The next case shows that the reverse
  // isn't done: 28 February 2029 gives the 28th in 2024, not that year's 29th.
  EXPECT_EQ(REMOVALCUTOFF(Date::fromYMD(2028, 2, 29)), Date::fromYMD(2023, 2, 28));
  EXPECT_EQ(REMOVALCUTOFF(Date::fromYMD(2029, 2, 28)), Date::fromYMD(2024, 2, 28));
}

TEST_F(Remove, AFileThatCannotBeDeletedNamesTheSystemsError) {
  std::string message;
  // The result is the system's error number, and the message carries the short name passed second,
  // not the full path.
  EXPECT_EQ(REMOVEBACKUPFILE(root() + "/hard/none.QVB", "012-20240131.QVB", &message), ENOENT);
  EXPECT_NE(message.find("Error deleting file 012-20240131.QVB"), std::string::npos);
  EXPECT_NE(message.find("error 2 (No such file or directory)"), std::string::npos) << message;
}

TEST_F(Remove, DeletingAJobLeavesItsBackupsAndOtherHouses) {
  makeJob("012");
  makeJob("013");
  ASSERT_TRUE(BACKUPHOUSE("012"));
  std::ofstream(data() + "TRANFILE.012.journal") << "a journal";
  // Taken after the backup and before the deletion, so both snapshots show anything the deletion
  // touches beyond house 012.
  const auto backups = tree(root() + "/hard");
  const auto other = houseFiles("013");
  EXPECT_GT(DELETEJOBFILES("012"), 5);
  EXPECT_TRUE(filesWith("012").empty());
  EXPECT_FALSE(fs::exists(data() + "TRANFILE.012.journal"));
  EXPECT_TRUE(houseFiles("013") == other);
  EXPECT_TRUE(tree(root() + "/hard") == backups);
  // A house number with a path in it matches no job, and the count of files deleted is 0.
  EXPECT_EQ(DELETEJOBFILES("../x"), 0);
}

TEST_F(Remove, TheNewerMasterWinsBothWays) {
  makeJob("012");
  ASSERT_TRUE(FILEOPEN("012", 7));
  // Names ABC as the master of house 012, which is what makes the .ABC files below take part. The
  // tables are closed again before MASTERUPDATE works on the files.
  tables::REPLACE("PRODMAST", "ABC");
  tables::CLOSEALL();
  const std::string stick = root() + "/stick/QVSQ Backup Files/";
  fs::create_directories(stick);
  fs::create_directories(HARDBACKDISK());
  // The data folder's product file is newer than the drive's; the drive's
  // settings table newer than the data folder's.
  std::ofstream(data() + "PRODFILE.ABC") << "new products";
  std::ofstream(data() + "PRODINDX.ABC") << "new index";
  std::ofstream(stick + "PRODFILE.ABC") << "old products";
  // Set far back because two files written moments apart could pass for equally old.
  files::setFileTime(stick + "PRODFILE.ABC", 1000000000);
  std::ofstream(stick + "MASTFILE.ABC") << "new settings";
  std::ofstream(data() + "MASTFILE.ABC") << "old settings";
  files::setFileTime(data() + "MASTFILE.ABC", 1000000000);
  MASTERUPDATE("012");
  EXPECT_EQ(readFile(stick + "PRODFILE.ABC"), "new products");
  EXPECT_EQ(readFile(stick + "PRODINDX.ABC"), "new index");
  EXPECT_EQ(readFile(data() + "MASTFILE.ABC"), "new settings");
  EXPECT_EQ(NEWERWINS(data() + "PRODFILE.ABC", stick + "PRODFILE.ABC"), 0);  // the copy keeps its time
  EXPECT_EQ(readFile(HARDBACKDISK() + "PRODFILE.ABC"), "new products");     // hard-disk backups are on

  // A house without a master copies nothing.
  makeJob("013");
  const auto before = tree(stick);
  MASTERUPDATE("013");
  EXPECT_TRUE(tree(stick) == before);
}

TEST_F(Remove, TheBackupDriveIsKeptAsItsFolder) {
  ASSERT_TRUE(DEFAULTUPDATE());
  ASSERT_TRUE(STOREBACKUPDRIVE("/media/ann/STICK", true));
  EXPECT_EQ(BACKDISK(), "/media/ann/STICK/QVSQ Backup Files/");
  EXPECT_EQ(BACKUPDRIVE(), "/media/ann/STICK/");
  EXPECT_TRUE(NONINTEL());
  // Emptied in memory, so that the value checked next can only have come from the stored settings.
  BACKDISK("");
  ASSERT_TRUE(LOADDEFAULTS());
  EXPECT_EQ(BACKDISK(), "/media/ann/STICK/QVSQ Backup Files/");
  // 7 characters and 250 more make a path of 257, which is refused; the drive stored before must
  // stay in force.
  EXPECT_FALSE(STOREBACKUPDRIVE("/media/" + std::string(250, 'x'), false));
  EXPECT_EQ(BACKDISK(), "/media/ann/STICK/QVSQ Backup Files/");
}

}  // namespace
}  // namespace qv
