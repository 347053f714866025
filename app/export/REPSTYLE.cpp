/*
 * Gives report workbooks their named cell styles from one shared table. Each entry pairs an id
 * with a function that sets up a style, and ADDREPORTSTYLE adds the style to the workbook, then
 * runs the matching function on it.
 */
#include "app/export/REPSTYLE.h"

#include <functional>
#include <map>
#include <string>

namespace qv {

namespace {

using Setup = std::function<void(XmlWorkbook_Style&)>;

// The table is built on the first call and kept. Its std::less<> allows a lookup by string_view
// without making a string. Number formats with three parts apply to positive, negative and zero
// values in turn; the lone "#" shows zero as an empty cell, so under "dec_style" 1234.5 reads
// 1,234.50 and 0 reads blank. "hse_style" pads to three digits, so 12 reads 012.
const std::map<std::string, Setup, std::less<>>& standardStyles() {
  static const std::map<std::string, Setup, std::less<>> styles = {
      {"right_style", [](XmlWorkbook_Style& s) { s.alignHorizontal("Right"); }},
      {"rightbold_style", [](XmlWorkbook_Style& s) { s.alignHorizontal("Right"); s.setFontBold(); }},
      {"numsize_style", [](XmlWorkbook_Style& s) { s.setNumberFormat("#,#;-#,#;#"); }},
      {"dec_style", [](XmlWorkbook_Style& s) { s.setNumberFormat("#,##0.00;-#,##0.00;#"); }},
      {"deccolour_style", [](XmlWorkbook_Style& s) { s.setNumberFormat("[Blue]#,##0.00;[Red]-#,##0.00;[Black]#"); }},
      {"gp_style", [](XmlWorkbook_Style& s) { s.setNumberFormat("#,##0.0;-#,##0.0;#"); }},
      {"gpcolour_style", [](XmlWorkbook_Style& s) { s.setNumberFormat("[Blue]#,##0.0;[Red]-#,##0.0;[Black]#"); }},
      {"gpbold_style", [](XmlWorkbook_Style& s) { s.setNumberFormat("#,##0.0;-#,##0.0;#"); s.setFontBold(); }},
      {"hse_style", [](XmlWorkbook_Style& s) { s.setNumberFormat("#,000 ;-#,000"); s.alignHorizontal("Left"); }},
      {"group_style", [](XmlWorkbook_Style& s) { s.setFontUnderline("Single"); s.bgColor("#DCE8C6"); }},
      {"target_style",
       [](XmlWorkbook_Style& s) {
         s.bgColor("#DCE8C6");
         // One decimal is shown, so 45.26 reads 45.3, and a zero target leaves the cell blank.
         s.setNumberFormat("#,##0.0;-#,##0.0;#");
         s.alignHorizontal("Right");
       }},
      {"date_style", [](XmlWorkbook_Style& s) { s.setNumberFormatDate(); s.alignHorizontal("Left"); }},
      {"days_style", [](XmlWorkbook_Style& s) { s.setNumberFormat("#,##0;-#,##0;#"); s.alignHorizontal("Right"); }},
      {"mainhead_style",
       [](XmlWorkbook_Style& s) {
         s.alignHorizontal("Center");
         s.alignVertical("Center");
         s.setFontBold();
         s.setFontUnderline("Single");
         s.setFontSize(14);
       }},
      {"headspan_style", [](XmlWorkbook_Style& s) { s.alignHorizontal("Center"); s.setFontBold(); }},
      {"headleft_style", [](XmlWorkbook_Style& s) { s.alignHorizontal("Left"); }},
      {"headright_style", [](XmlWorkbook_Style& s) { s.alignHorizontal("Right"); }},
      {"headcenter_style", [](XmlWorkbook_Style& s) { s.alignHorizontal("Center"); }},
      {"headrightbold_style", [](XmlWorkbook_Style& s) { s.alignHorizontal("Right"); s.setFontBold(); }},
      {"wrap_style",
       [](XmlWorkbook_Style& s) {
         s.alignHorizontal("Center");
         // Wrapping lets a long heading run over several lines within its column.
         s.alignWraptext();
         s.setFontBold();
         s.setFontItalic();
       }},
      {"borderbottom_style", [](XmlWorkbook_Style& s) { s.border("Bottom", "Normal", "#444400", "Solid"); }},
  };
  return styles;
}

}  // namespace

XmlWorkbook_Style& ADDREPORTSTYLE(XmlWorkbook& book, std::string_view id) {
  XmlWorkbook_Style& style = book.addStyle(id);
  const auto& styles = standardStyles();
  // An id not in the table is no error: the style stays as addStyle made it, and the caller can
  // set it up through the returned reference.
  if (const auto it = styles.find(id); it != styles.end()) it->second(style);
  return style;
}

}  // namespace qv
