/*
 * Takes the house named by HOUSE() from loading to closing, with the Main Menu loop in between.
 * When OPENHOUSE fails no menu appears and control goes straight to the same clean-up that follows
 * an ordinary Esc. The first two items call their menus directly; the others are started by task
 * name through RUNTASK.
 */
#include "app/shell/MENUMAIN.h"

#include "app/jobs/OPENHOUS.h"
#include "app/settings/SETGET.h"
#include "app/shell/MENULOOP.h"
#include "app/shell/MENUREPO.h"
#include "app/shell/MENUSTOC.h"
#include "app/shell/TASKS.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "platform/screen/screen.h"

namespace qv {

namespace {

// The top-right house panel as it was before the house was opened, put back when
// the house is left on any path.
class SavedHousePanel {
 public:
  // Covers rows 0 and 1 and the last kPanelWidth columns: were MAXCOL() 99 and the width 30,
  // columns 70 to 99.
  SavedHousePanel() : image_(screen::save(0, MAXCOL() - kPanelWidth + 1, 1, MAXCOL())) {}
  ~SavedHousePanel() { screen::restore(image_); }
  SavedHousePanel(const SavedHousePanel&) = delete;
  SavedHousePanel& operator=(const SavedHousePanel&) = delete;

 private:
  screen::Image image_;
};

void leaveHouse() {
  CLOSEHOUSE();
  SCRCLEAR(2);
  DIRECTPURC(false);
}

}  // namespace

void MAINMENU() {
  QV_TRACE("MAINMENU");
  // Declared before the house is opened, so that its destructor puts the old panel back on both
  // returns, after leaveHouse has run.
  const SavedHousePanel panel;
  PROMPTTHIS("X Loading files for House Number " + HOUSE());
  QV_TRACE_LINE();
  if (!OPENHOUSE(HOUSE())) {
    leaveHouse();
    return;
  }
  HOUSELOC();
  DISDATES();
  MenuLoop menu;
  menu.heading = "Main Menu";
  menu.items = {"Stocktaking Figures", "Reports",      "Information",
                "Year to Date, History, etc.", "Audit Report", "Cash Reconciliation",
                "Print Invoice",       "Purchases Next Stocktake", "QV Cellar Ledger"};
  menu.choose = [&](int item) {
    QV_TRACE_LINE();
    switch (item) {
      case 1: STOCMENU(); break;
      case 2: REPOMENU(); break;
      case 3: RUNTASK("CONFMENU", "Information"); break;
      case 4: RUNTASK("UTILMENU", "Year to Date, History, etc."); break;
      case 5: RUNTASK("AUDITREPORT", "Audit Report"); break;
      case 6: RUNTASK("CASHRECO", "Cash Reconciliation"); break;
      case 7: RUNTASK("INVOICE", "Print Invoice"); break;
      case 8: RUNTASK("NEXTPURCMENU", "Purchases Next Stocktake"); break;
      case 9: RUNTASK("LEDGERMENU", "QV Cellar Ledger"); break;
      default: break;
    }
  };
  RUNMENU(menu);
  leaveHouse();
}

}  // namespace qv
