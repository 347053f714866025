// The cellar-ledger import: the companion's figures for the open house's stock
// period read from its archive into the house. Bars and suppliers are merged,
// the purchases replaced, new products added (and completed in NEWPRODMASS),
// the mainstock lines and the cellar ledger filled, then the purchases and the
// ledger posted. The house is backed up into the hard-disk backup folder first
// and rewritten on copies that are swapped in whole, so a failure or a stop at
// any moment leaves it as it was or fully imported.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/exchange/LEDGFILES.h"

namespace qv {

// ------------------------------------------------------------ the rules

// The ledger columns BAR1 to BAR9 of one product.
using LedgerColumns = std::array<double, 9>;

// Each transfer adds its quantity to the receiving bar's column and takes it
// from the giving bar's; the cellar and bars without a column are not counted.
// Only products `known` answers true for are listed.
std::map<std::string, LedgerColumns> LEDGERTRANSFERS(const std::vector<LedgerTransfer>& transfers,
                                                     const std::function<bool(const std::string& code)>& known);

// What left the cellar: the line's opening + purchases - (credits + closing).
double MAINSTOCKSALE(double open, double purc, double cred, double clos);
// The sale less what reached the bars.
double CELLARDIFFERENCE(double sale, const LedgerColumns& columns);

// The warning's first line for what the house already holds: "Existing
// Purchase Records found.", "Existing Purchase and Ledger Records found." and
// so on; "" for none.
std::string EXISTINGRECORDSTEXT(bool purchases, bool ledger, bool mainstock);

// ------------------------------------------------------------ the import

// Writes `set` into the house HOUSE(), its tables open as ALLOPEN leaves them:
// steps from the bars to the cellar ledger, the new-products grid, then the
// postings, the progress shown from row 5 (`lastRow` the row after it). True
// when every step was done.
bool WRITELEDGERSET(const LedgerSet& set, int* lastRow = nullptr);

// The whole import on the open house, with its questions and messages. True
// when the house was imported; the house is open again afterwards.
bool RUNIMPORTLEDGER();

// Main Menu item 9, item 1.
void IMPORTLEDGER();

}  // namespace qv
