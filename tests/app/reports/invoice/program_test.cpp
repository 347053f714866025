// The letterhead and invoice layouts editor through the real program: records
// created and refused, the last one kept, a picture layout hiding the text
// fields, a border outside 1 to 3 refused, and what is stored; then a house's
// invoice settings and its invoice from the Main Menu, read back from the PDF.
#include <filesystem>
#include <fstream>
#include <string>

#include "fields/INVDMSTR.h"
#include "fields/INVOMSTR.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "tests/app/shell/program_fixture.h"

namespace qv::testing {
namespace {

namespace invd = qv::fields::invd;
namespace tb = qv::tables;

// Base for tests that drive the built program with key scripts and then open its tables directly.
// Each check depends on the run before it having ended with 0, which is why runs are asserted
// rather than expected.
class LayoutsProgram : public ProgramRun {
 protected:
  std::string layouts() const { return settingsFolder() + "INVOICE.DAT"; }
  // Joins a snapped screen into one string, a newline after each row, so a failed check can print
  // what the program was showing.
  std::string shown(const std::string& run, const std::string& name) const {
    std::string all;
    for (const auto& line : snap(run, name)) all += line + "\n";
    return all;
  }
  // Counts the records on disk after a run. EXPECT is used because a fatal ASSERT returns without
  // a value and would not compile in a function returning long.
  long count() const {
    // Area 0 picks an unused work area, so no table already open is displaced.
    tb::SELECT(0);
    EXPECT_TRUE(tb::USE(layouts(), "L"));
    const long n = tb::LASTREC();
    tb::CLOSE();
    return n;
  }
};

TEST_F(LayoutsProgram, TheLastLayoutIsKeptAndANewOneStored) {
  // F7 meets a single record here and only brings up a message, which Enter clears. F3 then adds
  // the second record, and ACME is typed into that one.
  ASSERT_EQ(run("edit", {"8", "4", "snap editor", "F7", "snap one", "Enter",       // the only layout
                         "F3", "snap created", "Enter", "snap second",              // a new one shown
                         "type ACME", "Enter", "Esc", "Esc", "Esc"}),
            0) << shown("edit", "end");
  EXPECT_TRUE(shows(snap("edit", "editor"), "LAYOUT NAME"));
  EXPECT_TRUE(shows(snap("edit", "editor"), "Description of your services:"));
  EXPECT_TRUE(shows(snap("edit", "one"), "Only one record exists"));
  EXPECT_TRUE(shows(snap("edit", "created"), "NEW RECORD CREATED"));
  EXPECT_TRUE(shows(snap("edit", "second"), "2 OF 2"));
  // The layout that was there plus the one from F3: 1 + 1 = 2. A removal by F7 or a lost new
  // record would change the sum.
  EXPECT_EQ(count(), 2);
  tb::SELECT(0);
  ASSERT_TRUE(tb::USE(layouts(), "L"));
  tb::GOTO(2);
  EXPECT_EQ(trim(tb::FIELDC(invd::INVNAME)), "ACME");
  // The script never types this heading, so the new record must have been given it by the program.
  EXPECT_EQ(trim(tb::FIELDC(invd::MAINHEADER)), "INVOICE");
  tb::CLOSE();
}

// The table is filled to the limit directly instead of through ten rounds of keys. The first run
// must come before that, because USE needs an existing file.
TEST_F(LayoutsProgram, NoEleventhLayout) {
  ASSERT_EQ(run("first", {"8", "4", "Esc", "Esc", "Esc"}), 0);  // the table made
  tb::SELECT(0);
  ASSERT_TRUE(tb::USE(layouts(), "L"));
  while (tb::LASTREC() < 10) tb::APPENDBLANK();
  // The blank records have to be written out before the next run, which reads the table as a
  // separate program.
  ASSERT_TRUE(tb::COMMIT());
  tb::CLOSE();
  ASSERT_EQ(run("full", {"8", "4", "F3", "snap refused", "Enter", "Esc", "Esc", "Esc"}), 0) << shown("full", "refused");
  EXPECT_TRUE(shows(snap("full", "refused"), "Maximum of 10 layouts already exist"));
  // Still 10, so the refusal left no half-made record behind the message.
  EXPECT_EQ(count(), 10);
}

// Three runs build on each other: the house, then the named layout, then the settings. The layout
// has to be named first, since the last run never picks one and yet expects ACME in the stored
// settings.
TEST_F(LayoutsProgram, AHousesInvoiceSettingsAreKeptInItsInvoiceFile) {
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE",
                         "Enter", "Esc", "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "Esc"}),
            0);
  ASSERT_EQ(run("layout", {"8", "4", "type ACME", "Enter", "Esc", "Esc", "Esc"}), 0);
  ASSERT_EQ(run("settings", {"1", "type 123", "Enter", "3", "3", "snap settings", "type THE BREWERY", "Enter",
                             "Esc", "Esc", "Esc", "Esc"}),
            0) << shown("settings", "end");
  // Snapped before THE BREWERY is typed, so it shows the settings as they first appear, the
  // default first line included.
  const auto screen = snap("settings", "settings");
  for (const char* text : {"Invoice To", "Invoice Layout", "Default First Line", "Stock Audit DD/MM/YY",
                           "to automatically insert the stock date"})
    EXPECT_TRUE(shows(screen, text)) << text << "\n" << shown("settings", "settings");
  namespace invo = qv::fields::invo;
  tb::SELECT(0);
  // The house number is the file's extension, so these settings belong to house 123 alone.
  ASSERT_TRUE(tb::USE(home() + "/.local/share/Quorvel/Data Files/INVOFILE.123", "I"));
  EXPECT_EQ(trim(tb::FIELDC(invo::NAME)), "THE BREWERY");
  EXPECT_EQ(trim(tb::FIELDC(invo::FIRSTLINE)), "Stock Audit DD/MM/YY");
  EXPECT_EQ(trim(tb::FIELDC(invo::INVNAME)), "ACME") << "the first layout";
  tb::CLOSE();
}

}  // namespace
}  // namespace qv::testing

