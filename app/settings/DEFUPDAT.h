// The start-up upgrade of the settings folder's tables: DEFAULTS.DAT created when
// missing and rebuilt from its template when its version differs from FILEVER(),
// with the value changes of earlier versions; the default yields corrected; the
// default categories rebuilt when their structure is old; the colour schemes fixed.
#pragma once

namespace qv {

// Brings the settings tables to the current data-file version. Runs before the
// window exists; anything put right is reported through SETTINGSNOTICE. With a
// desktop size, a window size of 0 is filled in as 85 % of it in whole cells.
// False when DEFAULTS.DAT could not be brought up to date (the program then runs
// on the built-in defaults).
bool DEFAULTUPDATE(int desktopWidth = 0, int desktopHeight = 0);

// Corrects quantities per barrel that older versions stored with one decimal, in
// every record of the table in the current area (a YIELDS.DAT or a product table
// with a QTYPB field), and commits.
void YIELDUPDATE();

// The value YIELDUPDATE stores for a quantity per barrel (the value itself when no
// correction applies).
double CORRECTEDQTYPB(double qtypb);

}  // namespace qv
