// The group result table GRRESULT.DAT in the data folder: one summary record per
// house, the only thing the group reports read. This module opens it (work area
// 30, alias GRRE, index GRREINDX.DAT on HSE), creating it from its template when
// it is missing and rebuilding it, records kept, when its structure is older than
// the template's.
#pragma once

namespace qv {

inline constexpr int kGroupResultArea = 30;

// Opens GRRESULT.DAT in area 30 with its index and selects it. Answers whether
// the table is open; on false the area is empty and nothing was changed.
bool GRREOPENFILE();

}  // namespace qv
