// The program's folders at start-up: working them out, creating them, and bringing
// the shipped files (template tables, the colour schemes) from the program folder
// into the user's folders. Also the queue of notices the settings code raises
// before the window is up (a settings table rebuilt, a folder not made).
//
// The settings part of start-up, in order: SETFOLDERS, MAKEFOLDERS (the lock file
// lives in SETTINGS()), INSTALLSHIPPED, DEFAULTUPDATE (DEFUPDAT.h),
// SETTLEWINDOWSIZE and LOADDEFAULTS (DEFAULTS.h), OBTAINCOLOUR (COLOUR.h); once
// the window is up, show TAKESETTINGSNOTICES and install a SETNOTICESHOWER. At
// exit: SAVEDEFAULTS (DEFAULTS.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv {

// Start-up step "work out the folders": stores a blank into each folder setting,
// roots first, so that each takes its default from HOME and the XDG variables
// (PROGRAMFILES, APPDATA, PROGDISK, SETTINGS, TEMPLATES, DATADISK, CLOUDQ,
// IMAGEDISK, HARDBACKDISK). PDFLOCATION and ATTACHLOCATION are the title screen's.
void SETFOLDERS();

// Creates SETTINGS, TEMPLATES, DATADISK, CLOUDQ, IMAGEDISK and HARDBACKDISK when
// missing. Answers false when one could not be made; each failure is queued as a
// notice naming the folder and the reason.
bool MAKEFOLDERS();

// Copies the shipped files of the program folder (PROGDISK): every templates/*.DBF
// into TEMPLATES() where missing or different (the program's templates always
// win), and settings/SCREEN.COL into SETTINGS() when missing (the user edits it).
// Answers false when a copy failed (queued as a notice).
bool INSTALLSHIPPED();

// Where the program's own copy of a shipped settings table lies:
// PROGDISK() + "settings/" + name.
std::string SHIPPEDSETTINGSFILE(const std::string& name);

// Notices for the user (title and text of an information box). The settings
// tables are upgraded before the window exists, so notices wait in a queue until
// the shell, once the window is up, takes them (TAKESETTINGSNOTICES) and installs
// a shower (a message box) through which later notices appear at once.
struct SettingsNotice {
  std::string title;
  std::string text;  // lines broken by "\r\n"
};
void SETTINGSNOTICE(const std::string& title, const std::string& text);
std::vector<SettingsNotice> TAKESETTINGSNOTICES();
using NoticeShower = std::function<void(const SettingsNotice&)>;
NoticeShower SETNOTICESHOWER(NoticeShower shower);  // answers the previous one

}  // namespace qv
