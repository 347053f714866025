// Main takings typed by day, week or month into the rows the period's layout
// prepared (takings methods 2 to 7): the rows shown in columns, totalled as
// they are typed, and the bar's total takings stored at the end.
#pragma once

#include <string>
#include <vector>

#include "app/takings/TAKEROWS.h"

namespace qv {

// One line of the screen.
struct TakingsEntry {
  bool editable = false;
  bool separator = false;  // a rule
  bool total = false;      // the period's total line
  std::string label;       // date, month, "ODD", "-", "+", or the period's days
  std::string days;
  double amount = 0;
  int row = -1;            // index of the takings row it stands for (editable and "-")
};

struct TakingsEntries {
  std::vector<TakingsEntry> entries;
  double deducted = 0;  // the deduction row's amount
  int deductedDays = 0;
  int netEntry = -1;    // index of the first-week (first-month) net line, -1 none
};

// The entries of a bar's rows under `method`; `weekEnding` labels weeks by
// their seventh day.
TakingsEntries TAKINGSENTRIES(int method, const std::vector<TakingsRow>& rows, bool weekEnding);

// The amounts of the editable entries written back into the rows.
void PUTTAKINGSENTRIES(const TakingsEntries& e, std::vector<TakingsRow>& rows);

// The period total: editable entries less the deducted amount.
double PERIODTAKINGS(const TakingsEntries& e);

// Shows the first-week net (when netRow >= 0), the period total (when
// `subtotal`) and the grand total with the sundries; the after-field action of
// every amount. Always true.
bool CALCTAKE(bool subtotal, int totalRow, int totalCol, const TakingsEntries& e, double sundryPlus,
              double sundryMinus, int netRow, int netCol);

// The screen "<Weekly|Daily|Monthly> Takings <Inc|Exc>. <tax>" of a bar.
void TAKINGSENTRY(const std::string& bar);

}  // namespace qv
