// The "Default House Settings" screen: the settings every job created from now
// on starts with (existing jobs keep their own), and the two entry checks it
// shares with the house settings form.
#pragma once

#include "platform/forms/forms.h"

namespace qv {

// Edits the new-house defaults in the installation's record and takes them up.
void HOUSEDEFAULTS();

// The check of a currency-symbol field: a blank entry becomes the pound sign.
// Always accepts.
bool VALIDCURRENCY(forms::Field& field);

// The check of a tax-name field: a blank entry becomes "VAT"; the name is then
// shown right-aligned in three cells at (row, col) in slot 9, where the rate's
// label names it. Always accepts.
bool VALIDTAXNAME(forms::Field& field, int row, int col);

// The pre-condition of the first-day-of-week and week-display fields: they are
// offered (and shown) only for a weekly takings method (2 or 3); otherwise row
// `row` is blanked from `col` and the reader passes over them.
bool SHOWHIDE(int takingsMethod, int row, int col);

}  // namespace qv
