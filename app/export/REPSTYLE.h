// The cell styles the report workbooks share, by name: each report adds the
// ones it uses, in its own order, and may adjust one it adds.
#pragma once

#include <string_view>

#include "app/export/XMLBOOK.h"

namespace qv {

// Adds the standard style of that name to the workbook and answers it:
// "right_style", "rightbold_style", "numsize_style" ("#,#;-#,#;#"),
// "dec_style", "deccolour_style", "gp_style", "gpcolour_style", "gpbold_style",
// "hse_style", "group_style", "target_style", "date_style", "days_style",
// "mainhead_style", "headspan_style", "headleft_style", "headright_style",
// "headcenter_style", "headrightbold_style", "wrap_style" and
// "borderbottom_style". Any other name is added as a plain style.
XmlWorkbook_Style& ADDREPORTSTYLE(XmlWorkbook& book, std::string_view id);

}  // namespace qv
