// The cash certificate, "CERTIFICATE OF CASH CHECKED": one portrait page of
// the house's cash reconciliation record (read through the cash readers) with
// the takings received, bankings and petty cash against the cash and vouchers
// counted, the difference as a deficiency, a balance or a surplus, and the
// declarations the manager and the stock auditor sign.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/takings/CASHREAD.h"

namespace qv {

// The rows as the certificate lays them out (see CERTIFICATEROWS).
struct CashCertificate {
  std::array<std::string, 3> headings;  // trimmed; the third moved into an empty second
  std::vector<CashTakings> takings;     // with the W/E (W/C) row and the blank rows in place
  std::array<double, 3> totals{};
  std::vector<CashLine> bankings, petty;
  std::vector<MoneyLine> money;
  Date broughtForwardDate;  // the day before the first takings row
  double broughtForward = 0, other = 0, cashFloat = 0, introduced = 0;
  bool weekly = false;  // the whole stock period in weeks
};

// The certificate's rows from the record, for span `span` (CASHREC()):
// weekly rows for span 3, the previous week's row for span 2 on a closing day
// that is not the first day of the week, the third takings column moved into
// an empty second, and the blank rows that part the lists.
CashCertificate CERTIFICATEROWS(CashRecord record, int span);

// Prints the certificate: standalone in its own session and document ("Cash
// Certificate", "Cash"), else into the report set's open document.
void PRICASH(bool standalone = true);

}  // namespace qv
