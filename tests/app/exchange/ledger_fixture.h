// A cellar-ledger companion archive written the way the companion writes one:
// its six tables (BARSFILE, SUPPFILE, PURCFILE, PRODFILE, TRANFILE, HOUSFILE)
// as dBASE files of its own layouts, zipped as "<yyyymmdd>.zip". A test
// describes the figures and may drop or retype a field to show a fault.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/jobs/HOUSEREC.h"
#include "platform/date/date.h"
#include "platform/tables/tables.h"
#include "platform/zip/zip.h"

namespace qv::testing {

struct CompanionProduct {
  std::string code, desc;
  double open = 0, purc = 0, cred = 0, tferIn = 0, tferOut = 0, clos = 0;
  double cost = 1.5, yield = 0, qtypb = 0;
  std::string size = " 70";
};
struct CompanionPurchase {
  std::string supplier, delnote;
  Date date;
  std::string barcode;
  double quantity = 0, cost = 0;
};
struct CompanionTransfer {
  std::string from, to, code;
  double quantity = 0;
};
struct Companion {
  std::vector<std::pair<std::string, std::string>> bars;       // bar, name
  std::vector<std::pair<std::string, std::string>> suppliers;  // code, name
  std::vector<CompanionPurchase> purchases;
  std::vector<CompanionProduct> products;
  std::vector<CompanionTransfer> transfers;
  Date closing;
  std::string closingText;               // stored as it stands instead of the enciphered date
  std::string dropField;                 // "PRODFILE.DBF:CLOS" leaves a field out
  std::string retypeField;               // "PURCFILE.DBF:QUANTITY" makes it a text field
};

namespace detail {

inline tables::Structure companionLayout(const std::string& table, const Companion& c) {
  using T = tables::FieldType;
  tables::Structure s;
  if (table == "BARSFILE.DBF") s = {{"BAR", T::Character, 2, 0}, {"BARNAME", T::Character, 20, 0}};
  if (table == "SUPPFILE.DBF")
    s = {{"SUPPLIER", T::Character, 3, 0}, {"DESC", T::Character, 20, 0}, {"SUPPTYPE", T::Numeric, 1, 0}};
  if (table == "PURCFILE.DBF")
    s = {{"SUPPLIER", T::Character, 3, 0}, {"DELNOTE", T::Character, 4, 0}, {"DATE", T::Date, 8, 0},
         {"BARCODE", T::Character, 8, 0},  {"QUANTITY", T::Numeric, 10, 2},  {"COST", T::Numeric, 12, 3}};
  if (table == "PRODFILE.DBF") {
    s = {{"ITEMCODE", T::Character, 6, 0}, {"KEEP", T::Character, 1, 0}, {"DESC", T::Character, 19, 0},
         {"SUPPLIER", T::Character, 3, 0}, {"SIZE", T::Character, 3, 0}, {"COST", T::Numeric, 9, 3},
         {"YIELD", T::Numeric, 5, 1},      {"QTYPB", T::Numeric, 7, 2}};
    for (const char* f : {"OPEN", "PURC", "CRED", "TFER_IN", "TFER_OUT", "CLOS"}) s.push_back({f, T::Numeric, 10, 2});
  }
  if (table == "TRANFILE.DBF")
    s = {{"BAR_FROM", T::Character, 2, 0}, {"BAR_TO", T::Character, 2, 0}, {"ITEMCODE", T::Character, 6, 0},
         {"QUANTITY", T::Numeric, 10, 2}};
  if (table == "HOUSFILE.DBF") s = {{"HSE", T::Character, 3, 0}, {"CLOSDATE", T::Character, 8, 0}};
  std::erase_if(s, [&](const tables::FieldDef& f) { return c.dropField == table + ":" + f.name; });
  for (auto& f : s)
    if (c.retypeField == table + ":" + f.name) f = {f.name, T::Character, 10, 0};
  return s;
}

// REPLACE of a field that may have been dropped or retyped by the test.
template <class V>
void put(const std::string& field, const V& value) {
  const int pos = tables::FIELDPOS(field);
  if (pos == 0) return;
  if constexpr (std::is_arithmetic_v<V>) {
    if (tables::FIELDTYPE(pos) != tables::FieldType::Numeric) return void(tables::REPLACE(field, std::to_string(value)));
  }
  tables::REPLACE(field, value);
}

}  // namespace detail

// Lines of item 010001 (10 in the cellar, sold at 3.20) in `bars`, appended
// to the transaction table open in the current area: every bar the ledger posts
// into has its line, so that no price is asked.
inline void appendItemLines(const std::vector<std::string>& bars) {
  for (const auto& bar : bars) {
    tables::APPENDBLANK();
    tables::REPLACE("BAR", bar);
    tables::REPLACE("ITEMCODE", "010001");
    tables::REPLACE("BARCODE", bar + "010001");
    tables::REPLACE("GROUP", "01");
    tables::REPLACE("NEWITEM", "0");
    tables::REPLACE("OPEN", bar == "00" ? 10.0 : 0.0);
    tables::REPLACE("SELL", 3.2);
  }
}

// Writes the six tables into `folder` (made when missing) and zips them as
// `archive`. False when anything could not be written.
inline bool writeCompanion(const Companion& c, const std::string& folder, const std::string& archive) {
  namespace tb = tables;
  using detail::put;
  std::filesystem::create_directories(folder);
  const tb::OlderLayouts foreign;
  tb::AreaGuard keep;
  const auto table = [&](const std::string& name, const std::function<void()>& fill) {
    if (!tb::CREATE(folder + "/" + name, detail::companionLayout(name, c))) return false;
    tb::SELECT(0);
    if (!tb::USE(folder + "/" + name, "COMP")) return false;
    fill();
    tb::CLOSE();
    return true;
  };
  bool ok = table("BARSFILE.DBF", [&] {
    for (const auto& [bar, name] : c.bars) tb::APPENDBLANK(), put("BAR", bar), put("BARNAME", name);
  });
  ok = ok && table("SUPPFILE.DBF", [&] {
    for (const auto& [code, name] : c.suppliers) tb::APPENDBLANK(), put("SUPPLIER", code), put("DESC", name), put("SUPPTYPE", 1.0);
  });
  ok = ok && table("PURCFILE.DBF", [&] {
    for (const auto& p : c.purchases) {
      tb::APPENDBLANK();
      put("SUPPLIER", p.supplier), put("DELNOTE", p.delnote), put("DATE", p.date), put("BARCODE", p.barcode);
      put("QUANTITY", p.quantity), put("COST", p.cost);
    }
  });
  ok = ok && table("PRODFILE.DBF", [&] {
    for (const auto& p : c.products) {
      tb::APPENDBLANK();
      put("ITEMCODE", p.code), put("DESC", p.desc), put("SUPPLIER", std::string("BRW")), put("SIZE", p.size);
      put("COST", p.cost), put("YIELD", p.yield), put("QTYPB", p.qtypb), put("OPEN", p.open), put("PURC", p.purc);
      put("CRED", p.cred), put("TFER_IN", p.tferIn), put("TFER_OUT", p.tferOut), put("CLOS", p.clos);
    }
  });
  ok = ok && table("TRANFILE.DBF", [&] {
    for (const auto& t : c.transfers) {
      tb::APPENDBLANK();
      put("BAR_FROM", t.from), put("BAR_TO", t.to), put("ITEMCODE", t.code), put("QUANTITY", t.quantity);
    }
  });
  ok = ok && table("HOUSFILE.DBF", [&] {
    tb::APPENDBLANK();
    if (!c.closingText.empty()) put("CLOSDATE", c.closingText);
    else if (tb::FIELDPOS("CLOSDATE")) WRITECLOSDATE(c.closing);
  });
  if (!ok) return false;
  zip::Writer w;
  if (w.create(archive) != 0) return false;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    w.add(entry.path().string(), entry.path().filename().string());
  return w.close() == 0;
}

}  // namespace qv::testing
