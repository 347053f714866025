#include "app/reports/group/GRRESULT.h"

#include <filesystem>
#include <string>

#include "app/settings/SETGET.h"
#include "platform/tables/tables.h"

namespace qv {

namespace tb = qv::tables;

namespace {

constexpr const char* kFile = "GRRESULT.DAT";
constexpr const char* kIndexFile = "GRREINDX.DAT";
constexpr const char* kTemplate = "GRREMSTR.DBF";
constexpr const char* kAlias = "GRRE";
constexpr int kMinFields = 197;
constexpr int kMinBarrelWidth = 8;

std::string dataPath(const std::string& name) { return DATADISK() + name; }

bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Opens the table with its index on HSE in the current area, building the index
// when it is missing.
bool openWithIndex() {
  if (!tb::USE(dataPath(kFile), kAlias)) return false;
  if (exists(dataPath(kIndexFile))) return tb::SETINDEX({dataPath(kIndexFile)});
  return tb::INDEXON("HSE", dataPath(kIndexFile)) && tb::COMMIT();
}

bool createFromTemplate() { return tb::CREATEFROM(dataPath(kFile), TEMPLATES() + kTemplate, kAlias); }

bool structureCurrent() {
  const int barrel = tb::FIELDPOS("BARRELAG01");
  return tb::FCOUNT() >= kMinFields && barrel != 0 && tb::FIELDLEN(barrel) >= kMinBarrelWidth;
}

// Re-creates the table from its template and takes its records back by field
// name, through a scratch copy that is removed only once the new table holds them.
bool rebuild() {
  const std::string scratch = dataPath("TEMP.FIL");
  tb::CLOSE();
  std::error_code ec;
  std::filesystem::copy_file(dataPath(kFile), scratch,
                             std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return false;
  if (!createFromTemplate() || !tb::APPENDFROM(scratch)) return false;
  tb::CLOSE();
  std::filesystem::remove(dataPath(kIndexFile), ec);  // the records moved: built afresh
  std::filesystem::remove(scratch, ec);
  return true;
}

}  // namespace

bool GRREOPENFILE() {
  tb::SELECT(kGroupResultArea);
  if (!exists(dataPath(kFile))) {
    if (!createFromTemplate()) return false;
    tb::CLOSE();
  }
  if (!openWithIndex()) return false;
  if (structureCurrent()) return true;
  if (!rebuild()) return false;
  tb::SELECT(kGroupResultArea);
  return openWithIndex();
}

}  // namespace qv
