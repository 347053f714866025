// The "Print Settings" screen of System Setup: printer, paper and print dialog
// for reports and for stock worksheets, the worksheets' grid colour and bold
// descriptions, the automatic deletion of old PDF reports and the 20
// description suffixes, kept in DEFAULTS.DAT and in the settings store.
#pragma once

#include <string>

namespace qv {

// The screen; no arguments, no result.
void PRINTERSETTINGS();

// The choice texts shown for stored values, and the values stored for chosen
// texts (trailing blanks of a padded choice are ignored).
std::string PAPERCHOICE(const std::string& stored);         // "A4 - 210 x 297 mm" or the letter size
std::string PAPERSTORED(const std::string& choice);         // "A4" or "LTR"
std::string GRIDCHOICE(int stored);                          // Grey for a value not in the list
int GRIDSTORED(const std::string& choice);                   // -1 for a name not in the list
std::string PDFDELETECHOICE(int days);
int PDFDELETESTORED(const std::string& choice);

}  // namespace qv
