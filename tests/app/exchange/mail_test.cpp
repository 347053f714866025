// Job attachments on real houses and real archives read back with zipinfo: one
// set of a master shared by two houses, missing houses and blank fields, the
// sender id, a failed write that leaves no archive and opens nothing, and the
// Disk Utilities screen driven by keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/exchange/DISKMENU.h"
#include "app/exchange/MAILMENU.h"
#include "app/settings/SENDERID.h"
#include "platform/files/files.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"
#include "tests/app/exchange/backup_fixture.h"
#include "tests/platform/zip/zip_fixture.h"

namespace qv {
namespace {
namespace fs = std::filesystem;
namespace tb = qv::tables;

// Builds job attachments from small test houses and checks the archives by listing them. Set-up
// points the attachment folder into the test's own root, fixes the sender id so that names can be
// foretold, and swaps the system opener for a script that logs its argument. Most tests then make
// houses, call MAKEATTACHMENT directly and compare its result with the folder, while the last goes
// through the screen by keys. The opener is a setting outside the fixture, so the old one is kept
// and put back before the base class clears up.
class Mail : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    ATTACHLOCATION(root() + "/attach/");
    fs::create_directories(ATTACHLOCATION());
    SENDERID("QV123");
    // An opener that notes what it was asked to open.
    const std::string script = root() + "/opener.sh";
    std::ofstream(script) << "#!/bin/sh\necho \"$1\" >> '" << root() << "/opened.txt'\n";
    fs::permissions(script, fs::perms::owner_all);
    oldOpener_ = windows::setOpener(script);
  }
  void TearDown() override {
    windows::setOpener(oldOpener_);
    BackupTest::TearDown();
  }
  // Writes the master's code into the house's own record. An ASSERT here leaves just this helper,
  // so the calling test runs on after a failure.
  void linkMaster(const std::string& house, const std::string& code) {
    ASSERT_TRUE(FILEOPEN(house, 7));
    ASSERT_TRUE(tb::REPLACE("PRODMAST", code));
    tb::CLOSEALL();
  }
  std::string opened() const {
    // The opener runs apart: wait (at most 10 seconds) for its whole line.
    std::string text;
    for (int i = 0; i < 500 && (text = readFile(root() + "/opened.txt")).find('\n') == std::string::npos; ++i)
      ::usleep(20000);
    return text;
  }
  // zipinfo -1 prints one name to a line in archive order, so comparing the whole string checks
  // order as well as contents.
  std::string zipList(const std::string& archive) {
    std::string listing;
    EXPECT_EQ(run("zipinfo -1 " + quoted(archive), &listing), 0);
    return listing;
  }
  std::string oldOpener_;
};

TEST_F(Mail, TwoHousesOnOneMasterCarryOneSetAndMissingHousesAreLeftOut) {
  makeJob("012");
  makeJob("013");
  linkMaster("012", "ABC");
  linkMaster("013", "ABC");
  for (const char* f : {"MASTFILE.ABC", "PRODFILE.ABC", "PRODINDX.ABC"}) std::ofstream(data() + f) << f;
  // Fields of blanks give no entry: of these twenty, the three filled ones make three houses.
  std::vector<std::string> fields(20, "   ");
  fields[0] = "012";
  fields[2] = "099";  // no such house
  fields[6] = "013";
  const Attachment a = MAKEATTACHMENT("jb", fields, Date::fromYMD(2024, 1, 31), 3600);
  ASSERT_EQ(a.error, "");
  EXPECT_EQ(a.name, "QVSQ-QV123-JB-20240131-3600.QVB");
  ASSERT_EQ(a.houses.size(), 3u);
  // The field number counts from 1, so fields[2] is reported as 3.
  EXPECT_EQ(a.houses[1].field, 3);
  EXPECT_FALSE(a.houses[1].found);
  EXPECT_EQ(a.houses[0].masters, std::vector<std::string>{"Prod Master ABC"});
  // House 013 has the same master, but the set is already listed under 012.
  EXPECT_TRUE(a.houses[2].masters.empty());

  // The master's three files come straight after the first house's HOUSEINF, before the rest of
  // that house. The loop below skips HOUSEINF.012 because it is already written here.
  std::string expected = "HOUSEINF.012\nMASTFILE.ABC\nPRODFILE.ABC\nPRODINDX.ABC\n";
  for (const auto& n : JOBARCHIVEFILES("012"))
    if (n != "HOUSEINF.012") expected += n + "\n";
  for (const auto& n : JOBARCHIVEFILES("013")) expected += n + "\n";
  EXPECT_EQ(zipList(ATTACHLOCATION() + a.name), expected);
  // The houses' own indexes are not sent, though the master's PRODINDX is.
  EXPECT_EQ(expected.find("INDX.012"), std::string::npos);
}

