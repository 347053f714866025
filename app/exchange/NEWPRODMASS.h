// The new-products grid of the cellar-ledger import: the products the import
// added (flagged LEDGERNEW) listed one a row, their details completed and their
// codes changed where the stocktaker wishes; on leaving, the details are
// written and every changed code is carried through the house's tables.
#pragma once

namespace qv {

// Over the open house's tables (ALLOPEN); leaves them open again. Deleted
// records are hidden again on every way out. False when a recoding could not
// be written.
bool NEWPRODMASS();

}  // namespace qv
