// The title page on the recording device: its nine layouts, close-of-business
// dates, the title-page, QR and signature pictures found in the images folder
// and the company lines in place of a picture that is missing or unreadable.
#include <filesystem>
#include <fstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "app/reports/audit/PRINTTITLE.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/toolkit/PRINTSES.h"
#include "report_fixture.h"

namespace qv::testing {

namespace {

using printing::Operation;

// Gives each test an images folder and a known company line, then lets it write pictures, choose a
// layout and print. The checks read the recorded drawing operations back through doc(), so no real
// printer or viewer is involved.
class TitlePage : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    std::filesystem::create_directories(root_ / "images");
    // Sets only the second company line; the first, "Ledger & Cask", comes from the base fixture.
    // Tests that want a picture replace the "Text Only" design below before they print.
    AUDIT2("Stocktakers");
    TITLEHEAD("Text Only");
  }
  // Ends in a slash so that a file name can be added directly, giving the same string the page
  // records for a drawn picture.
  std::string images() const { return (root_ / "images").string() + "/"; }
  void picture(const std::string& name) {
    // A name such as "TITLEPAGE - sub/evil.jpg" needs its subfolder first, because the stb writers
    // do not create folders. Without it no file would exist and the test of refused names would
    // prove nothing.
    std::filesystem::create_directories(std::filesystem::path(images() + name).parent_path());
    std::vector<unsigned char> pixels(30 * 10 * 3, 90);
    if (name.ends_with(".jpg")) stbi_write_jpg((images() + name).c_str(), 30, 10, 3, pixels.data(), 90);
    else stbi_write_bmp((images() + name).c_str(), 30, 10, 3, pixels.data());
  }
  // Looks at the first page and keeps the drawing order, which the signature and QR test relies
  // on. at(0) throws when nothing was printed, so an empty document fails the test.
  static std::vector<Operation> pictures() {
    std::vector<Operation> found;
    for (const Operation& o : doc().pages.at(0))
      if (o.kind == Operation::Kind::Bitmap) found.push_back(o);
    return found;
  }
  // Collects the texts of a whole row, where at() reads a single position. An empty result
  // therefore shows that nothing at all was written on that row.
  static std::vector<std::string> textsOf(double row) {
    std::vector<std::string> texts;
    for (const Operation& o : doc().textsAt(1, row)) texts.push_back(trim(o.text));
    return texts;
  }
  // The layout is a setting that PRINTTITLE reads, so it has to be set first. Passing true gives
  // the title page a document of its own.
  static void print(int layout) {
    TITLESHEET(layout);
    PRINTTITLE(true);
  }
};

TEST(TitleTexts, DaysAndPeriod) {
  struct Case {
    Date open, close;
    bool cob;
    const char* period;
  };
  const auto d = [](int y, int m, int day) { return Date::fromYMD(y, m, day); };
  // The days are the difference between the two dates: 3 to 31 March gives 28. Close of business
  // moves both printed dates back a day, so 1 January becomes 31 December, and the count stays the
  // same. A difference of nought or less prints no days.
  for (const Case& c : {
           Case{d(2024, 3, 3), d(2024, 3, 4), false, "03/03/24 to 04/03/24  1 day"},
           Case{d(2024, 3, 3), d(2024, 3, 31), false, "03/03/24 to 31/03/24  28 days"},
           Case{d(2024, 1, 1), d(2024, 1, 29), true, "COB 31/12/23 to COB 28/01/24  28 days"},
           Case{d(2024, 3, 3), d(2024, 3, 3), false, "03/03/24 to 03/03/24"},   // no days text
           Case{d(2024, 3, 9), d(2024, 3, 3), false, "09/03/24 to 03/03/24"},
       })
    EXPECT_EQ(TITLEPERIOD(c.open, c.close, c.cob), c.period);
}

TEST_F(TitlePage, FullDetailsWithTheCompanyLinesWhenTheDesignIsMissing) {
  TITLEHEAD("Crest.jpg");  // no such picture
  print(1);
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Title Page");
  // Each entry holds page, row, column and expected text. Pages count from 1 here but from 0 in
  // doc().pages.
  expectCells({{1, 16, 42, "The Crown & Anchor"},
               {1, 18, 42, "Harbour Street"},
               {1, 20, 42, "03/03/24 to 31/03/24  28 days"},
               {1, 27, 42, "STOCK AUDIT"},
               {1, 28, 42, "by"},
               {1, 29, 42, "Ledger & Cask"},
               {1, 30, 42, "Stocktakers"}});
  const Operation* name = op(1, 16, 42);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->font.size, 20);
  EXPECT_EQ(name->font.style, printing::style::Bold);
  EXPECT_EQ(name->gridCols, 80);
  EXPECT_EQ(op(1, 29, 42)->font.style, printing::style::Bold);
  EXPECT_TRUE(pictures().empty());
}

TEST_F(TitlePage, TheDesignPictureFoundInAnyCaseTakesThePlaceOfTheLines) {
  picture("titlepage - crest.JPG");
  TITLEHEAD("Crest.jpg");
  print(2);
  const auto drawn = pictures();
  ASSERT_EQ(drawn.size(), 1u);
  // The recorded path keeps the spelling on disk, not that of the "Crest.jpg" asked for.
  EXPECT_EQ(drawn[0].text, images() + "titlepage - crest.JPG");
  EXPECT_EQ(drawn[0].row, 30);
  EXPECT_EQ(drawn[0].col, 13);
  EXPECT_EQ(drawn[0].right, 71);
  EXPECT_EQ(at(1, 29, 42), "");
}

