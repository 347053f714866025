// The certificate of valuation: the stock on hand per category, additional
// categories and values, and (when the house's auto-adjust switch is on) the
// close-of-business adjustment that moves the counted value back or forward to
// the valuation date by the takings and deliveries in between; signed and
// printed on the stocktaker's letterhead.
//
// Inside a document (the certificate and valuation list, report sets):
// VALUATIONCERT(false) works the lines and the adjustment out again for the
// open house from its stored details and draws the certificate from the top of
// the current page of the open document.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/date/date.h"

namespace qv {

// One line of the certificate: a category (1..20), an adjustment line
// ("PURCH ADJUSTMENT" 50, "SALES ADJUSTMENT" 51).
struct ValuationLine {
  std::string name;
  double value = 0;
  int number = 0;
  double share = 0;  // its share of the sales adjustment when spread
};

// What the close-of-business adjustment is worked out from.
struct CobInput {
  Date valuation, dayBefore;  // V, and E the day before the stock date
  bool autoAdjust = false;
  int stockType = 1;
  bool directPurc = false;
  int takeMethod = 0;  // DIRECTTAKE
  double taxFactor = 1;
  double takingsBasis = 0, costOfSales = 0;       // T and C
  std::array<double, 21> categoryCost{};          // C(c), 1..20
  std::array<double, 21> stockOnHand{};           // 1..20
  std::array<std::string, 21> names;              // 1..20
  double takingsAfter = 0, manualTakings = 0;     // found after V (or carried), and typed
  bool takingsFoundAuto = false;                  // the takings rows gave it
  std::array<double, 21> purchasesAfter{};        // per category, 1..20, found
  double purchasesFound = 0;                      // their sum
  bool purchasesAuto = false;
  double manualPurchases = 0;
};

struct CobResult {
  std::vector<ValuationLine> lines;
  double adjustment = 0;  // total
  double sales = 0;       // S, the cost-of-sales adjustment
  double purchases = 0;   // the purchases counted (found or manual)
  bool spread = false;    // over the categories
};

// The pure rule: the valuation lines and the adjustment.
CobResult COBADJUST(const CobInput& in);

// The certificate screen (with `screen`) and print (with `print`).
void VALUATIONCERT(bool screen, bool print = true);

// Works the adjustment out for the valuation date (unless it is the date last
// worked out, or `force`), shows it when asked; always true (the date field's
// validation).
bool DATEAUTOADJUST(bool show, Date valuation, Date dayBefore, const std::array<double, 6>& additional,
                    bool force = false);
// The manual figures' validation: when the typed takings or purchases changed,
// stores both in the house record (the purchases as 0 while they are found
// automatically) and works the adjustment out again.
bool MANUALADJUST(Date valuation, Date dayBefore, const std::array<double, 6>& additional, double takings,
                  double purchases);
// The additional values' validation: shows the sub-total and the totals.
bool VALUESHOW(const std::array<double, 6>& additional);
// Prints the certificate from the lines last worked out (standalone in its own
// session and document "Certificate"); `names`, `values` (1..5) and `notes`
// (1..10) are numbered from 1.
void PRINTCERTIFICATE(bool standalone, const std::array<std::string, 6>& names,
                      const std::array<double, 6>& values, Date valuation, const std::string& time,
                      const std::string& layout, const std::array<std::string, 11>& notes);
// The screen columns of the certificate screen's four panels (1 to 4).
int ACOL(int panel);

}  // namespace qv
