/*
 * Packs a house's imported ledger tables and its later job backups into one archive for support,
 * then opens the folder holding it. MAKELEDGERSUPPORT does the work without touching the screen
 * and answers a LedgerSupport; EMAILCL shows that result. A non-empty error means there is no
 * archive to send, while the fields filled before the failure are still there to be displayed.
 */
#include "app/exchange/EMAILCL.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "app/exchange/BACKJOB.h"
#include "app/exchange/LEDGFILES.h"
#include "app/jobs/ARCHNAME.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/settings/SENDERID.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"
#include "platform/zip/zip.h"

namespace qv {
namespace fs = std::filesystem;

namespace {

std::string supportLine() { return "\r\n\r\nTry again or contact " + CCONTACTNAME(); }

// A folder that cannot be opened gives an empty list, not an exception. The names are sorted
// because a directory is read in no fixed order.
std::vector<std::string> ledgerTables(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && zip::matches(entry.path().filename().string(), "*.DBF"))
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Sender "AB12C", house "012", closing 31/01/24 and 3661 seconds give
// "QVSQ-AB12C-LedgerFiles-012-20240131-3661.zip".
std::string LEDGERSUPPORTNAME(const std::string& sender, const std::string& house, Date closing, int seconds) {
  return "QVSQ-" + sender + "-LedgerFiles-" + house + "-" + closing.dtos() + "-" + std::to_string(seconds) + ".zip";
}

LedgerSupport MAKELEDGERSUPPORT(const std::string& house, int seconds) {
  LedgerSupport s;
  s.folder = ATTACHLOCATION();
  if (s.folder.empty()) {
    s.error = "UNABLE TO LOCATE DEDICATED FOLDER" + supportLine();
    return s;
  }
  // File names are appended straight to the folder, so it must end in a slash.
  if (s.folder.back() != '/') s.folder += '/';
  // The house number is checked before it becomes part of a path. A bad one leaves the folder
  // empty, so no tables are listed and the "Not Found" message follows.
  const std::string ledger = HOUSENUMBEROK(house) ? LEDGERFOLDER(house) : std::string();
  if (!ledger.empty()) s.tables = ledgerTables(ledger);
  if (s.tables.empty()) {
    s.error = "Imported Ledger Files Not Found" + supportLine();
    return s;
  }
  std::string why;
  const auto closing = READLEDGERCLOSING(ledger, &why);
  if (!closing) {
    s.error = "The Cellar Ledger's closing date cannot be read:\r\n" + why + supportLine();
    return s;
  }
  s.closing = *closing;
  const std::string sender = OWNSENDERID();
  if (sender.empty()) {
    s.error = "THE SENDER ID OF THIS COMPUTER IS NOT VALID\r\n\r\n\"" + trim(SENDERID()) +
              "\" must be five capital letters or digits" + supportLine();
    return s;
  }
  s.name = LEDGERSUPPORTNAME(sender, house, s.closing, seconds);

  std::vector<ArchivedFile> files;
  for (const auto& table : s.tables) files.push_back({ledger + table, table});
  // Backups dated on the closing date or later go in: with closing 31/01/24, one of 31/01/24 is
  // taken and one of 31/12/23 is not.
  for (const auto& a : JOBARCHIVES(HARDBACKDISK() + house + "/", house))
    if (!(a.date < s.closing)) {
      const std::string name = fs::path(a.path).filename().string();
      s.backups.push_back(name);
      files.push_back({a.path, name});
    }
  // A failed write leaves no archive: the writer renames only a whole one, and
  // one that does not read back whole is removed.
  if (const int r = WRITEARCHIVE(s.folder + s.name, files, &why); r != 0) {
    std::error_code ec;
    fs::remove(s.folder + s.name, ec);
    // The message depends on whether the writer's reason begins with "create"; other reasons count
    // as a failure to add files.
    s.error = std::string(why.rfind("create", 0) == 0 ? "UNABLE TO CREATE COMPRESSED FILE" : "UNABLE TO ADD FILES TO SEND") +
              "\r\n" + why + supportLine();
  }
  return s;
}

void EMAILCL() {
  HEADING("E-Mail Files to Support");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The time of day as seconds, 01:01:01 being 3661, keeps archives made at different times of day
  // apart by name.
  const LedgerSupport s = MAKELEDGERSUPPORT(HOUSE(), local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  const std::string colour = CCOLOUR(8);
  if (!s.closing.empty()) screen::say(4, 10, "Cellar Ledger closing date : " + s.closing.dmy(), colour);
  int row = 6;
  // Rows 6 to 13 show at most eight tables, and rows 15 to 21 at most seven backups. The limits
  // affect only the display; the archive holds the full lists.
  for (const auto& table : s.tables)
    if (row < 14) screen::say(row++, 10, table, colour);
  row = 15;
  for (const auto& backup : s.backups)
    if (row < 22) screen::say(row++, 10, backup, colour);
  if (!s.error.empty()) {
    jobui::ERRORBOX(s.error);
    CLEARBELOW();
    return;
  }
  screen::say(23, 6, "Location : " + s.folder, colour);
  screen::say(25, 6, "    Name : " + s.name, colour);
  BLIP();
  windows::shellOpen(s.folder);
  PROMPTTHIS("Operation Complete  Press any Key");
  if (jobui::INTERACTIVE()) {
    screen::clearKeys();
    TRAPKEY();
  }
  CLEARBELOW();
}

}  // namespace qv
