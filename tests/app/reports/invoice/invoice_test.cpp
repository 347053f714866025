// The fee invoice: its figures (the tax rounded to pence before it is added),
// the address lines moved up, and the invoice entered on the headless screen and
// printed to the recording device from a real INVOFILE and INVOICE.DAT: the
// default first line of a fresh invoice, the tax lines of a registered layout
// only, Esc keeping what was typed, the letterheads of the layouts, a cancelled
// printer dialog and an unreadable layouts table.
#include "app/reports/invoice/INVOICE.h"

#include <filesystem>
#include <fstream>

#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/reports/audit/report_fixture.h"
#include "fields/INVDMSTR.h"
#include "fields/INVOMSTR.h"

namespace qv::testing {
namespace {

namespace invd = qv::fields::invd;
namespace invo = qv::fields::invo;
using printing::Operation;

// The tax is taken on the sum of the lines: 10.05 x 17.5 / 100 = 1.75875, rounded to 1.76, and the
// amount due is 10.05 + 1.76 = 11.81. The last case sits exactly on half a penny, 0.10 x 5 / 100 =
// 0.005, which has to go up to 0.01 whatever the binary value of the product is.
TEST(InvoiceFigures, TheTaxIsRoundedToPenceBeforeItIsAdded) {
  struct Case {
    const char* what;
    std::vector<double> amounts;
    bool registered;
    double rate, total, tax, due;
  };
  const Case cases[] = {
      {"1.75875 rounds up", {10.05}, true, 17.5, 10.05, 1.76, 11.81},
      {"the lines are added first", {5.00, 5.05}, true, 17.5, 10.05, 1.76, 11.81},
      {"a credit rounds away from zero too", {-10.05}, true, 17.5, -10.05, -1.76, -11.81},
      {"a layout not registered charges none", {10.05}, false, 17.5, 10.05, 0, 10.05},
      {"half a penny on the decimal value", {0.10}, true, 5, 0.10, 0.01, 0.11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Invoice inv;
    // The lines a case does not fill keep their default amounts and must add nothing to the total.
    for (std::size_t i = 0; i < c.amounts.size(); ++i) inv.lines[i].amount = c.amounts[i];
    LetterheadLayout layout;
    // The rate is set even for the layout that is not registered, so it is the flag and not a zero
    // rate that turns the tax off.
    layout.registered = c.registered;
    layout.taxRate = c.rate;
    const InvoiceFigures f = INVOICEFIGURES(inv, layout);
    EXPECT_DOUBLE_EQ(f.total, c.total);
    EXPECT_DOUBLE_EQ(f.tax, c.tax);
    EXPECT_DOUBLE_EQ(f.due, c.due);
  }
}

// The postcode joins the fourth line first, two spaces behind any text there, and then blanks are
// filled from the top down. With lines two and three both blank, line two takes the blank below it
// before COUNTY moves up to line three, so a gap remains. Results are trimmed and cut to 30
// characters: 25 letters, two spaces and AB1 fill the last case.
TEST(InvoiceAddress, BlankLinesTakeTheLineBelowInOnePass) {
  struct Case {
    std::array<std::string, 4> lines;
    std::string postcode;
    std::array<std::string, 4> printed;
  };
  const Case cases[] = {
      {{"1 HIGH ST", "WEST END", "TOWN", "COUNTY"}, "AB1 2CD", {"1 HIGH ST", "WEST END", "TOWN", "COUNTY  AB1 2CD"}},
      {{"1 HIGH ST", "", "TOWN", ""}, "AB1 2CD", {"1 HIGH ST", "TOWN", "AB1 2CD", ""}},
      {{"  1 HIGH ST  ", "", "", "COUNTY"}, "", {"1 HIGH ST", "", "COUNTY", ""}},
      {{std::string(40, 'A'), "", "", std::string(25, 'C')}, "AB1 2CD",
       {std::string(30, 'A'), "", std::string(25, 'C') + "  AB1", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(INVOICEADDRESS(c.lines, c.postcode), c.printed) << c.lines[0];
}

// A placeholder counts when it is wholly in capitals or wholly in small letters, and both forms
// are replaced in the same text; a mixed one is left as typed.
TEST(InvoiceText, ThePlaceholdersTakeTheTaxPointDate) {
  const Date d = Date::fromYMD(2024, 3, 14);
  EXPECT_EQ(WITHTAXPOINT("Stock Audit DD/MM/YY", d), "Stock Audit 14/03/24");
  EXPECT_EQ(WITHTAXPOINT("From dd/mm/yy to DD/MM/YY", d), "From 14/03/24 to 14/03/24");
  EXPECT_EQ(WITHTAXPOINT("Dd/MM/YY stays", d), "Dd/MM/YY stays");
}

// The values for one record of INVOICE.DAT, with defaults that make a registered layout with a
// text letterhead. Clearing regNo is what makes a layout unregistered, as layouts() sets the
// VATREG flag from it.
struct LayoutSpec {
  std::string name = "MAIN";
  std::string company = "Ledger & Cask";
  std::string regNo = "GB 123 4567 89";
  double rate = 17.5;
  std::string letterhead = "Text Only";
  double border = 3;
  std::string heading01 = "Stock audits and valuations";
  std::string heading02;
};

// Gives each test a house with one invoice record and no lines entered yet. A test writes the
// layouts first, then runs invoice(), and then looks at the recorded document or reads the record
// back with stored() and tableText().
class InvoicePrint : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    // The date the invoice offers as its tax point; invoice() accepts it with Enter, so the
    // expected texts can name 14/03/24.
    CDATE = Date::fromYMD(2024, 3, 14);
    ASSERT_TRUE(INVOMAKE(kHouse));
    ASSERT_TRUE(INVOICEMAKE());
    tb::AreaGuard keep;
    ASSERT_TRUE(FILEOPEN(kHouse, Area::Invo));
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE(invo::INVNAME, "MAIN");
    tb::REPLACE(invo::NAME, "THE CROWN");
    // The second and fourth address lines stay blank, so a printed invoice also shows the lines
    // moving up: BRIDGETOWN lands straight under MARKET SQUARE, with the postcode below it.
    tb::REPLACE(invo::ADDRESS[1], "MARKET SQUARE");
    tb::REPLACE(invo::ADDRESS[3], "BRIDGETOWN");
    tb::REPLACE(invo::POSTCODE, "BT1 1AA");
    // This text and the fee below become line one of an invoice that has no lines yet, the
    // placeholder replaced by the tax point date.
    tb::REPLACE(invo::FIRSTLINE, "Stock Audit DD/MM/YY");
    tb::REPLACE(invo::FEE, 10.05);
    tb::CLOSE();
  }

  void layouts(const std::vector<LayoutSpec>& specs) {
    const std::string path = SETTINGS() + "INVOICE.DAT";
    tb::ScopedUse t(path, "INVD");
    ASSERT_TRUE(t.ok());
    // Emptied first, so a test can call this again and have just the layouts it passes. Their
    // order matters, because the first record serves a house whose layout name is not found.
    tb::ZAP();
    for (const LayoutSpec& s : specs) {
      tb::APPENDBLANK();
      tb::REPLACE(invd::INVNAME, s.name);
      tb::REPLACE(invd::NAME1, s.company);
      tb::REPLACE(invd::ADDRESS[1], "1 Cellar Row");
      tb::REPLACE(invd::TELHEADER[1], "Tel");
      tb::REPLACE(invd::TELEPHONE[1], "01234 567890");
      tb::REPLACE(invd::HEADING[1], s.heading01);
      tb::REPLACE(invd::HEADING[2], s.heading02);
      tb::REPLACE(invd::VATNAME, "VAT");
      tb::REPLACE(invd::VATREGNO, s.regNo);
      // A number of nothing but spaces counts as not registered.
      tb::REPLACE(invd::VATREG, !trim(s.regNo).empty());
      tb::REPLACE(invd::VATRATE, s.rate);
      tb::REPLACE(invd::NOTES1, "Payment within 30 days");
      tb::REPLACE(invd::LETTERHEAD, s.letterhead);
      tb::REPLACE(invd::MAINHEADER, "INVOICE");
      tb::REPLACE(invd::BORDER, s.border);
      tb::REPLACE(invd::STYLE, 1);
    }
    ASSERT_TRUE(tb::COMMIT());
  }

  // Runs the invoice on the keys: the invoice number, the date taken, then the
  // rest of the keys (Ctrl+W accepts the screen).
  static void invoice(const std::string& number, const std::string& rest = "\x17") {
    // The keys have to be waiting before the call, since INVOICE() reads them itself and returns
    // when the entry and any printing are over. An empty number leaves that field as it was.
    screen::stuff(number + "\r\r" + rest);
    INVOICE();
  }

  // The stored invoice.
  static std::string stored(tb::CField field) { return trim(tableText([&] { return tb::FIELDC(field); })); }
  static std::string tableText(const std::function<std::string()>& read) {
    tb::AreaGuard keep;
    // An EXPECT because gtest's ASSERT macros need a function that returns void, and this one
    // returns the value read.
    EXPECT_TRUE(FILEOPEN(kHouse, Area::Invo));
    const std::string value = read();
    tb::CLOSE();
    return value;
  }

  // The operations keep the order they were drawn in, which the tests rely on when they take the
  // first frame. at(0) throws if nothing was printed, so the page count is checked first where
  // that could happen.
  static std::vector<Operation> ofKind(Operation::Kind kind) {
    std::vector<Operation> found;
    for (const auto& o : doc().pages.at(0))
      if (o.kind == kind) found.push_back(o);
    return found;
  }
  static bool has(const std::string& text) { return doc().find(1, text) != nullptr; }
  // The file name carries the prefix "LETTERHEAD - " while the layout holds just the rest, such as
  // crest.jpg. The content need not be a picture, as the tests look at the recorded drawing
  // operation and not at an image.
  void picture(const std::string& name) {
    std::filesystem::create_directories(root_ / "images");
    std::ofstream(root_ / "images" / ("LETTERHEAD - " + name)) << "not really a picture";
  }
};

TEST_F(InvoicePrint, AFreshInvoiceOnARegisteredLayout) {
  layouts({LayoutSpec{}});
  invoice("A17");
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_NE(doc().title.find("Invoice"), std::string::npos) << doc().title;
  EXPECT_EQ(doc().pages[0].front().gridCols, 80);
  // The figures run down the page from the fee: 10.05 on line one, 10.05 in total, 1.76 tax at
  // 17.5% and 11.81 due.
  expectCells({{1, 20, 43, "I N V O I C E"},
               {1, 22, 12, "THE CROWN"}, {1, 23, 12, "MARKET SQUARE"}, {1, 24, 12, "BRIDGETOWN"},
               {1, 25, 12, "BT1 1AA"},
               {1, 24, 64, "DATE (Tax Point)"}, {1, 24, 66, "14/03/24"},
               {1, 26, 64, "INVOICE No."}, {1, 26, 66, "A17"},
               {1, 32, 12, "Stock Audit 14/03/24"}, {1, 32, 70, "10.05"},
               {1, 48, 50, "Total Excl. VAT"}, {1, 48, 70, "10.05"},
               {1, 50, 50, "VAT @ 17.5%"}, {1, 50, 70, "1.76"},
               {1, 53, 50, "Amount Due"}, {1, 53, 70, "11.81"},
               {1, 60, 43, "Payment within 30 days"},
               // The text letterhead two rows down and a column in from the certificate's.
               {1, 3, 12, "Stock audits and valuations"}, {1, 3, 49, "Ledger & Cask"}, {1, 4, 49, "1 Cellar Row"},
               {1, 10, 47, "Tel"}, {1, 10, 49, "01234 567890"}, {1, 14, 12, "VAT No. GB 123 4567 89"}});
  EXPECT_EQ(op(1, 20, 43)->font.size, 16);
  EXPECT_TRUE(op(1, 53, 70)->font.style & printing::style::Bold);
  // The letterhead, the body and the footer framed in the layout's border; the
  // amount due boxed.
  std::vector<std::array<double, 5>> frames;
  // Row, column, bottom, right and thickness of the frames in drawing order, so an extra or
  // missing frame fails as well as a misplaced one.
  for (const Operation& o : ofKind(Operation::Kind::Frame)) frames.push_back({o.row, o.col, o.bottom, o.right, o.thickness});
  const std::vector<std::array<double, 5>> expected = {
      {2, 9, 16, 75, 3}, {18, 9, 57, 75, 3}, {52, 63, 55, 73, 1}, {59, 9, 63, 75, 3}};
  EXPECT_EQ(frames, expected);

  // What was entered is kept: the first line with its date, the fee, the number.
  EXPECT_EQ(stored(invo::TEXTLINE[1]), "Stock Audit 14/03/24");
  EXPECT_EQ(stored(invo::INVNUMBER), "A17");
  // The date and the amount are not character fields, so they are checked inside the callback
  // while the table is open; the empty string just satisfies its return type.
  tableText([] {
    EXPECT_EQ(tb::FIELDD(invo::INVDATE), Date::fromYMD(2024, 3, 14));
    EXPECT_DOUBLE_EQ(tb::FIELDN(invo::VALUE[1]), 10.05);
    return std::string();
  });
}

TEST_F(InvoicePrint, ALayoutNotRegisteredPrintsNoTaxLines) {
  LayoutSpec plain;
  plain.regNo = "";
  layouts({plain});
  invoice("");
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(at(1, 53, 70), "10.05") << "the amount due is the total";
  for (const char* text : {"Total Excl. VAT", "VAT @ 17.5%", "INVOICE No.", "VAT No."})
    EXPECT_FALSE(has(text)) << text;
  // Row 50 is where a registered layout prints the tax, so nothing at all may land there, not even
  // a tax of 0.00.
  for (const auto& o : doc().pages[0]) EXPECT_NE(o.row, 50) << o.text;
}

// Nothing printed shows as an unchanged title and page count on the recording device. The key text
// is split into separate literals because a hex escape takes every hex digit after it: joined up,
// \x19 and 250 would be read as one character. The \x19 clears the fee before the new amount is
// typed.
TEST_F(InvoicePrint, EscKeepsTheLinesAndPrintsNothing) {
  layouts({LayoutSpec{}});
  const std::string title = doc().title;
  const std::size_t pages = doc().pages.size();
  // The number, the date, the first line kept, the fee changed to 250, a
  // second line typed: then Esc on the line after it.
  invoice("B2", "\r" "\x19" "250\r" "Travelling\r" "12.5\r" "\x1b");
  EXPECT_EQ(doc().title, title);
  EXPECT_EQ(doc().pages.size(), pages);
  EXPECT_EQ(stored(invo::INVNUMBER), "B2");
  EXPECT_EQ(stored(invo::TEXTLINE[1]), "Stock Audit 14/03/24");
  EXPECT_EQ(stored(invo::TEXTLINE[2]), "Travelling");
  tableText([] {
    EXPECT_DOUBLE_EQ(tb::FIELDN(invo::VALUE[1]), 250);
    EXPECT_DOUBLE_EQ(tb::FIELDN(invo::VALUE[2]), 12.5);
    return std::string();
  });

  // The next time the kept lines are printed, not the fee again.
  invoice("B2");
  // The entered lines have replaced the defaults for good: 250.00 + 12.50 = 262.50, with no trace
  // of the 10.05 fee. The second line prints one row below the first.
  ASSERT_EQ(doc().pages.size(), 1u);
  expectCells({{1, 32, 70, "250.00"}, {1, 33, 12, "Travelling"}, {1, 33, 70, "12.50"}, {1, 48, 70, "262.50"}});
}

// Three outcomes are told apart: a picture, a framed text letterhead, or none. The frame at row 2
// marks the text form, and the tax number sits on row 14 under the text but on row 15 under a
// picture.
TEST_F(InvoicePrint, TheLetterheadOfTheLayout) {
  picture("crest.jpg");
  struct Case {
    const char* what;
    LayoutSpec layout;
    const char* houseLayout;
    bool bitmap, frame;
    const char* taxLine;  // under the text, or under the picture
    int taxRow;
    double border;
  };
  // The letterhead is judged by the odd services lines, so text in the second one must not bring
  // it back.
  LayoutSpec blankText;
  blankText.company = "";
  blankText.heading01 = "";
  blankText.heading02 = "only an even services line";
  LayoutSpec pictured;
  pictured.letterhead = "crest.jpg";
  // This name and the absolute one below must fall back to the text letterhead, frame included,
  // even though a picture has been put in the images folder.
  LayoutSpec outside = pictured;
  outside.letterhead = "../crest.jpg";
  LayoutSpec absolute = pictured;
  absolute.letterhead = "/etc/passwd";
  LayoutSpec badBorder;
  badBorder.border = 9;
  LayoutSpec second;
  second.name = "SECOND";
  second.company = "Second & Co";
  const Case cases[] = {
      {"a text layout is framed", {}, "MAIN", false, true, "VAT No. GB 123 4567 89", 14, 3},
      {"a picture, the number under it", pictured, "MAIN", true, false, "VAT No. GB 123 4567 89", 15, 3},
      {"a name with a way up is ignored", outside, "MAIN", false, true, "VAT No. GB 123 4567 89", 14, 3},
      {"an absolute name is ignored", absolute, "MAIN", false, true, "VAT No. GB 123 4567 89", 14, 3},
      {"a border outside 1 to 3 prints as 2", badBorder, "MAIN", false, true, "VAT No. GB 123 4567 89", 14, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rewrites the whole table, so each case runs against its own layout alone.
    layouts({c.layout});
    invoice("");
    ASSERT_EQ(doc().pages.size(), 1u);
    EXPECT_EQ(ofKind(Operation::Kind::Bitmap).size(), c.bitmap ? 1u : 0u);
    if (c.bitmap) {
      const Operation b = ofKind(Operation::Kind::Bitmap).front();
      // The picture spans columns 9 to 75, the same width as the frames below it.
      EXPECT_EQ(std::vector<double>({b.row, b.col, b.right}), std::vector<double>({1, 9, 75}));
    }
    const auto frames = ofKind(Operation::Kind::Frame);
    const bool letterheadFrame = !frames.empty() && frames.front().row == 2;
    EXPECT_EQ(letterheadFrame, c.frame);
    // The body frame comes second after a letterhead frame and first without one.
    EXPECT_EQ(frames.at(c.frame ? 1 : 0).thickness, c.border) << "the body frame";
    EXPECT_EQ(at(1, c.taxRow, 12), c.taxLine);
  }

  // Nothing in the name, the address, the odd services lines or the odd
  // telephone labels: no letterhead at all.
  layouts({blankText});
  {
    // layouts() fills an address and a telephone label, so both are cleared here and a label is
    // put in the second, even slot. The telephone number itself stays and does not count. The
    // block ends before the invoice runs, so the table is closed again by then.
    tb::ScopedUse t(SETTINGS() + "INVOICE.DAT", "INVD");
    tb::REPLACE(invd::ADDRESS[1], "");
    tb::REPLACE(invd::TELHEADER[1], "");
    tb::REPLACE(invd::TELHEADER[2], "Mobile");
  }
  invoice("");
  EXPECT_EQ(ofKind(Operation::Kind::Frame).front().row, 18) << "no letterhead frame";
  // The tax number goes with the letterhead: the layout is still registered, but nothing prints
  // above the body frame.
  for (const auto& o : doc().pages[0]) EXPECT_GE(o.row, 18) << o.text;

  // The house's layout by name, else the first.
  layouts({LayoutSpec{}, second});
  // SECOND is found by name though it is the second record; GONE matches neither, so the first
  // record's company is expected.
  for (const auto& [name, company] : {std::pair{"SECOND", "Second & Co"}, std::pair{"GONE", "Ledger & Cask"}}) {
    {
      tb::AreaGuard keep;
      ASSERT_TRUE(FILEOPEN(kHouse, Area::Invo));
      tb::REPLACE(invo::INVNAME, name);
      tb::CLOSE();
    }
    invoice("");
    EXPECT_EQ(at(1, 3, 49), company) << name;
  }
}

TEST_F(InvoicePrint, ACancelledPrinterDialogPrintsNothingAndKeepsTheLines) {
  layouts({LayoutSpec{}});
  PRINTDEVICE("PRN");
  PRINTDIALOG(1, true);
  // Returning false stands for the user cancelling the dialog.
  printing::kit().setPrintDialog([](printing::DialogChoice&) { return false; });
  const std::string title = doc().title;
  const std::size_t pages = doc().pages.size();
  invoice("C3");
  // Put back before the checks, so the cancelling dialog does not stay on the shared kit for later
  // tests.
  printing::kit().setPrintDialog({});
  EXPECT_EQ(doc().title, title);
  EXPECT_EQ(doc().pages.size(), pages);
  // The entry is stored although nothing was printed, so cancelling does not cost the user what
  // was typed.
  EXPECT_EQ(stored(invo::INVNUMBER), "C3");
}

// The run has to stop at the message, before the number and date are asked for, hence a single
// key. An unchanged file size alone would miss a record rewritten in place, so the first line is
// also checked to be still blank.
TEST_F(InvoicePrint, AnUnreadableLayoutsTableIsReportedAndNothingIsTouched) {
  std::ofstream(SETTINGS() + "INVOICE.DAT", std::ios::trunc) << "this is no table";
  const auto before = std::filesystem::file_size(DATADISK() + "INVOFILE.001");
  const std::string title = doc().title;
  screen::stuff("\r");  // the message
  INVOICE();
  EXPECT_EQ(doc().title, title);
  EXPECT_EQ(std::filesystem::file_size(DATADISK() + "INVOFILE.001"), before);
  EXPECT_EQ(stored(invo::TEXTLINE[1]), "");
  std::ifstream in(SETTINGS() + "INVOICE.DAT");
  // The whole content is compared, spaces included, to show that the damaged table was not
  // replaced by a new one.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "this is no table");
}

}  // namespace
}  // namespace qv::testing
