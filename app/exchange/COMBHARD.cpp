/*
 * Makes the external backup folder and the hard-disk backup folder hold the same files by copying
 * the newer or missing ones across. COMBINEHARD removes stray folders, lists both sides with
 * SYNCLIST, pairs the lists with SYNCPLAN and carries out the steps through one copy batch, which
 * is committed at the end. Each step also yields a log line, and lines of copies that were not put
 * in place are amended before the log is written. SYNCPLAN touches no disk, so the decisions are
 * separate from the copying.
 */
#include "app/exchange/COMBHARD.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

#include "app/exchange/BACKFILE.h"
#include "app/jobs/JOBUI.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "app/toolkit/USERDIRS.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/zip/zip.h"

namespace qv {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr int kBarWidth = 36;

// Matches in either case. Such folders are deleted by removeStrays and also skipped by SYNCLIST,
// so one that could not be deleted is still not copied to the other side.
bool isStray(const std::string& folder) {
  const std::string up = upperAscii(folder);
  return up == "HOU" || up == "DES";
}

// What lstat says of a path: a link is a link, never what it points at.
enum class Kind { None, File, Folder, Other };
// Also fills `st`, so a caller gets size and time from the same look at the file. A path that
// cannot be examined counts as None, and `st` then holds nothing to rely on.
Kind kindOf(const fs::path& path, struct stat* st) {
  if (::lstat(path.c_str(), st) != 0) return Kind::None;
  if (S_ISREG(st->st_mode)) return Kind::File;
  if (S_ISDIR(st->st_mode)) return Kind::Folder;
  return Kind::Other;
}

// A folder that is missing or cannot be opened gives an empty list instead of an exception.
// Directory order is unspecified; sorting makes the plan and the log repeatable.
std::vector<std::string> sortedNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The regular files of one folder, as entries of `sub` ("" or "012/").
void addFiles(const fs::path& folder, const std::string& sub, bool rootOnly, std::vector<SyncEntry>& out) {
  for (const auto& name : sortedNames(folder)) {
    struct stat st {};
    if (kindOf(folder / name, &st) != Kind::File) continue;
    // In the root folder a name needs more than 8 characters to count as a backup. This keeps
    // "log.txt" (7), which COMBINEHARD writes there, out of the copying.
    if (rootOnly && name.size() <= 8) continue;
    // A copy cut short leaves its part-file; it is no backup.
    if (zip::matches(name, "*.qvpart")) continue;
    SyncEntry e;
    e.name = name;
    e.folder = sub;
    e.path = (folder / name).string();
    e.size = static_cast<std::uint64_t>(st.st_size);
    // Whole seconds; a fraction of a second is dropped before the two sides are compared.
    e.time = {st.st_mtime, true};
    out.push_back(std::move(e));
  }
}

// Identifies a file by house folder and name without regard to case, so "012/a.qvb" on one side
// pairs with "012/A.QVB" on the other.
std::string key(const SyncEntry& e) { return upperAscii(e.folder + e.name); }

std::string localStamp(std::time_t t, const char* format) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, format, &tm);
  return text;
}

std::string listLine(const SyncEntry& e) {
  return e.name + "|" + localStamp(e.time.seconds, "%d/%m/%y") + "|" + localStamp(e.time.seconds, "%H:%M:%S") + "|" +
         e.path;
}

std::string sideText(const std::optional<SyncEntry>& e) {
  return e ? localStamp(e->time.seconds, "%Y%m%d %H:%M:%S") : std::string("None");
}

// Needs a step with at least one side present, which SYNCPLAN guarantees.
std::string comparisonLine(const SyncStep& s) {
  const SyncEntry& any = s.ext ? *s.ext : *s.hd;
  const char* move = s.move == SyncMove::ExtToHd ? "Ext to HD" : s.move == SyncMove::HdToExt ? "HD to Ext" : "Same    ";
  return any.folder + any.name + " Ext: " + sideText(s.ext) + " HD: " + sideText(s.hd) + " " + move;
}

