// Every stored field of a house's open tables (and of its group summary table)
// as text, byte for byte as the records hold them, with the house totals the
// calculation leaves in memory: compared against a file kept under
// tests/fixtures/calc, so that a change in how the calculation works cannot move
// a stored figure by a penny. Run a test with QV_WRITE_STORED_RESULTS=1 to
// write the file afresh (only when a figure is meant to change).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/results/GRRESULT.h"
#include "app/results/TOTCALC.h"
#include "platform/tables/tables.h"

namespace qv::testing {

namespace stored_results_detail {

namespace tb = qv::tables;

// A stored field without the blanks that pad it to its width (the width is the
// table's own and the engine's concern).
inline std::string trimmed(const std::string& raw) {
  const auto first = raw.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return raw.substr(first, raw.find_last_not_of(' ') - first + 1);
}

// The current area's table: its fields, then each record in record order with
// its deleted mark.
inline void dumpTable(std::ostringstream& out) {
  tb::ViewGuard view(tb::ALIAS());
  tb::DeletedGuard all(false);
  tb::SETORDER(0);
  tb::CLEARFILTER();
  out << "[" << tb::ALIAS() << "] " << tb::LASTREC() << " records\n";
  for (int f = 1; f <= tb::FCOUNT(); ++f) out << (f > 1 ? "|" : "") << tb::FIELDNAME(f);
  out << "\n";
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    out << tb::RECNO() << (tb::DELETED() ? "*" : " ");
    for (int f = 1; f <= tb::FCOUNT(); ++f) {
      // The program's version stamp moves with every release, not with a figure.
      const std::string name = tb::FIELDNAME(f);
      out << (f > 1 ? "|" : "") << (name == "VERSION" ? "<version>" : trimmed(tb::FIELDRAW(name)));
    }
    out << "\n";
  }
}

inline void dumpSlots(std::ostringstream& out, const char* name, const FamilySlots& slots) {
  out << name;
  char cell[40];
  for (int slot = 1; slot <= kTotalSlot; ++slot) {
    std::snprintf(cell, sizeof cell, " %.6f", slots[slot]);
    out << cell;
  }
  out << "\n";
}

}  // namespace stored_results_detail

// The text of every open table, the group summary table when there is one, and
// HOUSETOTALS.
inline std::string STOREDRESULTS() {
  namespace tb = qv::tables;
  using namespace stored_results_detail;
  tb::AreaGuard keep;
  std::ostringstream out;
  for (int area : tb::OPENAREAS()) {
    tb::SELECT(area);
    dumpTable(out);
  }
  if (tb::AREAOF("GRRE") == 0 && GRREOPENFILE()) {
    dumpTable(out);
    tb::CLOSE();
  }
  out << "[HOUSETOTALS]\n";
  dumpSlots(out, "openingStock", HOUSETOTALS.openingStock);
  dumpSlots(out, "closingStock", HOUSETOTALS.closingStock);
  dumpSlots(out, "receipts", HOUSETOTALS.receipts);
  dumpSlots(out, "consumption", HOUSETOTALS.consumption);
  dumpSlots(out, "barConsumption", HOUSETOTALS.barConsumption);
  dumpSlots(out, "salesBarrelage", HOUSETOTALS.salesBarrelage);
  return out.str();
}

// Compares STOREDRESULTS() with tests/fixtures/calc/<name>.txt, or writes the
// file when QV_WRITE_STORED_RESULTS is set. The first differing line is shown.
inline void EXPECTSTOREDRESULTS(const std::string& name) {
  const std::filesystem::path file = std::filesystem::path(QV_FIXTURES_DIR) / "calc" / (name + ".txt");
  const std::string now = STOREDRESULTS();
  if (std::getenv("QV_WRITE_STORED_RESULTS") != nullptr) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << now;
    return;
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "no stored results " << file;
  std::ostringstream expected;
  expected << in.rdbuf();
  if (expected.str() == now) return;
  std::istringstream a(expected.str()), b(now);
  std::string la, lb;
  int lineNo = 0;
  while (true) {
    ++lineNo;
    const bool moreA = static_cast<bool>(std::getline(a, la));
    const bool moreB = static_cast<bool>(std::getline(b, lb));
    if (!moreA && !moreB) break;
    if (!moreA || !moreB || la != lb) {
      ADD_FAILURE() << file << " line " << lineNo << "\n  expected: " << (moreA ? la : "<end>")
                    << "\n  now:      " << (moreB ? lb : "<end>");
      return;
    }
  }
}

}  // namespace qv::testing
