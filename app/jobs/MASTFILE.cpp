/*
 * Tells whether a master is present and rebuilds its tables when their field layout is an old one.
 * Each conversion opens a table with no index order, judges its age from field names and their
 * positions, and closes it again when nothing needs doing. CONVERTMASTER takes the product table
 * first, then bars, then settings, and a failed rebuild stops the later steps. CONVDESC stands
 * apart: it carries its records through memory, where the others leave the copying to
 * REBUILDTABLE.
 */
#include "app/jobs/MASTFILE.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/jobs/CHECKVER.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "fields/BARSMST3.h"
#include "fields/DESCMSTR.h"
#include "fields/MASTMSTR.h"
#include "fields/PRODMSTR.h"
#include "platform/tables/tables.h"

namespace qv {

namespace tb = tables;
namespace fs = std::filesystem;

namespace {

constexpr const char* kOldCode = "CODE";  // the item code of the older layouts

// Opens `file` alone in `area`, in record order.
bool openPlain(const std::string& file, int area) {
  tb::SELECT(area);
  if (!tb::USE(DATAPATH(file))) return false;
  tb::SETORDER(0);
  return true;
}

struct DescRecord {
  std::string group, code, keep, desc, size;
};

}  // namespace

bool MASTEREXISTS(const std::string& code, bool product) {
  if (product) return MASTERCODEOK(code) && DATAEXISTS("BARSFILE." + code);
  return DESCMASTEROK(code) && DATAEXISTS("DESCFILE." + code);
}

// An absent file and one already in the current layout both answer true, so a repeated call
// changes nothing.
bool CONVDESC(const std::string& code) {
  if (!DESCMASTEROK(code)) return false;
  const std::string file = "DESCFILE." + code;
  if (!DATAEXISTS(file)) return true;
  const tb::AreaGuard keep;
  const tb::OlderLayouts older;
  const int area = static_cast<int>(Area::Desc);
  if (!openPlain(file, area)) return false;
  if (tb::FIELDNAME(2) != kOldCode) {
    tb::CLOSE();
    return true;
  }
  CONVERTING(file);
  // A description field of 30 characters picks DESCMST2 and one of 19 picks DESCMSTR, which keeps
  // the width the file had.
  const bool longDesc = tb::FIELDLEN(tb::FIELDPOS(qv::fields::desc::DESC)) > 20;
  std::vector<DescRecord> records;
  {
    const tb::DeletedGuard all(true);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
      records.push_back({tb::FIELDC(qv::fields::desc::GROUP), tb::FIELDC(kOldCode), tb::FIELDC(qv::fields::desc::KEEP),
                         tb::FIELDC(qv::fields::desc::DESC), tb::FIELDC(qv::fields::desc::SIZE)});
  }
  // The records are in memory by now, and the old table has to be closed before the rename below
  // replaces its file.
  tb::CLOSE();
  // The new table is made under a name of its own and put in place whole.
  const std::string converted = "DESCCONV.TMP";
  namespace desc = qv::fields::desc;
  bool ok = CREATEFROMTEMPLATE(converted, longDesc ? "DESCMST2" : "DESCMSTR");
  for (const DescRecord& r : records) {
    if (!ok) break;
    ok = tb::APPENDBLANK() && tb::REPLACE(desc::ITEMCODE, r.code) && tb::REPLACE(desc::GROUP, r.group) &&
         tb::REPLACE(desc::KEEP, r.keep) && tb::REPLACE(desc::DESC, r.desc) && tb::REPLACE(desc::SIZE, r.size);
  }
  // COMMIT stands first so that it runs even when an append or replace has failed.
  ok = tb::COMMIT() && ok;
  tb::CLOSE();
  std::error_code ec;
  if (ok) fs::rename(DATAPATH(converted), DATAPATH(file), ec);
  // After a failure this clears away the partly filled table; after the rename nothing is left
  // under that name.
  fs::remove(DATAPATH(converted), ec);
  if (!ok) return false;
  // The index is built afresh over the converted records.
  ok = openPlain(file, area) && REBUILDINDEXES(Area::Desc, code);
  tb::CLOSE();
  return ok;
}

bool CONVERTMASTERPRODUCTS(const std::string& code) {
  if (!MASTERCODEOK(code)) return false;
  const std::string prod = "PRODFILE." + code;
  if (!DATAEXISTS(prod)) return true;
  const tb::OlderLayouts older;
  if (!openPlain(prod, static_cast<int>(Area::Mapr))) return false;
  if (tb::FIELDNAME(1) != kOldCode) {
    tb::CLOSEALL();
    return true;
  }
  CONVERTING(prod);
  const bool longDesc = tb::FIELDLEN(tb::FIELDPOS(qv::fields::prod::DESC)) > 25;
  // The code waits in NEWCODE while the table is re-created from its template.
  bool ok = tb::DBEVAL([] { tb::REPLACE(qv::fields::prod::NEWCODE, tb::FIELDC(kOldCode)); }) >= 0;
  tb::CLOSEALL();
  // CODE has no place in the new layout but NEWCODE does, so the item code survives the rebuild
  // there and moves to ITEMCODE afterwards.
  ok = ok && REBUILDTABLE(code, prod, longDesc ? "PRODMST2" : "PRODMSTR", "");
  ok = ok && openPlain(prod, static_cast<int>(Area::Mapr));
  if (ok) tb::DBEVAL([] {
    tb::REPLACE(qv::fields::prod::ITEMCODE, tb::FIELDC(qv::fields::prod::NEWCODE));
    tb::REPLACE(qv::fields::prod::NEWCODE, "");
  });
  // Built last, so that the indexes see the final item codes and not the blank ones of the fresh
  // table.
  ok = ok && REBUILDINDEXES(Area::Mapr, code);
  tb::CLOSEALL();
  return ok;
}

bool CONVERTMASTER(const std::string& code) {
  if (!CONVERTMASTERPRODUCTS(code)) return false;
  const tb::OlderLayouts older;
  bool ok = true;
  const std::string bars = "BARSFILE." + code;
  if (DATAEXISTS(bars) && openPlain(bars, 1)) {
    namespace b = qv::fields::barsmst3;
    // All four fields must be present; a table lacking even one is rebuilt.
    const bool masterLayout = tb::FIELDEXISTS(b::DIVISION) && tb::FIELDEXISTS(b::HSE) && tb::FIELDEXISTS(b::NAME) &&
                              tb::FIELDEXISTS(b::LOCATION);
    tb::CLOSEALL();
    if (!masterLayout) {
      CONVERTING(bars);
      ok = REBUILDTABLE(code, bars, "BARSMST3", "") && openPlain(bars, 1) &&
           tb::INDEXON(kMasterBarsKey, DATAPATH(INDEXFILENAME("BARS", bars))) && tb::COMMIT();
      tb::CLOSEALL();
    }
  }
  const std::string settings = "MASTFILE." + code;
  if (ok && DATAEXISTS(settings) && openPlain(settings, 26)) {
    const bool current = tb::FIELDNAME(5) == "CONTGROUP";
    tb::CLOSEALL();
    if (!current) {
      CONVERTING(settings);
      ok = REBUILDTABLE(code, settings, "MASTMSTR", "");
      namespace mast = qv::fields::mast;
      if (ok && openPlain(settings, 26)) {
        // Fills defaults only where a value is missing. atoi gives 0 for blank text, so an empty
        // CONTGROUP becomes "12" with REPORTS on, while "07" reads as 7 and stays.
        tb::DBEVAL([] {
          if (tb::FIELDN(mast::FY_PERIOD) == 0) tb::REPLACE(mast::FY_PERIOD, 1.0);
          if (std::atoi(tb::FIELDC(mast::CONTGROUP).c_str()) == 0) {
            tb::REPLACE(mast::CONTGROUP, "12");
            tb::REPLACE(mast::REPORTS, true);
          }
        });
        ok = tb::COMMIT();
      }
      tb::CLOSEALL();
    }
  }
  return ok;
}

}  // namespace qv
