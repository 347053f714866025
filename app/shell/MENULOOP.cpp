/*
 * Shows a menu and runs its choices until Esc is accepted; `choose` must be set, while
 * `beforeShowing` and `mayLeave` may be empty.
 */
#include "app/shell/MENULOOP.h"

#include "app/toolkit/FRAME.h"

namespace qv {

void RUNMENU(const MenuLoop& menu) {
  int current = 1;
  for (;;) {
    if (menu.beforeShowing) menu.beforeShowing();
    HEADING(menu.heading);
    const int chosen = DISPMENU(current, menu.items, menu.centreRow);
    if (chosen == kMenuHome) continue;
    if (chosen == kMenuEsc) {
      if (!menu.mayLeave || menu.mayLeave()) return;
      continue;
    }
    current = chosen;
    menu.choose(chosen);
  }
}

}  // namespace qv
