// The printer dialog, drawn as a modal box in the text window: the printer,
// paper, orientation and number of copies of the next document.
#pragma once

#include "platform/printing/printing.h"

namespace qv {

// Shows the choice and lets the user change it. Keys: Tab and Shift+Tab move
// between the parts; Up and Down (or Left and Right) change the part in focus;
// digits type the copies (1 to 99); Enter confirms (or presses the button in
// focus); Esc, a right click, or Cancel cancels; O and C press OK and Cancel. A
// left click picks a printer or presses a button. True when confirmed; the screen
// under the box is put back either way.
bool PRINTERDIALOG(printing::DialogChoice& choice);

}  // namespace qv
