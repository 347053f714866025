#include "app/exchange/DISKMENU.h"

#include "app/jobs/NEWJOB.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/STATUS.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

void notAvailable() {
  windows::messageBox("This task is not available yet", "Please Note", windows::Buttons::Ok,
                      windows::Icon::Information);
}

}  // namespace

std::string BACKUPLOCATION() {
  return HARDBACKDISK().find("/OneDrive/") != std::string::npos ? "OneDrive" : "Hard Disk";
}

void DISKMENU() {
  int choice = 1;
  for (;;) {
    tables::CLOSEALL();
    COPYRIGHTNOTICE();
    HEADING("Disk Utilities");
    const MenuItems items = {"RESTORE a job from External Media",
                             "BACKUP a job to External Media",
                             "DELETE a job from Hard Disk",
                             "CREATE a New Job",
                             "FORCE DELETE a job from Hard Disk",
                             "Backups on " + BACKUPLOCATION(),
                             "E-mail Attachment",
                             "Configuration Backup/Restore",
                             "Backup Settings"};
    choice = DISPMENU(choice, items);
    if (choice == kMenuEsc || choice == kMenuHome) return;
    if (choice == 4) {
      NEWJOB();
    } else {
      notAvailable();
    }
  }
}

}  // namespace qv
