// The print session: PDF names, the page grid, devices and printers, and real
// PDFs written through the session.
#include <fstream>
#include <regex>

#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/PRNDOZEN.h"
#include "app/toolkit/REPHEAD.h"
#include "print_fixture.h"

namespace qv {
namespace {

TEST_F(PrintTest, DateHousePrefixCleansTheName) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"The Crown & Anchor, Ltd.", "240331-045-Crown & Anchor Ltd-"},
      {"   The  Old    Bell      ", "240331-045-Old Bell-"},
      {"THE", "240331-045-THE-"},
      {"Theatre Bar", "240331-045-Theatre Bar-"},
      {"the crown", "240331-045-crown-"},
      {"Joe's \"Bar\" / Grill\\ ? * : | < >", "240331-045-Joes Bar  Grill-"},
      {"The. Red Lion", "240331-045-Red Lion-"},
      {"A         B", "240331-045-A B-"},  // nine blanks: five, then four, then two
      {"A   B", "240331-045-A B-"},
  };
  for (const auto& c : cases) EXPECT_EQ(DATEHOUSE(c.name), c.expected) << c.name;

  CDATE = Date();
  HOUSE("045");
  EXPECT_EQ(DATEHOUSE("Crown"), "      -045-Crown-");
}

TEST_F(PrintTest, PageGridRowsAndColumnsPerInch) {
  struct Case {
    int lpi, cpi;
    bool portrait;
    int rows, cols;
    double size;
  } cases[] = {
      {6, 17, true, 71, 136, 7.5},  {6, 17, false, 48, 192, 7.5}, {6, 10, true, 71, 80, 11},
      {6, 10, false, 48, 113, 11},  {8, 17, true, 94, 136, 7.5},  {8, 17, false, 64, 192, 7.5},
      {12, 17, true, 127, 136, 7.5}, {12, 17, false, 96, 192, 7.5}, {18, 17, true, 194, 136, 7.5},
      {18, 17, false, 48, 192, 7.5}, {7, 12, true, 71, 136, 7.5},  {0, 0, false, 48, 192, 7.5},
  };
  for (const auto& c : cases) {
    const PageGrid g = PAGEGRID(c.lpi, c.cpi, c.portrait);
    EXPECT_EQ(g.rows, c.rows) << c.lpi << " lpi " << c.cpi << " cpi " << c.portrait;
    EXPECT_EQ(g.cols, c.cols) << c.lpi << " lpi " << c.cpi << " cpi " << c.portrait;
    EXPECT_EQ(g.fontSize, c.size) << c.lpi << " lpi " << c.cpi << " cpi " << c.portrait;
  }
  // Letter paper of the stock-sheet printer decides, whichever printer reports.
  CPAPER(2, "LTR");
  EXPECT_EQ(PAGEGRID(12, 17, true).rows, 129);
  EXPECT_EQ(PAGEGRID(12, 17, false).rows, 96);
  CPAPER(2, "A4");
  CPAPER(1, "LTR");
  EXPECT_EQ(PAGEGRID(12, 17, true).rows, 127);

  QVSQSETLPICPI(6, 10, true);
  EXPECT_EQ(printing::kit().rows(), 71);
  EXPECT_EQ(printing::kit().cols(), 80);
  EXPECT_EQ(printing::kit().font().size, 11);
  EXPECT_EQ(printing::kit().font().name, "Arial");
}

TEST_F(PrintTest, SessionNamesThePdfAndChoosesTheDevice) {
  PRINTDEVICE("PDF");
  ASSERT_TRUE(INITPRINT("Trading Account"));
  ASSERT_TRUE(BEGINDOCUMENT(1, true, "Trading Account"));
  EXPECT_EQ(doc().device, printing::Device::Pdf);
  EXPECT_EQ(doc().fileName, reports() + "240331-045-Crown & Anchor Ltd-Trading Account.pdf");
  EXPECT_EQ(doc().title, "240331-045-Crown & Anchor Ltd-Trading Account");
  EXPECT_EQ(PRINTJOBTITLE(), "240331-045-Crown & Anchor Ltd-Trading Account");
  EXPECT_EQ(promptRow(), "<< Drawing Trading Account >>");
  ENDPRINT(false);
  EXPECT_EQ(printing::kit().rows(), 48);   // the grid is back to landscape 6 by 17
  EXPECT_EQ(printing::kit().cols(), 192);
  ENDPRINT(true);

  // Without the prefix the title alone names the file.
  ASSERT_TRUE(INITPRINT("Error Report"));
  ASSERT_TRUE(BEGINDOCUMENT(1, false, "Error Report"));
  EXPECT_EQ(doc().fileName, reports() + "Error Report.pdf");
  ENDPRINT(true);

  // FAX: the first printer whose name holds "fax".
  PRINTDEVICE("FAX");
  ASSERT_TRUE(INITPRINT("Summary Sheet", 2, false));
  ASSERT_TRUE(BEGINDOCUMENT(2, true, "Summary Sheet", false));
  EXPECT_EQ(doc().device, printing::Device::Printer);
  EXPECT_EQ(doc().printer, "Office Fax");
  EXPECT_EQ(doc().orientation, printing::Orientation::Landscape);
  ENDPRINT(true);

  PRINTDEVICE("PRN");
  PRINTER(1, 1);
  CPAPER(1, "LTR");
  ASSERT_TRUE(INITPRINT("Stock"));
  ASSERT_TRUE(BEGINDOCUMENT(1, true, "Stock"));
  EXPECT_EQ(doc().printer, "Laser Printer");
  EXPECT_EQ(doc().pageSize, printing::PageSize::Letter);
  ENDPRINT(true);

  PRINTDEVICE("XYZ");
  ASSERT_TRUE(INITPRINT("Stock"));
  ASSERT_TRUE(BEGINDOCUMENT(1, true, "Stock"));
  EXPECT_EQ(doc().device, printing::Device::Preview);
  ENDPRINT(true);
  EXPECT_EQ(promptRow(), "Close Print Preview Window to continue");
}

