// The product variance report of a master product file: the houses linked to
// the master compared with it, printed as a "Discrepancy Report" of master
// items no linked house uses, items houses stock that the master lacks, and
// items whose description or size in a house differs from the master's.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace qv {

// An item as the report compares it.
struct VarianceItem {
  std::string code, desc, size;
};

// What one linked house holds: its transaction lines' items (with the house's
// description and size), and every code it has used this period or in its
// sales history. Heading lines are left out of both.
struct VarianceHouse {
  std::string house;
  std::vector<VarianceItem> lines;
  std::set<std::string> used;
};

struct VarianceChecks {
  bool redundant = false, notOnMaster = false, descSize = false;
  bool any() const { return redundant || notOnMaster || descSize; }
};

struct VarianceRow {
  std::string house, code, desc, size, text;
};

// The discrepancy rows in item code order: a house and item appear at most
// once with each text; a master item that no house used is a "REDUNDANT LINE"
// of house "---".
std::vector<VarianceRow> VARIANCEROWS(const std::vector<VarianceItem>& master,
                                      const std::vector<VarianceHouse>& houses, const VarianceChecks& checks);

inline constexpr int kVarianceRowsPerPage = 56;

// The report of the master product file `code` (its name `name`): the checks
// and scope chosen, the houses collected, the report printed.
void PRODVERIFY(const std::string& code, const std::string& name);

}  // namespace qv
