// The terminal device (stand-in until the ncurses device lands).
#include "platform/screen/backend.h"

#include <stdexcept>

namespace qv::screen::detail {
std::unique_ptr<Backend> makeTty() { throw std::runtime_error("the terminal device is not available yet"); }
}  // namespace qv::screen::detail
