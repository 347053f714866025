// The Opening Menu: the program's main loop while no house is open.
#pragma once

namespace qv {

// Runs until the user leaves it (Esc, answered by the exit question).
void OPENINGMENU();

}  // namespace qv
