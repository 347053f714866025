// The Print Settings screen driven by keys: what it shows for stored values and
// what it stores back in DEFAULTS.DAT and the settings store.
#include "app/shell/PRINTSET.h"

#include <gtest/gtest.h>

#include "app/settings/DEFAULTS.h"
#include "app/settings/DEFUPDAT.h"
#include "app/settings/SETGET.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "settings_fixture.h"

namespace qv {
namespace {

namespace tb = qv::tables;

// Each setting is turned into the text of a choice and back. An unknown colour falls back to -1.
TEST(PrintSettingChoices, StoredValuesAndTheirChoices) {
  EXPECT_EQ(PAPERCHOICE("A4"), "A4 - 210 x 297 mm");
  EXPECT_EQ(PAPERCHOICE("LTR"), "Letter - 216 x 279 mm");
  EXPECT_EQ(PAPERSTORED("Letter - 216 x 279 mm   "), "LTR");
  EXPECT_EQ(GRIDCHOICE(-4), "Grey");
  EXPECT_EQ(GRIDCHOICE(-255), "None");
  EXPECT_EQ(GRIDSTORED("Green"), -3);
  EXPECT_EQ(GRIDSTORED("Purple"), -1);
  // Days are rounded up to the next choice of 1, 7, 28 or 60, so 3 becomes 7 and 14 becomes 28.
  // Values from 60 to 99 give 60; 100 and more turn deletion off with 0.
  const std::pair<int, int> deletions[] = {{0, 0}, {1, 1}, {3, 7}, {7, 7}, {14, 28}, {28, 28},
                                           {45, 60}, {99, 60}, {100, 0}, {365, 0}};
  for (const auto& [stored, kept] : deletions)
    EXPECT_EQ(PDFDELETESTORED(PDFDELETECHOICE(stored)), kept) << stored;
  EXPECT_EQ(PDFDELETECHOICE(14), "Older than 28 days");
}

class PrintSettings : public SettingsFolderTest {
 protected:
  // The folder comes first, then the printers and the defaults table that the screen reads, and
  // the headless screen last.
  void SetUp() override {
    SettingsFolderTest::SetUp();
    usePrinters({"Laser A", "Office Fax", "Inkjet", "Label"}, "Inkjet");
    ASSERT_TRUE(DEFAULTUPDATE());
    screen::Options options;
    options.device = screen::Device::Headless;
    // Keeps the end of a key script from ending the whole test program.
    options.exitOnScriptEnd = false;
    options.snapDir = root();
    screen::open(options);
    NROWS(38);
    NCOLS(100);
  }
  void TearDown() override {
    screen::close();
    SettingsFolderTest::TearDown();
  }
  static void stored(const std::vector<std::pair<std::string, double>>& numbers) {
    // Area 0 asks for a free work area, so an open table is not disturbed.
    tb::SELECT(0);
    ASSERT_TRUE(tb::USE(DEFAULTSFILE(), "DEFAULTS"));
    for (const auto& [field, value] : numbers) tb::REPLACE(field, value);
    tb::CLOSE();
  }
  static double field(const std::string& name) {
    tb::SELECT(0);
    // Only a non-fatal check is possible in a function that returns a value.
    EXPECT_TRUE(tb::USE(DEFAULTSFILE(), "DEFAULTS"));
    const double value = tb::FIELDN(name);
    tb::CLOSE();
    return value;
  }
  static std::string text(const std::string& name) {
    tb::SELECT(0);
    EXPECT_TRUE(tb::USE(DEFAULTSFILE(), "DEFAULTS"));
    const std::string value = tb::FIELDC(name);
    tb::CLOSE();
    return trim(value);
  }
};

TEST_F(PrintSettings, StoredValuesOutsideTheListsAreShownAndStoredAsTheirChoices) {
  // Printer 7 lies beyond the four installed, so the default, number 3, is shown and stored;
  // printer 2 is valid and stays. Grid colour -4 is shown as Grey, but the Grey choice stores -9.
  stored({{"PRINTERREP", 7}, {"PRINTERSTK", 2}, {"PDFDELETE", 14}, {"SFWDGRIDCL", -4}});
  // The picture is taken before Esc leaves the screen, since the values are written back even when
  // no key changes them.
  screen::loadScript("snap shown\nEsc\n");
  PRINTERSETTINGS();
  const std::string shown = screen::lastSnap();
  EXPECT_NE(shown.find("Print Settings"), std::string::npos);
  EXPECT_NE(shown.find("Reports :    Default Printer Inkjet"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Stock Worksheets :    Default Printer Office Fax"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Paper Size A4 - 210 x 297 mm"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Grid Colour* Grey"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Auto Delete Older than 28 days"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Alternatively, include a caret symbol ^"), std::string::npos) << shown;
  EXPECT_EQ(field("PRINTERREP"), 3);
  EXPECT_EQ(field("PRINTERSTK"), 2);
  EXPECT_EQ(field("PDFDELETE"), 28);
  EXPECT_EQ(field("SFWDGRIDCL"), -9);
  EXPECT_EQ(PRINTER(1), 3);
  EXPECT_EQ(PDFDELETE(), 28);
  EXPECT_EQ(NGRIDCOLOUR(), -9);
}

TEST_F(PrintSettings, ASuffixTypedInCapitalsIsStored) {
  // Past the nine fields above the suffixes to the first suffix.
  screen::loadScript("Tab\nTab\nTab\nTab\nTab\nTab\nTab\nTab\nTab\ntype 25 cl ml\nEnter\nsnap typed\nEsc\n");
  PRINTERSETTINGS();
  EXPECT_EQ(text("SUFFIX01"), "25 CL ML") << screen::lastSnap();
  EXPECT_EQ(CSUFFIX(1), "25 CL ML");
}

}  // namespace
}  // namespace qv
