// The audit report: its file read and wrapped into printed lines (a table of
// cases), the print on the recording device (pages, headings, signature boxes)
// and the editor screen on key scripts (save, abandon, the question).
#include "app/reports/audit/AUDITREP.h"

#include <filesystem>
#include <fstream>

#include "app/jobs/AREPFILE.h"
#include "app/jobs/MAKEFILE.h"
#include "app/reports/audit/PRIAUDIT.h"
#include "report_fixture.h"

namespace qv::testing {

namespace {

// Checks the audit report at three levels: wrapping as plain calls from text to lines, printing
// through a recorded document read back by page, row and column, and editing through key scripts.
// The fixture tests share the text file of job 001, which write() fills and slurp() reads in
// binary, so CR LF pairs are compared byte for byte. A key script has to be loaded before
// AUDITREPORT is called, since the editor takes its keys from it.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AuditText, WrappedIntoPrintedLines) {
  const std::string words150 = [] {
    std::string s;
    while (s.size() < 150) s += "word ";
    // Thirty times "word " is exactly 150 characters ending in a blank; the z takes that blank's
    // place, so right-trimming cannot shorten the text.
    s[149] = 'z';
    return s;
  }();
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"<h>RESULT\r\n\r\n<h>GENERAL\r\n\r\n", {"<h>RESULT", "", "<h>GENERAL"}},
      {"Text\r\n\r\n\r\n<h>\r\n\r\n", {"Text"}},          // trailing empty and bare "<h>" lines go
      {"a  \r\nb", {"a", "b"}},                           // right-trimmed
      {"\tindented", {"     indented"}},                  // tabs 5 wide
  };
  // The 150-character line: pieces of at most 69 characters broken after blanks.
  std::vector<std::string> wrapped = WRAPAUDITTEXT(words150);
  // Two lines of 69 joined by a blank hold 139 characters at most, so 150 need a third.
  ASSERT_EQ(wrapped.size(), 3u);
  for (const auto& line : wrapped) {
    EXPECT_LE(line.size(), 69u);
    EXPECT_NE(line.back(), ' ');
  }
  // Each break costs exactly one blank, so joining with single blanks must give back the whole
  // text.
  EXPECT_EQ(wrapped[0] + " " + wrapped[1] + " " + wrapped[2], words150);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(WRAPAUDITTEXT(cases[i].text), cases[i].lines) << i;
}

TEST(AuditText, ANewPeriodKeepsTheHeadingsEachWithTwoEmptyLines) {
  // Three CR LF follow each heading: one ends its line, two make the empty lines. The notes and
  // the old blank line are dropped.
  EXPECT_EQ(AUDITHEADINGSONLY({"<h>RESULT", "Shortage of 12.00", "", "<h>GENERAL", "Clean"}),
            "<h>RESULT\r\n\r\n\r\n<h>GENERAL\r\n\r\n\r\n");
  EXPECT_EQ(AUDITHEADINGSONLY({"plain"}), "");
}

class AuditReport : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    makeFixtureHouse();
    // Printed in the heading as the second half of "001/007".
    REFNO = 7;
    AUDIT2("Stock Auditors");
  }
  // A failed ASSERT leaves only this helper, not the test that called it.
  static void write(const std::string& text) { ASSERT_TRUE(WRITEAREP("001", text)); }
};

TEST_F(AuditReport, FortyOneLinesPrintTwoPagesSignedOnTheLast) {
  std::string text;
  // A page holds 40 lines, on rows 10 to 49, so the 41st is the smallest count that opens a second
  // page, again at row 10.
  for (int i = 1; i <= 41; ++i) text += "Line " + std::to_string(i) + "\r\n";
  write(text);
  PRINTAUDITREP(true);
  ASSERT_EQ(doc().pages.size(), 2u);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Audit");
  expectCells({
      {1, 3, 14, "HOUSE NAME :"}, {1, 3, 30, "The Crown & Anchor"}, {1, 4, 30, "Harbour Street"},
      {1, 6, 30, "Ledger & Cask"}, {1, 7, 30, "Stock Auditors"},
      {1, 3, 91, "DATE"}, {1, 3, 96, "31/03/24"}, {1, 5, 96, "001/007"}, {1, 7, 96, "1 of 2"},
      {2, 7, 96, "2 of 2"},
      {1, 10, 10, "Line 1"}, {1, 49, 10, "Line 40"}, {2, 10, 10, "Line 41"},
      {1, 58, 10, ""}, {2, 58, 10, "Signed Auditor"}, {2, 58, 40, "Signed Manager"},
      {2, 54, 40, "I am satisfied with the manner in which"},
  });
  EXPECT_EQ(op(1, 1, 42)->text, "AUDIT REPORT");
}

