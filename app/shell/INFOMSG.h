// The two information boxes of the hot keys: Ctrl+F10 the status information
// (system, window, font and the program's folders), Ctrl+F11 the open tables.
#pragma once

#include <string>

namespace qv {

// 'M': "Status Information"; 'F': "File Information". Any other letter shows nothing.
void INFOMESSAGE(char which);

// The texts of the two boxes, lines broken by "\r\n".
std::string STATUSINFOTEXT();
std::string FILEINFOTEXT();

}  // namespace qv
