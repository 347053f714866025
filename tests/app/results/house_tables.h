// The tables of a house as the calculation reads and writes them, created empty in
// DATADISK() and opened in the program's work areas under its aliases, with the
// transaction lines related to their products. The fields are those the
// calculation uses, at the widths of the house's own tables. Shared by the tests
// of the calculation and by bench/calc.
#pragma once

#include <string>

#include "app/results/BARSUMS.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "platform/tables/tables.h"

namespace qv::testing {

inline std::string TWODIGITS(int n) {
  return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

namespace housetables {

namespace tb = qv::tables;

inline tb::FieldDef num(const std::string& name, int width, int dec) {
  return {name, tb::FieldType::Numeric, width, dec};
}
inline tb::FieldDef text(const std::string& name, int width) {
  return {name, tb::FieldType::Character, width, 0};
}
inline tb::FieldDef logical(const std::string& name) { return {name, tb::FieldType::Logical, 1, 0}; }

inline bool open(const std::string& house, int area, const std::string& kind, const std::string& alias,
                 const tb::Structure& fields, const std::string& key) {
  const std::string table = DATADISK() + kind + "." + house;
  if (!tb::CREATE(table, fields)) return false;
  tb::SELECT(area);
  if (!tb::USE(table, alias)) return false;
  // WORKAROUND, remove once the engine appends into an empty index: the first
  // key inserted into an index with no keys reads before its buffer, so every
  // index starts with one deleted (hidden) record.
  if (!tb::APPENDBLANK() || !tb::DELETE()) return false;
  return tb::INDEXON(key, DATADISK() + alias + "INDX." + house);
}

}  // namespace housetables

inline bool OPENCALCTABLES(const std::string& house) {
  namespace tb = qv::tables;
  using namespace housetables;
  tb::Structure tran = {text("BAR", 2), text("ITEMCODE", 6), text("BARCODE", 8), text("GROUP", 2),
                        text("NEWITEM", 1)};
  for (const char* q : {"OPEN", "PURC", "CRED", "CLOS", "SALE", "CONTPURC", "CONTCRED", "CONTCLOS"})
    tran.push_back(num(q, 10, 2));
  for (const char* m : {"OPENCOST", "PURCCOST", "CREDCOST", "CLOSCOST", "SALECOST", "SALESELL"})
    tran.push_back(num(m, 12, 2));
  tran.push_back(num("SELL", 8, 2));
  tran.push_back(num("BARPRICE", 8, 2));
  if (!open(house, 1, "TRANFILE", "TRAN", tran, "BARCODE")) return false;

  if (!open(house, 2, "PRODFILE", "PROD",
            {text("ITEMCODE", 6), text("GROUP", 2), num("COST", 9, 3), num("QTYPB", 7, 2),
             num("QTYPCASE", 2, 0), text("CONTCODE", 6), num("YIELD", 5, 1)},
            "ITEMCODE"))
    return false;

  tb::Structure bars = {text("BAR", 2), logical("CALCULATED")};
  for (int f = 0; f < kFamilyCount; ++f)
    for (int slot = 1; slot <= kTotalSlot; ++slot)
      bars.push_back(num(FAMILYFIELD(static_cast<ResultFamily>(f), slot), f == kBarrelag ? 10 : 12, 2));
  for (const char* m : {"TAKEINC", "TAKEEXC", "OPENSTOCK", "PURC1", "PURC2", "PURC3", "PURC4", "PURC5",
                        "CRED1", "CRED2", "CRED3", "ALLO1", "ALLO2", "ALLO3", "ALLO4", "ALLO5", "ALLO6",
                        "ALLO7", "ALLO8"})
    bars.push_back(num(m, 12, 2));
  for (int i = 1; i <= 8; ++i) bars.push_back(num("ALLO" + std::to_string(i) + "TYPE", 1, 0));
  bars.push_back({"FYTDDATE", tb::FieldType::Date, 8, 0});
  for (const char* m : {"FYTDTAKINC", "FYTDTAKEXC", "FYTDGROSPR", "FYTDRESULT", "FYTDALLOWA",
                        "FYTDADJUST", "FYTDBARREL"})
    bars.push_back(num(m, 14, 2));
  if (!open(house, 3, "BARSFILE", "BARS", bars, "BAR")) return false;

  if (!open(house, 4, "GROUFILE", "GROU", {text("GROUP", 2), logical("BARRELAGE")}, "GROUP"))
    return false;
  for (int i = 1; i <= kCategoryCount; ++i)
    if (!tb::APPENDBLANK() || !tb::REPLACE("GROUP", TWODIGITS(i))) return false;

  if (!open(house, 11, "ALLOFILE", "ALLO",
            {text("BAR", 2), logical("ISALLOW"), text("ISPERC", 1), text("NAME", 20), text("GROUP", 2),
             num("PERCENT", 5, 1), num("VALUE", 9, 2)},
            "BAR"))
    return false;
  tb::Structure ledger = {text("BARCODE", 8), text("ITEMCODE", 6), text("NEWITEM", 1), num("SALE", 10, 2)};
  for (int i = 1; i <= 9; ++i) ledger.push_back(num("BAR" + std::to_string(i), 10, 2));
  ledger.push_back(num("CELDIF", 10, 2));
  ledger.push_back(logical("UPDATED"));
  if (!open(house, 5, "LEDGFILE", "LEDG", ledger, "BARCODE")) return false;
  tb::SELECT("TRAN");
  return tb::SETRELATION("PROD", "ITEMCODE");
}

}  // namespace qv::testing
