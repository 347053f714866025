// Report headings, the stock auditor, signatures, descriptions, dates in words
// and the disclaimer, read back from the recording device.
#include <fstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "app/toolkit/PRINTKIT.h"
#include "app/toolkit/PRINTSES.h"
#include "app/toolkit/REPHEAD.h"
#include "print_fixture.h"

namespace qv {
namespace {

using printing::Justify;
using printing::Operation;

// Prints report pieces to a recording PDF device and looks the recorded operations up by their
// grid position. Each test starts inside an open document, so the print calls can be made directly
// and their output read from the last page. Pictures written into the images folder decide whether
// a logo or a signature replaces or joins the text. The expected columns depend on the grid in
// use: 136 columns for the plain heading, 192 for the title heading.
class HeadingTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // The device is chosen before INITPRINT, and the document is opened last. The assertions stop
    // a test here if there is no page to record on.
    PRINTDEVICE("PDF");
    ASSERT_TRUE(INITPRINT("Heading"));
    ASSERT_TRUE(BEGINDOCUMENT(1, true, "Heading"));
  }
  void TearDown() override {
    ENDPRINT(true);
    PrintTest::TearDown();
  }
  // Returns the first operation at exactly this position on the last page, or null. The pointer
  // refers into the recording, so use it before printing more.
  const Operation* at(double row, double col) const {
    for (const auto& op : doc().pages.back())
      if (op.row == row && op.col == col) return &op;
    return nullptr;
  }
  // The stand-out text for a missing operation keeps it apart from one that printed an empty
  // string.
  std::string textAt(double row, double col) const {
    const Operation* op = at(row, col);
    return op ? op->text : "<nothing>";
  }
  // Writes a plain 30 x 10 image. Only a lower-case ".jpg" ending gives a JPEG; other names are
  // written as BMP.
  void picture(const std::string& name) {
    std::vector<unsigned char> pixels(30 * 10 * 3, 90);
    if (name.ends_with(".jpg")) stbi_write_jpg((images() + name).c_str(), 30, 10, 3, pixels.data(), 90);
    else stbi_write_bmp((images() + name).c_str(), 30, 10, 3, pixels.data());
  }
};

TEST_F(HeadingTest, HeadingNamesHousePeriodAndAuditor) {
  HOUSETYPE(2);
  PRINTHEADING("03", "Lounge Bar");
  EXPECT_EQ(textAt(1, 6), "045");
  EXPECT_EQ(textAt(1, 10), "The Crown & Anchor, Ltd.");
  EXPECT_EQ(textAt(1, 34), "/03");
  EXPECT_EQ(textAt(2, 10), "Harbour Street");
  EXPECT_EQ(textAt(2, 34), "Lounge Bar");
  EXPECT_EQ(textAt(1, 66), "Period from");
  EXPECT_EQ(at(1, 66)->justify, Justify::Right);
  EXPECT_EQ(textAt(1, 67), "3rd March 2024");
  EXPECT_EQ(textAt(2, 66), "to");
  EXPECT_EQ(textAt(2, 67), "31st March 2024");
  // The days are the difference of the two dates, 31 - 3 = 28, without counting both ends.
  EXPECT_EQ(textAt(2, 85), " 28 Days");
  EXPECT_EQ(textAt(1, 107), "STOCK AUDIT by");
  EXPECT_EQ(at(1, 107)->justify, Justify::Right);
  EXPECT_EQ(textAt(1, 108), "Ledger & Cask");
  EXPECT_EQ(textAt(2, 108), "Stock Auditors");
  EXPECT_EQ(at(1, 6)->gridCols, 136);
}

TEST_F(HeadingTest, SingleBarHouseNextStocktakeAndCloseOfBusiness) {
  HOUSETYPE(1);
  COB(true);
  PRINTHEADING("03", "Lounge Bar", true);
  // A house of type 1 gets neither the bar code nor the bar name, although both are passed in.
  EXPECT_EQ(at(1, 34), nullptr);
  EXPECT_EQ(at(2, 34), nullptr);
  // Close of business moves the date back a day: the 30th is the day before the period end of 31
  // March.
  EXPECT_EQ(textAt(1, 67), "COB 30/03/24");
  EXPECT_EQ(textAt(2, 66), "(NEXT STOCKTAKE)");
  EXPECT_EQ(at(2, 85), nullptr);
}

