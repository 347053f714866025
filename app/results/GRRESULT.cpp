#include "app/results/GRRESULT.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/settings/SETTBL.h"
#include "fields/GRREMSTR.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace tb = qv::tables;
namespace grre = qv::fields::grre;

namespace {

constexpr const char* kFile = "GRRESULT.DAT";
constexpr const char* kTemplate = "GRREMSTR";
constexpr const char* kAlias = "GRRE";
constexpr int kMinFields = 197;
constexpr int kMinBarrelWidth = 8;

TableSpec groupResultSpec() { return TableSpec{kFile, {IndexSpec{"GRRE", "HSE"}}}; }

bool structureCurrent() {
  const int barrel = tb::FIELDPOS(grre::BARRELAG01);
  return tb::FCOUNT() >= kMinFields && barrel != 0 && tb::FIELDLEN(barrel) >= kMinBarrelWidth;
}

std::string indexPath() { return DATAPATH(INDEXFILENAME("GRRE", kFile)); }

void dropIndex() {
  std::error_code ec;
  std::filesystem::remove(indexPath(), ec);
}

// Makes the table fit for use, leaving it closed: created when missing; a
// damaged one (unreadable, or a field of the wrong type) kept as GRRESULT.DAT.BAD
// and made again from its template with the records that can still be read
// (each house's record is written again at its next calculation anyway); an old
// one rebuilt, records kept. False when it cannot be had (in use, or noticed).
bool putRight() {
  const std::string path = DATAPATH(kFile);
  const std::string structure = TEMPLATEPATH(kTemplate);
  std::string reason;
  switch (OPENSETTINGSTABLE(path, kAlias, &reason, &fields::grre::kLayout)) {
    case TableState::InUse:
      return false;
    case TableState::Missing:
      if (!CREATEFROMTEMPLATE(kFile, kTemplate, kAlias)) return false;
      break;
    case TableState::Damaged:
      if (!REPLACEDAMAGED(path, structure, kAlias, reason, "group result table")) return false;
      dropIndex();  // it indexed the damaged copy
      break;
    case TableState::Opened:
      // A field missing or narrower than the template's: rebuilt, records kept.
      if (structureCurrent() && HASTEMPLATEFIELDS(structure)) break;
      if (!REBUILDFROMTEMPLATE(path, structure, DATAPATH("TEMP.FIL"), kAlias)) return false;
      dropIndex();  // the records may have moved (deleted ones are not taken back)
      break;
  }
  tb::CLOSE();
  return true;
}

// Opens the table with its index; an index that cannot be read is built again.
bool openIndexed() {
  {
    const QuietTableErrors quiet;
    if (!FILEUSE(groupResultSpec(), kAlias)) return false;
    if (tb::INDEXCOUNT() == 1) return true;
  }
  return tb::INDEXON("HSE", indexPath());
}

}  // namespace

bool GRREFIND(const std::string& house) {
  // Padded to the key's width: "12" must not find "123".
  return tb::SEEK(padRight(house.substr(0, std::min<std::size_t>(house.size(), 3)), 3));
}

bool GRREOPENFILE() {
  tb::SELECT(kGroupResultArea);
  if (putRight() && openIndexed()) return true;
  tb::CLOSE();
  return false;
}

}  // namespace qv
