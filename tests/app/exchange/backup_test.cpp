// The job backup: an archive outside tools accept, filed in both backup folders
// with the catalogue, and never at the cost of the house or an earlier archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/exchange/BACKFILE.h"
#include "app/exchange/BACKJOB.h"
#include "platform/zip/zip.h"
#include "tests/app/exchange/backup_fixture.h"
#include "tests/platform/zip/zip_fixture.h"

namespace qv {
namespace {
namespace fs = std::filesystem;
namespace tb = qv::tables;

// Backs up small test houses and checks the archives made as well as the files that must stay as
// they were. The Backup tests build their files, run BACKUPHOUSE and look in the external and
// hard-disk folders, mostly with the unzip and zipinfo commands, so that the archive is not judged
// by the program's own ZIP code alone. Snapshots from houseFiles() and tree() must be taken before
// the run they are compared with. The BackupTexts tests need no house and call the naming, size
// and time functions directly.
class Backup : public BackupTest {};

TEST_F(Backup, FilesTheArchiveAndCatalogueInBothFolders) {
  makeJob("012");
  const auto before = houseFiles("012");
  ASSERT_TRUE(BACKUPHOUSE("012"));
  for (const auto& folder : {external("012"), hard("012")}) {
    SCOPED_TRACE(folder);
    const std::string archive = folder + "012-20240131.QVB";
    std::string out;
    // unzip -t reads every entry against its checksum and exits with 0 only if all of them pass.
    EXPECT_EQ(run("unzip -t " + quoted(archive), &out), 0) << out;
    ASSERT_EQ(run("zipinfo -1 " + quoted(archive), &out), 0) << out;
    // zipinfo -1 prints one name a line in archive order, so the first 13 characters, 12 of name
    // and a newline, show that HOUSEINF comes first.
    EXPECT_EQ(out.substr(0, 13), "HOUSEINF.012\n");
    // A house's index files are left out, unlike those of a master backup.
    EXPECT_EQ(out.find("INDX"), std::string::npos) << out;
    EXPECT_NE(out.find("TRANFILE.012\n"), std::string::npos);
    EXPECT_NE(out.find("PRODFILE.012\n"), std::string::npos);
    ASSERT_TRUE(fs::exists(folder + "HOUSE012.DBF"));
    tb::SELECT(0);
    ASSERT_TRUE(tb::USE(folder + "HOUSE012.DBF"));
    // Compares the 12 letters of the name alone, as a character field is padded to its width.
    EXPECT_EQ(tb::FIELDC("NAME").substr(0, 12), "THE RED LION");
    EXPECT_EQ(tb::FIELDC("HSE"), "012");
    tb::CLOSE();
  }
  EXPECT_TRUE(houseFiles("012") == before);  // only read
  EXPECT_FALSE(fs::exists(data() + "012-20240131.QVB"));  // the scratch archive is gone
  EXPECT_FALSE(fs::exists(data() + "HOUSE012.DBF"));
}

TEST_F(Backup, ASecondBackupOfTheSameDateReplacesTheFirst) {
  makeJob("012");
  ASSERT_TRUE(BACKUPHOUSE("012"));
  // Changes the house, so that the second archive differs from the first.
  addProducts("012", {{"030001", ""}});
  ASSERT_TRUE(BACKUPHOUSE("012"));
  const auto listing = zip::list(external("012") + "012-20240131.QVB");
  ASSERT_EQ(listing.error, 0);
  // The archive is named from the house and its closing date, so an unchanged date must leave a
  // single file. The extension test passes over the catalogue table in the same folder.
  EXPECT_EQ(std::count_if(fs::directory_iterator(external("012")), fs::directory_iterator(), [](const auto& e) {
              return e.path().extension() == ".QVB";
            }),
            1);
}

TEST_F(Backup, AnUnmountedDriveGetsItsBoxAndCancelWritesNothing) {
  // Undoes the fixture's setting, so the backup folder now has to be on a mounted drive.
  NONINTEL(false);
  makeJob("012");
  EXPECT_FALSE(BACKUPHOUSE("012"));  // the folder is no mount point: not ready; Retry/Cancel, Cancel
  const auto shown = jobui::TAKESHOWN();
  EXPECT_TRUE(shownContains(shown, "Backup Media Not Found"));
  EXPECT_TRUE(shownContains(shown, "Insert backup media in drive stick ("));
  // tree() lists folders too, so not even an empty house folder may have been made. It also gives
  // an empty result for a folder that does not exist.
  EXPECT_TRUE(tree(root() + "/stick").empty());
  EXPECT_TRUE(tree(root() + "/hard").empty());
}

// A full disk at each write the backup makes (archive, copies, catalogue): the
// house and the earlier archives of that date in both folders stay as they
// were, and the backup says it did not complete.
TEST_F(Backup, AFullDiskAtAnyWriteKeepsTheHouseAndTheEarlierArchive) {
  makeJob("012");
  ASSERT_TRUE(BACKUPHOUSE("012"));
  // Makes the new archive differ from the earlier one, so the comparisons below can tell them
  // apart.
  addProducts("012", {{"030001", ""}});
  const auto house = houseFiles("012");
  const auto stick = tree(root() + "/stick"), hardDisk = tree(root() + "/hard");
  int n = 1;
  // Round n makes the nth write fail. The loop ends when a backup finishes with fewer than n
  // writes: with 7 writes, rounds 1 to 7 meet the fault and round 8 succeeds.
  for (;; ++n) {
    SCOPED_TRACE("write " + std::to_string(n));
    ziptest::FailingFileSystem failing(n);
    files::setFileSystem(&failing);
    const bool done = BACKUPHOUSE("012");
    // The real file system goes back before anything is checked, and before the failing one is
    // destroyed at the end of the round.
    files::setFileSystem(nullptr);
    if (failing.writes() < n) {
      EXPECT_TRUE(done);
      break;
    }
    EXPECT_TRUE(houseFiles("012") == house);
    // Each archive is either the earlier one or the whole new one.
    for (const auto& [folder, earlier] : {std::pair{external("012"), stick.at("QVSQ Backup Files/012/012-20240131.QVB")},
                                          std::pair{hard("012"), hardDisk.at("012/012-20240131.QVB")}}) {
      const std::string archive = folder + "012-20240131.QVB";
      const std::string now = readFile(archive);
      // Both outcomes are right, as one folder may already have its new copy when a later write
      // fails. What may not be found is a damaged archive.
      EXPECT_TRUE(now == earlier || zip::test(archive) == 0) << archive;
      // A copy cut off halfway must not leave its part file behind.
      EXPECT_FALSE(fs::exists(archive + ".qvpart"));
    }
    EXPECT_FALSE(fs::exists(data() + "012-20240131.QVB"));
    // Ends the test if the backup never gets through, where the loop would otherwise run for ever.
    ASSERT_LT(n, 500);
  }
  // At least the first three writes must have been made to fail, or the loop has proved little.
  EXPECT_GT(n, 3);
}

TEST_F(Backup, ATableLeftHalfWrittenWithADamagedJournalIsNotArchived) {
  makeJob("012");
  std::ofstream(data() + "TRANFILE.012.journal") << "not a journal of this table";
  const auto house = houseFiles("012");
  EXPECT_FALSE(BACKUPHOUSE("012"));
  EXPECT_TRUE(shownContains(jobui::TAKESHOWN(), "TRANFILE.012 was left half-written"));
  // Holds whether the house's folder was never made or was left empty.
  EXPECT_TRUE(tree(root() + "/stick/QVSQ Backup Files/012").empty());
  EXPECT_TRUE(houseFiles("012") == house);
}

TEST_F(Backup, AMasterBackupHoldsEveryFileOfItsCode) {
  // Three files share the code ABC, one of them an index; the file of ABD must stay out of the
  // archive.
  for (const auto& name : {"PRODFILE.ABC", "PRODINDX.ABC", "MASTFILE.ABC"}) std::ofstream(data() + name) << name;
  std::ofstream(data() + "PRODFILE.ABD") << "another master";
  ASSERT_TRUE(BACKUPHOUSE("ABC", true));
  std::string out;
  ASSERT_EQ(run("zipinfo -1 " + quoted(external("ABC") + "ABC-MASTPROD.QVB"), &out), 0) << out;
  // Compares the whole listing, so an extra file or a different order fails too.
  EXPECT_EQ(out, "MASTFILE.ABC\nPRODFILE.ABC\nPRODINDX.ABC\n");
  EXPECT_FALSE(fs::exists(external("ABC") + "HOUSEABC.DBF"));
}

TEST_F(Backup, TheCloudQueueKeepsWhatWasNotSent) {
  // Names ending in .invalid are reserved and never resolve, so the sending fails and the archive
  // has to wait in the queue.
  CLOUDHOST("ftp.example.invalid");
  CLOUDUSER("user");
  CLOUDFOLDER("folder");
  makeJob("012");
  fs::create_directories(root() + "/cloudq");
  std::ofstream(root() + "/cloudq/notes.txt") << "not ours";
  ASSERT_TRUE(BACKUPHOUSE("012"));
  EXPECT_TRUE(fs::exists(root() + "/cloudq/012-20240131.QVB"));
  // The queue folder must be open to its owner alone, mode 0700, even though the test made it
  // beforehand with default permissions.
  EXPECT_EQ(fs::status(root() + "/cloudq").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(CLOUDQUEUENAME("012-20240131.QVB"));
  EXPECT_TRUE(CLOUDQUEUENAME("012-PRODFILE.ABC"));
  EXPECT_TRUE(CLOUDQUEUENAME("MA3-MASTDESC.QVB"));
  EXPECT_FALSE(CLOUDQUEUENAME("notes.txt"));
  // The date has seven digits instead of eight.
  EXPECT_FALSE(CLOUDQUEUENAME("012-2024013.QVB"));
}

TEST(BackupTexts, FreeSpace) {
  // Long figures are cut, not rounded: the first is 114.978 GiB and shows 114.9, and 1023.99 MiB
  // shows "1023." with its bare point. 100 bytes are 0.098 KiB and show as 0.1.
  const std::pair<std::uint64_t, const char*> cases[] = {
      {123456789012ull, "114.9 GiB"},
      {2748779069440ull, "2.500 TiB"},                       // 2.5 TiB
      {static_cast<std::uint64_t>(1023.99 * 1048576), "1023. MiB"},
      {1024ull * 1024, "1.00 MiB"},
      {1536, "1.5 KiB"},
      {100, "0.1 KiB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(SPACETEXT(bytes), text) << bytes;
}

TEST(BackupTexts, ArchiveNames) {
  EXPECT_EQ(JOBARCHIVENAME("012", Date::fromYMD(2024, 1, 31)), "012-20240131.QVB");
  EXPECT_EQ(MASTERARCHIVENAME("ABC"), "ABC-MASTPROD.QVB");
  // This code gets the ending MASTDESC where ABC gets MASTPROD.
  EXPECT_EQ(MASTERARCHIVENAME("MA3"), "MA3-MASTDESC.QVB");
  // A name gives a date only if the house, the extension in either case and eight digits of a real
  // day all fit. 29 February passes for 2024, a leap year, and fails for 2023.
  const std::pair<const char*, std::optional<Date>> cases[] = {
      {"012-20240131.QVB", Date::fromYMD(2024, 1, 31)}, {"012-20240229.qvb", Date::fromYMD(2024, 2, 29)},
      {"012-20230229.QVB", std::nullopt},                {"013-20240131.QVB", std::nullopt},
      {"012-2024013.QVB", std::nullopt},                 {"012-20240131.ZIP", std::nullopt},
      {"012-MASTPROD.QVB", std::nullopt},                {"HOUSE012.DBF", std::nullopt},
  };
  for (const auto& [name, date] : cases) EXPECT_EQ(JOBARCHIVEDATE(name, "012"), date) << name;
}

TEST(BackupTexts, TheNewerWins) {
  const auto at = [](std::time_t t) { return files::FileTime{t, true}; };
  const files::FileTime none;
  struct Case {
    files::FileTime a, b;
    int order;
  };
  // Times up to 2 seconds apart count as equal and 3 seconds decide. A file without a time loses
  // to one that has it, and two without tie.
  const Case cases[] = {
      {at(1000), at(1000), 0}, {at(1002), at(1000), 0},  {at(1000), at(1002), 0},  // FAT keeps 2 s
      {at(1003), at(1000), 1}, {at(1000), at(1003), -1}, {at(1000 + 86400), at(1000), 1},
      {none, at(1000), -1},    {at(1000), none, 1},      {none, none, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NEWERWINS(c.a, c.b), c.order) << c.a.seconds << " " << c.b.seconds;
}

}  // namespace
}  // namespace qv
