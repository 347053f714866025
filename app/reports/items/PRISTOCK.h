// The stock worksheets the stocktaker takes to the premises for the next
// stocktake: per bar, one line per stocked item with the stock carried forward,
// cells to write purchases, credits, closing stock and sales into, and the
// prices. Five kinds: 1 Stock Forward, 2 Goods Received, 3 PLU Audit,
// 4 Information (one sheet about the house), 9 Blank Stock Forward. They print
// on the stock-worksheet printer (printer 2).
//
// Inside a document (mass runs): PRISTOCK(false, 1) prints the sheets of every
// bar into the document the caller has open, each bar from a new page (the
// caller starts the page when another report precedes); it reads what it needs
// itself (no relation needs to be set) and asks nothing.
#pragma once

#include <string>
#include <vector>

namespace qv {

// Menu entry (standalone) or a mass run's call; see above.
void PRISTOCK(bool standalone = true, int kind = 1);

// A page's header, frame, rules and column headings; answers 7, the row of the
// first line. Page 9999 marks the new-item page.
int HEADERLINE(int kind, const std::string& bar, const std::string& barName, int page,
               const std::vector<int>& stops, int linesPerSheet);

// The name of a worksheet kind ("Stock Forward" ...).
std::string SHEETKIND(int kind);

}  // namespace qv
