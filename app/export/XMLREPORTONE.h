// The test workbook of a house: a gross-profit projection per category that the
// spreadsheet recalculates from the cost prices, bar prices and target GP% the
// stocktaker edits, with two sheets left for reports to follow. Written to the
// reports folder and opened in the user's program for it.
#pragma once

#include <string>

#include "app/export/XMLBOOK.h"

namespace qv {

// Reports > XML Reports > "XML Test Report", for the open house.
void XMLREPORTONE();

// Where it goes: the reports folder, "<house> - Test XML Report- <yyyymmdd>.xml"
// by the closing date.
std::string XMLREPORTONEFILE();

// Its cell styles, added to the workbook: size_style, numsize_style, dec_style,
// gp_style, hse_style, group_style, target_style, date_style, wrap_style and
// border1_style.
void XMLREPORTONESTYLES(XmlWorkbook& book);

}  // namespace qv
