/*
 * Deletes job archives from the hard-disk backup folder, either one at a time for a house or in
 * bulk before a date. Both routes find archives through houseArchives, ask before deleting and
 * delete through REMOVEBACKUPFILE. The house route keeps its list in memory and drops entries as
 * they go; the date route builds a list with OLDBACKUPS, shows its length and then works through
 * that same list.
 */
#include "app/exchange/REMHARD.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "app/exchange/BACKFILE.h"
#include "app/exchange/BACKJOB.h"
#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TRAPKEY.h"
#include "app/toolkit/USERDIRS.h"
#include "fields/HOUSMSTR.h"
#include "platform/forms/forms.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace fs = std::filesystem;
namespace tb = qv::tables;
namespace hous = qv::fields::hous;

namespace {

struct DatedFile {
  std::string path, name;
  Date date;
};

// The job archives of one house folder, oldest first.
std::vector<DatedFile> houseArchives(const std::string& folder, const std::string& house) {
  std::vector<DatedFile> found;
  std::error_code ec;
  // With the error code passed, a folder that is missing or cannot be opened gives an empty range,
  // so the caller gets an empty list and not an exception.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    // The date comes from the file name, not from the file's time; a name that yields no date for
    // this house is passed over.
    if (const auto date = JOBARCHIVEDATE(name, house)) found.push_back({entry.path().string(), name, *date});
  }
  std::sort(found.begin(), found.end(), [](const DatedFile& a, const DatedFile& b) { return a.name < b.name; });
  return found;
}

// Returns at once when not interactive, so an unattended run does not hang here. Keys typed ahead
// are dropped first, or one of them could dismiss the message unread.
void waitForKey() {
  if (!jobui::INTERACTIVE()) return;
  screen::clearKeys();
  TRAPKEY();
}

void showCatalogue(const std::string& folder, const std::string& house) {
  if (const auto c = READCATALOGUE(folder, house)) HOUSELOC(house, c->name, c->location);
}

