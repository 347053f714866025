/*
 * Collects the settings of one workbook cell style and writes them out as a Style element. Setters
 * store the text to be written and raise a flag for the group they touch: alignment, font, borders
 * or interior. getStyleXML then writes a group's element only when its flag is up, so a group
 * nobody touched leaves nothing behind. The flags are never lowered, and a later accepted value
 * replaces an earlier one. Values are held as plain text; XMLATTR escapes them and turns them into
 * UTF-8 as they are written.
 */
#include "app/export/XMLSTYLE.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <vector>

#include "app/export/XMLTEXT.h"
#include "platform/arith/ARITH.h"

namespace qv {

namespace {

// The 140 colour names of HTML as the desktop's web browser has long known them,
// keyed in lower case. The grey shades are spelled "gray", except "lightgrey".
const std::map<std::string, std::string, std::less<>>& namedColours() {
  // Built on the first call and kept for the rest of the run, so the reference handed out stays
  // valid. Keys must be in lower case, because checkColor lowers the name before looking; a key
  // with a capital would never be found.
  static const std::map<std::string, std::string, std::less<>> table = {
    {"aliceblue", "#F0F8FF"}, {"antiquewhite", "#FAEBD7"}, {"aqua", "#00FFFF"},
    {"aquamarine", "#7FFFD4"}, {"azure", "#F0FFFF"}, {"beige", "#F5F5DC"}, {"bisque", "#FFE4C4"},
    {"black", "#000000"}, {"blanchedalmond", "#FFEBCD"}, {"blue", "#0000FF"},
    {"blueviolet", "#8A2BE2"}, {"brown", "#A52A2A"}, {"burlywood", "#DEB887"},
    {"cadetblue", "#5F9EA0"}, {"chartreuse", "#7FFF00"}, {"chocolate", "#D2691E"},
    {"coral", "#FF7F50"}, {"cornflowerblue", "#6495ED"}, {"cornsilk", "#FFF8DC"},
    {"crimson", "#DC143C"}, {"cyan", "#00FFFF"}, {"darkblue", "#00008B"}, {"darkcyan", "#008B8B"},
    {"darkgoldenrod", "#B8860B"}, {"darkgray", "#A9A9A9"}, {"darkgreen", "#006400"},
    {"darkkhaki", "#BDB76B"}, {"darkmagenta", "#8B008B"}, {"darkolivegreen", "#556B2F"},
    {"darkorange", "#FF8C00"}, {"darkorchid", "#9932CC"}, {"darkred", "#8B0000"},
    {"darksalmon", "#E9967A"}, {"darkseagreen", "#8FBC8F"}, {"darkslateblue", "#483D8B"},
    {"darkslategray", "#2F4F4F"}, {"darkturquoise", "#00CED1"}, {"darkviolet", "#9400D3"},
    {"deeppink", "#FF1493"}, {"deepskyblue", "#00BFFF"}, {"dimgray", "#696969"},
    {"dodgerblue", "#1E90FF"}, {"firebrick", "#B22222"}, {"floralwhite", "#FFFAF0"},
    {"forestgreen", "#228B22"}, {"fuchsia", "#FF00FF"}, {"gainsboro", "#DCDCDC"},
    {"ghostwhite", "#F8F8FF"}, {"gold", "#FFD700"}, {"goldenrod", "#DAA520"}, {"gray", "#808080"},
    {"green", "#008000"}, {"greenyellow", "#ADFF2F"}, {"honeydew", "#F0FFF0"},
    {"hotpink", "#FF69B4"}, {"indianred", "#CD5C5C"}, {"indigo", "#4B0082"}, {"ivory", "#FFFFF0"},
    {"khaki", "#F0E68C"}, {"lavender", "#E6E6FA"}, {"lavenderblush", "#FFF0F5"},
    {"lawngreen", "#7CFC00"}, {"lemonchiffon", "#FFFACD"}, {"lightblue", "#ADD8E6"},
    {"lightcoral", "#F08080"}, {"lightcyan", "#E0FFFF"}, {"lightgoldenrodyellow", "#FAFAD2"},
    {"lightgreen", "#90EE90"}, {"lightgrey", "#D3D3D3"}, {"lightpink", "#FFB6C1"},
    {"lightsalmon", "#FFA07A"}, {"lightseagreen", "#20B2AA"}, {"lightskyblue", "#87CEFA"},
    {"lightslategray", "#778899"}, {"lightsteelblue", "#B0C4DE"}, {"lightyellow", "#FFFFE0"},
    {"lime", "#00FF00"}, {"limegreen", "#32CD32"}, {"linen", "#FAF0E6"}, {"magenta", "#FF00FF"},
    {"maroon", "#800000"}, {"mediumaquamarine", "#66CDAA"}, {"mediumblue", "#0000CD"},
    {"mediumorchid", "#BA55D3"}, {"mediumpurple", "#9370DB"}, {"mediumseagreen", "#3CB371"},
    {"mediumslateblue", "#7B68EE"}, {"mediumspringgreen", "#00FA9A"},
    {"mediumturquoise", "#48D1CC"}, {"mediumvioletred", "#C71585"}, {"midnightblue", "#191970"},
    {"mintcream", "#F5FFFA"}, {"mistyrose", "#FFE4E1"}, {"moccasin", "#FFE4B5"},
    {"navajowhite", "#FFDEAD"}, {"navy", "#000080"}, {"oldlace", "#FDF5E6"}, {"olive", "#808000"},
    {"olivedrab", "#6B8E23"}, {"orange", "#FFA500"}, {"orangered", "#FF4500"},
    {"orchid", "#DA70D6"}, {"palegoldenrod", "#EEE8AA"}, {"palegreen", "#98FB98"},
    {"paleturquoise", "#AFEEEE"}, {"palevioletred", "#DB7093"}, {"papayawhip", "#FFEFD5"},
    {"peachpuff", "#FFDAB9"}, {"peru", "#CD853F"}, {"pink", "#FFC0CB"}, {"plum", "#DDA0DD"},
    {"powderblue", "#B0E0E6"}, {"purple", "#800080"}, {"red", "#FF0000"}, {"rosybrown", "#BC8F8F"},
    {"royalblue", "#4169E1"}, {"saddlebrown", "#8B4513"}, {"salmon", "#FA8072"},
    {"sandybrown", "#F4A460"}, {"seagreen", "#2E8B57"}, {"seashell", "#FFF5EE"},
    {"sienna", "#A0522D"}, {"silver", "#C0C0C0"}, {"skyblue", "#87CEEB"}, {"slateblue", "#6A5ACD"},
    {"slategray", "#708090"}, {"snow", "#FFFAFA"}, {"springgreen", "#00FF7F"},
    {"steelblue", "#4682B4"}, {"tan", "#D2B48C"}, {"teal", "#008080"}, {"thistle", "#D8BFD8"},
    {"tomato", "#FF6347"}, {"turquoise", "#40E0D0"}, {"violet", "#EE82EE"}, {"wheat", "#F5DEB3"},
    {"white", "#FFFFFF"}, {"whitesmoke", "#F5F5F5"}, {"yellow", "#FFFF00"},
    {"yellowgreen", "#9ACD32"}
};
  return table;
}

// Compares exactly, case included: "center" does not match "Center". Colour names are the
// exception, as they go through lower() first.
bool oneOf(std::string_view value, std::initializer_list<std::string_view> allowed) {
  return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

std::string lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values other than EOF, and a byte above 0x7F is negative
  // where char is signed, hence the cast first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Needs a finite value that fits a long long, because of the cast; alignRotate and setFontSize
// turn away NaN and infinities before a value can get here. -0.4 comes out as "0".
std::string wholeNumber(double value) {
  const double rounded = ROUND(value, 0);
  return std::to_string(static_cast<long long>(rounded == 0 ? 0 : rounded));
}

// An attribute place of a line: empty when the member is empty (or 0).
std::string place(std::string_view name, std::string_view value) {
  // The test is for empty text, so the text "0" is still written: a rotation of 0 gives
  // ss:Rotate="0".
  return value.empty() ? std::string() : XMLATTR(name, value);
}
// An unset switch is left out altogether, not written as "0".
std::string flag(std::string_view name, int on) { return on == 1 ? XMLATTR(name, "1") : std::string(); }

// The places joined by single blanks: an empty place keeps its blanks.
std::string joined(const std::vector<std::string>& places) {
  std::string out;
  for (std::size_t i = 0; i < places.size(); ++i) {
    // {"a", "", "b"} gives "a  b" with two blanks; XML allows any run of white space between
    // attributes.
    if (i) out += ' ';
    out += places[i];
  }
  return out;
}

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

XmlWorkbook_Style::XmlWorkbook_Style(std::string id) : id_(std::move(id)) {}

// The answer either begins with "#" or is empty, and the setters test for that "#" before choosing
// their own fallback. "Navy" gives "#000080"; "Automatic" is no colour name, so it gives "" and
// the setter's fallback applies.
std::string XmlWorkbook_Style::checkColor(std::string_view colour) {
  if (colour.starts_with('#')) return std::string(colour);
  const auto found = namedColours().find(lower(colour));
  return found == namedColours().end() ? std::string() : found->second;
}

void XmlWorkbook_Style::setName(std::string_view name) { name_ = name; }

void XmlWorkbook_Style::alignVertical(std::string_view where) {
  // Returns before the flag is raised, so an unknown place alone does not bring an Alignment
  // element into being.
  if (!oneOf(where, {"Automatic", "Top", "Bottom", "Center"})) return;
  valign_ = where;
  useAlignment_ = true;
}

void XmlWorkbook_Style::alignHorizontal(std::string_view where) {
  // Unlike alignVertical, an unknown place counts as use: "Middle" replaces the earlier value and
  // writes ss:Horizontal="Automatic".
  halign_ = oneOf(where, {"Automatic", "Left", "Center", "Right"}) ? where : "Automatic";
  useAlignment_ = true;
}

void XmlWorkbook_Style::alignRotate(NumberOrText degrees) {
  const auto value = degrees.number();
  // NaN has to be stopped here: it would pass the comparison with 90 below and reach the cast to
  // an integer.
  if (!value || !std::isfinite(*value)) return;
  // fmod keeps the sign and takes off whole steps of 90: 135 gives 45, -100 gives -10 and 180
  // gives 0. The test is strict, so 90 and -90 stay as they are.
  const double kept = std::abs(*value) > 90 ? std::fmod(*value, 90) : *value;
  rotate_ = wholeNumber(kept);
  useAlignment_ = true;
}

void XmlWorkbook_Style::alignShrinktofit() {
  shrinktofit_ = 1;
  useAlignment_ = true;
}
void XmlWorkbook_Style::alignVerticaltext() {
  verticaltext_ = 1;
  useAlignment_ = true;
}
void XmlWorkbook_Style::alignWraptext() {
  wraptext_ = 1;
  useAlignment_ = true;
}

void XmlWorkbook_Style::setFontSize(NumberOrText points) {
  const auto value = points.number();
  // The size is stored unrounded; fontLine rounds it when writing. NaN and infinities also become
  // 10.
  fontSize_ = value && std::isfinite(*value) && *value > 0 ? *value : 10;
  useFont_ = true;
}

void XmlWorkbook_Style::setFontColor(std::string_view colour) {
  const std::string checked = checkColor(colour);
  fontColor_ = checked.starts_with('#') ? checked : "Automatic";
  useFont_ = true;
}

void XmlWorkbook_Style::setFontName(std::string_view name) {
  fontName_ = name.empty() ? "Arial" : name;
  useFont_ = true;
}

void XmlWorkbook_Style::setFontFamily(std::string_view family) {
  // Empty is replaced before the check, so a call without an argument means Swiss, while an
  // unknown family returns with the font and its flag untouched.
  if (family.empty()) family = "Swiss";
  if (!oneOf(family, {"Automatic", "Decorative", "Modern", "Roman", "Script", "Swiss"})) return;
  fontFamily_ = family;
  useFont_ = true;
}

void XmlWorkbook_Style::setFontBold() {
  bold_ = 1;
  useFont_ = true;
}
void XmlWorkbook_Style::setFontItalic() {
  italic_ = 1;
  useFont_ = true;
}
void XmlWorkbook_Style::setFontStrikethrough() {
  strikethrough_ = 1;
  useFont_ = true;
}
void XmlWorkbook_Style::setFontUnderline(std::string_view kind) {
  // Empty means Single, not no underline. "None" is a value of its own and is written, whereas an
  // underline never set leaves the attribute out.
  if (kind.empty()) kind = "Single";
  if (!oneOf(kind, {"None", "Single", "Double", "SingleAccounting", "DoubleAccounting"})) return;
  underline_ = kind;
  useFont_ = true;
}
void XmlWorkbook_Style::setFontShadow() {
  shadow_ = 1;
  useFont_ = true;
}
void XmlWorkbook_Style::setFontOutline() {
  outline_ = 1;
  useFont_ = true;
}

void XmlWorkbook_Style::border(std::string_view position, NumberOrText weight, std::string_view colour,
                               std::string_view lineStyle) {
  if (!oneOf(position, {"All", "Left", "Top", "Right", "Bottom", "DiagonalLeft", "DiagonalRight"}))
    position = "All";
  // A text has no number and gives 1, as do NaN and infinities.
  double w = weight.number().value_or(1);
  if (!std::isfinite(w)) w = 1;
  // Both ends go to plus 3: 7 gives 3 and -5 also gives 3, while -2 is kept as -2.
  if (w > 3 || w < -3) w = 3;
  const std::string checked = checkColor(colour);
  // A fresh Border replaces the whole of the side's earlier one, so no old colour or line style
  // survives. border("All") followed by border("Top", 3) leaves three sides at weight 1 and the
  // top at 3.
  Border b;
  b.set = true;
  b.weight = static_cast<int>(ROUND(w, 0));
  b.color = checked.starts_with('#') ? checked : "Automatic";
  b.lineStyle = oneOf(lineStyle, {"None", "Continuous", "Dash", "Dot", "DashDot", "DashDotDot",
                                  "SlantDashDot", "Double"})
                    ? lineStyle
                    : "Continuous";
  if (position == "All") {
    // The diagonals are not part of "All"; each needs its own call.
    borderTop_ = borderBottom_ = borderLeft_ = borderRight_ = b;
  } else if (position == "Left") {
    borderLeft_ = b;
  } else if (position == "Top") {
    borderTop_ = b;
  } else if (position == "Right") {
    borderRight_ = b;
  } else if (position == "Bottom") {
    borderBottom_ = b;
  } else if (position == "DiagonalLeft") {
    borderDL_ = b;
  } else {
    // Only "DiagonalRight" can get here, since an unknown position was turned into "All" at the
    // start.
    borderDR_ = b;
  }
  useBorder_ = true;
}

void XmlWorkbook_Style::bgColor(std::string_view colour, std::string_view pattern,
                                std::optional<std::string_view> patternColour) {
  const std::string checked = checkColor(colour);
  // The fallback is the word itself, whereas the known name "yellow" is stored as "#FFFF00".
  interiorColor_ = checked.starts_with('#') ? checked : "Yellow";
  useInterior_ = true;
  // With "None" the pattern and pattern colour of earlier calls stay as they were, and
  // patternColour is not looked at.
  if (pattern != "None") bgPattern(pattern, patternColour);
}

void XmlWorkbook_Style::bgPattern(std::string_view pattern, std::optional<std::string_view> patternColour) {
  const bool known = oneOf(pattern, {"None", "Solid", "Gray75", "Gray50", "Gray25", "Gray125", "Gray0625",
                                     "HorzStripe", "VertStripe", "ReverseDiagStripe", "DiagStripe", "DiagCross",
                                     "ThickDiagCross", "ThinHorzStripe", "ThinVertStripe", "ThinReverseDiagStripe",
                                     "ThinDiagStripe", "ThinHorzCross", "ThinDiagCross"});
  interiorPattern_ = known ? pattern : "None";
  useInterior_ = true;
  // An absent colour and an empty one differ: absent leaves the stored pattern colour alone, empty
  // makes it Automatic.
  if (patternColour) bgPatternColor(*patternColour);
}

void XmlWorkbook_Style::bgPatternColor(std::string_view colour) {
  if (colour == "Automatic") {
    interiorPatternColor_ = colour;
  } else {
    const std::string checked = checkColor(colour);
    interiorPatternColor_ = checked.starts_with('#') ? checked : "Automatic";
  }
  useInterior_ = true;
}

void XmlWorkbook_Style::setNumberFormat(std::string_view format) { numberFormat_ = format; }
void XmlWorkbook_Style::setNumberFormatDate() { numberFormat_ = "mm/dd/yy"; }
void XmlWorkbook_Style::setNumberFormatTime() { numberFormat_ = "hh:mm:ss"; }
// The escaped backslash is a single one in the stored text; in a spreadsheet format it makes the
// blank after it literal.
void XmlWorkbook_Style::setNumberFormatDatetime() { numberFormat_ = "mm/dd/yy\\ hh:mm:ss"; }

std::string XmlWorkbook_Style::alignmentLine() const {
  return "      <Alignment " +
         joined({place("ss:Vertical", valign_), place("ss:Horizontal", halign_), place("ss:Rotate", rotate_),
                 flag("ss:ShrinkToFit", shrinktofit_), flag("ss:WrapText", wraptext_),
                 flag("ss:VerticalText", verticaltext_)}) +
         "/>";
}

std::string XmlWorkbook_Style::bordersLines() const {
  std::string out = "      <Borders>";
  out += kLineEnd;
  // Fixes the order in which sides are written, whatever the order of the border() calls. Pointers
  // save copying the members.
  const std::pair<const char*, const Border*> borders[] = {
      {"Bottom", &borderBottom_}, {"DiagonalLeft", &borderDL_}, {"DiagonalRight", &borderDR_},
      {"Left", &borderLeft_},     {"Right", &borderRight_},     {"Top", &borderTop_}};
  for (const auto& [position, b] : borders) {
    if (!b->set) continue;
    // Line style and colour are never empty for a side that is set, because border() fills in
    // fallbacks. A weight that rounded to 0, such as 0.4, leaves ss:Weight out.
    out += "<Border " + XMLATTR("ss:Position", position) + " " + place("ss:LineStyle", b->lineStyle) + " " +
           place("ss:Color", b->color) + " " + (b->weight ? XMLATTR("ss:Weight", std::to_string(b->weight)) : "") +
           "/>";
    out += kLineEnd;
  }
  // No line end here: getStyleXML adds it, as it does for the one-line elements.
  out += "</Borders>";
  return out;
}

std::string XmlWorkbook_Style::fontLine() const {
  // Rounded before the test, so a size of 0.3 is left out just like the initial 0. A style that
  // only calls setFontBold therefore has no ss:Size, but it does carry ss:Color, which starts as
  // Automatic.
  const double size = ROUND(fontSize_, 0);
  return "      <Font " +
         joined({size != 0 ? XMLATTR("ss:Size", wholeNumber(size)) : "", XMLATTR("ss:Color", fontColor_),
                 flag("ss:Bold", bold_), flag("ss:Italic", italic_), flag("ss:StrikeThrough", strikethrough_),
                 place("ss:Underline", underline_), flag("ss:Shadow", shadow_), flag("ss:Outline", outline_),
                 place("ss:FontName", fontName_), place("x:Family", fontFamily_)}) +
         "/>";
}

std::string XmlWorkbook_Style::interiorLine() const {
  return "      <Interior " +
         joined({place("ss:Color", interiorColor_), place("ss:Pattern", interiorPattern_),
                 place("ss:PatternColor", interiorPatternColor_)}) +
         "/>";
}

// The optional groups come first in a fixed order, then NumberFormat and Protection, which are
// written for every style. An unnamed style keeps the blank after its ss:ID.
std::string XmlWorkbook_Style::getStyleXML() const {
  std::string out = "   <Style " + XMLATTR("ss:ID", id_) + " " + place("ss:Name", name_) + ">";
  out += kLineEnd;
  const auto line = [&out](const std::string& text) {
    out += text;
    out += kLineEnd;
  };
  if (useAlignment_) line(alignmentLine());
  if (useBorder_) line(bordersLines());
  if (useFont_) line(fontLine());
  if (useInterior_) line(interiorLine());
  // Without a format the element is written bare, with no ss:Format attribute.
  line(numberFormat_.empty() ? "      <NumberFormat/>" : "      <NumberFormat " + XMLATTR("ss:Format", numberFormat_) + "/>");
  line("      <Protection/>");
  line("   </Style>");
  return out;
}

}  // namespace qv
