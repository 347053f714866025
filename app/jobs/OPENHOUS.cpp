/*
 * Switches the program to another house and back out again. HOUSE is set before CHECKVER and
 * SETFILES because SETFILES loads whichever house is current; if either fails, the previous number
 * is put back.
 */
#include "app/jobs/OPENHOUS.h"

#include "app/jobs/CHECKVER.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/SETFILES.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "platform/tables/tables.h"

namespace qv {

bool OPENHOUSE(const std::string& house) {
  if (!HOUSENUMBEROK(house) || !DATAEXISTS("HOUSEINF." + house)) return false;
  const std::string previous = HOUSE();
  ATAX.fill(1.0);
  ATAX2.fill(100.0);
  BARTOTAL = 0;
  HOUSE(house);
  if (CHECKVER() && SETFILES(false)) return true;
  tables::CLOSEALL();
  HOUSE(previous);
  return false;
}

void CLOSEHOUSE() {
  tables::COMMITALL();
  tables::CLOSEALL();
}

}  // namespace qv
