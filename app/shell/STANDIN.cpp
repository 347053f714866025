#include "app/shell/STANDIN.h"

namespace qv::standin {

void IMPORTATTACHMENTS(const std::vector<std::string>&, const std::vector<std::string>&) {}
void TAKEOVEROLDINSTALLATION() {}

}  // namespace qv::standin
