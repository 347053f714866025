/*
 * Keeps the default yields in a table open in its own work area, reached by a key of two
 * characters of group and three of size. OPENYIELDS comes first: it creates or rebuilds the table
 * where needed and builds its index. The lookup and the write then seek on that index, and return
 * nullopt or false while the area has no table. Each public function works under an area guard, so
 * the caller's selection comes back.
 */
#include "app/products/YIELDS.h"

#include <filesystem>

#include "app/settings/SETGET.h"
#include "fields/YIELMSTR.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {

namespace {

namespace tb = tables;
namespace yiel = qv::fields::yiel;

const tb::Structure& structure() {
  static const tb::Structure fields = {{"GROUP", tb::FieldType::Character, 2, 0},
                                       {"SIZE", tb::FieldType::Character, 3, 0},
                                       {"YIELD", tb::FieldType::Numeric, 5, 1},
                                       {"QTYPB", tb::FieldType::Numeric, 7, 2}};
  return fields;
}

std::string tablePath() { return SETTINGS() + "YIELDS.DAT"; }
std::string indexPath() { return SETTINGS() + "YIELDS.NTX"; }

// An old layout: copied aside, created again and its records appended by name.
bool rebuildOldLayout() {
  // Closed first because the steps below copy and replace the very file this area has open.
  const std::string temp = SETTINGS() + "TEMP.FIL";
  tb::CLOSE();
  std::error_code ec;
  std::filesystem::copy_file(tablePath(), temp, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return false;
  if (!tb::CREATE(tablePath(), structure()) || !tb::USE(tablePath(), "YIELDS")) {
    // Without a usable new table, the saved copy goes back over whatever was created.
    std::filesystem::copy_file(temp, tablePath(), std::filesystem::copy_options::overwrite_existing, ec);
    return false;
  }
  // The copy stays when the records could not be taken over: nothing is lost.
  if (!tb::APPENDFROM(temp) || !tb::COMMIT()) return false;
  std::filesystem::remove(temp, ec);
  return true;
}

}  // namespace

bool OPENYIELDS() {
  tb::AreaGuard keep;
  tb::SELECT(kYieldsArea);
  if (tb::USED()) tb::CLOSE();
  if (!std::filesystem::exists(tablePath()) && !tb::CREATE(tablePath(), structure())) return false;
  if (!tb::USE(tablePath(), "YIELDS")) return false;
  const int qtypb = tb::FIELDPOS(yiel::QTYPB);
  // A missing field gives position 0, tested first so that no width is asked of it.
  if (qtypb == 0 || tb::FIELDLEN(qtypb) < 7) {
    if (!rebuildOldLayout()) return false;
  }
  return tb::INDEXON("GROUP+SIZE", indexPath());
}

void CLOSEYIELDS() {
  tb::AreaGuard keep;
  tb::SELECT(kYieldsArea);
  if (tb::USED()) tb::CLOSE();
}

std::optional<DefaultYield> FINDDEFAULTYIELD(const std::string& group, const std::string& size) {
  tb::AreaGuard keep;
  tb::SELECT(kYieldsArea);
  // Padding is on the right, so the size must come right-justified: " 70" makes "03 70", but "70"
  // would make "0370 " and miss it.
  if (!tb::USED() || !tb::SEEK(padRight(group, 2) + padRight(size, 3))) return std::nullopt;
  return DefaultYield{tb::FIELDN(yiel::YIELD), tb::FIELDN(yiel::QTYPB)};
}

bool PUTDEFAULTYIELD(const std::string& group, const std::string& size, double yield, double qtypb) {
  tb::AreaGuard keep;
  tb::SELECT(kYieldsArea);
  if (!tb::USED()) return false;
  if (!tb::SEEK(padRight(group, 2) + padRight(size, 3))) {
    if (!tb::APPENDBLANK()) return false;
    tb::REPLACE(yiel::GROUP, group);
    tb::REPLACE(yiel::SIZE, size);
  }
  const bool ok = tb::REPLACE(yiel::YIELD, yield <= 0 ? 1.0 : yield) && tb::REPLACE(yiel::QTYPB, qtypb < 0 ? 0.0 : qtypb);
  // The commit stands first so that it runs even after a failed replace.
  return tb::COMMIT() && ok;
}

}  // namespace qv
