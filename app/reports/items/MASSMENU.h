// Mass reports: the full report sets, or the stock-forward worksheets, of up to
// twenty houses printed in one unattended run from the Opening Menu. Each house
// named is opened in turn as opening it for work would (files brought up to
// date, settings and open-house variables loaded afresh, tables opened),
// printed and closed again; a house that cannot be opened is reported and
// passed over, and never stops the run.
//
// The whole run is one abandonable unit: a report that abandons itself, a
// cancelled printer dialog or Esc between houses (confirmed) ends it, and a
// combined document begun is still ended, so the houses done are kept whole.
#pragma once

#include <string>

namespace qv {

// "Mass Reports": "Print Full Reports" and "Print Stock Forwards", each running
// PRINTMASS; afterwards every table is closed and the no-house screen comes
// back, and the menu returns until Esc.
void MASSMENU();

// One run: full reports (false) or stock forwards (true).
void PRINTMASS(bool stockForwards);

// The house-number grid of a run: twenty entries in two columns of ten inside
// a box centred on the screen. Entry i (0 to 19) has its label "[i+1] " at
// (row(i), labelCol(i)), its three-character field right after the label and
// its status at (row(i), statusCol(i)).
struct MassGrid {
  static constexpr int kEntries = 20;
  int top = 0, left = 0, bottom = 0, right = 0;

  static MassGrid centred(int rows, int cols);
  int row(int i) const;
  int labelCol(int i) const;
  int fieldCol(int i) const;
  int statusCol(int i) const;
  // " [1] " ... "[20] ": the number in square brackets right-aligned in four
  // characters, and a blank.
  static std::string label(int i);
};

// The name (without ".pdf") of a run's combined document for the day:
// "<yyyymmdd> - Mass Reports" or "<yyyymmdd> - Stock Worksheets".
std::string MASSDOCUMENT(bool stockForwards, const std::string& yyyymmdd);

}  // namespace qv