TEST_F(HeadingTest, TitleHeadingCentresTheTitleInTheHeadingStyle) {
  HOUSETYPE(3);
  PRINTTITLEHEADING("90", "Function Room", "  Trading Account ", false);
  EXPECT_EQ(at(1, 34), nullptr) << "bar 90 is not named";
  EXPECT_EQ(textAt(2, 34), "Function Room");
  // Column 96 is the middle of the 192-column grid, and the title's outer blanks are trimmed
  // before centring.
  const Operation* title = at(1, 96);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "Trading Account");
  EXPECT_EQ(title->justify, Justify::Centre);
  EXPECT_EQ(title->font.style, 4);
  EXPECT_EQ(title->gridCols, 192);
  // The title's style 4 must not leak into what is printed next.
  EXPECT_EQ(printing::kit().font().style, 0);
  EXPECT_EQ(textAt(1, 163), "STOCK AUDIT by");
  EXPECT_EQ(textAt(1, 164), "Ledger & Cask");
}

TEST_F(HeadingTest, LogoTakesThePlaceOfTheNameLines) {
  // The picture is found by the first company line in its name. With both formats present the JPEG
  // is taken, and SAYNAME2 then prints nothing.
  picture("SAB - Ledger & Cask.bmp");
  picture("SAB - Ledger & Cask.jpg");
  SAYNAME1();
  SAYNAME2();
  const Operation* logo = at(1, 108);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->kind, Operation::Kind::Bitmap);
  EXPECT_EQ(logo->right, 135);
  EXPECT_EQ(logo->text, images() + "SAB - Ledger & Cask.jpg");
  EXPECT_EQ(at(2, 108), nullptr);
}

TEST_F(HeadingTest, BlankCompanyLines) {
  AUDIT2("");
  SAYNAME1();
  SAYNAME2();
  EXPECT_EQ(doc().pages.back().size(), 2u);   // "STOCK AUDIT by" and the first line
  // A first line of blanks counts as empty, so the count stays at the two operations from before.
  AUDIT1("   ");
  SAYNAME1();
  SAYNAME2();
  EXPECT_EQ(doc().pages.back().size(), 2u);
}

TEST_F(HeadingTest, SignatureNamesTheSigner) {
  INITIALS = "JS";
  // With no picture for these initials nothing is printed and the name comes back empty.
  EXPECT_EQ(SIGNATURE(60, 10), "");
  EXPECT_TRUE(doc().pages.back().empty());
  // The signer's name is the part after the initials, with "_" standing for ".": "A_B_ Jones"
  // gives "A.B. Jones". The picture for KL must be passed over.
  picture("SIGNATURE - JS - A_B_ Jones.bmp");
  picture("SIGNATURE - KL - Other.jpg");
  EXPECT_EQ(SIGNATURE(60, 10), "A.B. Jones");
  const Operation* sig = at(60, 10);
  ASSERT_NE(sig, nullptr);
  EXPECT_EQ(sig->kind, Operation::Kind::Bitmap);
  // Without a width the picture spans 25 columns, from 10 to 35.
  EXPECT_EQ(sig->right, 35);
  picture("signature - js - J_ M\xC3\xBCller.jpg");   // a ".jpg" wins, in any case
  EXPECT_EQ(SIGNATURE(62, 10, 20), "J. M\xFCller");   // the name in code page 1252
  EXPECT_EQ(at(62, 10)->text, images() + "signature - js - J_ M\xC3\xBCller.jpg");
}

