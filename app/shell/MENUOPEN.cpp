/*
 * Runs the top-level menu until QV_CLOSEDOWN() answers true to Esc. Select House and the job
 * directory each yield a house name, which openHouse makes current before it hands over to
 * MAINMENU; control comes back here once that house is left. CLOSEBOX(true) runs ahead of each
 * showing, so the CLOSEBOX(false) of a choice lasts until the menu returns.
 */
#include "app/shell/MENUOPEN.h"

#include "app/settings/SETGET.h"
#include "app/shell/MENULOOP.h"
#include "app/shell/MENUMAIN.h"
#include "app/shell/MENUSYS.h"
#include "app/shell/STARTUP.h"
#include "app/shell/TASKS.h"
#include "app/shell/WINDOW.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "platform/tables/tables.h"

namespace qv {

namespace {

// Opens the house chosen (blank: none) and runs its Main Menu.
void openHouse(const std::string& house) {
  if (house.empty()) return;
  tables::CLOSEALL();
  CLOSEBOX(false);
  // MAINMENU takes no argument and reads the name through HOUSE(), so it has to be set before the
  // call.
  HOUSE(house);
  MAINMENU();
}

}  // namespace

void OPENINGMENU() {
  QV_TRACE("OPENINGMENU");
  MenuLoop menu;
  menu.heading = "Opening Menu";
  menu.items = {"Select House",  "Directory of Jobs", "Disk Utilities",
                "Mass Reports",  "Group Reports",     "Master Files / Default Settings",
                "Work Schedule", "System Setup & Utilities"};
  menu.beforeShowing = [] { CLOSEBOX(true); };
  // A false answer sends RUNMENU round again, and the menu is back on its last item.
  menu.mayLeave = [&] {
    QV_TRACE_LINE();
    return QV_CLOSEDOWN();
  };
  menu.choose = [&](int item) {
    QV_TRACE_LINE();
    switch (item) {
      case 1:
        HEADING("Select House");
        openHouse(SELECTHOUSETASK());
        break;
      case 2: openHouse(JOBDIRECTORYTASK()); break;
      case 3:
        CLOSEBOX(false);
        RUNTASK("DISKMENU", "Disk Utilities");
        break;
      case 4: RUNTASK("MASSMENU", "Mass Reports"); break;
      case 5: RUNTASK("GROUPMENU", "Group Reports"); break;
      case 6:
        CLOSEBOX(false);
        RUNTASK("MASTERMENU", "Master Files / Default Settings");
        break;
      case 7: RUNTASK("WORKSCHEDULE", "Work Schedule"); break;
      case 8: SYSTEMSETUP(); break;
      default: break;
    }
  };
  RUNMENU(menu);
}

}  // namespace qv
