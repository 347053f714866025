// STAND-INS, to be replaced by the shared code inputs when they land: the
// stock-figure entry screens ask bars and item codes through these.
//   chooseBar -> GETBAR: "01" at once in a single-bar house; otherwise a
//                two-digit entry on the prompt row, refusing what is not a bar of
//                the house ("00" only with a mainstock, or for the whole house
//                when `consolidated`); "99" when cancelled
//   getCode   -> GETCODE: six digits at a position, a shorter entry taken with
//                leading zeros; six blanks when cancelled or left blank
//   codeText  -> SAYCODE: a code below 100000 shows its leading "0" as a blank
#pragma once

#include <string>

namespace qv::standin {

std::string chooseBar(bool consolidated = false);
std::string getCode(int row, int col);
std::string codeText(const std::string& code);

}  // namespace qv::standin
