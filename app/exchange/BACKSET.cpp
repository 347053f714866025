/*
 * Lets the user choose the removable drive that takes the external backups. BACKUPSETTINGS lists
 * the drives from BACKUPDRIVES, shows each as the text of DRIVECHOICE and turns the chosen text
 * back into a drive. STOREBACKUPDRIVE then writes the table first and changes the live settings
 * after the commit, so the two agree when a write fails.
 */
#include "app/exchange/BACKSET.h"

#include "app/exchange/BACKFILE.h"
#include "app/jobs/JOBUI.h"
#include "app/settings/DEFAULTS.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/YESNOGET.h"
#include "fields/DEFAMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace tb = qv::tables;
namespace defa = qv::fields::defa;

namespace {

constexpr const char* kBackupFolder = "QVSQ Backup Files/";

// Asked twice, when the list is built and again before storing, because a drive can be pulled out
// or locked while the form is open.
bool usable(const std::string& mountPoint) {
  const windows::DriveState state = windows::driveState(mountPoint);
  return state.ready && !state.readOnly;
}

}  // namespace

std::vector<windows::Drive> BACKUPDRIVES() {
  std::vector<windows::Drive> drives;
  for (const auto& drive : windows::removableDrives())
    if (usable(drive.path)) drives.push_back(drive);
  return drives;
}

std::string DRIVECHOICE(const windows::Drive& drive) { return padRight(drive.label + " (" + drive.path + ")", 31); }

bool STOREBACKUPDRIVE(const std::string& mountPoint, bool biosMode) {
  std::string folder = mountPoint;
  // "/Volumes/A" and "/Volumes/A/" both give "/Volumes/A/QVSQ Backup Files/". The closing slash
  // stays, so file names can be appended directly.
  if (folder.empty() || folder.back() != '/') folder += '/';
  folder += kBackupFolder;
  tb::AreaGuard keep;
  tb::SELECT(0);
  if (!tb::USE(DEFAULTSFILE(), "DEFA")) return false;
  // Checked before the first REPLACE, so a refused drive leaves the record untouched. The folder
  // adds 18 characters: a mount point of 20 without a slash needs a field of at least 39.
  const int pos = tb::FIELDPOS(defa::BACKPATH);
  if (pos == 0 || static_cast<int>(folder.size()) > tb::FIELDLEN(pos)) {
    tb::CLOSE();
    jobui::ERRORBOX("The folder of this drive\r\n" + folder + "\r\nhas a name too long to be kept. Please choose another drive.");
    return false;
  }
  // The chain stops at the first failure, so COMMIT is reached only when all four fields were
  // replaced.
  const bool ok = tb::REPLACE(defa::BACKDRVE, "") && tb::REPLACE(defa::BACKPATH, folder) && tb::REPLACE(defa::HARDBACK, true) &&
                  tb::REPLACE(defa::NONINTEL, biosMode) && tb::COMMIT();
  tb::CLOSE();
  if (!ok) return false;
  BACKDISK(folder);
  PHARDBACK(true);
  NONINTEL(biosMode);
  return true;
}

void BACKUPSETTINGS() {
  const int c = MAXCOL() / 2;
  // A local copy that the form edits; leaving with Escape drops it and the live mode stays as it
  // was.
  bool biosMode = NONINTEL();
  HEADING("Backup Settings");
  jobui::WAITPROMPT("X");
  const std::vector<windows::Drive> drives = BACKUPDRIVES();
  if (drives.empty()) {
    jobui::WARNINGBOX("No removable drive is mounted and writable.\r\nInsert the backup drive and try again.",
                      "Backup Settings");
    SCRCLEAR();
    return;
  }
  std::vector<std::string> choices;
  std::string chosen;
  for (const auto& drive : drives) {
    choices.push_back(DRIVECHOICE(drive));
    if (drive.path == BACKUPDRIVE()) chosen = choices.back();
  }
  // When the stored drive is not among those mounted, the first one is preselected.
  if (chosen.empty()) chosen = choices.front();

  PopupBox box(11, c - 33, 17, c + 34, CCOLOUR(8));
  std::vector<forms::Field> fields;
  const std::string label = "Select External Backup Drive ";
  screen::say(13, c - 30, label, CCOLOUR(8));
  screen::setPos(13, c - 30 + static_cast<int>(label.size()));
  fields.push_back(CHOICEGETNEW(forms::bind(chosen), "BACKDRVE", choices, {}, {}, "Select External Backup Device"));
  screen::say(15, c - 25, "BIOS Compatibility Mode", CCOLOUR(8));
  screen::setPos(15, c);
  fields.push_back(YESNOGETNEW(forms::bind(biosMode), "NONINTEL", {}, "BIOS Compatibility Mode"));
  const char* const notes[] = {"IMPORTANT!  Be sure to select a removable AND portable backup drive.",
                               "            Backing up to a device that is not routinely moved to a",
                               "            safe location away from your computer may compromise",
                               "            your work in the event of fire, flood, theft, etc."};
  for (int i = 0; i < 4; ++i) screen::say(25 + i, c - 31, notes[i], CCOLOUR(8));
  const auto result = forms::read(fields, {});

  if (result.exit != forms::Exit::Escape) {
    // The form hands back text, not an index. `choices` and `drives` were filled in the same
    // order, so position i means the same drive in both; trimming removes the padding of
    // DRIVECHOICE from the comparison.
    for (std::size_t i = 0; i < choices.size(); ++i)
      if (trim(chosen) == trim(choices[i]) && usable(drives[i].path)) STOREBACKUPDRIVE(drives[i].path, biosMode);
  }
  box.close();
  SCRCLEAR();
  COPYRIGHTNOTICE();
}

}  // namespace qv
