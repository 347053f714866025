// System Setup's "Other Settings" and "Change User Name" through the real
// program: F3 and F4 on the disclaimer, a limit kept after Esc, a short user
// name refused and a good one shown on the status line.
#include <string>
#include <utility>

#include "app/settings/CIPHER.h"
#include "app/settings/SETGET.h"
#include "app/shell/MISCSET.h"
#include "fields/DEFAMSTR.h"
#include "platform/tables/tables.h"
#include "tests/app/shell/program_fixture.h"

namespace qv::testing {
namespace {

namespace defa = qv::fields::defa;

// Drives two System Setup screens of the built program by key scripts, then compares the snapped
// screens with what the program left in DEFAULTS.DAT. A snap in the script names a screen that the
// test fetches after the run; record() opens the table in the test's own process, so it is called
// once the run has ended. Runs within one test share a home, so the second starts from what the
// first saved.
class OtherSettingsProgram : public ProgramRun {
 protected:
  // Reads the installation's record with `read` while it is open.
  template <typename Read>
  auto record(Read read) const {
    tables::SELECT(0);
    // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(tables::USE(settingsFolder() + "DEFAULTS.DAT", "DEFAULTS"));
    // Taken by value, so it outlives the closing of the table.
    auto value = read();
    tables::CLOSE();
    return value;
  }
  // The name lines are stored enciphered and have to be deciphered before they can be compared.
  static std::string name(const std::string& stored) {
    return DECIPHERFIELD(stored, KEYDEFNAMES());
  }
};

TEST_F(OtherSettingsProgram, F3FillsTheDisclaimerF4BlanksItAndEscKeepsANewLimit) {
  // F3 is pressed a second time because F4 has just blanked the lines; the 250 typed next lands in
  // the selling price limit.
  ASSERT_EQ(run("misc", {"8", "6", "snap misc", "Enter", "F3", "snap default", "F4", "snap blank",
                         "F3", "type 250", "Enter", "Esc", "snap setup", "Esc", "Esc"}),
            0);
  const auto misc = snap("misc", "misc");
  for (const char* text : {"Retail Prices may be entered by BAR PRICE", "[F3] Default",
                           "Edit Bar Price", "Max. Selling Price", "confirmation before leaving"})
    EXPECT_TRUE(shows(misc, text)) << text;
  const auto filled = snap("misc", "default");
  // The text starts at column 2, and the equality holds just when the default line is exactly 63
  // characters long.
  EXPECT_EQ(row(filled, 9).substr(2, 63), kDefaultDisclaimer[0]);
  EXPECT_EQ(row(filled, 10).find("E VERIFIED BEFORE ACCEPTING THIS RESULT AS CORRECT"), 2u);
  EXPECT_FALSE(shows(snap("misc", "blank"), "ALL FIGURES ARE BASED"));
  EXPECT_TRUE(shows(snap("misc", "setup"), "Change User Name"));
  const auto [maxSell, first] = record([] {
    return std::make_pair(tables::FIELDN(defa::MAXSELL), tables::FIELDC(defa::DISCLAIM1));
  });
  EXPECT_EQ(maxSell, 250.0);
  EXPECT_EQ(first, kDefaultDisclaimer[0]);
}

TEST_F(OtherSettingsProgram, AShortUserNameIsRefusedAndAGoodOneShownAtOnce) {
  ASSERT_EQ(run("short", {"8", "8", "snap screen", "type Jo", "Enter", "type Leeds", "Enter",
                          "Esc", "Esc"}),
            0);
  const auto screen = snap("short", "screen");
  EXPECT_TRUE(shows(screen, "User Name (line 1)"));
  EXPECT_TRUE(shows(screen, "(PLEASE NOTE: A MINIMUM OF 5 CHARACTERS ARE REQUIRED ON LINE 1)"));
  EXPECT_EQ(record([] { return name(tables::FIELDC(defa::NAMELINE1)); }), "");
  EXPECT_EQ(record([] { return name(tables::FIELDC(defa::NAMELINE2)); }), "");

  ASSERT_EQ(run("good", {"8", "8", "type Joanna Audits", "Enter", "type Leeds", "Enter",
                         "snap shown", "Esc", "Esc"}),
            0);
  EXPECT_TRUE(shows(snap("good", "shown"), "Joanna Audits"));
  EXPECT_EQ(record([] { return name(tables::FIELDC(defa::NAMELINE1)); }), "Joanna Audits");
  EXPECT_EQ(record([] { return name(tables::FIELDC(defa::NAMELINE2)); }), "Leeds");
}

}  // namespace
}  // namespace qv::testing
