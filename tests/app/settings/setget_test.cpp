/*
 * Checks the settings store through its get-and-set calls: a call without a value reads, and a
 * call with one stores it and answers what was held before. Most of the rules sit in one table
 * whose rows are run in turn, each from a store put back to its defaults. The other tests cover
 * what does not fit a row: a choice that depends on the disk, computed values, the clock and
 * refused indexes.
 */
#include "app/settings/SETGET.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "settings_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// One row per setter case: what to store, what the call must answer, and what the
// getter answers afterwards.
struct SetterCase {
  const char* what;
  std::function<std::string()> store;  // performs the store, answers the call's result
  std::string answered;
  std::function<std::string()> read;
  std::string heldAfter;
};

std::string str(int v) { return std::to_string(v); }
// One letter for a flag lets a row join two of them into one text, as in "FF" for sets 1 and 2.
std::string str(bool v) { return v ? "T" : "F"; }

class SetterContract : public SettingsTest {};

TEST_F(SetterContract, AnswersThePreviousValueAndAppliesItsRule) {
  // Expected paths are built from the fixture's folder, since its name differs from run to run.
  const std::string appData = home() + "/data";  // XDG_DATA_HOME of the fixture
  const SetterCase cases[] = {
      {"PRINTDEVICE after start answers the default", [] { return PRINTDEVICE("PDF"); }, "PRE",
       [] { return PRINTDEVICE(); }, "PDF"},
      {"indexed: element answers its own previous value", [] { return CPAPER(2, "LTR"); }, "A4",
       [] { return CPAPER(1) + "," + CPAPER(2); }, "A4,LTR"},
      {"two indexes for CNAME", [] { return CNAME(3, 2, "Line"); }, "",
       [] { return CNAME(3, 2) + "|" + CNAME(3, 1) + "|" + CNAME(2, 2); }, "Line||"},
      {"FULLRESACTIVE defaults: set 1 on, others off", [] { return str(FULLRESACTIVE(1, false)); },
       "T", [] { return str(FULLRESACTIVE(1)) + str(FULLRESACTIVE(2)); }, "FF"},
      {"DEFSTARTDAY keeps 9 but answers 1", [] { return str(DEFSTARTDAY(9)); }, "1",
       [] { return str(DEFSTARTDAY()); }, "1"},
      {"DEFSTARTDAY answers the held 9 as previous value", [] {
         // The first store leaves 9 in place although a plain read would answer 1; the second
         // store's answer brings the raw 9 to light.
         DEFSTARTDAY(9);
         return str(DEFSTARTDAY(3));
       },
       "9", [] { return str(DEFSTARTDAY()); }, "3"},
      {"STARTDAY 0 answers 1", [] { return str(STARTDAY(0)); }, "1", [] { return str(STARTDAY()); },
       "1"},
      {"FULLDESC is trimmed on storing", [] { return FULLDESC(4, "  Monthly set  "); }, "",
       [] { return "[" + FULLDESC(4) + "]"; }, "[Monthly set]"},
      {"a blank SETTINGS installs the default under APPDATA()", [] {
         // A blank APPDATA takes its value from the environment, which gives the blank SETTINGS
         // after it a base to build its default on.
         APPDATA("");
         return SETTINGS("   ");
       },
       "",
       [] { return SETTINGS(); }, appData + "/Quorvel/Settings/"},
      {"a folder without a slash gets one", [] { return SETTINGS("/srv/qv"); }, "",
       [] { return SETTINGS(); }, "/srv/qv/"},
      {"a folder with a slash is kept as given", [] { return DATADISK(" /srv/x/"); }, "",
       [] { return DATADISK(); }, " /srv/x/"},
      {"a blank APPDATA re-reads the environment and answers it", [] { return APPDATA(""); },
       appData, [] { return APPDATA(); }, appData},
      {"APPDATA with a path answers the previous value, no slash added", [] {
         APPDATA("");
         return APPDATA("/opt/appdata");
       },
       appData, [] { return APPDATA(); }, "/opt/appdata"},
      {"PROGRAMFILES blank reads $PROGRAMFILES without its slash", [] { return PROGRAMFILES(" "); },
       "/opt/quorvel", [] { return PROGDISK(""); }, ""},
      {"PROGDISK is the prefix when it has no share/quorvel", [] {
         // PROGDISK derives from PROGRAMFILES, so the prefix is read from the environment first;
         // the last call then reads the result, with its slash put back.
         PROGRAMFILES("");
         PROGDISK("");
         return PROGDISK();
       },
       "/opt/quorvel/", [] { return PROGDISK(); }, "/opt/quorvel/"},
      {"HARDBACKDISK without OneDrive is under the application data", [] {
         // The fresh home has no OneDrive folder, so the choice falls to the application data; the
         // next test makes that folder and gets the other answer.
         APPDATA("");
         return HARDBACKDISK("");
       },
       "", [] { return HARDBACKDISK(); }, appData + "/Quorvel/Backup Files/"},
      {"BACKDISK starts as A:/ and a blank restores it", [] { return BACKDISK("E:/QVSQ Backup Files"); },
       "A:/", [] {
         // The reader stores a blank before it reads, so what it sees is the restored default and
         // not the E: path stored by the row.
         BACKDISK("");
         return BACKDISK();
       },
       "A:/"},
      {"PDFLOCATION has no folder rule", [] { return PDFLOCATION("/tmp/r"); }, "",
       [] { return PDFLOCATION(); }, "/tmp/r"},
      {"HOUSE starts as three blanks", [] { return HOUSE("123"); }, "   ", [] { return HOUSE(); },
       "123"},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the reset a row would answer the value left by the row before it, and the expected
    // previous values would depend on the order of the table.
    RESETSETTINGS();
    // The store has to be a statement of its own ahead of the read, because heldAfter describes
    // the state it leaves.
    EXPECT_EQ(c.store(), c.answered);
    EXPECT_EQ(c.read(), c.heldAfter);
  }
}

