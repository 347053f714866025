// The Information menu of an open house, which leads to every set-up screen of
// the house, and its two small screens: the till reconciliation type of each
// bar and the names of the nine credit types.
#pragma once

#include <string>
#include <vector>

namespace qv {

void CONFMENU();
void TILLCONF();
void CREDTYPE();

// Writes the text centred across the screen on row 18 in slot 9 and answers "".
std::string MESS80COL(const std::string& text);

// The items of the Information menu for the open house, in order: those a house
// of its kind does not have are left out.
std::vector<std::string> INFOMENUITEMS();

// Makes sure the credit-type table (area 9) holds types 1 to 9 and answers
// their descriptions (type 1 "RETURNED").
std::vector<std::string> CREDITTYPES();
// Writes the descriptions of types 2 to 9 (type 1 stays "RETURNED").
void STORECREDITTYPES(const std::vector<std::string>& descriptions);

}  // namespace qv
