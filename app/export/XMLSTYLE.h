// One named cell style of a workbook: alignment, font, borders, background and
// number format, and its text in the workbook's Styles section. Setters take the
// values the spreadsheet format knows and put a fixed value in place of anything
// else, as each one says; a workbook (XMLBOOK.h) makes its styles and writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// An argument that may come as a number or as a text; to the setters that take
// one, a text is "not a number" (border("All", "Thin") draws weight 1).
class NumberOrText {
 public:
  NumberOrText(double value) : number_(value) {}
  NumberOrText(int value) : number_(value) {}
  NumberOrText(const char*) {}
  NumberOrText(const std::string&) {}
  // The number; none for a text.
  std::optional<double> number() const { return number_; }

 private:
  std::optional<double> number_;
};

class XmlWorkbook_Style {
 public:
  explicit XmlWorkbook_Style(std::string id);

  const std::string& getID() const { return id_; }
  // The style's lines, each ended by CR LF.
  std::string getStyleXML() const;
  // A colour beginning "#" as it is; else the value of the HTML colour name (any
  // case); else "".
  static std::string checkColor(std::string_view colour);

  void setName(std::string_view name);

  void alignVertical(std::string_view where);    // Automatic, Top, Bottom, Center; else unchanged
  void alignHorizontal(std::string_view where);  // Automatic, Left, Center, Right; else Automatic
  void alignRotate(NumberOrText degrees);        // a text leaves it; kept within -90..90
  void alignShrinktofit();
  void alignVerticaltext();
  void alignWraptext();

  void setFontSize(NumberOrText points);        // a text, 0 or less: 10
  void setFontColor(std::string_view colour);   // no colour found: Automatic
  void setFontName(std::string_view name = {});  // none: Arial
  // Automatic, Decorative, Modern, Roman, Script, Swiss; none: Swiss; else unchanged.
  void setFontFamily(std::string_view family = {});
  void setFontBold();
  void setFontItalic();
  void setFontStrikethrough();
  // None, Single, Double, SingleAccounting, DoubleAccounting; none: Single; else unchanged.
  void setFontUnderline(std::string_view kind = {});
  void setFontShadow();
  void setFontOutline();

  // Position All (top, bottom, left and right), Left, Top, Right, Bottom,
  // DiagonalLeft or DiagonalRight, else All; weight a number, else 1, at most 3
  // either way; a colour that is not found is Automatic; an unknown line style is
  // Continuous.
  void border(std::string_view position = "All", NumberOrText weight = 1,
              std::string_view colour = "Automatic", std::string_view lineStyle = "Continuous");
  // Background colour (not found: the text "Yellow") and, unless the pattern is
  // None, the pattern with its colour.
  void bgColor(std::string_view colour = "Yellow", std::string_view pattern = "Solid",
               std::optional<std::string_view> patternColour = {});
  // One of the format's patterns, else None; a given colour through bgPatternColor.
  void bgPattern(std::string_view pattern = "None", std::optional<std::string_view> patternColour = {});
  // Automatic as it is; otherwise checked, and not found: Automatic.
  void bgPatternColor(std::string_view colour = "Yellow");

  // The number format is written whatever else the style uses.
  void setNumberFormat(std::string_view format);
  void setNumberFormatDate();      // mm/dd/yy
  void setNumberFormatTime();      // hh:mm:ss
  void setNumberFormatDatetime();  // mm/dd/yy\ hh:mm:ss

 private:
  struct Border {
    bool set = false;
    std::string lineStyle, color;
    int weight = 0;
  };
  std::string alignmentLine() const;
  std::string bordersLines() const;
  std::string fontLine() const;
  std::string interiorLine() const;

  std::string id_;
  std::string name_;
  bool useAlignment_ = false, useFont_ = false, useBorder_ = false, useInterior_ = false;
  std::string valign_, halign_, rotate_;
  int shrinktofit_ = 0, verticaltext_ = 0, wraptext_ = 0;
  std::string fontColor_ = "Automatic";
  std::string fontName_, fontFamily_;
  double fontSize_ = 0;
  int bold_ = 0, italic_ = 0, strikethrough_ = 0, shadow_ = 0, outline_ = 0;
  std::string underline_;
  Border borderTop_, borderBottom_, borderLeft_, borderRight_, borderDL_, borderDR_;
  std::string interiorColor_, interiorPattern_, interiorPatternColor_;
  std::string numberFormat_;
};

}  // namespace qv