TEST_F(AuditReport, SignatureBoxesOnEveryPageWhenSetAndNoManagerWhenOff) {
  std::string text;
  for (int i = 1; i <= 41; ++i) text += "x\r\n";
  write(text);
  // With 1 the auditor's box is on page 1 too, where the test above finds row 58 empty.
  AREPSIGN(1);
  AREPMANAGR(false);
  PRINTAUDITREP(true);
  ASSERT_EQ(doc().pages.size(), 2u);
  EXPECT_EQ(at(1, 58, 10), "Signed Auditor");
  EXPECT_EQ(at(2, 58, 10), "Signed Auditor");
  EXPECT_EQ(at(2, 58, 40), "");
}

TEST_F(AuditReport, AHeadingPrintsItsLeadingBlanksPlainAndTheRestBoldUnderlined) {
  write("  <h>Stock\r\n<H>Result\r\nplain text\r\n\r\n<h>\r\n\r\n");
  PRINTAUDITREP(true);
  ASSERT_EQ(doc().pages.size(), 1u);  // the trailing lines make no page
  // The blanks stay unprinted (so not underlined) and the heading starts after them.
  const auto texts = doc().textsAt(1, 10);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Stock");
  // Text starts at column 10, and the two leading blanks move the heading to 12.
  EXPECT_EQ(texts[0].col, 12);
  EXPECT_EQ(texts[0].font.style, printing::style::Bold | printing::style::Heading);
  EXPECT_EQ(op(1, 11, 10)->text, "Result");
  EXPECT_EQ(op(1, 11, 10)->font.style, printing::style::Bold | printing::style::Heading);
  EXPECT_EQ(op(1, 12, 10)->font.style, printing::style::Plain);
  EXPECT_EQ(op(1, 12, 10)->font.name, FIXEDFONT());
}

TEST_F(AuditReport, AMissingFilePrintsOnePageWithoutText) {
  // No write() comes first, so the file is absent; the single page is also the last and is
  // therefore signed.
  PRINTAUDITREP(true);
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(at(1, 7, 96), "1 of 1");
  EXPECT_EQ(at(1, 10, 10), "");
  EXPECT_EQ(at(1, 58, 10), "Signed Auditor");
}

TEST_F(AuditReport, TheEditorSavesWithAltS) {
  write("<h>RESULT\r\n");
  // Down reaches the empty second row that the closing CR LF makes; the typed text ends the saved
  // file without a CR LF of its own.
  screen::loadScript("Ctrl+W\nDown\ntype All well.\nsnap editing\nAlt+S\n");  // Ctrl+W does nothing here
  AUDITREPORT();
  EXPECT_EQ(slurp(AREPPATH("001")), "<h>RESULT\r\nAll well.");
  EXPECT_NE(screen::lastSnap().find("Save & Exit"), std::string::npos);
  EXPECT_NE(screen::lastSnap().find(" Row: 2"), std::string::npos);
}

TEST_F(AuditReport, AMissingFileGivesAnEmptyEditorAndIsWrittenOnSave) {
  screen::loadScript("type First line\nclick 14 72\n");
  AUDITREPORT();
  EXPECT_EQ(slurp(AREPPATH("001")), "First line");
}

TEST_F(AuditReport, AbandoningAnUnchangedTextAsksNothingAndWritesNothing) {
  write("kept\r\n");
  // The time is compared as well because writing the same text again would leave the content
  // equal.
  const auto before = std::filesystem::last_write_time(AREPPATH("001"));
  screen::loadScript("Down\nEsc\n");
  AUDITREPORT();
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_EQ(slurp(AREPPATH("001")), "kept\r\n");
  EXPECT_EQ(std::filesystem::last_write_time(AREPPATH("001")), before);
}

TEST_F(AuditReport, AbandoningAChangedTextAsksAndNoGoesBackToTheEditor) {
  write("kept");
  // Esc asks; No (the default) returns to the editor; Alt+C asks again, Yes abandons.
  screen::loadScript("type xx\nEsc\nsnap asked\nEnter\ntype y\nAlt+C\ntype Y\n");
  AUDITREPORT();
  // Had Alt+C left without asking, the final Y would still be unread.
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_EQ(slurp(AREPPATH("001")), "kept");
}

TEST_F(AuditReport, ANewJobsFileHasTheFourHeadings) {
  ASSERT_TRUE(AUDIMAKE("001"));
  EXPECT_EQ(slurp(AREPPATH("001")), "<h>RESULT\r\n\r\n<h>GENERAL\r\n\r\n<h>STOCKHOLDING\r\n\r\n<h>SUMMARY\r\n\r\n");
  // As lines there are seven entries, not eight: the empty line after the last heading is trimmed.
  EXPECT_EQ(MAKEAUDREP(), (std::vector<std::string>{"<h>RESULT", "", "<h>GENERAL", "", "<h>STOCKHOLDING", "",
                                                     "<h>SUMMARY"}));
}

}  // namespace
}  // namespace qv::testing
