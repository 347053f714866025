// The title screen at start-up and the closing screen at exit. At start-up it
// also sets up the reports and attachments folders under Documents and runs the
// housekeeping of the user's folders (HOUSEKEEP.h).
#pragma once

#include <string>
#include <vector>

namespace qv {

// start: the title screen (and the folders), answering the job attachments on
// the Desktop to import; otherwise the closing screen with the helpline, which
// stays 12 seconds or until a key or button is pressed, answering nothing.
std::vector<std::string> QVTITLE(bool start);

}  // namespace qv
