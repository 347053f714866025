// Delivery and uplift notes of a house that enters its deliveries by supplier
// note: per bar and supplier, each note's quantities delivered and uplifted
// against the supplier's products (gross-profit-only houses: the note's value),
// at the costs of the supplier's latest note. Leaving the screen posts the
// purchases; in next-stocktake mode the notes go to the next-stocktake purchase
// table and nothing is posted until the new period starts.
//
// A note is replaced as a whole when it is entered again: its stored lines are
// read into the grid and written anew when the note is left (never deleted
// before), so a note interrupted half-way keeps its old lines. Stored lines of
// items the grid cannot show are kept unseen and written back with the note.
#pragma once

#include <string>
#include <vector>

#include "app/entry/PURCPOST.h"
#include "platform/date/date.h"

namespace qv {

// The transaction menu's "Enter Delivery and Uplift Notes", and (true) the
// deliveries for the next stocktake.
void TRANPURC(bool nextStocktake = false);

// The banner of next-stocktake mode at the right of the screen.
void WARNNEXTSTOCK();

// The delivery-date check: a date outside the period (in next-stocktake mode,
// before the current closing date) asks whether it is right; false when the
// answer is No. A date of an existing note is always accepted.
bool VALIDDELDATE(Date date, bool existingNote, bool nextStocktake);

// A supplier of the note screen's list: the supplier table's suppliers, and in
// a house of type 3 every other bar as a transfer supplier (type 3).
struct SupplierChoice {
  std::string code;  // 3 characters; "/" + bar for a transfer
  std::string text;  // code + " : " + name
  int type = 1;      // 1 external, 2 internal transfer, 3 another bar
  bool gross = false;  // costs typed including tax
};
std::vector<SupplierChoice> SUPPLIERCHOICES(const std::string& bar);

// One product row of a note.
struct NoteRow {
  std::string item, keep, supplier, desc, size, group;
  double cost = 0, yield = 0, qtypb = 0;
  double purc = 0, cred = 0;  // of this note
  bool isNew = false;          // the bar has no line for the item
};

// The identity of a note.
struct NoteHeader {
  std::string bar, supplier, delnote;
  Date date;
  bool transfer() const { return !supplier.empty() && supplier[0] == '/'; }
};

// The purchase lines a note's rows make (purchases and credits apart), with the
// mirror line in the other bar for each line of a transfer; `unseen` lines are
// kept as they stand (their mirrors made again for a transfer).
std::vector<PurchaseLine> NOTELINES(const NoteHeader& note, const std::vector<NoteRow>& rows,
                                    const std::vector<PurchaseLine>& unseen = {});

// Totals of a note: quantities, values, and the values outside tax-rated
// categories, over its rows and unseen lines.
struct NoteTotals {
  double purcQty = 0, credQty = 0, purcValue = 0, credValue = 0;
  double untaxedPurc = 0, untaxedCred = 0;
  double net() const { return purcValue - credValue; }
  double includingTax() const;  // taxed part x TAX() + the untaxed part
};
NoteTotals NOTETOTALS(const std::vector<NoteRow>& rows, const std::vector<PurchaseLine>& unseen = {});
// Writes the totals two rows and one row above the status line.
void DISPTOTCOST(const NoteTotals& totals);

}  // namespace qv
