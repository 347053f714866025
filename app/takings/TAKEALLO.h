// Takings and allowances of a full-results bar: the main takings (when they are
// entered as one total), the till panel, and the bar's 3 adjustments and 8
// allowances (ALLOFILE, area 11), each a manual value ("V"), a manual value
// shown with its percentage ("S") or a percentage of the bar's estimated
// receipts that the bar calculation prices ("P"). Also the description-edit
// switch (F3) that this screen and the sundry screen share.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace qv {

inline constexpr int kAdjustmentRows = 3;
inline constexpr int kAllowanceRows = 8;

// One adjustment or allowance row.
struct AllowanceLine {
  std::string name;
  std::string kind = "V";  // ISPERC: "V", "S" or "P"
  std::string group;       // "00".."20"; blank for "V"
  double percent = 0;
  double value = 0;
  bool operator==(const AllowanceLine&) const = default;
};

// Blank rows (no description, amount 0) move to the end of the list, the rows
// below them moving up; a position is not looked at again after a move.
void COMPACTALLOWANCES(std::vector<AllowanceLine>& lines);

// The bar's rows in file order (the 11 rows are appended first when the bar has
// none): adjustments, then allowances. The table is open under alias ALLO.
void LOADALLOWANCES(const std::string& bar, std::vector<AllowanceLine>& adjustments,
                    std::vector<AllowanceLine>& allowances);
// Writes the lists back over the bar's rows in file order, with the category
// blank for "V" and the percentage 0 unless "P".
void SAVEALLOWANCES(const std::string& bar, const std::vector<AllowanceLine>& adjustments,
                    const std::vector<AllowanceLine>& allowances);

// Item 4 of the Stocktaking Figures menu of a full-results house.
void TAKEALLO();
// The bar after bar loop of a bar's takings: the bar asked for under `title`,
// then `barScreen` for it, or, where takings are entered in detail
// (DIRECTTAKE() > 1), a menu of `barScreen` (as `firstItem`), the main and the
// sundry takings and Print Takings. A single-bar house asks once.
void TAKINGSBARMENU(const std::string& title, const std::string& firstItem,
                    const std::function<void(const std::string& bar)>& barScreen);
// The takings, tills and allowances screen of a bar.
void TAKINGSALLOWANCES(const std::string& bar);

// The description-edit switch and its F3 hint at (row, col). While the hint is
// shown, F3 in a field of the screen flips the switch and ends the read
// (DESCTOGGLE does the same from anywhere else). The key is handled by the
// fields themselves, not bound: a bound key runs inside the key reader, where
// it could not end the read at once.
bool DESCEDIT();
void SETTOGGLE(int row, int col);
void CLEARTOGGLE(int row, int col);
void DESCTOGGLE();
bool F3KEY(forms::Field& field, int key);
// Gives every field in the pending list the F3 and F4 keys of these screens.
void TAKINGSKEYS();
// Whether F3 ended the last read (and clears the mark): the section is drawn
// again in the new mode and read again.
bool DESCREDRAW();
// Description editing off, as every screen that uses it starts.
void RESETDESCEDIT();

}  // namespace qv
