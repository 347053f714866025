// The configuration backup and restore on real settings tables and real ZIP
// archives: the newest three kept, no password in the archive, record merges
// by key with the installation's own fields kept, images by name into the
// images folder only, hostile and damaged archives refused with nothing changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/exchange/CONFBACK.h"
#include "app/exchange/DISKMENU.h"
#include "app/jobs/MAKEFILE.h"
#include "platform/files/files.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/zip/zip.h"
#include "tests/app/exchange/backup_fixture.h"
#include "tests/platform/zip/zip_fixture.h"

namespace qv {
namespace {
namespace fs = std::filesystem;
namespace tb = qv::tables;

// Takes the settings through backup and restore and reads the tables and images back to see what
// changed. Archives come from BACKUPCONF, from pack(), or from makeRawArchive where the entry
// names must be out of the ordinary. restore() then hands RESTORECONFIG the choice built by
// only(), which is one flag per item at the position of its enum value. Snapshots of the settings
// and images folders, and scratchLeft(), show whether a run left anything behind.
std::vector<bool> only(std::initializer_list<ConfigItem> items) {
  std::vector<bool> chosen(kConfigItems, false);
  for (const auto i : items) chosen[static_cast<std::size_t>(i)] = true;
  return chosen;
}

class Config : public BackupTest {
 protected:
  // The base class must run first, as it prepares the folders used here. Fixing today's date makes
  // every backup in these tests carry the name ConfigBackup 20240104.zip.
  void SetUp() override {
    BackupTest::SetUp();
    IMAGEDISK(root() + "/images/");
    fs::create_directories(IMAGEDISK());
    TODAYSDATE(Date::fromYMD(2024, 1, 4));
    makeDefaults(settings() + "DEFAULTS.DAT", "here", 7);
  }
  std::string configFolder() const { return root() + "/stick/QVSQ Backup Files/Settings/"; }
  // Gives the first leftover name beginning with QVCONFIG, or an empty string, so a failed
  // comparison prints the file that stayed.
  std::string scratchLeft() const {
    for (const auto& e : fs::directory_iterator(settings()))
      if (e.path().filename().string().rfind("QVCONFIG", 0) == 0) return e.path().filename().string();
    return "";
  }
  // Nearly every value depends on `who`, so a field read back later shows whether it came from the
  // installation or from the archive; the window width does so as 800 against 1200.
  static void makeDefaults(const std::string& path, const std::string& who, int pdfDays) {
    tb::SELECT(0);
    ASSERT_TRUE(tb::CREATEFROM(path, TEMPLATEPATH("DEFAMSTR")));
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("BACKPATH", "/media/" + who + "/");
    tb::REPLACE("WINWIDTH", who == "here" ? 800 : 1200);
    tb::REPLACE("USER1", "salt-and-digest-" + who);
    tb::REPLACE("PROTECTED", true);
    tb::REPLACE("NAMELINE1", "company " + who);
    tb::REPLACE("PDFDELETE", pdfDays);
    tb::REPLACE("DISCLAIM1", "disclaimer " + who);
    tb::CLOSE();
  }
  static void makeColours(const std::string& path, const std::vector<std::pair<std::string, std::string>>& schemes) {
    tb::SELECT(0);
    ASSERT_TRUE(tb::CREATEFROM(path, TEMPLATEPATH("SCREMSTR")));
    for (const auto& [name, first] : schemes) {
      tb::APPENDBLANK();
      tb::REPLACE("COLOURNAME", name);
      tb::REPLACE("COLOURCL1", first);
    }
    tb::CLOSE();
  }
  // Keyed by scheme name, so the order of the records does not matter. If a name were stored
  // twice, the later record would be the one returned.
  static std::map<std::string, std::string> colours(const std::string& path) {
    std::map<std::string, std::string> out;
    tb::SELECT(0);
    EXPECT_TRUE(tb::USE(path, "C"));
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) out[trim(tb::FIELDC("COLOURNAME"))] = trim(tb::FIELDC("COLOURCL1"));
    tb::CLOSE();
    return out;
  }
  // Reads the field as trimmed text, so a number compares as "28" and a logical as "T" or "F". It
  // uses EXPECT because ASSERT cannot be used in a function that returns a value.
  static std::string field(const std::string& path, const std::string& name) {
    tb::SELECT(0);
    EXPECT_TRUE(tb::USE(path, "F"));
    const std::string v = trim(tb::FIELDRAW(name));
    tb::CLOSE();
    return v;
  }
  // An archive of files of a folder under their own names.
  static void pack(const std::string& archive, const std::string& folder, const std::vector<std::string>& names) {
    zip::Writer w;
    ASSERT_EQ(w.create(archive), 0);
    for (const auto& n : names) ASSERT_EQ(w.add(folder + n, n), 0);
    // The archive can be read only after a successful close, as a ZIP file ends with its directory
    // of entries.
    ASSERT_EQ(w.close(), 0);
  }
  ConfigRestore restore(const std::string& archive, const std::vector<bool>& chosen) {
    // The callback answers at once with the prepared choice, in place of the question the screen
    // would put.
    return RESTORECONFIG(archive, [&](bool) { return std::optional<std::vector<bool>>(chosen); });
  }
};

TEST_F(Config, TheBackupKeepsTheNewestThreeAndCarriesNoPassword) {
  fs::create_directories(configFolder());
  // Three dated archives, and two names without a date that must neither count towards the three
  // nor be deleted.
  for (const char* name : {"ConfigBackup 20240101.zip", "ConfigBackup 20240102.zip", "ConfigBackup 20240103.zip",
                           "ConfigBackup old.zip", "notes.zip"})
    std::ofstream(configFolder() + name) << "x";
  std::ofstream(IMAGEDISK() + "TITLEPAGE - ACME.jpg") << "jpg";
  std::ofstream(IMAGEDISK() + "LETTERHEAD - ACME.bmp") << "bmp";
  std::ofstream(IMAGEDISK() + "holiday.jpg") << "not ours";
  // Today's archive is the fourth with a date, so the oldest, 20240101, has to go.
  BACKUPCONF();
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(configFolder())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"ConfigBackup 20240102.zip", "ConfigBackup 20240103.zip",
                                            "ConfigBackup 20240104.zip", "ConfigBackup old.zip", "notes.zip"}));
  const std::string archive = configFolder() + "ConfigBackup 20240104.zip";
  std::string listing;
  ASSERT_EQ(run("zipinfo -1 " + quoted(archive), &listing), 0);
  // The images come first and the tables after them. holiday.jpg is left out because its name does
  // not follow the pattern of the other two.
  EXPECT_EQ(listing, "LETTERHEAD - ACME.bmp\nTITLEPAGE - ACME.jpg\nDEFAULTS.DAT\n");
  EXPECT_FALSE(fs::exists(settings() + "ConfigBackup 20240104.zip"));  // the scratch archive is gone
  EXPECT_EQ(scratchLeft(), "");

  // Unpacks the one table beside the settings, where field() can open it; -o overwrites without
  // asking, which would stall the test.
  ASSERT_EQ(run("cd " + quoted(root()) + " && unzip -o -q " + quoted(archive) + " DEFAULTS.DAT"), 0);
  // The password field is blank and the protection flag off in the archive's copy, while ordinary
  // settings such as the disclaimer are carried.
  EXPECT_EQ(field(root() + "/DEFAULTS.DAT", "USER1"), "");
  EXPECT_EQ(field(root() + "/DEFAULTS.DAT", "PROTECTED"), "F");
  EXPECT_EQ(field(root() + "/DEFAULTS.DAT", "DISCLAIM1"), "disclaimer here");
  EXPECT_EQ(field(settings() + "DEFAULTS.DAT", "USER1"), "salt-and-digest-here");  // the installation's own is untouched
}