TEST_F(TitlePage, AnUnreadableDesignPrintsTheLines) {
  // The unnamed stream closes at the end of this statement, so the text is on disk before the page
  // looks for the picture.
  std::ofstream(images() + "TITLEPAGE - Crest.jpg") << "not a picture";
  TITLEHEAD("Crest.jpg");
  print(1);
  EXPECT_TRUE(pictures().empty());
  EXPECT_EQ(at(1, 29, 42), "Ledger & Cask");
}

// Names built from the settings and the company line once reached outside
// the images folder: only plain names are looked for now.
TEST_F(TitlePage, ANameWithAFolderInItFindsNoPicture) {
  // Both files really exist, so finding no picture shows that the names were refused and not
  // merely that nothing was there.
  picture("TITLEPAGE - sub/evil.jpg");
  picture("QR - Ledger/evil.jpg");
  TITLEHEAD("sub/evil.jpg");
  AUDIT1("Ledger/evil");
  print(1);
  EXPECT_TRUE(pictures().empty());
  EXPECT_EQ(at(1, 29, 42), "Ledger/evil");
  // This path leads back into the images folder to an existing file, and still must not be
  // accepted.
  TITLEHEAD("../images/TITLEPAGE - sub/evil.jpg");
  EXPECT_EQ(TITLEIMAGE(), "");
}

TEST_F(TitlePage, LayoutsByTheirMiddleBlock) {
  struct Case {
    int layout;
    double periodRow;  // 0: none
    std::vector<std::pair<double, const char*>> cells;
    std::vector<double> emptyRows;
  };
  const std::vector<Case> cases = {
      {2, 20, {{27, "STOCK AUDIT"}, {29, "Ledger & Cask"}}, {30}},
      {3, 21, {}, {20, 27, 29}},
      {7, 21, {{52, "Stock Auditor's Signature :"}}, {27}},
      {8, 0, {{21, "STOCK ON HAND VALUATION"}, {22, "as at 31st March 2024"}, {27, "Prepared by"},
              {28, "Ledger & Cask"}, {29, "Stocktakers"}}, {20}},
      {9, 0, {{16, "SAMPLE REPORTS"}, {18, "Prepared by"}, {20, "Ledger & Cask"}, {21, "Stocktakers"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    print(c.layout);
    ASSERT_EQ(doc().pages.size(), 1u);
    if (c.periodRow) {
      EXPECT_EQ(at(1, c.periodRow, 42), "03/03/24 to 31/03/24  28 days");
    }
    // Layout 7 is checked only for the signature caption, which starts at column 45; the other
    // layouts have their checked texts at column 42.
    for (const auto& [row, text] : c.cells) EXPECT_EQ(at(1, row, c.layout == 7 ? 45 : 42), text) << row;
    for (double row : c.emptyRows) EXPECT_EQ(textsOf(row), std::vector<std::string>{}) << row;
  }
  // Layout 8 has no period line at all.
  print(8);
  for (const Operation& o : doc().pages.at(0)) EXPECT_EQ(trim(o.text).find("28 days"), std::string::npos);
  print(9);
  EXPECT_EQ(at(1, 18, 42), "Prepared by");  // no house name or location over it
  // Compares the whole row, because layout 1 puts the house name on row 16 and a leftover would
  // show up as a second text.
  EXPECT_TRUE(textsOf(16) == std::vector<std::string>{"SAMPLE REPORTS"});
}

TEST_F(TitlePage, SignatureBoxAndQrCode) {
  picture("SIGNATURE - JB - J_ Smith.bmp");
  picture("qr - ledger & cask.bmp");  // no ".jpg": the ".bmp"
  print(5);
  bool frame = false;
  // Matches the frame by its exact box first, and only then judges its corner and thickness, so
  // other frames on the page do not matter.
  for (const Operation& o : doc().pages.at(0))
    if (o.kind == Operation::Kind::Frame && o.row == 51 && o.col == 43 && o.bottom == 59 && o.right == 75)
      frame = o.corner == 10 && o.thickness == 1;
  EXPECT_TRUE(frame);
  EXPECT_EQ(at(1, 52, 45), "Stock Auditor's Signature :");
  const auto drawn = pictures();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].text, images() + "SIGNATURE - JB - J_ Smith.bmp");
  EXPECT_EQ(drawn[0].row, 53);
  EXPECT_EQ(drawn[1].text, images() + "qr - ledger & cask.bmp");
  EXPECT_EQ(drawn[1].row, 51);
  EXPECT_EQ(drawn[1].col, 13);
  EXPECT_EQ(drawn[1].bottom, 59);
}

TEST_F(TitlePage, CloseOfBusinessDates) {
  ODATE = Date::fromYMD(2024, 1, 1);
  CDATE = Date::fromYMD(2024, 1, 29);
  COB(true);
  print(1);
  EXPECT_EQ(at(1, 20, 42), "COB 31/12/23 to COB 28/01/24  28 days");
}

TEST_F(TitlePage, StyleNoughtPrintsNothing) {
  // Leaves a finished document with a known title behind. If layout 0 printed anything, "Title
  // Page" would replace "Other" in the title checked below.
  ASSERT_TRUE(BEGINREPORT(true, "Other", "Other"));
  ENDPRINT(true);
  print(0);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Other");
}

TEST_F(TitlePage, InsideAReportSetsDocument) {
  ASSERT_TRUE(BEGINREPORT(true, "Full Reports", "Full Set"));
  TITLESHEET(1);
  // With false the page is drawn into the document already open and leaves it open, so the test
  // ends it itself and the title stays "Full Set".
  PRINTTITLE(false);
  EXPECT_EQ(at(1, 16, 42), "The Crown & Anchor");
  ENDPRINT(true);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Full Set");
}

}  // namespace
}  // namespace qv::testing
