// The bars of a house: creating and renaming them (with the rows a bar needs in
// the allowances, takings and sundry-takings tables), deleting bars that hold no
// stock, listing them, and the targets of a gross-profit-only house.
#pragma once

#include <string>

namespace qv {

// The bars item of the Information menu.
void BARSMENU();
void BARSUPDA();  // create or amend, bar after bar
void BARSDELE();  // delete, bar after bar
void BARSDISP();  // list

// The rows of a new bar: 3 adjustment and 8 allowance rows (area 11), its
// takings rows, a sundry-takings row described "Part Day" when it has none, and
// its year-to-date start (the bar record must be current in area 3).
void ADDBARROWS(const std::string& bar);
// Deletes bar `bar` unless a transaction line of it holds stock figures
// (false, after the message). Its lines move to bar "99"; its bar record,
// adjustment and allowance rows, takings and sundry rows go.
bool DELETEBAR(const std::string& bar);

// The cellar-ledger column of a bar ("01" to "09": 1 to 9), or 0 for a bar the
// ledger cannot hold (it has nine bar columns, BAR1 to BAR9).
int LEDGERCOLUMN(const std::string& bar);

// "Cost and Retail", "Cost Only", "Retail Only" for COSTRETAIL 0, 1, 2.
const std::string& SURPLUSBASIS(int costRetail);

}  // namespace qv
