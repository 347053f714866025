/*
 * Offers two cellar-ledger operations through RUNMENU, which hands back the number of the item
 * chosen and returns on Esc without a question.
 */
#include "app/shell/LEDGERMENU.h"

#include "app/exchange/EMAILCL.h"
#include "app/exchange/IMPORTLEDGER.h"
#include "app/shell/MENULOOP.h"

namespace qv {

void LEDGERMENU() {
  MenuLoop menu;
  menu.heading = "QV Cellar Ledger Operations";
  menu.items = {"Import Cellar Ledger", "E-Mail Files to Support"};
  menu.centreRow = 15;
  menu.choose = [](int item) {
    if (item == 1) IMPORTLEDGER();
    if (item == 2) EMAILCL();
  };
  RUNMENU(menu);
}

}  // namespace qv
