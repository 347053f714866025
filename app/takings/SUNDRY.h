// Sundry takings of a bar (XTAKFILE, area 17): up to five additions and three
// deductions, each of which can be carried into the next stock period, in the
// takings method's tax basis. The sundry net enters the bar's total takings.
// The screen opens from the bar menus and with F4 from a main-takings field.
#pragma once

#include <string>

#include "platform/forms/forms.h"

namespace qv {

// The sundry plus and minus of the bar last loaded; with a value, stores it and
// answers the previous one.
double NSUNDRYADD();
double NSUNDRYADD(double value);
double NSUNDRYDED();
double NSUNDRYDED(double value);

// Loads the bar's sundry sums into NSUNDRYADD / NSUNDRYDED (appending the
// bar's row when missing; opens area 17 when it is not open) and shows the net
// with and without tax on the takings screen (8, 30 and 9, 30) or, with
// `food`, on the food screen (23, 25; the tax part at 24, 25; 24, 36).
void GETSUNDRY(const std::string& bar, bool food = false);

// The sundry rows rolled into a new stock period (for Start New Period): each
// carried amount becomes this period's amount where its row is carried, else
// 0, and this period's amounts become 0; then every bar but "00" and "50"
// opens the new period's TAKEINC / TAKEEXC with what its carried rows bring:
// deductions added back less additions taken off, by the takings rule. The
// house's bars table must be open (alias BARS); opens area 17 when needed.
bool SUNDRYNEWPERIOD();

// The screen "Sundry Takings Inc./Exc. <tax>" of a bar.
void SUNDRYTAKINGS(const std::string& bar);

// The F4 action of a main-takings field: the sundry screen over the calling
// screen, which is then put back with the new sundry and total figures, its
// entry fields, F4 and cursor as they were. Raises SUNDRYRETURNED.
void SUNDRYTAKE(const std::string& bar, bool food);
// Whether the last read was left for the sundry screen (and clears the mark):
// the calling screen then reads its takings field again.
bool SUNDRYRETURNED();

// "[F4] Edit" and F4 made to run SUNDRYTAKE; and their removal. F4 is handled
// by the fields (F4KEY, given them by TAKINGSKEYS), not bound to the key.
void F4SETTOGGLE(const std::string& bar, bool food);
void F4CLEARTOGGLE(bool food);
bool F4KEY(forms::Field& field, int key);

}  // namespace qv
