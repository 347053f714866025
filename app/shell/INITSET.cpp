/*
 * Prepares screen, folders and printing at start-up and moves old backups to their new place.
 * INITIALSETTINGS does the work and answers whether a printer was found, the value PRINTERNOTE
 * takes to decide on its message. MOVEOLDBACKUPS goes through the old folder file by file,
 * reporting its running counts through a callback, and leaves what it cannot move for a later
 * start.
 */
#include "app/shell/INITSET.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/settings/SETGET.h"
#include "app/toolkit/PRINTKIT.h"
#include "platform/files/files.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

constexpr int kKitNoPrinter = 1;
constexpr int kPreviewWindowState = 4;

namespace fs = std::filesystem;

void makeFolder(const std::string& folder) {
  std::error_code ignored;  // the next start tries again
  fs::create_directories(folder, ignored);
}

// Removes a folder only when nothing is left in it.
void removeIfEmpty(const fs::path& folder) {
  std::error_code ignored;
  // is_empty answers false on an error, so a folder that cannot be read is kept.
  if (fs::is_empty(folder, ignored)) fs::remove(folder, ignored);
}

void moveOne(const fs::path& file, const fs::path& folder, BackupMove& counts,
             const std::function<void(const BackupMove&)>& moved) {
  // A failed move only adds to the count of files left; the callback runs in both cases and may be
  // empty.
  if (files::moveFile(file.string(), (folder / file.filename()).string()) == 0) ++counts.files;
  else ++counts.left;
  if (moved) moved(counts);
}

std::vector<fs::directory_entry> entriesOf(const fs::path& folder) {
  // The entries are copied out first, because the callers move files out of the folder while they
  // loop over them.
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  return entries;
}

void centredNote(int row, const std::string& text) {
  const int width = screen::maxCol() + 1;
  screen::say(row, 0, centre(text, width), CCOLOUR(7));
}

// Old backups into the OneDrive folder, with the notes the move shows.
void moveBackupsToOneDrive(const std::string& oldFolder) {
  std::error_code ec;
  if (!fs::is_directory(oldFolder, ec)) return;
  if (!fs::is_empty(oldFolder, ec)) {
    centredNote(10, "Please wait ... Your Hard Disk Backup Files are being transferred across to Microsoft OneDrive");
    centredNote(12, "This may take several seconds or minutes depending on the amount of backups currently held");
  }
  // The callback rewrites row 14 after each file, so the counts rise while the move runs.
  MOVEOLDBACKUPS(oldFolder, HARDBACKDISK(), [](const BackupMove& m) {
    centredNote(14, std::to_string(m.folders) + " folders, " + std::to_string(m.files) + " files moved");
  });
}

}  // namespace

BackupMove MOVEOLDBACKUPS(const std::string& from, const std::string& to,
                          const std::function<void(const BackupMove&)>& moved) {
  BackupMove counts;
  makeFolder(to);
  for (const fs::directory_entry& entry : entriesOf(from)) {
    std::error_code ec;
    const fs::file_status status = entry.symlink_status(ec);
    // Folders with names of one or two characters are passed over. They stay, and so does the old
    // folder that holds them.
    if (fs::is_directory(status) && entry.path().filename().string().size() > 2) {
      ++counts.folders;
      const fs::path house = fs::path(to) / entry.path().filename();
      makeFolder(house.string());
      // Only regular files directly in the folder move. A subfolder or link stays behind and keeps
      // its folder from being removed below.
      for (const fs::directory_entry& file : entriesOf(entry.path()))
        if (fs::is_regular_file(file.symlink_status(ec))) moveOne(file.path(), house, counts, moved);
      removeIfEmpty(entry.path());
    } else if (fs::is_regular_file(status)) {
      moveOne(entry.path(), to, counts, moved);
    }
  }
  removeIfEmpty(from);
  return counts;
}

bool INITIALSETTINGS() {
  screen::setColour("N/N,N/N,N,N,N/N");
  tables::SETDELETED(true);
  screen::setCursor(screen::Cursor::Hidden);
  // The hard-disk backup folder follows the OneDrive folder when there is one
  // (its setting's default); backups kept in the application-data folder
  // before it existed move there.
  if (const std::string old = APPDATA() + "/Quorvel/Backup Files/";
      !windows::oneDriveFolder().empty() && HARDBACKDISK() != old)
    moveBackupsToOneDrive(old);
  makeFolder(HARDBACKDISK());
  makeFolder(DATADISK());
  const int kit = PSINIT();
  PSSETPWSTATE(kPreviewWindowState);
  // Only this one result counts as no printer; any other answer of PSINIT reads as found.
  return kit != kKitNoPrinter;
}

void PRINTERNOTE(bool printerFound) {
  const std::string device = PRINTDEVICE();
  // The note matters only when output goes to PRN or FAX; with another device chosen, a missing
  // printer is passed over in silence.
  if (printerFound || (device != "PRN" && device != "FAX")) return;
  windows::messageBox("No printer installed\r\n"
                      "Reports can go to a PDF file or to the preview instead:\r\n"
                      "press F8 to change the output device",
                      "Please Note", windows::Buttons::Ok, windows::Icon::Information);
}

}  // namespace qv
