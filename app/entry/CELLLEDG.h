// The cellar-ledger grid of a house with mainstock (Stocktaking Figures item 7):
// per mainstock item what left the cellar, the issues typed for each bar 01 to
// 09, and the difference left over. Leaving the grid posts what changed
// (CELLUPDA).
#pragma once

#include <array>
#include <string>

namespace qv {

void CELLLEDG();

// On leaving a ledger row (the current record of the ledger): a line not marked
// UPDATED that has a difference and no issues at all is marked, so that the whole
// difference is posted into bar "50"; true when it was marked.
bool CHECKDIF();

// The grid's columns for n ledger bars (1 to 9): code, total, each bar's issue
// (with its width) and the difference.
struct LedgerLayout {
  int code = 0, total = 0, difference = 0;
  std::array<int, 10> bar{};    // 1-based column of each bar's issue
  std::array<int, 10> width{};  // whole-unit digits of each bar's issue
};
LedgerLayout LEDGERLAYOUT(int bars);

}  // namespace qv
