// The two on-screen checks run before printing: the Result Quick View of a bar or
// the whole house (estimated and actual gross profit, surplus or shortage, stock
// and barrelage), and the Hash Totals of a bar's quantities per category, to be
// checked against the stock sheets. They calculate what they show first.
#pragma once

#include <string>

namespace qv {

// The figures of the quick view of a bar, or of the whole house for "00".
struct QuickView {
  double stock = 0, consumption = 0, receipts = 0, receiptsExcl = 0;
  double purchases = 0, credits = 0, takeIncl = 0, takeExcl = 0;
  double allowances = 0, adjustments = 0, barrelage = 0;
  // Estimated receipts with the net adjustment (adjustments less allowances).
  double estimatedExcl() const;
  double estimatedIncl() const;
};

// Calculates what needs it and gathers the figures. `bar` "00" is the whole house.
QuickView QUICKVIEW(const std::string& bar);

// "Result Quick View" (full-results houses) and "Hash Totals" (Reports menu).
void DISRESUL();
void DISHASHT();

// The quick view's display pieces.
void LEFTDISP(int row, double value);                  // at column 34, 10 wide, 2 decimals
void SAYVAT(int row, bool inclusive);                  // "INCL"/"EXCL" and the tax name at 46
void RIGHTDISP(int row, double value, bool currency);  // centred in 13 columns at 63
void RIGHTDISP(int row, const std::string& text);
void LEFTLINE(int row);                                // 11 underscores at column 34

}  // namespace qv