TEST_F(HeadingTest, DescriptionsAndTheirSuffixes) {
  const char* suffixes[] = {"NRB", "NR", "RET", "CAN", "CN"};
  // Suffix slots count from 1, the array from 0.
  for (int i = 0; i < 5; ++i) CSUFFIX(i + 1, suffixes[i]);
  // The last word is split off only when it equals a suffix exactly, including case, and something
  // stands before it. So "NRB2", "can" and a lone "NRB" just get a closing "^". Text that already
  // holds a "^" stays as it is.
  struct Case {
    const char* description;
    const char* expected;
  } cases[] = {
      {"BITTER 500ML NRB", "BITTER 500ML^NRB"}, {"BITTER NRB2", "BITTER NRB2^"},
      {"LAGER^CAN", "LAGER^CAN"},               {"A^B^C", "A^B^C"},
      {"COLA CAN", "COLA^CAN"},                 {"  TONIC NR  ", "TONIC^NR"},
      {"COLA can", "COLA can^"},                {"NRB", "NRB^"},
  };
  for (const auto& c : cases) EXPECT_EQ(SPLITDESC(c.description), c.expected) << c.description;

  // 10 characters, 6 blanks and the 3 of the suffix fill the 19 columns.
  EXPECT_EQ(SAYDESC("WHITE WINE^BTL", 19), "WHITE WINE      BTL");
  EXPECT_EQ(SAYDESC("LAGER"), "LAGER              ");
  // The long form widens the default from 19 to 30.
  PLONGDESC(true);
  EXPECT_EQ(SAYDESC("LAGER").size(), 30u);

  PRINTDESC("BITTER 500ML NRB", 20, 5);
  PLONGDESC(false);
  PRINTDESC("BITTER", 21, 5, 2);
  EXPECT_EQ(textAt(20, 5), "BITTER 500ML");
  EXPECT_EQ(textAt(20, 37), "NRB");
  EXPECT_EQ(at(20, 37)->justify, Justify::Right);
  EXPECT_EQ(textAt(21, 5), "BITTER");
  // A description without a suffix prints one text, with no empty operation for the missing part.
  EXPECT_EQ(doc().textsAt(1, 21).size(), 1u);
}

TEST_F(HeadingTest, DatesInWordsAndTheDisclaimer) {
  // 11, 12 and 13 take "th", unlike 21, 22, 23 and 31.
  struct Case {
    int y, m, d;
    const char* expected;
  } cases[] = {{2020, 3, 21, "21st March 2020"}, {2024, 1, 1, "1st January 2024"},
               {2024, 2, 2, "2nd February 2024"}, {2024, 12, 3, "3rd December 2024"},
               {2024, 6, 11, "11th June 2024"},   {2024, 6, 12, "12th June 2024"},
               {2024, 6, 13, "13th June 2024"},   {2024, 8, 22, "22nd August 2024"},
               {2024, 8, 23, "23rd August 2024"}, {2024, 8, 31, "31st August 2024"}};
  for (const auto& c : cases) EXPECT_EQ(TEXTDATE(Date::fromYMD(c.y, c.m, c.d)), c.expected);
  EXPECT_EQ(TEXTDATE(Date()), "");

  // The two halves meet in the middle of a word, so they must be joined with nothing between; only
  // the outer blanks are trimmed.
  SETDISCLAIMER("  ALL FIGURES ARE BASED UPON INFORMATION PRESENTED WHICH SHOULD B",
                "E VERIFIED BEFORE ACCEPTING THIS RESULT AS CORRECT.            ");
  EXPECT_EQ(DISCLAIMER(),
            "ALL FIGURES ARE BASED UPON INFORMATION PRESENTED WHICH SHOULD BE VERIFIED BEFORE "
            "ACCEPTING THIS RESULT AS CORRECT.");
  // Without an argument the disclaimer goes to row 70.
  PRINTDISCLAIMER();
  PRINTDISCLAIMER(66);
  EXPECT_EQ(at(70, 71)->text, DISCLAIMER());
  EXPECT_EQ(at(70, 71)->justify, Justify::Centre);
  EXPECT_NE(at(66, 71), nullptr);
}

}  // namespace
}  // namespace qv