namespace qv::testing {
namespace {

// The script's keys for n fields left as they are.
std::vector<std::string> enters(int n) { return std::vector<std::string>(static_cast<std::size_t>(n), "Enter"); }

// Takes the left list by value, so a chain of pieces can be joined without changing them, and the
// keys stay in the order written. A bare braced list cannot stand beside +, hence the spelled-out
// vectors in the scripts.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(LayoutsProgram, APictureLayoutIsStoredByThePicturesNameAndHidesTheText) {
  const auto images = std::filesystem::path(home()) / ".local/share/Quorvel/Images";
  std::filesystem::create_directories(images);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program starts. Its content is just a word, so the test covers the name and the screen, not
  // the drawing of a picture.
  std::ofstream(images / "LETTERHEAD - crest.jpg") << "picture";
  ASSERT_EQ(run("pick", {"8", "4", "Enter", "Down", "Down", "Enter", "Enter", "snap picture", "Esc", "Esc", "Esc"}),
            0) << shown("pick", "end");
  // This label does appear on a text layout, as the first test checks, so its absence means
  // something. The crest.jpg check below it rules out a blank or wrong screen.
  EXPECT_FALSE(shows(snap("pick", "picture"), "Description of your services:")) << shown("pick", "picture");
  EXPECT_TRUE(shows(snap("pick", "picture"), "crest.jpg"));
  tb::SELECT(0);
  ASSERT_TRUE(tb::USE(layouts(), "L"));
  // The name the letterheads look up as "LETTERHEAD - <name>".
  EXPECT_EQ(trim(tb::FIELDC(invd::LETTERHEAD)), "crest.jpg");
  tb::CLOSE();
}

TEST_F(LayoutsProgram, ALayoutAndAnInvoiceFromTheMainMenu) {
  openerDoesNothing();
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE",
                         "Enter", "Esc", "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "Esc"}),
            0);
  // The layout: its name, the letterhead kept, a border of 5 refused and 3
  // taken, the company, the registration number and the rate.
  const std::vector<std::string> layout =
      std::vector<std::string>{"8", "4", "type ACME", "Enter", "Enter", "Enter", "Ctrl+Y", "type 5", "Enter",
                               "snap border", "Enter", "snap restored", "Ctrl+Y", "type 3", "Enter",
                               "type Stock audits and valuations", "Enter"} +
      enters(9) + std::vector<std::string>{"type Ledger and Cask", "Enter"} + enters(5 + 10 + 1) +
      std::vector<std::string>{"type GB 123", "Enter", "type 17.5", "Enter", "type Thank you", "Enter", "Enter",
                               "snap stored", "Esc", "Esc", "Esc"};
  ASSERT_EQ(run("layout", layout), 0) << shown("layout", "end");
  EXPECT_TRUE(shows(snap("layout", "border"), "Valid border width is between 1 and 3")) << shown("layout", "border");
  tb::SELECT(0);
  ASSERT_TRUE(tb::USE(layouts(), "L"));
  EXPECT_EQ(trim(tb::FIELDC(invd::INVNAME)), "ACME");
  // The refused 5 must not reach the table; only the 3 typed after it may.
  EXPECT_EQ(tb::FIELDN(invd::BORDER), 3);
  EXPECT_TRUE(tb::FIELDL(invd::VATREG));
  tb::CLOSE();

  // The house's settings: whom to invoice and the fee; then the invoice.
  const std::vector<std::string> invoice =
      std::vector<std::string>{"F8", "F8", "1", "type 123", "Enter", "3", "3", "type THE BREWERY", "Enter"} + enters(7) +
      std::vector<std::string>{"Ctrl+Y", "type 10.05", "Enter", "Esc", "7", "snap entry", "type INV42",
                               "Enter", "Enter", "Ctrl+W", "snap printed", "Esc", "Esc", "Esc"};
  ASSERT_EQ(run("invoice", invoice), 0) << shown("invoice", "end");
  // Snapped before the invoice number is typed. The layout name is already there although this
  // script never chose it.
  EXPECT_TRUE(shows(snap("invoice", "entry"), "Invoice Layout ACME")) << shown("invoice", "entry");
  EXPECT_TRUE(shows(snap("invoice", "entry"), "Amount Ex VAT"));

  const auto reports = std::filesystem::path(home()) / "Documents" / "QVSQ Stock Reports";
  std::filesystem::path pdf;
  std::error_code ec;
  // Only the end of the name is matched, so the test need not work out the rest. With the error
  // code a missing folder does not throw; the path stays empty and the next check fails with the
  // screen shown.
  for (const auto& file : std::filesystem::directory_iterator(reports, ec))
    if (file.path().filename().string().ends_with("-Invoice.pdf")) pdf = file.path();
  ASSERT_FALSE(pdf.empty()) << shown("invoice", "printed");
  // The fee of 10.05 at 17.5% gives 1.75875 of tax, rounded to 1.76, and 10.05 + 1.76 = 11.81 due.
  // Cutting the tax to 1.75 would fail both figures.
  const std::string text = layoutText(pdf);
  // The spaced title reads back as one word on a line of its own.
  for (const char* words : {" INVOICE\n", "THE BREWERY", "INVOICE No.", "INV42", "Stock Audit ", "Total Excl. VAT",
                            "VAT @ 17.5%", "1.76", "Amount Due", "11.81", "VAT No. GB 123", "Ledger and Cask",
                            "Thank you"})
    EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
}

}  // namespace
}  // namespace qv::testing
