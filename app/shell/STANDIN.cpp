/*
 * Gives start-up's first-run step an empty body, so calling it changes nothing.
 */
#include "app/shell/STANDIN.h"

namespace qv::standin {

void TAKEOVEROLDINSTALLATION() {}

}  // namespace qv::standin