// Deletes the regular files of a stray folder (never through a link) and then
// the folder, logging each.
void removeStray(const fs::path& folder, std::string& log) {
  log += folder.string() + " TO DELETE" + kCrLf;
  for (const auto& name : sortedNames(folder)) {
    struct stat st {};
    const fs::path path = folder / name;
    // The kind is tested first, so unlink is tried on regular files alone. A link or subfolder is
    // logged as not deleted and makes the rmdir below fail, as the folder is then not empty.
    const bool gone = kindOf(path, &st) == Kind::File && ::unlink(path.c_str()) == 0;
    log += path.string() + (gone ? " Deleted" : " Not Deleted") + kCrLf;
  }
  // errno is read straight after the failed call, before another call can change it; 0 in the log
  // means the folder is gone.
  const int result = ::rmdir(folder.c_str()) == 0 ? 0 : errno;
  char number[16];
  std::snprintf(number, sizeof number, "%10d", result);
  log += number + std::string(47, '=') + kCrLf;
}

void removeStrays(const std::string& root, std::string& log) {
  for (const auto& name : sortedNames(root)) {
    struct stat st {};
    // A link named like a stray folder is not of kind Folder, so neither it nor its target is
    // touched.
    if (isStray(name) && kindOf(fs::path(root) / name, &st) == Kind::Folder) removeStray(fs::path(root) / name, log);
  }
}

// 0 when the folder is there or has been made, else the reason.
int folderError(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return 0;
  fs::create_directories(folder, ec);
  return ec.value();
}

// Writes the log whole through a part-file.
void writeLog(const std::string& path, const std::string& text) {
  // Each step runs only if the one before succeeded, so a log that could not be written in full is
  // not committed. Its failure does not stop the synchronisation.
  files::PartFile out;
  if (out.open(path) == 0 && out.write(0, text.data(), text.size()) == 0) out.commit();
}

// ---------------------------------------------------------------- the screen
struct Counts {
  int newExt = 0, updatedExt = 0, newHd = 0, updatedHd = 0, same = 0;
  int total() const { return newExt + updatedExt + newHd + updatedHd + same; }
};

// draw() comes first, as it opens the boxes and writes the labels; show() and status() then
// overwrite just the changing parts.
class SyncScreen {
 public:
  SyncScreen() : c_(MAXCOL() / 2), location_(CHARDBACKDESC()) {}
  void draw() {
    bar_.emplace(6, c_ - 18, 8, c_ + 19);
    screen::say(6, c_ - 4, "Progress Bar", CCOLOUR(2));
    counters_.emplace(11, c_ - 23, 19, c_ + 24);
    const std::string labels[] = {"New Files Copied to External Media :", "Files Updated on External Media :",
                                  "New Files Copied to " + location_ + " Backup :",
                                  "Files Updated on " + location_ + " Backup :", "Files Unchanged :"};
    int row = 12;
    for (const auto& label : labels) label_(row++, label);
    screen::say(17, c_ - 22, std::string(46, '-'), CCOLOUR(8));
    label_(18, "TOTAL :");
  }
  void show(const Counts& n, int done, int total) {
    const int values[] = {n.newExt, n.updatedExt, n.newHd, n.updatedHd, n.same, n.total()};
    // Row 17 is left out because it holds the dashed rule above the total.
    const int rows[] = {12, 13, 14, 15, 16, 18};
    for (int i = 0; i < 6; ++i) {
      char text[16];
      std::snprintf(text, sizeof text, "%5d", values[i]);
      screen::say(rows[i], c_ + 18, text, CCOLOUR(8));
    }
    // Integer arithmetic: 5 of 20 steps fill 5 * 36 / 20 = 9 columns and show 25%. With no steps
    // both values are 0, which avoids a division by zero.
    const int filled = total > 0 ? done * kBarWidth / total : 0;
    const std::string text = centre(std::to_string(total > 0 ? done * 100 / total : 0) + "%", kBarWidth);
    // The centred percentage is one text split at the filled width, so the colour can change in
    // the middle of the figure.
    screen::say(7, c_ - 17, text.substr(0, static_cast<std::size_t>(filled)), CCOLOUR(6));
    screen::say(7, c_ - 17 + filled, text.substr(static_cast<std::size_t>(filled)), CCOLOUR(1));
  }
  void status(const std::string& text) { screen::say(22, 0, centre(text, MAXCOL() + 1), CCOLOUR(8)); }