TEST_F(Config, ASecondBackupOnTheSameDayReplacesTheFirst) {
  BACKUPCONF();
  // Added between the two backups, so finding it in the archive proves that the second one
  // replaced the first.
  std::ofstream(IMAGEDISK() + "SIGNATURE - JB.bmp") << "signature";
  BACKUPCONF();
  EXPECT_EQ(CONFIGARCHIVES(configFolder()), std::vector<std::string>{"ConfigBackup 20240104.zip"});
  std::string listing;
  ASSERT_EQ(run("zipinfo -1 " + quoted(configFolder() + "ConfigBackup 20240104.zip"), &listing), 0);
  EXPECT_NE(listing.find("SIGNATURE - JB.bmp"), std::string::npos);
}

TEST_F(Config, DefaultsAndColoursMergeByKeyAndTheInstallationKeepsItsOwnFields) {
  const std::string from = root() + "/from/";
  fs::create_directories(from);
  makeDefaults(from + "DEFAULTS.DAT", "there", 28);
  // BLUE is in the archive alone, DEFAULT in the installation alone and USER in both, which covers
  // the three cases of a merge by name.
  makeColours(from + "SCREEN.COL", {{"BLUE", "B"}, {"USER", "GR+"}});
  makeColours(settings() + "SCREEN.COL", {{"DEFAULT", "W"}, {"USER", "N"}});
  pack(root() + "/c.zip", from, {"DEFAULTS.DAT", "SCREEN.COL"});

  const ConfigRestore r = restore(root() + "/c.zip", only({ConfigItem::Defaults, ConfigItem::Colours, ConfigItem::Food}));
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.items[0], ItemOutcome::Done);
  EXPECT_EQ(r.items[1], ItemOutcome::Done);
  // Food was chosen but is not in the archive; that is reported for the item and does not stop the
  // others or count as an error.
  EXPECT_EQ(r.items[5], ItemOutcome::NotFound);
  const std::string defaults = settings() + "DEFAULTS.DAT";
  // The PDF days and the disclaimer come from the archive. The backup path, window width,
  // password, protection and company name stay those of this installation.
  EXPECT_EQ(field(defaults, "PDFDELETE"), "28");
  EXPECT_EQ(field(defaults, "DISCLAIM1"), "disclaimer there");
  EXPECT_EQ(field(defaults, "BACKPATH"), "/media/here/");
  EXPECT_EQ(field(defaults, "WINWIDTH"), "800");
  EXPECT_EQ(field(defaults, "USER1"), "salt-and-digest-here");
  EXPECT_EQ(field(defaults, "PROTECTED"), "T");
  EXPECT_EQ(field(defaults, "NAMELINE1"), "company here");
  // BLUE is added, DEFAULT stays, and USER takes the archive's value.
  EXPECT_EQ(colours(settings() + "SCREEN.COL"),
            (std::map<std::string, std::string>{{"BLUE", "B"}, {"DEFAULT", "W"}, {"USER", "GR+"}}));
  EXPECT_EQ(scratchLeft(), "");
}

