// The delivery reports of a house that enters its deliveries by supplier note,
// and the small menu of the notes for the next stocktake (Main Menu item 8):
// the report choice form, the printing of the summary and the details for each
// bar concerned, and the message when there are no notes. The rows come from
// DELROWS.h.
//
// A full-report run prints a bar's summary or details into its own document
// with PRINTDSUMM(false, DELSUM(...), ...) and PRINTDFULL(false, DELFUL(...),
// ...), after starting a new page when another report precedes.
#pragma once

#include <string>
#include <vector>

#include "app/reports/audit/DELROWS.h"

namespace qv {

// "Delivery/Uplift Notes Next Stocktake": the next-stocktake note entry and
// its delivery reports (delivery-note houses only), until Esc.
void NEXTPURCMENU();

// The report choice form: summary or details, which notes and in which order,
// printed until Esc. `next`: the notes of the next stocktake.
void PURCMENU(bool next);

// The order field's check: product order only with the full details; false,
// after a message, otherwise.
bool VALIDSORT(const std::string& sort, bool full);

// Collects and prints the report for each bar concerned: bar "01" of a
// single-bar house, the mainstock of a house with one, else the bar asked for
// (the consolidated choice: every bar, one report each).
void PRINDEL(bool full, DelSelection selection, DelSort sort, bool noHeading, bool next);

// Print the rows of bar `bar`. Standalone: in their own print session and
// document ("Del Summary", "Del Detail", with "Next Stock " before it for the
// next stocktake's notes and, in a house without a mainstock, " " + the bar
// after it); else into the document a report set has open.
void PRINTDSUMM(bool standalone, const std::vector<SummaryRow>& rows, DelSelection selection, DelSort sort,
                const std::string& bar, const std::string& barName, bool next);
void PRINTDFULL(bool standalone, const std::vector<DetailRow>& rows, DelSelection selection, DelSort sort,
                const std::string& bar, const std::string& barName, bool next);

// True, after the message "No delivery/uplift notes found" (" for next
// stocktake"), when there are no rows.
bool DELEMPTY(const std::vector<SummaryRow>& rows, bool next);
bool DELEMPTY(const std::vector<DetailRow>& rows, bool next);

}  // namespace qv
