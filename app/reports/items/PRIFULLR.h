// The full report of a house: one of its five report sets (the code strings of
// app/settings/REPCODES.h, edited in app/house/FULLSET) printed as one run of
// reports in a fixed order, each beginning on a new page, into one document, or
// for a house without a mainstock one PDF for the house's consolidated reports
// and one per bar.
//
// The run is read, planned and printed in three steps: the house's shape and
// the PLU bars are read into a FullSetHouse, FULLSETPLAN turns the set's codes
// into the documents and their reports (a pure rule), and PRIFULLR prints the
// plan by calling each report's in-document form. The set draws nothing itself.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/settings/REPCODES.h"

namespace qv {

// "Print Full Reports": the house's active sets as a menu, each printed when
// chosen until Esc; with set 1 alone active, set 1 printed at once.
void PRINTFULLMENU();

// Prints set 1 to 5 of the open house.
//   standalone: the screen heading and the set's own print session and
//     document "Stock Report <set>" (date-house prefix); nothing is printed
//     when the printer dialog is cancelled.
//   not standalone (a run over many houses): the reports go into the document
//     the caller has open, the first on a new page when the open page holds
//     something already; unless the session prints to PDF and `pdfPerHouse`
//     is set: then the set opens and ends its own document as when
//     standalone.
// Each report begins on a new page; a report that prints nothing in the house
// leaves no blank page.
// One PDF per bar (the set's FULLSEPB, a house without a mainstock) is written
// only when the set owns its document.
void PRIFULLR(bool standalone, int set, bool pdfPerHouse = false);

// What the plan needs to know of the open house.
struct FullSetHouse {
  int houseType = 1;   // 1 single bar, 2 with a mainstock, 3 bars without one
  int stockType = 1;   // 1 liquor
  int takingsEntry = 0;  // DIRECTTAKE(): above 1 prints the analysis of takings
  bool directPurchases = false;
  // The bars 01 to 49 of the bar table in bar order, with their names.
  std::vector<std::pair<std::string, std::string>> bars;
  // The bars with PLU figures ("00" too when two or more have them); read only
  // when the set prints the PLU comparison and the PLU table is open.
  std::set<std::string> pluBars;
  bool pluTable = false;  // the till PLU table is open
  bool perBarPdf = false;  // PDF, house type 3, FULLSEPB and a document of its own
};

// One report of a set: its code, the digit that chose its variant, and the bar
// it is printed for (empty: the report has no bar).
struct FullSetReport {
  std::string code;
  int digit = 0;
  std::string bar, barName;
  bool operator==(const FullSetReport&) const = default;
};
// One document of the run: its title ("" for the open document of the caller's)
// and its reports in print order.
struct FullSetDocument {
  std::string title;
  std::vector<FullSetReport> reports;
};

// The documents and reports set `set` prints for the house, in print order.
// The first document is "Stock Report <set>"; with one PDF per bar each bar
// adds "Stock Report <set> Bar <bar>". FB appears once per barrelage printed
// (digit 1 sales, 2 purchases).
std::vector<FullSetDocument> FULLSETPLAN(const ReportCodes& codes, int set, const FullSetHouse& house);

}  // namespace qv