TEST_F(Config, AFieldThatChangedTypeKeepsTheCurrentValue) {
  const std::string from = root() + "/from/";
  fs::create_directories(from);
  tb::SELECT(0);
  // PDFDELETE is a character field here, while the installation's own table stores a number under
  // that name.
  ASSERT_TRUE(tb::CREATE(from + "DEFAULTS.DAT", {{"PDFDELETE", tb::FieldType::Character, 3, 0},
                                                 {"DISCLAIM1", tb::FieldType::Character, 63, 0}}));
  // CREATE only makes the file, so it has to be opened before a record can be added.
  ASSERT_TRUE(tb::USE(from + "DEFAULTS.DAT", "D"));
  tb::APPENDBLANK();
  tb::REPLACE("PDFDELETE", "60");
  tb::REPLACE("DISCLAIM1", "older version");
  tb::CLOSE();
  pack(root() + "/c.zip", from, {"DEFAULTS.DAT"});
  EXPECT_EQ(restore(root() + "/c.zip", only({ConfigItem::Defaults})).items[0], ItemOutcome::Done);
  // The text "60" is not converted: the current 7 stays. The disclaimer, whose type still agrees,
  // is copied, and the fields this small table lacks do not stop the restore.
  EXPECT_EQ(field(settings() + "DEFAULTS.DAT", "PDFDELETE"), "7");
  EXPECT_EQ(field(settings() + "DEFAULTS.DAT", "DISCLAIM1"), "older version");
}

