// Cell styles: what each setter keeps, what it puts in place of a value the
// format does not know, and the text of the style.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/export/XMLSTYLE.h"

namespace qv {
namespace {

// Runs setters on a new XmlWorkbook_Style and compares the complete text of the style, blanks and
// line ends included, with an expected text. Each row of the main table pairs its setter calls
// with the element lines they should produce, and styleText puts the fixed parts around them.
// Because the whole text is compared, a setter that disturbs another element fails its row. Two
// further tests cover a style with a name and the colour lookup by itself.
struct StyleCase {
  const char* what;
  std::function<void(XmlWorkbook_Style&)> set;
  std::vector<std::string> lines;  // between the Style line and NumberFormat
  // The element is written even when no format was set, so a row that leaves this out expects it
  // empty.
  std::string numberFormat = "      <NumberFormat/>";
};

std::string styleText(const std::vector<std::string>& lines, const std::string& numberFormat) {
  // The blank before the closing bracket belongs to an unnamed style; with a name set, ss:Name
  // follows it and the bracket comes straight after.
  std::string text = "   <Style ss:ID=\"s\" >\r\n";
  // Nothing is indented here, so a line brings its own leading blanks: the opening Borders tag has
  // six, the Border lines and the closing tag none.
  for (const auto& line : lines) text += line + "\r\n";
  return text + numberFormat + "\r\n      <Protection/>\r\n   </Style>\r\n";
}

// An attribute that is not set still leaves its separating blank, so the runs of blanks below have
// an exact length. Font has ten places: with bold alone, two blanks stand before ss:Color because
// the size is missing, and seven after ss:Bold for the seven places that follow.
TEST(WorkbookStyle, SettersAndTheirCoercions) {
  const std::string bottom =
      "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Color=\"#444400\" ss:Weight=\"1\"/>";
  const std::vector<StyleCase> cases = {
      {"nothing set", [](XmlWorkbook_Style&) {}, {}},
      {"a number format alone", [](XmlWorkbook_Style& s) { s.setNumberFormat("#,##0.00"); }, {},
       "      <NumberFormat ss:Format=\"#,##0.00\"/>"},
      {"date format", [](XmlWorkbook_Style& s) { s.setNumberFormatDate(); }, {},
       "      <NumberFormat ss:Format=\"mm/dd/yy\"/>"},
      {"time format", [](XmlWorkbook_Style& s) { s.setNumberFormatTime(); }, {},
       "      <NumberFormat ss:Format=\"hh:mm:ss\"/>"},
      {"date and time format", [](XmlWorkbook_Style& s) { s.setNumberFormatDatetime(); }, {},
       "      <NumberFormat ss:Format=\"mm/dd/yy\\ hh:mm:ss\"/>"},
      {"bold alone", [](XmlWorkbook_Style& s) { s.setFontBold(); },
       {"      <Font  ss:Color=\"Automatic\" ss:Bold=\"1\"       />"}},
      {"every font switch",
       [](XmlWorkbook_Style& s) {
         // Sizes are written whole: 11.6 becomes 12, where cutting off the decimals would give 11.
         s.setFontSize(11.6);
         s.setFontColor("Red");
         s.setFontBold();
         s.setFontItalic();
         s.setFontStrikethrough();
         s.setFontUnderline("Double");
         s.setFontShadow();
         s.setFontOutline();
         s.setFontName("Verdana");
         s.setFontFamily("Roman");
       },
       {"      <Font ss:Size=\"12\" ss:Color=\"#FF0000\" ss:Bold=\"1\" ss:Italic=\"1\" ss:StrikeThrough=\"1\" "
        "ss:Underline=\"Double\" ss:Shadow=\"1\" ss:Outline=\"1\" ss:FontName=\"Verdana\" x:Family=\"Roman\"/>"}},
      {"font size that is no number, or not above 0, is 10",
       [](XmlWorkbook_Style& s) {
         s.setFontSize("large");
         s.setFontSize(-2);
       },
       {"      <Font ss:Size=\"10\" ss:Color=\"Automatic\"        />"}},
      {"no font name is Arial, no family Swiss",
       [](XmlWorkbook_Style& s) {
         // Calling without an argument is not the same as not calling: it writes the default,
         // while the bold row above has neither ss:FontName nor x:Family.
         s.setFontName();
         s.setFontFamily();
       },
       {"      <Font  ss:Color=\"Automatic\"       ss:FontName=\"Arial\" x:Family=\"Swiss\"/>"}},
      {"an unknown family or underline leaves the style",
       [](XmlWorkbook_Style& s) {
         // Family and underline drop a word they do not know, so no Font element appears; an
         // unknown colour name still writes one, with Automatic.
         s.setFontFamily("Gothic");
         s.setFontUnderline("Wavy");
       },
       {}},
      {"no underline kind is Single", [](XmlWorkbook_Style& s) { s.setFontUnderline(); },
       {"      <Font  ss:Color=\"Automatic\"    ss:Underline=\"Single\"    />"}},
      {"a colour name not in the table: font Automatic", [](XmlWorkbook_Style& s) { s.setFontColor("Ochre"); },
       {"      <Font  ss:Color=\"Automatic\"        />"}},
      {"horizontal Middle is Automatic", [](XmlWorkbook_Style& s) { s.alignHorizontal("Middle"); },
       {"      <Alignment  ss:Horizontal=\"Automatic\"    />"}},
      {"vertical Middle changes nothing", [](XmlWorkbook_Style& s) { s.alignVertical("Middle"); }, {}},
      {"every alignment",
       [](XmlWorkbook_Style& s) {
         s.alignVertical("Top");
         s.alignHorizontal("Left");
         // An angle within 90 is kept. Beyond it, -135 gives -45, which is also what % yields in
         // C++ for -135 and 90.
         s.alignRotate(45);
         s.alignShrinktofit();
         s.alignWraptext();
         s.alignVerticaltext();
       },
       {"      <Alignment ss:Vertical=\"Top\" ss:Horizontal=\"Left\" ss:Rotate=\"45\" ss:ShrinkToFit=\"1\" "
        "ss:WrapText=\"1\" ss:VerticalText=\"1\"/>"}},
      {"rotation beyond 90 keeps the remainder and its sign", [](XmlWorkbook_Style& s) { s.alignRotate(-135); },
       {"      <Alignment   ss:Rotate=\"-45\"   />"}},
      {"rotation that is no number leaves the style", [](XmlWorkbook_Style& s) { s.alignRotate("steep"); }, {}},
      {"border Bottom Normal #444400 Solid",
       [](XmlWorkbook_Style& s) { s.border("Bottom", "Normal", "#444400", "Solid"); },
       {"      <Borders>", bottom, "</Borders>"}},
      {"border defaults: all four sides, weight 1, Automatic, Continuous", [](XmlWorkbook_Style& s) { s.border(); },
       {"      <Borders>",
        "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Color=\"Automatic\" ss:Weight=\"1\"/>",
        "<Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" ss:Color=\"Automatic\" ss:Weight=\"1\"/>",
        "<Border ss:Position=\"Right\" ss:LineStyle=\"Continuous\" ss:Color=\"Automatic\" ss:Weight=\"1\"/>",
        "<Border ss:Position=\"Top\" ss:LineStyle=\"Continuous\" ss:Color=\"Automatic\" ss:Weight=\"1\"/>",
        "</Borders>"}},
      {"unknown position, too heavy a weight, unknown colour and line style",
       [](XmlWorkbook_Style& s) {
         // Both calls act on one style and add up, so the diagonal stays beside the four sides of
         // the second call. It is set first but written second, because the lines come out in
         // alphabetical order of position. The weight -7 ends at 3, just as 7 does.
         s.border("DiagonalRight", -7, "Ochre", "Dash");
         // Middle is no known position and so means all four sides, as border() without arguments
         // does.
         s.border("Middle", 7, "navy", "Wavy");
       },
       {"      <Borders>",
        "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Color=\"#000080\" ss:Weight=\"3\"/>",
        "<Border ss:Position=\"DiagonalRight\" ss:LineStyle=\"Dash\" ss:Color=\"Automatic\" ss:Weight=\"3\"/>",
        "<Border ss:Position=\"Left\" ss:LineStyle=\"Continuous\" ss:Color=\"#000080\" ss:Weight=\"3\"/>",
        "<Border ss:Position=\"Right\" ss:LineStyle=\"Continuous\" ss:Color=\"#000080\" ss:Weight=\"3\"/>",
        "<Border ss:Position=\"Top\" ss:LineStyle=\"Continuous\" ss:Color=\"#000080\" ss:Weight=\"3\"/>",
        "</Borders>"}},
      {"background #DCE8C6 is solid", [](XmlWorkbook_Style& s) { s.bgColor("#DCE8C6"); },
       {"      <Interior ss:Color=\"#DCE8C6\" ss:Pattern=\"Solid\" />"}},
      {"background colour not in the table: Yellow", [](XmlWorkbook_Style& s) { s.bgColor("Ochre", "None"); },
       {"      <Interior ss:Color=\"Yellow\"  />"}},
      {"background with pattern and pattern colour", [](XmlWorkbook_Style& s) { s.bgColor("red", "Gray50", "Blue"); },
       {"      <Interior ss:Color=\"#FF0000\" ss:Pattern=\"Gray50\" ss:PatternColor=\"#0000FF\"/>"}},
      {"unknown pattern is None; an unknown pattern colour Automatic",
       [](XmlWorkbook_Style& s) { s.bgPattern("Tartan", "Ochre"); },
       {"      <Interior  ss:Pattern=\"None\" ss:PatternColor=\"Automatic\"/>"}},
      {"pattern colour Automatic as it is", [](XmlWorkbook_Style& s) { s.bgPatternColor("Automatic"); },
       {"      <Interior   ss:PatternColor=\"Automatic\"/>"}},
      {"pattern colour default Yellow", [](XmlWorkbook_Style& s) { s.bgPatternColor(); },
       {"      <Interior   ss:PatternColor=\"#FFFF00\"/>"}},
  };
  for (const auto& c : cases) {
    // A new style for each row keeps the settings of one row out of the next.
    XmlWorkbook_Style style("s");
    c.set(style);
    EXPECT_EQ(style.getStyleXML(), styleText(c.lines, c.numberFormat)) << c.what;
  }
}

TEST(WorkbookStyle, TheNamedStyleLine) {
  XmlWorkbook_Style style("Default");
  style.setName("Normal");
  // After ss:Vertical five blanks remain, for the five alignment attributes that are not set.
  style.alignVertical("Bottom");
  EXPECT_EQ(style.getStyleXML(),
            "   <Style ss:ID=\"Default\" ss:Name=\"Normal\">\r\n"
            "      <Alignment ss:Vertical=\"Bottom\"     />\r\n"
            "      <NumberFormat/>\r\n      <Protection/>\r\n   </Style>\r\n");
}

// Names are found whatever their case, #abc123 comes back as it was given, and an unknown name
// gives an empty text. Spelling counts: gray and lightgrey are known, grey and lightgray are not.
TEST(WorkbookStyle, ColourNames) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"#abc123", "#abc123"},    {"aliceblue", "#F0F8FF"}, {"Red", "#FF0000"},
      {"YELLOW", "#FFFF00"},     {"yellowgreen", "#9ACD32"}, {"lightgrey", "#D3D3D3"},
      {"darkslategray", "#2F4F4F"}, {"gray", "#808080"},  {"grey", ""},
      {"lightgray", ""},         {"darkslategrey", ""},    {"Ochre", ""},
      {"", ""},
  };
  for (const auto& [name, value] : cases) EXPECT_EQ(XmlWorkbook_Style::checkColor(name), value) << name;
}

}  // namespace
}  // namespace qv
