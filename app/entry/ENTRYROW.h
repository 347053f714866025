// One transaction line as the item-entry screens show it: the row's texts and
// quantities, where each stands under the TRANSCREEN headings, and how a row is
// drawn. Shared by the mass and the individual entry of stock figures.
#pragma once

#include <string>
#include <vector>

#include "app/products/LINEVALS.h"
#include "app/toolkit/FRAME.h"

namespace qv {

// A line of a bar (or, in the mass grid, a gap between categories).
struct EntryRow {
  bool gap = false;
  int recno = 0;
  std::string itemcode, desc, size, group;
  double open = 0, purc = 0, cred = 0, clos = 0, sale = 0;
  double cost = 0, sell = 0, yield = 12;
  int mode = 0;  // quantity mode of the line's category
};

// The row of the current transaction line (table TRAN, its product through the
// relation). The selling price is kept only where it is shown.
EntryRow ENTRYROW(const std::string& bar);

// Writes one typed quantity (PURC, CRED or CLOS) into the row's line at once.
void STOREENTRYFIGURE(const EntryRow& row, const char* field, double value);

// Stores the line values of the row's line (from the row's cost) and takes the
// figures they rewrote back into the row.
void SAVEENTRYROW(EntryRow& row, LineEntry entry);

// Where each value of a row stands; -1 for a column the house does not show.
struct EntryColumns {
  int code = 0, desc = 0, size = 0, cost = 0, sell = -1, open = 0, purc = -1, cred = -1,
      clos = 0, sales = -1;
  int descWidth = 19;
};
EntryColumns ENTRYCOLUMNS(const std::vector<ScreenColumn>& headings);

// The line belongs to the case deposit category (its sales are worked out).
bool ISCASECATEGORY(const EntryRow& row);

// How a row is drawn: the quantities being entered in colour slot 11.
struct RowColours {
  bool purchases = false;
  bool closing = true;
};
void DRAWENTRYROW(const EntryRow& row, int screenRow, const EntryColumns& cols, const std::string& bar,
                  RowColours colours);
// The sales cell alone: "  AUTO  " for the case deposit category, else the sales
// five wide, in slot 10 when negative.
void DRAWENTRYSALES(const EntryRow& row, int screenRow, const EntryColumns& cols);

}  // namespace qv
