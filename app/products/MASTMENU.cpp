/*
 * Shows the menu of master files and default settings until an answer outside its five items. The
 * settings of a screen without a house are put in place once, before the first pass.
 */
#include "app/products/MASTMENU.h"

#include "app/house/CATEGORY.h"
#include "app/house/HOUSDEFA.h"
#include "app/products/YIELDSCR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TASKRUN.h"

namespace qv {

namespace {

// The settings of a screen with no house open, as the master screens expect.
void noHouseSettings() {
  STOCKTYPE(1);
  FOODTRADING(false);
  PLONGDESC(false);
  PFOODSELL(false);
  // Both report company lines come from the first company name's two parts.
  AUDIT1(CNAME(1, 1));
  AUDIT2(CNAME(1, 2));
}

}  // namespace

void MASTERMENU() {
  QV_TRACE("MASTERMENU");
  noHouseSettings();
  int choice = 1;
  for (;;) {
    HEADING("Master Files / Default Settings");
    COPYRIGHTNOTICE();
    const MenuItems items = {"Master Product File", "Master Description File", "Default Categories",
                             "Default Yields & Qty/Barrel", "Default House Settings"};
    choice = DISPMENU(choice, items);
    switch (choice) {
      // The argument is MASTERMEN2's kind: 1 for product masters, 0 for description masters. The
      // other three screens are called directly.
      case 1: RUNTASK("MASTERMEN2 1", "Master Product File"); break;
      case 2: RUNTASK("MASTERMEN2 0", "Master Description File"); break;
      case 3: CATEGORYNAME(true); break;
      case 4: YIEBARMENU(); break;
      case 5: HOUSEDEFAULTS(); break;
      default: return;
    }
  }
}

}  // namespace qv
