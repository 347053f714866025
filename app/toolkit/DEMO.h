// The demonstration screen: the frame with its heading, status lines and prompt
// row, a numbered menu, a pop-up box, a message box, a paged list, the house
// panel of a sample house, and a form with a pick list, a Yes/No field, a number
// and a date. Everything on it is driven by keys and the mouse, so a key script
// can walk through all of it. Nothing is read or written on disk.
#pragma once

namespace qv {

// Runs the demonstration on the open screen until the user leaves it; answers
// the program's exit status (0).
int DEMOSCREEN();

}  // namespace qv