// The pick list of the dates still there; the position chosen, or -1 for Esc.
int pickDate(const std::vector<DatedFile>& archives, int row, int col, const std::string& label) {
  std::vector<std::string> texts;
  for (const auto& a : archives) texts.push_back(a.date.dmy());
  screen::say(row, col, label, CCOLOUR(8));
  screen::setPos(row, col + static_cast<int>(label.size()) + 1);
  // `archives` must not be empty, since its first date is the starting choice.
  std::string chosen = texts.front();
  std::vector<forms::Field> fields;
  fields.push_back(CHOICEGETNEW(forms::bind(chosen), "Choice", texts, {}, {}, label));
  if (forms::read(fields, {}).exit == forms::Exit::Escape) return -1;
  // The field gives back text, so it is matched against the dates to find the position. Text that
  // matches none gives -1, which the caller treats like Esc.
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (trim(chosen) == texts[i]) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Full paths of the archives dated before `cutoff`, house by house. `root` must end in a
// separator, because folder names are appended to it directly. An archive dated on the cutoff
// itself is kept.
std::vector<std::string> OLDBACKUPS(const std::string& root, Date cutoff) {
  std::vector<std::string> found;
  std::error_code ec;
  std::vector<std::string> folders;
  for (const auto& entry : fs::directory_iterator(root, ec)) {
    const std::string name = entry.path().filename().string();
    // Only folders with a valid house number of three or more characters are searched; other
    // folders in the root are left alone.
    if (entry.is_directory(ec) && name.size() > 2 && HOUSENUMBEROK(name)) folders.push_back(name);
  }
  // A directory is read in no particular order; sorting makes the result the same from run to run.
  std::sort(folders.begin(), folders.end());
  for (const auto& house : folders)
    for (const auto& archive : houseArchives(root + house + "/", house))
      if (archive.date < cutoff) found.push_back(archive.path);
  return found;
}

// The same day five years back, limited to the length of that month: 29 February 2024 gives 28
// February 2019, as 2019 has no 29 February.
Date REMOVALCUTOFF(Date today) {
  const int year = today.year() - 5;
  const int day = std::min(today.day(), daysInMonth(year, today.month()));
  return Date::fromYMD(year, today.month(), day);
}

// Answers 0 on success, else the errno of the failure. `message` is written only on failure and
// must not be null then.
int REMOVEBACKUPFILE(const std::string& path, const std::string& shownName, std::string* message) {
  if (::remove(path.c_str()) == 0) return 0;
  // Saved at once, as the calls that build the message may change errno.
  const int error = errno;
  *message = "Error deleting file " + shownName + "\r\n" + SYSTEMERRORTEXT(error);
  return error;
}

void REMOVEHARD() {
  int choice = 1;
  for (;;) {
    HEADING("Remove " + CHARDBACKDESC() + " Backups");
    choice = DISPMENU(choice, MenuItems{"Remove by House Number", "Remove by Date"});
    if (choice == kMenuEsc || choice == kMenuHome) return;
    if (choice == 1) REMHARDHOUSE();
    else REMHARDDATES();
    return;
  }
}

// Works house by house until GETHOUSE answers "NIL". Within a house the dates are offered until
// Esc or until none is left, and then the next house is asked for.
void REMHARDHOUSE() {
  const int c = MAXCOL() / 2;
  const std::string where = CHARDBACKDESC();
  for (;;) {
    const std::string house = GETHOUSE(HouseMode::Any);
    if (house == "NIL") return;
    jobui::WAITPROMPT("X Reading Directory");
    const std::string folder = HARDBACKDISK() + house + "/";
    std::vector<DatedFile> archives = houseArchives(folder, house);
    if (archives.empty()) {
      jobui::ERRORBOX("No " + where + " backups found\r\nfor House Number " + house);
      continue;
    }
    showCatalogue(folder, house);
    PopupBox box(10, c - 23, 14, c + 23);
    while (!archives.empty()) {
      const int chosen = pickDate(archives, 12, c - 19, "Select Stock Date to Delete ");
      if (chosen < 0) break;
      const DatedFile archive = archives[static_cast<std::size_t>(chosen)];
      const std::string date = archive.date.dmy();
      if (!jobui::ASKYESNO("Are you sure you want to remove " + where + " Backup for\r\nHouse Number " + house +
                               ", stock date " + date,
                           "Warning", false))
        continue;
      std::string failed;
      // After a failed delete the archive stays in the list and can be chosen again.
      if (const int error = REMOVEBACKUPFILE(archive.path, archive.name, &failed); error != 0) {
        jobui::ERRORBOX(failed, ERRORTITLE(error));
        continue;
      }
      // Keeps the list matching the folder without reading it again; removing the last entry ends
      // the inner loop.
      archives.erase(archives.begin() + chosen);
      BLIP();
      PROMPTTHIS(where + " Backup deleted for House Number " + house + " dated " + date + ", press any key");
      waitForKey();
    }
  }
}

void REMHARDDATES() {
  const int c = MAXCOL() / 2;
  const std::string where = CHARDBACKDESC();
  // Set outside the loop, so that after a date that found nothing the same date is offered again
  // for changing.
  Date cutoff = REMOVALCUTOFF(Date::today());
  for (;;) {
    PopupBox box(10, c - 26, 14, c + 27, CCOLOUR(8));
    const std::string label = "Delete " + where + " Backups for stocktakes prior to ";
    screen::say(12, c - 24, label, CCOLOUR(8));
    std::vector<forms::Field> fields;
    fields.emplace_back(12, c - 24 + static_cast<int>(label.size()), forms::bind(cutoff), "@D");
    PROMPTTHIS("Enter Date or [Esc] to Cancel");
    // A blank date counts as a cancel, just like Esc.
    if (forms::read(fields, {}).exit == forms::Exit::Escape || cutoff.empty()) return;

    jobui::WAITPROMPT("X Reading Directory");
    const std::vector<std::string> old = OLDBACKUPS(HARDBACKDISK(), cutoff);
    screen::say(20, c - 18, "Number of " + where + " Backups to Delete :", CCOLOUR(8));
    char count[16];
    std::snprintf(count, sizeof count, "%4zu", old.size());
    screen::say(20, c + 23, count, CCOLOUR(9));
    if (old.empty()) {
      jobui::ERRORBOX("No " + where + " Backups found\r\nprior to " + cutoff.dmy());
      continue;
    }
    // Asked with the count already on the screen. A refusal ends the task, unlike an empty result,
    // which asks for another date.
    if (!jobui::ASKYESNO("Are you sure you want to remove all " + where + " Backups for\r\nstocktakes dated prior to " +
                             cutoff.dmy(),
                         "Warning", false))
      return;
    screen::say(21, c - 6, where + " Backups Deleted :", CCOLOUR(8));
    int deleted = 0;
    for (const auto& path : old) {
      // Shown as house folder and file name, because the list can mix archives of several houses.
      const std::string shown = fs::path(path).parent_path().filename().string() + "/" + fs::path(path).filename().string();
      std::string failed;
      // A failure is reported and the remaining files are still tried; the counter rises only for
      // files that were deleted.
      if (const int error = REMOVEBACKUPFILE(path, shown, &failed); error != 0) {
        jobui::ERRORBOX(failed, ERRORTITLE(error));
        continue;
      }
      std::snprintf(count, sizeof count, "%4d", ++deleted);
      screen::say(21, c + 23, count, CCOLOUR(8));
    }
    screen::say(15, c - 2, "DONE!", CCOLOUR(8));
    BLIP();
    PROMPTTHIS("Operation Complete. Press any key.");
    waitForKey();
    return;
  }
}

}  // namespace qv
