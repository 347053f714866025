// Posting of the cellar ledger of a house with mainstock: the issues recorded
// per item become the bars' purchases (credits for returns), and what left the
// cellar without reaching a bar is posted into the cellar-difference bar "50",
// where it is valued at bar selling prices. Also the price asked for a line the
// posting has to create.
//
// The ledger has nine bar columns, BAR1 to BAR9, for bars 01 to 09: a bar with
// another number has no column, and nothing is posted for it.
#pragma once

#include <string>
#include <vector>

namespace qv {

// Posts every ledger line marked UPDATED and clears the mark. Bar "50" and every
// bar posted into are marked not calculated.
void CELLUPDA();

// Whether any ledger line waits to be posted.
bool LEDGERNEEDSPOSTING();

// The bars of the open house (other than "00" and "50") that the ledger cannot
// hold.
std::vector<std::string> BARSOUTSIDELEDGER();

// Asks the selling price (or bar price) of the current transaction line in a box,
// until the selling-price check lets it pass.
void GETNEWSELLING();

}  // namespace qv
