// The workbook file: byte for byte against hand-written files, and the text
// rules (escaping, encoding, numbers) as tables of cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/export/XMLBOOK.h"
#include "app/export/XMLREPORTONE.h"
#include "workbook_fixture.h"

namespace qv {
namespace {

using testing::WorkbookFolder;

// The text one sheet gives, through the same sink the file is written by.
std::string sheetText(const XmlWorkbook_Sheet& sheet) {
  std::string text;
  // The expectation is not fatal, so the text gathered so far is still returned and the caller's
  // comparison shows how far the sheet got.
  EXPECT_TRUE(sheet.getSheetXML([&text](std::string_view piece) {
    // The piece is only a view, so its characters are copied at once rather than kept by
    // reference.
    text += piece;
    return true;
  }));
  return text;
}

// The Data element of the only cell of a sheet.
std::string dataOf(const std::string& text) {
  // Only the first Data element is found, so a sheet with several cells has to be searched as a
  // whole instead.
  const auto open = text.find("<Data ");
  const auto close = text.find("</Data>");
  // The question mark cannot equal an expected element, so a missing cell fails the comparison.
  if (open == std::string::npos || close == std::string::npos) return "?";
  // The 7 is the length of the closing tag, which is part of the result.
  return text.substr(open, close + 7 - open);
}

// The fixture resets the name counters before each test, so the name made up for the added sheet
// does not depend on which tests ran earlier. The name given to the constructor is not the file on
// disk: written() saves as book.xml in the temporary folder.
TEST_F(WorkbookFolder, AWorkbookWithNoSheetIsGivenOneEmptySheet) {
  XmlWorkbook book("my file.xml");
  EXPECT_EQ(written(book), golden("no-sheet.xml"));
}

// The styles come from XMLREPORTONESTYLES itself, so a change to one of them there needs the same
// change in report-styles.xml. The creation time cannot upset the comparison, since written()
// replaces it with a fixed one.
TEST_F(WorkbookFolder, TheTestReportsStylesAndPropertiesAreWrittenByteForByte) {
  XmlWorkbook book("my file.xml");
  book.docTitle("Stock Reports 31/03/2024");
  book.docAuthor("JB");
  book.docCompany("Ledger & Cask");
  book.docManager("Quorvel");
  book.addSheet("Gross Profit Projection");
  XMLREPORTONESTYLES(book);
  EXPECT_EQ(written(book), golden("report-styles.xml"));
}

// Row 9 is filled before row 2, and column 5 before column 1, so the expected file can only match
// if the sheet orders its cells itself rather than keeping the order of the calls.
TEST_F(WorkbookFolder, CellsComeOutInRowAndColumnOrderWithTheirWidthsHeightsAndMerges) {
  XmlWorkbook book;
  book.addStyle("dec_style").setNumberFormat("#,##0.00;-#,##0.00;#");
  // This style is later passed as an object and dec_style by its ID, so both ways of naming a
  // cell's style are used.
  XmlWorkbook_Style& gp = book.addStyle("gp_style");
  gp.setNumberFormat("#,##0.0;-#,##0.0;#");
  XmlWorkbook_Sheet& sheet = book.addSheet("Figures");
  sheet.cellWidth(9, 9, 25.4);
  sheet.columnWidth(2, 100);
  sheet.setRowHeight(9, 15);
  sheet.cellHeight(2, 99);
  sheet.writeString(9, 5, "late row");
  sheet.writeFormula("Number", 9, 1, "=R2C3*2", gp);
  sheet.writeString(2, 5, "E2");
  sheet.writeNumber(2, 3, 12.5);
  sheet.writeString(2, 1, "A2", "dec_style");
  sheet.writeNumber(2, 3, -3);  // written twice: the second stays
  sheet.writeString(4, 2, "no height");
  sheet.cellMerge(2, 1, 1, 0);
  sheet.cellMerge(9, 5, 2, 1);
  // A workbook made without a name has this one.
  EXPECT_EQ(book.docFileName(), "file.xml");
  EXPECT_EQ(written(book), golden("sheet.xml"));
}

// This test does not use the fixture, so it has to reset the counters itself; the exact numbers
// below depend on it.
TEST(WorkbookNames, GeneratedStyleAndSheetNamesCountOnOverTheWholeRun) {
  RESETWORKBOOKCOUNTERS();
  XmlWorkbook first;
  EXPECT_EQ(first.getDefaultStyle().getID(), "Default");
  // False means the ID is taken: a new workbook already holds its Default style.
  EXPECT_FALSE(first.checkStyleID("Default"));
  EXPECT_EQ(first.addStyle("money").getID(), "money");
  // A repeated ID does not hand back the existing style but makes another under a generated name.
  EXPECT_EQ(first.addStyle("money").getID(), "CustomStyle1");
  // A name of blanks counts as no name.
  EXPECT_EQ(first.addStyle("  ").getID(), "CustomStyle2");
  EXPECT_EQ(first.addSheet().getID(), "Sheet1");
  EXPECT_EQ(first.addSheet("Sheet2").getID(), "Sheet2");
  EXPECT_EQ(first.addSheet("Sheet2").getID(), "Sheet3");  // Sheet2 is taken: the counter moves on
  EXPECT_TRUE(first.checkSheetID("Prices"));
  EXPECT_FALSE(first.checkSheetID("Sheet3"));

  XmlWorkbook second;  // the counters are the run's, not the workbook's
  EXPECT_EQ(second.addStyle("").getID(), "CustomStyle3");
  // The first workbook's sheets took the counter to 3, so this one starts at 4 although it has no
  // sheet yet.
  EXPECT_EQ(second.addSheet().getID(), "Sheet4");
}

// The errors are one map with fixed keys, not a list, so a caller that wants an earlier note must
// read it before the next is added.
TEST(WorkbookErrors, ALaterNoteReplacesTheEarlierOne) {
  XmlWorkbook_Sheet sheet("Prices");
  sheet.addError("writeNumber", "first");
  sheet.addError("cellMerge", "second");
  const std::map<std::string, std::string> expected = {
      {"sheet", "Prices"}, {"function", "cellMerge"}, {"message", "second"}};
  EXPECT_EQ(sheet.getErrors(), expected);
}

struct TextCase {
  const char* what;
  std::string cp1252;
  std::string expected;  // the Data element's content as the file holds it (UTF-8)
};

// Each byte is read as code page 1252 and written as UTF-8: 0x80 is the euro sign, U+20AC, and
// becomes E2 82 AC. Some literals are split because a hex escape in C++ takes in all hex digits
// that follow; unsplit, the 3 of 3.95 would join \xA3.
TEST(WorkbookText, CellTextIsEscapedAndWrittenAsUtf8) {
  const std::vector<TextCase> cases = {
      {"ampersand", "Fish & Chips", "Fish &amp; Chips"},
      {"angle brackets", "<b>1 > 0</b>", "&lt;b&gt;1 &gt; 0&lt;/b&gt;"},
      {"apostrophe", "Smith's", "Smith&#039;s"},
      {"quotation mark", "\"Best\"", "&quot;Best&quot;"},
      {"pound sign", "\xA3" "3.95", "\xC2\xA3" "3.95"},
      {"e acute", "Caf\xE9", "Caf\xC3\xA9"},
      {"euro sign", "\x80" "5", "\xE2\x82\xAC" "5"},
      {"no-break space", "70\xA0" "cl", "70\xC2\xA0" "cl"},
      {"typographic apostrophe", "Smith\x92s", "Smith\xE2\x80\x99s"},
      {"control byte", "Bar\x01One\x1F", "BarOne"},
      {"tab and line breaks stay", "a\tb\r\nc", "a\tb\r\nc"},
      {"bytes code page 1252 leaves undefined", "x\x81\x8D\x8F\x90\x9Dy", "xy"},
  };
  for (const auto& c : cases) {
    XmlWorkbook_Sheet sheet("S");
    sheet.writeString(1, 1, c.cp1252);
    EXPECT_EQ(dataOf(sheetText(sheet)), "<Data ss:Type=\"String\">" + c.expected + "</Data>") << c.what;
  }
}

TEST(WorkbookText, AttributeValuesAreEscapedToo) {
  XmlWorkbook_Sheet sheet("Latest Results & Year to Date");
  // The formula stands inside an attribute, where a bare quotation mark would end the value early.
  sheet.writeFormula("Number", 1, 1, "=IF(R1C2<>\"\",1,0)", "a&b");
  const std::string text = sheetText(sheet);
  EXPECT_EQ(text.substr(0, text.find('\r')), "<Worksheet ss:Name=\"Latest Results &amp; Year to Date\" >");
  EXPECT_NE(text.find("<Cell ss:StyleID=\"a&amp;b\" ss:Index=\"1\"   ss:Formula=\"=IF(R1C2&lt;&gt;&quot;&quot;,1,0)\">"),
            std::string::npos)
      << text;
}

// The returned bytes are not needed, because written() itself expects the parser to accept the
// file. XML 1.0 does not allow the byte 01 even in escaped form, so it has to be dropped.
TEST_F(WorkbookFolder, EverythingEscapedParsesAndReadsBackAsItWasMeant) {
  XmlWorkbook book;
  book.docTitle("Caf\xE9 <Bar> & \"Grill\" 'Ltd' \xA3\x80");
  XmlWorkbook_Sheet& sheet = book.addSheet("Latest Results & Year to Date");
  sheet.writeString(1, 1, "Fish & Chips <\xA3" "3.95> Caf\xE9 \x80 'x' \"y\"\x01\x81");
  written(book);  // the parser's check
}

struct NumberCase {
  double value;
  const char* data;
};

// The twelve-digit value must not turn into exponent form, and further decimals are rounded, not
// cut: 0.1234567 gives 0.123457.
TEST(WorkbookNumbers, NumbersAreWrittenWithSixDecimalsInFull) {
  const std::vector<NumberCase> cases = {
      {12.5, "12.500000"},       {-3, "-3.000000"},         {1234.5, "1234.500000"},
      {123456789012.0, "123456789012.000000"}, {-98765432109.25, "-98765432109.250000"},
      {0.1234567, "0.123457"},   {0, "0.000000"},
  };
  for (const auto& c : cases) {
    XmlWorkbook_Sheet sheet("S");
    sheet.writeNumber(1, 1, c.value);
    EXPECT_EQ(dataOf(sheetText(sheet)), std::string("<Data ss:Type=\"Number\">") + c.data + "</Data>") << c.value;
  }
}

TEST(WorkbookNumbers, TextGivenAsANumberOrADateIsAStringCell) {
  XmlWorkbook_Sheet sheet("S");
  sheet.writeNumber(1, 1, "n/a");
  sheet.writeDateTime(1, 2, "31/03/2024");
  sheet.writeDateTime(1, 3, Date::fromYMD(2024, 3, 31));
  // An empty date becomes a String cell without text, not a DateTime cell without a value.
  sheet.writeDateTime(1, 4, Date());
  const std::string text = sheetText(sheet);
  EXPECT_NE(text.find("<Data ss:Type=\"String\">n/a</Data>"), std::string::npos);
  EXPECT_NE(text.find("<Data ss:Type=\"String\">31/03/2024</Data>"), std::string::npos);
  EXPECT_NE(text.find("<Data ss:Type=\"DateTime\">2024-03-31T00:00:00.000</Data>"), std::string::npos);
  EXPECT_NE(text.find("<Data ss:Type=\"String\"></Data>"), std::string::npos);
}

TEST(WorkbookSheet, RightToLeftAndACommentThatIsKeptButNotWritten) {
  XmlWorkbook_Sheet sheet("Arabic");
  sheet.displayRightToLeft();
  // The comment is put on the same cell that is written next, so its absence from the text is not
  // due to a missing cell.
  sheet.addComment(1, 1, "checked", "JB");
  sheet.writeString(1, 1, "x");
  const std::string text = sheetText(sheet);
  EXPECT_EQ(text.substr(0, text.find('\r')), "<Worksheet ss:Name=\"Arabic\" ss:RightToLeft=\"1\">");
  EXPECT_EQ(text.find("checked"), std::string::npos);
}

}  // namespace
}  // namespace qv