 private:
  // Labels end on column c + 16, so their colons line up.
  void label_(int row, const std::string& text) {
    screen::say(row, c_ + 17 - static_cast<int>(text.size()), text, CCOLOUR(8));
  }
  int c_;
  std::string location_;
  std::optional<PopupBox> bar_, counters_;
};

bool makeFolder(const fs::path& folder) { return folderError(folder) == 0; }

}  // namespace

std::vector<SyncEntry> SYNCLIST(const std::string& root, bool external) {
  std::vector<SyncEntry> out;
  for (const auto& name : sortedNames(root)) {
    struct stat st {};
    // Names of one or two characters, strays and links to folders are passed over. The search goes
    // one level deep: folders inside a house folder are not entered.
    if (name.size() <= 2 || isStray(name) || kindOf(fs::path(root) / name, &st) != Kind::Folder) continue;
    // Applies to the external side alone, so that folder's files are not brought to the hard disk.
    if (external && upperAscii(name) == "SETTINGS") continue;
    addFiles(fs::path(root) / name, name + "/", false, out);
  }
  addFiles(root, "", true, out);
  return out;
}

// A file on one side is copied to the other; a file on both goes from the newer to the older. With
// A and B external and B and C on the hard disk, A goes to the hard disk, C to the external drive
// and B by its times. Nothing is planned for deletion, so a backup removed from one side comes
// back from the other.
std::vector<SyncStep> SYNCPLAN(const std::vector<SyncEntry>& external, const std::vector<SyncEntry>& hardDisk) {
  std::map<std::string, std::size_t> hardByKey;
  // emplace keeps the first index for a key. A second hard-disk name differing only in case stays
  // unpaired and is picked up by the last loop.
  for (std::size_t i = 0; i < hardDisk.size(); ++i) hardByKey.emplace(key(hardDisk[i]), i);
  std::vector<bool> paired(hardDisk.size(), false);
  std::vector<SyncStep> steps;
  const auto moveOf = [](const SyncEntry& ext, const SyncEntry& hd) {
    // The times alone decide here; sizes are not compared.
    const int order = NEWERWINS(ext.time, hd.time);
    return order > 0 ? SyncMove::ExtToHd : order < 0 ? SyncMove::HdToExt : SyncMove::Same;
  };
  for (const auto& e : external) {
    const auto found = hardByKey.find(key(e));
    // A hard-disk file is paired once. A further external name with the same key is treated as
    // having no partner.
    if (found == hardByKey.end() || paired[found->second]) {
      steps.push_back({e, std::nullopt, SyncMove::ExtToHd});
      continue;
    }
    paired[found->second] = true;
    const SyncEntry& h = hardDisk[found->second];
    steps.push_back({e, h, moveOf(e, h)});
  }
  for (std::size_t i = 0; i < hardDisk.size(); ++i)
    if (!paired[i]) steps.push_back({std::nullopt, hardDisk[i], SyncMove::HdToExt});
  return steps;
}

