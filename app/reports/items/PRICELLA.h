// The cellar differences of a house with mainstock: the lines of bar "50" (a
// surplus held as a credit, a shortage as a purchase) valued at cost and at
// selling price, with the OVER and SHORT totals and the net difference.
//
// Inside a document (report sets): PRINTCEL(false) draws from the top of the
// current page of the open document and needs bar "50" calculated and the
// transaction lines related as RELATETRANSACTIONS(true) leaves them.
#pragma once

namespace qv {

// Menu entry: the heading, the relations, bar "50" recalculated, the report.
void PRICELLA();

// The report; standalone in its own print session and document "Cellar".
void PRINTCEL(bool standalone);

}  // namespace qv
