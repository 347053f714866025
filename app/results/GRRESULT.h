// The group result table GRRESULT.DAT in the data folder: one summary record per
// house, the only thing the group reports read. This module opens it (work area
// 30, alias GRRE, index GRREINDX.DAT on HSE), creating it from its template when
// it is missing and rebuilding it, records kept, when its structure is older than
// the template's. Whenever it rebuilds the table, or finds the index missing,
// damaged or out of step with the records, the index is built again, so every
// lookup may seek on it.
#pragma once

#include <string>

namespace qv {

inline constexpr int kGroupResultArea = 30;

// Opens GRRESULT.DAT in area 30 with its index and selects it. Answers whether
// the table is open; on false the area is empty and nothing was changed.
bool GRREOPENFILE();

// Seeks the house's record on the GRRE index of the table GRREOPENFILE opened
// (the current area): found or not, one index lookup however many houses the
// table holds. The house number is matched whole, never as a prefix.
bool GRREFIND(const std::string& house);

}  // namespace qv