TEST_F(SetterContract, HardBackupFolderPrefersOneDrive) {
  // The folder must exist before HARDBACKDISK is given its blank, as that call is where OneDrive
  // is chosen.
  fs::create_directories(home() + "/OneDrive");
  APPDATA("");
  HARDBACKDISK("");
  EXPECT_EQ(HARDBACKDISK(), home() + "/OneDrive/QVSQ Backup Files/");
}

TEST_F(SetterContract, ComputedAndConstantValues) {
  EXPECT_DOUBLE_EQ(TAX2(), 117.5);
  // The status line is three less than the row count for 38, 36 and 30 rows, but two less for 25,
  // which gives 23 and not 22.
  for (auto [rows, status] : {std::pair{38, 35}, {30, 27}, {25, 23}, {36, 33}}) {
    NROWS(rows);
    EXPECT_EQ(STATUSLINE(), status) << rows << " rows";
  }
  EXPECT_EQ(QV_VERSION() + "." + QVBUILD(), "4.40.33");
  EXPECT_DOUBLE_EQ(FILEVER(), 2.97);
  // The pound sign is held as the single Latin-1 byte, not as the two bytes of UTF-8.
  EXPECT_EQ(DEFCURRENCY(), "\xA3");
  EXPECT_EQ(KEYDEFNAMES(), "RN_BELTA");
}

TEST_F(SetterContract, TodaysDateFollowsTheClockUntilStored) {
  EXPECT_EQ(TODAYSDATE(), Date::today());
  // A date long past cannot be mistaken for the clock's, so the reads below show which of the two
  // was answered.
  const Date sentinel = Date::fromYMD(1980, 1, 31);
  // Nothing has been stored yet, so the previous value is still the clock's date; from here on the
  // stored date is answered.
  EXPECT_EQ(TODAYSDATE(sentinel), Date::today());
  EXPECT_EQ(TODAYSDATE(), sentinel);
  EXPECT_EQ(TODAYSDATE(Date::fromYMD(2024, 3, 1)), sentinel);
}

TEST_F(SetterContract, IndexesOutsideTheirBoundsAreRefused) {
  // Indexes count from 1: CCOLOUR takes 1 to 18, so both 0 and 19 are refused. CNAME checks its
  // two indexes separately, when storing as well as when reading.
  EXPECT_THROW(CCOLOUR(0), std::out_of_range);
  EXPECT_THROW(CCOLOUR(19), std::out_of_range);
  EXPECT_NO_THROW(CCOLOUR(18));
  EXPECT_THROW(CNAME(5, 1), std::out_of_range);
  EXPECT_THROW(CNAME(1, 3, "x"), std::out_of_range);
  EXPECT_EQ(kCSUFFIX_COUNT, 20);
}

}  // namespace
}  // namespace qv