TEST_F(Config, ImagesGoByNameIntoTheImagesFolderAndYieldsGetTheirIndex) {
  const std::string from = root() + "/from/";
  fs::create_directories(from);
  std::ofstream(from + "TITLEPAGE - ACME.jpg") << "new title";
  // The same image name as in the archive but with another extension, so copying the new file
  // would not overwrite it.
  std::ofstream(IMAGEDISK() + "TITLEPAGE - ACME.bmp") << "old title";
  std::ofstream(IMAGEDISK() + "QR - KEEP.bmp") << "kept";
  tb::SELECT(0);
  ASSERT_TRUE(tb::CREATEFROM(from + "YIELDS.DAT", TEMPLATEPATH("YIELMSTR")));
  tb::APPENDBLANK();
  tb::REPLACE("GROUP", "01");
  tb::REPLACE("SIZE", " 70");
  tb::CLOSE();
  pack(root() + "/c.zip", from, {"TITLEPAGE - ACME.jpg", "YIELDS.DAT"});

  const ConfigRestore r = restore(root() + "/c.zip", only({ConfigItem::Images, ConfigItem::Yields}));
  EXPECT_TRUE(r.hadImages);  // title-page images alone offer the item
  EXPECT_EQ(r.items[3], ItemOutcome::Done);
  EXPECT_EQ(r.items[6], ItemOutcome::Done);
  EXPECT_EQ(readFile(IMAGEDISK() + "TITLEPAGE - ACME.jpg"), "new title");
  // The old .bmp must go once the .jpg is in, or one name would have two images.
  EXPECT_FALSE(fs::exists(IMAGEDISK() + "TITLEPAGE - ACME.bmp"));
  // An image the archive does not hold is left alone.
  EXPECT_EQ(readFile(IMAGEDISK() + "QR - KEEP.bmp"), "kept");
  // The archive held no index, so the restore must have built this one.
  EXPECT_TRUE(fs::exists(settings() + "YIELDS.NTX"));
  tb::SELECT(0);
  ASSERT_TRUE(tb::USE(settings() + "YIELDS.DAT", "Y"));
  EXPECT_EQ(tb::LASTREC(), 1);
  tb::CLOSE();
}

TEST_F(Config, HostileOrDamagedArchivesChangeNothing) {
  // Taken once for all the cases: each must leave the folders exactly as they were, so a change
  // made by one would show in the later ones too.
  const auto before = tree(settings());
  const auto images = tree(IMAGEDISK());
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const std::vector<Case> cases = {
      {"climbs out", [](const std::string& a) { ziptest::makeRawArchive(a, {{"../DEFAULTS.DAT", "x"}}); }},
      {"absolute", [](const std::string& a) { ziptest::makeRawArchive(a, {{"/tmp/DEFAULTS.DAT", "x"}}); }},
      {"backslashes", [](const std::string& a) { ziptest::makeRawArchive(a, {{"a\\..\\DEFAULTS.DAT", "x"}}); }},
      {"a link", [](const std::string& a) { ziptest::makeRawArchive(a, {{"DEFAULTS.DAT", "/etc/passwd", true}}); }},
      {"cut short", [this](const std::string& a) {
         BACKUPCONF();
         const std::string whole = readFile(configFolder() + "ConfigBackup 20240104.zip");
         // Half an archive has lost the directory at its end, by which a ZIP reader finds the
         // entries.
         std::ofstream(a, std::ios::binary) << whole.substr(0, whole.size() / 2);
       }},
  };
  for (const auto& c : cases) {
    const std::string archive = root() + "/hostile.zip";
    c.make(archive);
    // Every item is chosen, so nothing can stay unchanged merely because it was not asked for.
    const ConfigRestore r = restore(archive, std::vector<bool>(kConfigItems, true));
    EXPECT_NE(r.error, "") << c.what;
    EXPECT_EQ(scratchLeft(), "") << c.what;
    EXPECT_TRUE(tree(settings()) == before) << c.what;
    EXPECT_TRUE(tree(IMAGEDISK()) == images) << c.what;
    // An entry beginning with "../", unpacked in a folder directly below root(), would land here.
    EXPECT_FALSE(fs::exists(root() + "/DEFAULTS.DAT")) << c.what;
  }
}

