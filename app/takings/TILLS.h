// Till readings and the till check of a bar: up to ten readings, the
// over-rings and, for grand-total tills, the opening grand total, checked
// against the bar's total takings including tax and reported "Short" or
// " Over". The panel sits in the takings screen of full-results houses;
// FOODTILL is the screen of its own for gross-profit-only houses.
#pragma once

#include <array>
#include <string>

namespace qv {

inline constexpr int kTillCount = 10;

// Till types (TILLTYPE): none, non-resettable grand totals, 'Z' readings.
enum TillType : int { kNoTills = 0, kGrandTotals = 1, kZReadings = 2 };

// The till fields of a bar record.
struct TillFigures {
  int type = kNoTills;
  std::array<double, kTillCount> tills{};  // TILL1..TILL10
  double overrings = 0;                    // TILLADJUST
  double opening = 0;                      // TILLOPEN (grand-total tills)
  double takeInc = 0;                      // TAKEINC
};

struct TillCheck {
  double total = 0;       // sum of the readings
  double difference = 0;  // takings less the tills' net
  bool isShort() const { return difference < 0; }
  std::string word() const { return isShort() ? "Short" : " Over"; }
};
TillCheck TILLCHECK(const TillFigures& f);

// The till fields of the current record of the bars table (alias BARS), and
// back into it.
TillFigures TILLLOAD();
void TILLSAVE(const TillFigures& f);

// The panel at row r, column c: labels, the figures and the check.
void TILLDISP(int r, int c, TillFigures& f);
// Appends the entry fields of the readings and the over-rings to the pending
// list; after each field the check is shown again.
void TILLGET(int r, int c, TillFigures& f);
// Shows the till total, the size of the difference and "Short" / " Over".
bool TILLREC(int r, int c, const TillFigures& f);

// "Till Reconciliation" of gross-profit-only houses: bar after bar.
void FOODTILL();

}  // namespace qv
