// The printed Directory of Jobs on the recording device: gaps where the first
// character changes, page breaks with their footers, and F4 on the screen.
#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBDIR.h"
#include "app/jobs/PRINTDIR.h"
#include "app/settings/COLOUR.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"
#include "tests/app/jobs/jobs_fixture.h"

namespace qv {
namespace {

namespace tb = qv::tables;

class PrintDir : public JobsScreenTest {
 protected:
  void SetUp() override {
    JobsScreenTest::SetUp();
    // Recording keeps what is printed so that doc() and at() can read it back. These settings
    // follow the base SetUp because that resets all settings, and TearDown switches recording off
    // again because the kit is shared between tests.
    printing::kit().setRecordEverything(true);
    PRINTDEVICE("PDF");
    PDFLOCATION(root() + "/");
    // A fixed date makes the title prefix 20260601 and the printed 01/06/26 predictable.
    TODAYSDATE(Date::fromYMD(2026, 6, 1));
  }
  void TearDown() override {
    printing::kit().setRecordEverything(false);
    JobsScreenTest::TearDown();
  }
  static const printing::RecordedDocument& doc() { return printing::kit().recording(); }
  // Returns the trimmed text that starts exactly at this row and column, or an empty string when
  // nothing was printed there. The gap checks rely on the empty result.
  static std::string at(int page, double row, double col) {
    for (const auto& op : doc().textsAt(page, row))
      if (op.col == col) return trim(op.text);
    return "";
  }
  // The name goes through DIRNAME, which moves a leading article to the end: "The Crown" becomes
  // "Crown,The" and so falls under C.
  static JobEntry entry(const std::string& house, const std::string& name) {
    return {house, DIRNAME(name), "TOWN", "Liquor ", {}, "JB", "Single   ", ""};
  }
};

TEST_F(PrintDir, NameOrderWithAGapWhereTheFirstLetterChanges) {
  PRINTDIR(1, {entry("010", "Abbey Hotel"), entry("004", "Angel"), entry("003", "The Crown"),
               entry("001", "zebra bar"), entry("002", "Zoo Bar")});
  EXPECT_EQ(doc().title, "20260601Directory of Jobs");
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(at(1, 2, 7), "DIRECTORY OF JOBS");
  EXPECT_EQ(at(1, 2, 106), "House Name Order");
  EXPECT_EQ(at(1, 3, 106).substr(0, 18), "Printed 01/06/26  ");
  EXPECT_EQ(at(1, 5, 12), "House Name");
  // Entries start at row 8. The two A names fill rows 8 and 9, the change to C leaves row 10
  // empty, and the change to Z leaves row 12 empty.
  EXPECT_EQ(at(1, 8, 12), "Abbey Hotel");
  EXPECT_EQ(at(1, 9, 12), "Angel");
  EXPECT_EQ(at(1, 10, 12), "");
  EXPECT_EQ(at(1, 11, 7), "003");
  EXPECT_EQ(at(1, 11, 12), "Crown,The");
  EXPECT_EQ(at(1, 11, 34), "TOWN");
  EXPECT_EQ(at(1, 11, 57), "Liquor");
  EXPECT_EQ(at(1, 11, 66), "Single");
  EXPECT_EQ(at(1, 12, 12), "");
  EXPECT_EQ(at(1, 13, 12), "zebra bar");  // letters compared in upper case
  EXPECT_EQ(at(1, 14, 12), "Zoo Bar");
  EXPECT_EQ(at(1, 64, 10), "Page   1");
  EXPECT_EQ(at(1, 64, 114), "LAST PAGE");
}

TEST_F(PrintDir, RowsPastSixtyGoToTheNextPage) {
  std::vector<JobEntry> entries;
  for (int n = 100; n < 160; ++n) entries.push_back(entry(std::to_string(n), "Bar " + std::to_string(n)));
  PRINTDIR(2, entries);  // one first digit: no gaps
  ASSERT_EQ(doc().pages.size(), 2u);
  EXPECT_EQ(at(1, 2, 106), "House Number Order");
  // Rows 8 to 60 hold 53 entries, numbers 100 to 152. The other seven, 153 to 159, take rows 8 to
  // 14 of the second page.
  EXPECT_EQ(at(1, 60, 7), "152");
  EXPECT_EQ(at(1, 64, 114), "Continued ...");
  EXPECT_EQ(at(2, 2, 7), "DIRECTORY OF JOBS");
  EXPECT_EQ(at(2, 8, 7), "153");
  EXPECT_EQ(at(2, 14, 7), "159");
  EXPECT_EQ(at(2, 64, 10), "Page   2");
  EXPECT_EQ(at(2, 64, 114), "LAST PAGE");
}

TEST_F(PrintDir, F4OnTheDirectoryPrintsInTheChosenOrder) {
  // The two orders differ for these houses: by name, Crown (003) comes before Zebra (001), so 001
  // on the first row proves that number order was used.
  for (const auto& [number, name] : {std::pair{"003", "The Crown"}, std::pair{"001", "Zebra Bar"}}) {
    ASSERT_TRUE(CREATEJOBTABLES(number, name, "TOWN"));
    tb::CLOSEALL();
  }
  NEEDDIRSEARCH(1);
  // F4 opens the print menu, 2 picks the second order, and Esc leaves the directory without
  // choosing a house, which is why JOBDIR returns an empty string.
  keys({"F4", "snap menu", "2", "snap after", "Esc"});
  EXPECT_EQ(JOBDIR(), "");
  const std::string menu = snapped("menu");
  EXPECT_NE(menu.find("Print in House Name Order"), std::string::npos) << menu;
  EXPECT_NE(menu.find("Print in House Number Order"), std::string::npos) << menu;
  EXPECT_NE(snapped("after").find("Directory of Jobs"), std::string::npos);
  EXPECT_EQ(at(1, 2, 106), "House Number Order");
  EXPECT_EQ(at(1, 8, 7), "001");
  EXPECT_EQ(at(1, 9, 7), "003");
  // The menu remembers the last choice: Enter takes it.
  keys({"F4", "Enter", "Esc"});
  EXPECT_EQ(JOBDIR(), "");
  EXPECT_EQ(at(1, 2, 106), "House Number Order");
}

}  // namespace
}  // namespace qv
