// Printing twelfths quantities with the kit's decimal separator.
#include "app/toolkit/PRNDOZEN.h"

#include "app/toolkit/PRINTKIT.h"

namespace qv {

void PRINTDOZEN(double quantity, double row, double col, int width, int mode, double yield) {
  constexpr int kDecimal = 3;
  const std::string text = PRINTDOZENTEXT(quantity, width, mode, yield);
  if (!ISDOZENFORM(mode, yield)) {
    PSTEXTOUT(row, col, text, "", kDecimal);
    return;
  }
  if (text.empty()) return;
  // Decimal justification puts the separator on the column, so "5:6" needs the colon set first;
  // the point is put back for the figures printed afterwards.
  PSSETDECIMALSEP(":");
  PSTEXTOUT(row, col, text, "", kDecimal);
  PSSETDECIMALSEP(".");
}

}  // namespace qv
