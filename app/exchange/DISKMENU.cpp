/*
 * Three menu loops of one shape draw a heading, build an item list, pass the last choice back to
 * DISPMENU and run the action chosen, until kMenuEsc or kMenuHome comes back. DISKMENU leads to
 * the other two through items 6 and 8, and leaving them lands in its loop again. The case numbers
 * are positions in the item lists, counted from 1, so a list and its switch must change together.
 */
#include "app/exchange/DISKMENU.h"

#include "app/exchange/BACKJOB.h"
#include "app/exchange/BACKSET.h"
#include "app/exchange/COMBHARD.h"
#include "app/exchange/CONFBACK.h"
#include "app/exchange/DELEJOB.h"
#include "app/exchange/MAILMENU.h"
#include "app/exchange/REMHARD.h"
#include "app/exchange/RESTJOB.h"
#include "app/house/NEWJOB.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/USERDIRS.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace qv {

void DISKMENU() {
  int choice = 1;
  for (;;) {
    // Closed on every pass, so tables left open by the last action are shut before another one
    // handles job files.
    tables::CLOSEALL();
    COPYRIGHTNOTICE();
    HEADING("Disk Utilities");
    const MenuItems items = {"RESTORE a job from External Media",
                             "BACKUP a job to External Media",
                             "DELETE a job from Hard Disk",
                             "CREATE a New Job",
                             "FORCE DELETE a job from Hard Disk",
                             "Backups on " + CHARDBACKDESC(),
                             "E-mail Attachment",
                             "Configuration Backup/Restore",
                             "Backup Settings"};
    choice = DISPMENU(choice, items);
    if (choice == kMenuEsc || choice == kMenuHome) return;
    switch (choice) {
      case 1: RESTJOB(); break;
      case 2: BACKJOB(); break;
      case 3: DELEJOB(false); break;
      case 4: NEWJOB(); break;
      // Same routine as item 3; true picks the form that works without the house record.
      case 5: DELEJOB(true); break;
      case 6: HARDDISKMENU(); break;
      case 7: MAILMENU(); break;
      case 8: CONFBACKMENU(); break;
      case 9: BACKUPSETTINGS(); break;
      default: break;
    }
  }
}

void CONFBACKMENU() {
  int choice = 1;
  for (;;) {
    COPYRIGHTNOTICE();
    HEADING("Configuration Backup/Restore");
    const MenuItems items = {"BACKUP all current settings & images", "RESTORE selected settings & images"};
    choice = DISPMENU(choice, items);
    if (choice == kMenuEsc || choice == kMenuHome) return;
    // Whatever is not 1 restores, so a third item would need a test of its own.
    if (choice == 1) BACKUPCONF();
    else RESTORECONF();
  }
}

void HARDDISKMENU() {
  int choice = 1;
  for (;;) {
    tables::CLOSEALL();
    COPYRIGHTNOTICE();
    const std::string where = CHARDBACKDESC();
    HEADING("Backups on " + where);
    const MenuItems items = {"RESTORE a job from Backup on " + where, "REMOVE selected Backups from " + where,
                             "Synchronise " + where + " Backups & External Media Backups"};
    choice = DISPMENU(choice, items);
    if (choice == kMenuEsc || choice == kMenuHome) return;
    switch (choice) {
      // RESTJOB also serves the external-media item of DISKMENU, there without arguments; these
      // arguments make it the restore from the backup folder.
      case 1: RESTJOB("", true); break;
      case 2: REMOVEHARD(); break;
      case 3: COMBINEHARD(); break;
      default: break;
    }
  }
}

}  // namespace qv