void COMBINEHARD() {
  if (!DISKCONTINUE()) return;
  HEADING("Synchronise Backups");
  const std::string location = CHARDBACKDESC();
  makeFolder(BACKDISK());
  if (jobui::ASKBOX("This facility compares and updates all " + location +
                        " backup files and External Media backup files, making the contents in both identical.\r\n"
                        "Are you sure you wish to continue?",
                    "Synchronise Backups", windows::Buttons::YesNo, windows::Icon::Exclamation) != windows::Answer::Yes)
    return;
  // Done after the user agrees, so a refusal leaves the open tables alone; after this point a
  // caller cannot count on its work areas.
  tables::CLOSEALL();
  SyncScreen view;
  view.draw();
  jobui::WAITPROMPT("X Comparing and Copying Files");

  const std::string external = BACKDISK(), hard = HARDBACKDISK();
  makeFolder(hard);
  std::string log;
  // Both removals come before the listings and start the log with what was deleted.
  removeStrays(external, log);
  removeStrays(hard, log);
  const std::vector<SyncEntry> extList = SYNCLIST(external, true), hdList = SYNCLIST(hard, false);
  log += std::string("EXTERNAL") + kCrLf;
  for (const auto& e : extList) log += listLine(e) + kCrLf;
  log += std::string(22, '-') + kCrLf + location + kCrLf;
  for (const auto& e : hdList) log += listLine(e) + kCrLf;
  log += std::string(22, '-') + kCrLf + "COMPARISONS:" + kCrLf + kCrLf;

  // The copies are written as the comparisons go and put in place together at
  // the end, after one flush of each drive (a copy and its name are on the disk
  // before the next run can see it, as with a sync per copy).
  const std::vector<SyncStep> steps = SYNCPLAN(extList, hdList);
  files::CopyBatch batch;
  std::vector<std::string> lines;
  std::vector<std::size_t> copyLines;  // the lines of the copies in the batch, in its order
  Counts n;
  int error = 0;
  std::string failure;
  view.show(n, 0, static_cast<int>(steps.size()));
  for (const auto& s : steps) {
    // SYNCPLAN sets HdToExt only with `hd` present and the other moves only with `ext` present, so
    // the dereference is valid. For Same, `from` is the external file.
    const SyncEntry& from = s.move == SyncMove::HdToExt ? *s.hd : *s.ext;
    const std::optional<SyncEntry>& other = s.move == SyncMove::HdToExt ? s.ext : s.hd;
    view.status("Comparing " + from.name);
    lines.push_back(comparisonLine(s));
    if (s.move == SyncMove::Same) {
      ++n.same;
    } else {
      const std::string otherRoot = s.move == SyncMove::HdToExt ? external : hard;
      // An existing partner is replaced under its own path, keeping its spelling. A new file is
      // joined straight onto the root, so both roots must end in a slash.
      const std::string target = other ? other->path : otherRoot + from.folder + from.name;
      view.status("Copying " + from.name);
      // A house folder found on one side may not exist on the other and has to be made before the
      // copy can be written.
      error = folderError(fs::path(target).parent_path());
      if (error == 0) error = batch.add(from.path, target).error;
      // The first failure ends the loop, so later steps get no log line. Copies already in the
      // batch still go to the commit below.
      if (error != 0) {
        failure = "Unable to copy\r\n" + from.path + "\r\nto\r\n" + target + "\r\n" + SYSTEMERRORTEXT(error);
        lines.back() += " Not Copied: " + files::errorText(error);
        break;
      }
      // Ties the copy's position in the batch to its log line. Same steps add lines but no copies,
      // so the two positions drift apart.
      copyLines.push_back(lines.size() - 1);
      const bool toExt = s.move == SyncMove::HdToExt;
      // Counted once written into the batch, before it is put in place: a partner on the target
      // side means updated, none means new.
      ++(other ? (toExt ? n.updatedExt : n.updatedHd) : (toExt ? n.newExt : n.newHd));
    }
    view.show(n, static_cast<int>(lines.size()), static_cast<int>(steps.size()));
  }
  // Runs after a failed copy too, so the earlier good copies are kept. If 5 copies were added and
  // 3 placed, those at positions 3 and 4 are marked as not copied.
  if (const int placing = batch.commit(); placing != 0) {
    for (std::size_t i = batch.placed(); i < copyLines.size(); ++i)
      lines[copyLines[i]] += " Not Copied: " + files::errorText(placing);
    // An earlier copy failure is the one reported; the placing error then shows in the log alone.
    if (failure.empty()) {
      error = placing;
      failure = "Unable to put the copied backup files in place\r\n" + SYSTEMERRORTEXT(error);
    }
  }
  for (const auto& line : lines) log += line + kCrLf;
  // Written before the outcome is shown, so a failed run leaves its record as well.
  writeLog(hard + "log.txt", log);

  if (!failure.empty()) {
    jobui::ERRORBOX(failure + "\r\n\r\nSYNCHRONISATION NOT COMPLETED", ERRORTITLE(error));
    return;
  }
  screen::say(22, 0, centre("FINISHED!", MAXCOL() + 1), CCOLOUR(8));
  BLIP();
  PROMPTTHIS("Operation Complete  Press any key");
  if (jobui::INTERACTIVE()) {
    // Drops keys typed during the copying, which would otherwise dismiss the message at once.
    screen::clearKeys();
    TRAPKEY();
  }
}

}  // namespace qv
