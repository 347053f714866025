/*
 * Builds two plain texts, one of the system and folder settings and one of the open tables, and
 * shows either in a message box. INFOMESSAGE picks the text by letter and holds the cursor and
 * colour in guards while the box is up. The text functions show nothing themselves.
 */
#include "app/shell/INFOMSG.h"

#include "app/settings/SETGET.h"
#include "app/shell/WINDOW.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/USERDIRS.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/CODEPAGE.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {
// Work areas above this number are not looked at.
constexpr int kAreasListed = 30;
constexpr const char* kBreak = "\r\n";
}  // namespace

std::string STATUSINFOTEXT() {
  const PixelSize window = WINDOWSIZE();
  // A system name from the settings wins over the one the platform reports.
  const std::string system = CSYSTEM().empty() ? windows::osName() : CSYSTEM();
  std::string t;
  t += "Operating System: " + system + kBreak;
  t += "Current Window: " + std::to_string(window.width) + " x " + std::to_string(window.height) +
       kBreak;
  t += "Current Font: " + WINDOWFONT() + kBreak;
  t += kBreak;
  t += "Program: " + text::shownName(PROGDISK()) + kBreak;
  t += "Data: " + text::shownName(DATADISK()) + kBreak;
  t += "Settings: " + text::shownName(SETTINGS()) + kBreak;
  t += "Templates: " + text::shownName(TEMPLATES()) + kBreak;
  t += "Hard Disk Backups: " + text::shownName(HARDBACKDISK()) + kBreak;
  t += kBreak;
  t += "Desktop: " + text::shownName(CDESKTOP()) + kBreak;
  t += "Downloads: " + text::shownName(CDOWNLOADS()) + kBreak;
  t += "Documents: " + text::shownName(CDOCUMENTS()) + kBreak;
  t += "PDF Folder: " + text::shownName(PDFLOCATION()) + kBreak;
  t += kBreak;
  t += "UserProfile: " + text::shownName(windows::environment("USERPROFILE")) + kBreak;
  t += "User: " + text::shownName(windows::environment("HOMEDRIVE") + windows::environment("HOMEPATH")) + kBreak;
  return t;
}

std::string FILEINFOTEXT() {
  // The loop selects one area after another; the guard returns the caller's own selection at the
  // end.
  const tables::AreaGuard keep;
  std::string t;
  for (int area = 1; area <= kAreasListed; ++area) {
    tables::SELECT(area);
    if (!tables::USED()) continue;
    // The break goes in front of each entry but the first, so the text has no empty last line.
    // With no table open the text is empty.
    if (!t.empty()) t += kBreak;
    t += std::to_string(area) + ": " + tables::ALIAS();
  }
  return t;
}

void INFOMESSAGE(char which) {
  // Unknown letters leave before the cursor, prompt row or colour is touched.
  if (which != 'M' && which != 'F') return;
  const screen::CursorGuard keepCursor;
  screen::setCursor(screen::Cursor::Hidden);
  PROMPTTHIS("");
  const screen::ColourGuard colour(CCOLOUR(13));
  if (which == 'M')
    windows::messageBox(STATUSINFOTEXT(), "Status Information", windows::Buttons::Ok,
                        windows::Icon::Information);
  else
    windows::messageBox(FILEINFOTEXT(), "File Information", windows::Buttons::Ok,
                        windows::Icon::Information);
}

}  // namespace qv
