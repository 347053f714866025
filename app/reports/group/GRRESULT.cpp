#include "app/reports/group/GRRESULT.h"

#include <filesystem>
#include <string>

#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "platform/tables/tables.h"

namespace qv {

namespace tb = qv::tables;

namespace {

constexpr const char* kFile = "GRRESULT.DAT";
constexpr const char* kTemplate = "GRREMSTR";
constexpr const char* kAlias = "GRRE";
constexpr int kMinFields = 197;
constexpr int kMinBarrelWidth = 8;

TableSpec groupResultSpec() { return TableSpec{kFile, {IndexSpec{"GRRE", "HSE"}}}; }

bool structureCurrent() {
  const int barrel = tb::FIELDPOS("BARRELAG01");
  return tb::FCOUNT() >= kMinFields && barrel != 0 && tb::FIELDLEN(barrel) >= kMinBarrelWidth;
}

// Re-creates the table from its template and takes its records back by field
// name, through a scratch copy that is removed only once the new table holds them.
bool rebuild() {
  const std::string scratch = DATAPATH("TEMP.FIL");
  tb::CLOSE();
  std::error_code ec;
  std::filesystem::copy_file(DATAPATH(kFile), scratch,
                             std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return false;
  if (!CREATEFROMTEMPLATE(kFile, kTemplate, kAlias) || !tb::APPENDFROM(scratch) || !tb::COMMIT())
    return false;
  tb::CLOSE();
  // The records may have moved (deleted ones are not taken back): index afresh.
  std::filesystem::remove(DATAPATH(INDEXFILENAME("GRRE", kFile)), ec);
  std::filesystem::remove(scratch, ec);
  return true;
}

}  // namespace

bool GRREOPENFILE() {
  tb::SELECT(kGroupResultArea);
  if (!DATAEXISTS(kFile)) {
    if (!CREATEFROMTEMPLATE(kFile, kTemplate, kAlias)) return false;
    tb::CLOSE();
  }
  if (!FILEUSE(groupResultSpec(), kAlias)) return false;
  if (structureCurrent()) return true;
  if (!rebuild()) return false;
  tb::SELECT(kGroupResultArea);
  return FILEUSE(groupResultSpec(), kAlias);
}

}  // namespace qv
