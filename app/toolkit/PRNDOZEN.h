// Twelfths quantities on the page: "5:6" with its colon on the column, or the
// decimal form with its point there (see DOZENS.h for the texts).
#pragma once

#include "app/toolkit/DOZENS.h"

namespace qv {

// Prints a quantity at the row with its ":" (twelfths) or decimal point on the
// column; nothing for a twelfths quantity of 0:0, blanks for a decimal zero. The
// caller passes the quantity mode of the item's category (ITEMQTYMODE).
void PRINTDOZEN(double quantity, double row, double col, int width = kDozenWidth, int mode = 2,
                double yield = kDozenYield);

}  // namespace qv
