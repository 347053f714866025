/*
 * Runs the System Setup menu, whose items are tasks started by name, except for the screen font,
 * which is changed here. SCREENFONT opens the defaults table, offers the other of two fonts and,
 * on Yes, stores it and ends the program. SYSTEMSETUP commits the tables once Esc has ended its
 * menu.
 */
#include "app/shell/MENUSYS.h"

#include <string>

#include "app/settings/DEFAULTS.h"
#include "app/settings/SETGET.h"
#include "app/shell/MENULOOP.h"
#include "app/shell/QUITPROG.h"
#include "app/shell/TASKS.h"
#include "app/toolkit/CALLTRAC.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "fields/DEFAMSTR.h"
#include "platform/error/error.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {
namespace defa = qv::fields::defa;

namespace {

// DEFAULTS.DAT opened in a free area; a table that cannot be opened is a
// run-time error for the error handler (start-up has made sure it is there).
bool openDefaultsTable() {
  tables::SELECT(0);
  if (tables::USE(DEFAULTSFILE(), "DEFAULTS")) return true;
  ErrorInfo info;
  info.genCode = gencode::Open;
  info.subsystem = "DBFNTX";
  info.subCode = tables::subcode::Open;
  info.description = "Open error";
  info.operation = "USE";
  info.filename = DEFAULTSFILE();
  // Should raiseError come back, the false below makes SCREENFONT return before it reads a field.
  raiseError(info);
  return false;
}

}  // namespace

void SCREENFONT() {
  QV_TRACE("SCREENFONT");
  HEADING("Screen Font");
  // Made before openDefaultsTable selects another area, so that the area it keeps is the caller's.
  const tables::AreaGuard keep;
  if (!openDefaultsTable()) return;
  const std::string font = trim(tables::FIELDC(defa::FONT));
  // A two-way switch: a stored font other than Courier New, blank included, is offered Courier
  // New.
  const std::string other = font == "Courier New" ? "Lucida Console" : "Courier New";
  BLIP();
  const auto answer = windows::messageBox(
      "Screen font is currently " + font + "\r\nDo you wish to change this to " + other +
          "?\r\n(Program will Exit)",
      "Change Screen Font", windows::Buttons::YesNo, windows::Icon::Question, 2);
  if (answer == windows::Answer::Yes) {
    // The font is replaced, committed and the table closed before QUITPROGRAM, so that the change
    // is stored by the time the program ends.
    tables::REPLACE(defa::FONT, other);
    tables::COMMIT();
    tables::CLOSE();
    QUITPROGRAM(0);
  }
  // Closes the table when the answer was not Yes.
  tables::CLOSE();
}

void SYSTEMSETUP() {
  QV_TRACE("SYSTEMSETUP");
  MenuLoop menu;
  menu.heading = "System Setup";
  menu.items = {"Screen Font",    "Screen Colours", "Print Settings", "Letterhead & Invoice Layouts",
                "Password",       "Other Settings", "File Recovery",  "Change User Name"};
  menu.choose = [&](int item) {
    QV_TRACE_LINE();
    switch (item) {
      case 1: SCREENFONT(); break;
      case 2: RUNTASK("SCREENSETTINGS", "Screen Colours"); break;
      case 3: RUNTASK("PRINTERSETTINGS", "Print Settings"); break;
      case 4: RUNTASK("INVOICESETUP", "Letterhead & Invoice Layouts"); break;
      case 5: RUNTASK("CHANGEPASSWORD", "Password"); break;
      case 6: RUNTASK("MISCSETTINGS", "Other Settings"); break;
      case 7: RUNTASK("RE_INDEX", "File Recovery"); break;
      case 8: RUNTASK("USERNAME", "Change User Name"); break;
      default: break;
    }
  };
  RUNMENU(menu);
  tables::COMMITALL();
}

}  // namespace qv