TEST_F(Config, AFullDiskDuringTheRestoreLeavesTheImagesAsTheyWere) {
  const std::string from = root() + "/from/";
  fs::create_directories(from);
  std::ofstream(from + "LETTERHEAD - ACME.bmp") << std::string(50000, 'n');
  // Far shorter than the 50000 bytes that replace it, so a partly written new image could not be
  // mistaken for the old one.
  std::ofstream(IMAGEDISK() + "LETTERHEAD - ACME.bmp") << "old letterhead";
  pack(root() + "/c.zip", from, {"LETTERHEAD - ACME.bmp"});
  for (int failAt = 1; failAt <= 3; ++failAt) {
    ziptest::FailingFileSystem full(failAt);
    files::setFileSystem(&full);
    const ConfigRestore r = restore(root() + "/c.zip", only({ConfigItem::Images}));
    files::setFileSystem(nullptr);
    // Accepts an error for the whole restore, a failure of the image item, or a run that finished
    // before reaching the write that was to fail.
    EXPECT_TRUE(!r.error.empty() || r.items[3] == ItemOutcome::Failed || full.writes() < failAt) << failAt;
    // The old letterhead is required only if the fault was really met; otherwise the new one may
    // rightly be in place.
    if (full.writes() >= failAt) {
      EXPECT_EQ(readFile(IMAGEDISK() + "LETTERHEAD - ACME.bmp"), "old letterhead") << failAt;
    }
    EXPECT_EQ(scratchLeft(), "") << failAt;
  }
}

TEST_F(Config, TheRestoreScreenOffersTheItemsAndRestoresTheOnesChosen) {
  makeColours(settings() + "SCREEN.COL", {{"USER", "N"}});
  BACKUPCONF();
  makeDefaults(settings() + "DEFAULTS.DAT", "here", 60);  // changed since the backup
  makeColours(settings() + "SCREEN.COL", {{"USER", "W"}});
  // The fixture keeps boxes quiet; here the screen itself has to take the keys.
  jobui::SETQUIET(false);
  // The Y goes to the first item, Default Settings, which the snap shows as No beforehand. The
  // other items keep their No, and PgDn goes on to the restore.
  keys({"8", "2", "snap choose", "type Y", "PgDn", "snap done", "Enter", "Esc", "Esc"});
  DISKMENU();
  const std::string choose = snapped("choose"), done = snapped("done");
  EXPECT_NE(choose.find("Backup Dated 04/01/24"), std::string::npos) << choose;
  EXPECT_NE(choose.find("Default Settings No"), std::string::npos) << choose;
  // No images were put in the folder, so the archive has none and the item cannot be chosen.
  EXPECT_NE(choose.find("Letterhead, Title Page and Signature Images N/A"), std::string::npos) << choose;
  EXPECT_NE(done.find("RESTORE COMPLETE"), std::string::npos) << done;
  // The backup held 7 and the table was changed to 60 afterwards, so 7 shows that the restore took
  // effect.
  EXPECT_EQ(field(settings() + "DEFAULTS.DAT", "PDFDELETE"), "7");  // restored
  // The archive holds N for this scheme, yet the later W stays.
  EXPECT_EQ(colours(settings() + "SCREEN.COL"), (std::map<std::string, std::string>{{"USER", "W"}}));  // not chosen
  EXPECT_EQ(scratchLeft(), "");
}

}  // namespace
}  // namespace qv
