// The tables of a house that the calculation reads and writes, made empty in
// DATADISK() by the job creators (20 default categories, barrelage off) and
// opened as a house is opened, with the transaction lines related to their
// products. Shared by the tests of the calculation and by bench/calc.
#pragma once

#include <string>

#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/settings/SETGET.h"
#include "platform/tables/tables.h"

namespace qv::testing {

inline bool OPENCALCTABLES(const std::string& house) {
  namespace tb = qv::tables;
  const int stockType = STOCKTYPE();
  if (!FILEMAKE(house, "TRAN") || !PRODMAKE(house) || !BARSMAKE(house, stockType) ||
      !GROUMAKE(house, stockType, true) || !FILEMAKE(house, "ALLO") || !FILEMAKE(house, "LEDG") ||
      !FILEMAKE(house, "CTRN") || !FILEMAKE(house, "CRED"))
    return false;
  HOUSE(house);
  ALLOPEN();
  tb::SELECT("TRAN");
  return tb::SETRELATION("PROD", "ITEMCODE");
}

}  // namespace qv::testing
