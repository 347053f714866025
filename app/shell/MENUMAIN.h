// The Main Menu of the open house (HOUSE()): loads the house, offers its areas of
// work, and closes the house when the user leaves it.
#pragma once

namespace qv {

void MAINMENU();

}  // namespace qv
