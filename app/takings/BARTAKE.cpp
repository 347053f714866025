#include "app/takings/BARTAKE.h"

#include <functional>

#include "app/jobs/JOBFILES.h"
#include "app/settings/SETGET.h"
#include "app/takings/TAKEALLO.h"
#include "app/takings/TAKEROWS.h"
#include "app/takings/TAKERULE.h"
#include "platform/tables/tables.h"

namespace qv {

namespace tb = qv::tables;

namespace {

constexpr int kAllowanceArea = 11;
constexpr int kTakingsArea = 16;
constexpr int kSundryArea = 17;

// Runs `work` with the table of `area` selected, opening it (and closing it
// again) when it is not open already. A missing table is not made here: the
// creators close every table of the open house.
bool withTable(int area, const std::function<bool()>& work) {
  const JobFileRow* row = JOBFILEROW(area);
  if (row == nullptr) return false;
  tb::AreaGuard keep;
  if (SELECTOPEN(row->alias.c_str())) return work() && tb::COMMIT();
  const std::string house = HOUSE();
  if (!DATAEXISTS(row->base + "." + house)) return false;
  tb::SELECT(area);
  if (!FILEOPEN(house, area)) return false;
  const bool ok = work() && tb::COMMIT();
  tb::CLOSE();
  return ok;
}

bool deleteRows(const std::string& bar) {
  bool ok = true;
  for (tb::SEEK(bar); ok && !tb::ISEOF() && tb::FIELDC("BAR") == bar; tb::SKIP()) ok = tb::DELETE();
  return ok && tb::PACK();
}

}  // namespace

bool NEWBARTAKINGS(const std::string& bar) {
  bool ok = withTable(kAllowanceArea, [&bar] {
    bool done = true;
    for (int n = 0; done && n < kAdjustmentRows + kAllowanceRows; ++n)
      done = tb::APPENDBLANK() && tb::REPLACE("BAR", bar) && tb::REPLACE("ISALLOW", n >= kAdjustmentRows) &&
             tb::REPLACE("ISPERC", "V");
    return done;
  });
  ok = CREATETAKINGS({bar}, false) && ok;
  ok = withTable(kSundryArea, [&bar] {
         if (tb::SEEK(bar)) return true;
         return tb::APPENDBLANK() && tb::REPLACE("BAR", bar) && tb::REPLACE("ADD1DESC", "Part Day") &&
                tb::REPLACE("ADD1NEXT", true);
       }) && ok;
  return ok;
}

bool DELETEBARTAKINGS(const std::string& bar) {
  bool ok = true;
  for (int area : {kAllowanceArea, kTakingsArea, kSundryArea})
    ok = withTable(area, [&bar] { return deleteRows(bar); }) && ok;
  return ok;
}

}  // namespace qv
