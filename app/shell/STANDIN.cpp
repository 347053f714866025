#include "app/shell/STANDIN.h"

namespace qv::standin {

void TAKEOVEROLDINSTALLATION() {}

void PROJECTEDGP(bool, const std::string&, bool, bool) {}

}  // namespace qv::standin
