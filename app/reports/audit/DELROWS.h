// The rows of the delivery reports of a house that enters its deliveries by
// supplier note: a summary with one row per note (purchases, credits and net at
// cost), or the details with one row per product line of every note, from the
// current period's notes (PURCFILE) or those already entered for the next
// stocktake (NPURFILE), with the rules, subtotals, blank rows and totals the
// printed page shows. Collecting is apart from printing (PRINDEL.h), so that a
// full-report run prints these rows through PRINTDSUMM and PRINTDFULL.
#pragma once

#include <string>
#include <vector>

namespace qv {

// Which notes: 1 all, 2 external suppliers (type 1), 3 internal transfers
// (type 2), 4 inter-bar transfers (supplier codes beginning "/").
enum class DelSelection { All = 1, External = 2, Internal = 3, InterBar = 4 };
// In which order: 1 date, 2 supplier, 3 product (details only).
enum class DelSort { Date = 1, Supplier = 2, Product = 3 };

enum class DelRowKind {
  Line,      // a note (summary) or a note's product line (details)
  Rule,      // short rules over the figures
  Subtotal,  // a supplier's (summary) or a note's or product's (details) total
  Blank,
  Total,     // the summary's grand total ("TOTALS")
};

// One summary row. Texts are empty where the page repeats nothing.
struct SummaryRow {
  DelRowKind kind = DelRowKind::Line;
  std::string bar, supplier, date, note;  // date as dd/mm/yy
  double purchasesQty = 0, creditsQty = 0, purchases = 0, credits = 0;
  double net() const { return purchases - credits; }
  double netQty() const { return purchasesQty - creditsQty; }
};

// One detail row; in a group only its first row keeps the texts it repeats.
struct DetailRow {
  DelRowKind kind = DelRowKind::Line;
  std::string bar, supplier, date, note, item, description, size;
  double quantity = 0, cost = 0, value = 0;
  int mode = 2;          // the category's quantity mode
  double yield = 0;
};

// The rows of bar `bar` ("**": every bar). Liquor houses make one summary row
// of the lines of each note, gross-profit-only houses one per line (their
// COST is the line's value). The summary always ends with its grand total, so
// it is never empty; the details are empty when there are no lines.
std::vector<SummaryRow> DELSUM(const std::string& bar, DelSelection selection, DelSort sort, bool next);
std::vector<DetailRow> DELFUL(const std::string& bar, DelSelection selection, DelSort sort, bool next);

}  // namespace qv
