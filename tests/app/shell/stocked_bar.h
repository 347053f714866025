// What the program tests put into a house between runs: one stocked item in
// bar 01 (24 opened, 4 left, 20 sold at 3.20: 64.00 of receipts), and dates as
// the entry fields take them (ddmmyy).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/products/LINEVALS.h"
#include "app/jobs/JOBFILES.h"
#include "app/settings/SETGET.h"
#include "platform/date/date.h"
#include "platform/tables/tables.h"

namespace qv::testing {

inline std::string ddmmyy(Date d) {
  const std::string t = d.dmy();  // dd/mm/yy
  return t.substr(0, 2) + t.substr(3, 2) + t.substr(6, 2);
}

inline void stockTheBar(const std::string& dataFolder) {
  namespace tb = qv::tables;
  DATADISK(dataFolder);
  HOUSE("123");
  tb::SETDELETED(true);
  ASSERT_TRUE(FILEOPEN("123", 2));
  ASSERT_TRUE(tb::APPENDBLANK());
  tb::REPLACE("ITEMCODE", "010001");
  tb::REPLACE("GROUP", "01");
  tb::REPLACE("DESC", "BITTER");
  tb::REPLACE("COST", 0.85);
  ASSERT_TRUE(FILEOPEN("123", 1));
  ASSERT_TRUE(tb::APPENDBLANK());
  tb::REPLACE("BAR", "01");
  tb::REPLACE("ITEMCODE", "010001");
  tb::REPLACE("BARCODE", "01010001");
  tb::REPLACE("GROUP", "01");
  tb::REPLACE("NEWITEM", "0");
  LineFigures f;
  f.open = 24;
  f.clos = 4;
  f.sell = 3.20;
  LINEVALUES(f, 0.85, true, false, LineEntry::kMass);
  PUTLINEFIGURES(f);
  tb::CLOSEALL();
}

}  // namespace qv::testing