TEST_F(Mail, AMasterMissingFromTheDataFolderIsLeftOut) {
  makeJob("012");
  linkMaster("012", "XYZ");
  const Attachment a = MAKEATTACHMENT("JB", {"012"}, Date::fromYMD(2024, 1, 31), 5);
  ASSERT_EQ(a.error, "");
  EXPECT_EQ(zipList(ATTACHLOCATION() + a.name).find("XYZ"), std::string::npos);
}

TEST_F(Mail, TheSenderIdIsCheckedOrMadeOnceAndKeptInTheSettingsFolder) {
  makeJob("012");
  // In turn: small letters, four characters, a hyphen, six characters.
  for (const char* bad : {"qv123", "QV12", "QV-23", "QV1234"}) {
    SENDERID(bad);
    const Attachment a = MAKEATTACHMENT("JB", {"012"}, Date::fromYMD(2024, 1, 31), 5);
    EXPECT_NE(a.error.find("must be five capital letters or digits"), std::string::npos) << bad;
  }
  EXPECT_TRUE(fs::is_empty(ATTACHLOCATION()));

  SENDERID("");
  const std::string made = OWNSENDERID();
  EXPECT_TRUE(SENDERIDOK(made)) << made;
  EXPECT_EQ(readFile(settings() + "SENDERID.TXT"), made + "\n");
  SENDERID("");
  EXPECT_EQ(OWNSENDERID(), made);  // made once
  const Attachment a = MAKEATTACHMENT("JB", {"012"}, Date::fromYMD(2024, 1, 31), 5);
  EXPECT_EQ(a.name, "QVSQ-" + made + "-JB-20240131-5.QVB");
}

TEST_F(Mail, AFailedWriteLeavesNoAttachmentAndOpensNothing) {
  makeJob("012");
  for (int failAt : {1, 3}) {
    ziptest::FailingFileSystem full(failAt);
    files::setFileSystem(&full);
    const Attachment a = MAKEATTACHMENT("JB", {"012"}, Date::fromYMD(2024, 1, 31), 5);
    // The failing file system is a local of this loop, so it must be taken out before it goes out
    // of scope.
    files::setFileSystem(nullptr);
    EXPECT_NE(a.error.find("UNABLE TO ADD FILES TO SEND"), std::string::npos) << a.error;
    EXPECT_TRUE(fs::is_empty(ATTACHLOCATION())) << failAt;
  }
}

TEST_F(Mail, TheScreenMakesTheAttachmentAndOpensItsFolder) {
  makeJob("012");
  keys({"7", "type JB", "Enter", "type 012", "PgDn", "snap done", "Enter", "Esc"});
  jobui::SETQUIET(false);
  DISKMENU();
  const std::string done = snapped("done");
  EXPECT_NE(done.find("012..OK"), std::string::npos) << done;
  // No date is typed on the screen, so the check stops before the part of the name that changes
  // from run to run.
  EXPECT_NE(done.find("Name : QVSQ-QV123-JB-"), std::string::npos) << done;
  // The opener is handed the folder, not the archive in it.
  EXPECT_EQ(opened(), ATTACHLOCATION() + "\n");
  int archives = 0;
  for (const auto& e : fs::directory_iterator(ATTACHLOCATION())) archives += e.path().extension() == ".QVB";
  EXPECT_EQ(archives, 1);
}

}  // namespace
}  // namespace qv
