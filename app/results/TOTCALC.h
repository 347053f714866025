// House category totals of a multi-bar house: the stored results of every bar
// record summed per category, for the consolidated trading account. Filled by
// TOTCALC (called by the whole-house calculation) and valid until its next call.
// Reads the bar table only; writes no table.
#pragma once

#include "app/results/BARSUMS.h"

namespace qv {

// Slots 1..20 per category, slot 21 (kTotalSlot) the total over all categories.
struct HouseTotals {
  FamilySlots openingStock;     // OPENCOST over every record
  FamilySlots closingStock;     // STOCHAND over every record
  FamilySlots receipts;         // ESTIRECE over every record but the mainstock "00"
  FamilySlots consumption;      // CONSCOST over every record but "00"
  FamilySlots barConsumption;   // CONSCOST over every record but "00" and "50"
  FamilySlots salesBarrelage;   // BARRELAG over every record but "00"; total only on sales basis
};

// The totals as the last TOTCALC left them.
extern HouseTotals HOUSETOTALS;

// Fills HOUSETOTALS from the bar table (alias BARS) and leaves it selected. A
// gross-profit-only house gets its closing stock only; the others stay 0.
void TOTCALC();

}  // namespace qv