// The preview shows its pages in the desktop window; in the terminal it was
// handed to a viewer that may not be there, so the report is written as a PDF.
TEST_F(PrintTest, ThePreviewInTheTerminalIsWrittenAsAPdf) {
  using screen::Device;
  struct Case {
    const char* device;
    Device screen;
    const char* used;
  } cases[] = {
      {"PRE", Device::Window, "PRE"}, {"PRE", Device::Tty, "PDF"},      {"PRE", Device::Headless, "PRE"},
      {"XYZ", Device::Tty, "PDF"},    {"PDF", Device::Tty, "PDF"},      {"PRN", Device::Tty, "PRN"},
      {"FAX", Device::Tty, "FAX"},    {"PRN", Device::Window, "PRN"},   {"PDF", Device::Window, "PDF"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SESSIONDEVICE(c.device, c.screen), c.used) << c.device << " " << static_cast<int>(c.screen);
}

TEST_F(PrintTest, CancelledPrinterDialogStopsTheReport) {
  PRINTDEVICE("PRN");
  PRINTDIALOG(1, true);
  int shown = 0;
  printing::kit().setPrintDialog([&](printing::DialogChoice&) { return ++shown > 1; });
  EXPECT_FALSE(INITPRINT("Trading Account"));
  EXPECT_TRUE(INITPRINT("Trading Account"));
  PRINTDIALOG(1, false);
  EXPECT_TRUE(INITPRINT("Trading Account"));
  EXPECT_EQ(shown, 2);
  printing::kit().setPrintDialog({});
}

TEST_F(PrintTest, AFileHeldOpenIsReportedAndCanBeCancelled) {
  printing::kit().setRecordEverything(false);
  PRINTDEVICE("PDF");
  // A folder in the file's place cannot be opened for writing, as a file locked
  // by another program cannot.
  const std::string pdf = reports() + "240331-045-Crown & Anchor Ltd-Trading Account.pdf";
  std::filesystem::create_directories(pdf);
  // OK tries again, Cancel gives up: the box never holds the program for good.
  keys("snap first\nEnter\nsnap second\nEsc\n");
  ASSERT_TRUE(INITPRINT("Trading Account"));
  EXPECT_FALSE(BEGINDOCUMENT(1, true, "Trading Account"));
  EXPECT_TRUE(screen::scriptDone());
  PSTEXTOUTEX(1, 1, "not drawn");
  ENDPRINT(true);
  EXPECT_FALSE(printing::kit().documentOpen());
  const std::string box = screen::lastSnap();
  for (const char* line : {"File Already Open", "Cannot create the PDF file",
                           "240331-045-Crown & Anchor Ltd-Trading Account.pdf",
                           "as it may already be open in another program.",
                           "Close down the other program, then click OK to try again."})
    EXPECT_NE(box.find(line), std::string::npos) << line << "\n" << box;
  EXPECT_TRUE(opened().empty());

  // A folder that is not there is reported too, and Cancel leaves it.
  std::filesystem::remove(pdf);
  PDFLOCATION(root_.string() + "/missing/");
  keys("snap third\nEsc\n");
  ASSERT_TRUE(INITPRINT("Trading Account"));
  EXPECT_FALSE(BEGINDOCUMENT(1, true, "Trading Account"));
  EXPECT_NE(screen::lastSnap().find("PDF Not Created"), std::string::npos) << screen::lastSnap();
  EXPECT_TRUE(screen::scriptDone());
}

TEST_F(PrintTest, RealPdfThroughTheSession) {
  printing::kit().setRecordEverything(false);
  PRINTDEVICE("PDF");
  ASSERT_TRUE(INITPRINT("Trading Account"));
  ASSERT_TRUE(BEGINDOCUMENT(1, true, "Trading Account"));
  PRINTHEADING("", "");
  PRINTDOZEN(5.5, 10, 40);
  PRINTDOZEN(-0.5, 11, 40);
  PSTEXTOUT(12, 40, 1234.5, "@Z 999,999.99", 3);
  PSNEWPAGE();
  PRINTTITLEHEADING("", "", "Trading Account");
  DISCLAIMER("ALL FIGURES ARE BASED UPON INFORMATION PRESENTED");
  PRINTDISCLAIMER();
  ENDPRINT(true);

  const std::string pdf = reports() + "240331-045-Crown & Anchor Ltd-Trading Account.pdf";
  EXPECT_EQ(opened(1), std::vector<std::string>{pdf});
  // The prompt row names the file, and the menu the report returns to keeps it.
  EXPECT_EQ(promptRow(), "PDF written: 240331-045-Crown & Anchor Ltd-Trading Account.pdf");
  EXPECT_EQ(TAKEWRITTENNOTE(), "PDF written: 240331-045-Crown & Anchor Ltd-Trading Account.pdf");
  EXPECT_EQ(TAKEWRITTENNOTE(), "");
  const std::string info = run("pdfinfo '" + pdf + "'");
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2\n"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("\\(A4\\)"))) << info;
  const std::string text = run("pdftotext -layout '" + pdf + "' -");
  for (const char* expected : {"045", "The Crown & Anchor, Ltd.", "Harbour Street", "Period from",
                               "3rd March 2024", "31st March 2024", "28 Days", "STOCK AUDIT by",
                               "Ledger & Cask", "Stock Auditors", "5:6", "-0:6", "1,234.50",
                               "Trading Account", "ALL FIGURES ARE BASED UPON INFORMATION PRESENTED"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// Folders from the environment reach the program as the disk holds them
// (UTF-8), report titles as program text: each is converted once, so a home
// such as /home/josé takes PDFs named after a house with an accent.
TEST_F(PrintTest, APdfInAFolderWithAnAccentNamedAfterAHouseWithOne) {
  namespace fs = std::filesystem;
  const std::string documents = (root_ / "jos\xC3\xA9" / "Documents").string() + "/";
  fs::create_directories(documents);
  PDFLOCATION(documents);
  HNAME = "Caf\xE9 Royal";
  printing::kit().setRecordEverything(false);
  PRINTDEVICE("PDF");
  ASSERT_TRUE(INITPRINT("Trading Account"));
  ASSERT_TRUE(BEGINDOCUMENT(1, true, "Trading Account"));
  PRINTHEADING("", "");
  ENDPRINT(true);

  const std::string pdf = documents + "240331-045-Caf\xC3\xA9 Royal-Trading Account.pdf";
  EXPECT_TRUE(fs::is_regular_file(pdf)) << run("ls -R '" + root_.string() + "'");
  EXPECT_EQ(opened(1), std::vector<std::string>{pdf});
  EXPECT_EQ(promptRow(), "PDF written: 240331-045-Caf\xC3\xA9 Royal-Trading Account.pdf")
      << "the prompt row is shown as UTF-8 text";
  const std::string text = run("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Caf\xC3\xA9 Royal"), std::string::npos) << text;
}

TEST_F(PrintTest, TwelfthsPrintOnTheirColon) {
  PRINTDEVICE("PDF");
  ASSERT_TRUE(INITPRINT("Stock"));
  ASSERT_TRUE(BEGINDOCUMENT(1, true, "Stock"));
  PRINTDOZEN(5.5, 10, 40);
  PRINTDOZEN(0, 11, 40);
  PRINTDOZEN(-0.5, 12, 40);
  PRINTDOZEN(-0.03, 13, 40);
  PRINTDOZEN(2.25, 14, 40, 4, 0);      // tenths
  PRINTDOZEN(0, 15, 40, 4, 0);
  PRINTDOZEN(7.0, 16, 40, 4, 3, 24);   // mode 3 with a yield of 24: tenths
  PSTEXTOUT(17, 40, 3.5, "99.9", 3);
  ENDPRINT(true);

  const auto& page = doc().pages.at(0);
  ASSERT_EQ(page.size(), 5u);
  EXPECT_EQ(page[0].text, "5:6");
  EXPECT_EQ(page[0].decimalSep, ':');
  EXPECT_EQ(page[0].justify, printing::Justify::Decimal);
  EXPECT_EQ(page[0].col, 40);
  EXPECT_EQ(page[1].text, "-0:6");
  EXPECT_EQ(page[1].row, 12);
  EXPECT_EQ(page[2].row, 14);
  EXPECT_EQ(page[2].text, "   2.3");
  EXPECT_EQ(page[2].decimalSep, '.');
  EXPECT_EQ(page[3].text, "   7.0");
  EXPECT_EQ(page[4].decimalSep, '.') << "the separator is put back after a twelfths value";
}

}  // namespace
}  // namespace qv
