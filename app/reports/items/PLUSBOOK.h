// The PLU comparison as a workbook: one sheet of the same items, categories and
// totals as the printed report, the differences and totals as formulas.
#pragma once

#include <string>

#include "app/reports/items/PLUSDATA.h"

namespace qv {

// The workbook's file: "<reports folder><house> - PLU Report [(Selected) ]- <yyyymmdd>.xml".
std::string PLUSBOOKFILE(bool keyedOnly);

// Writes the report's workbook over any older one and opens it; false when
// nothing was written (the older file could not be erased, or the write failed).
bool WRITEPLUSBOOK(const PluReport& report, bool keyedOnly);

}  // namespace qv
