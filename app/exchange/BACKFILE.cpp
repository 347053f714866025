/*
 * Copies and compares files, names the backup drive and its archives, and writes the progress rows
 * of the backup and exchange tasks. Two values outlive a call: the error of the latest copy and
 * the row of the latest progress text. A caller must therefore read LASTCOPYERROR before it copies
 * again, and call the SHOWPROGRESS without a row straight after the text it belongs to. The drive
 * functions keep nothing and ask BACKDISK and the system afresh.
 */
#include "app/exchange/BACKFILE.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/jobs/FILESWAP.h"
#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBUI.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"
#include "platform/zip/zip.h"

namespace qv {

namespace {

constexpr std::string_view kBackupFolderName = "QVSQ Backup Files/";

int g_lastCopyError = 0;
int g_progressRow = 0;

int centre() { return MAXCOL() / 2; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- copies

int COPYFILE(const std::string& source, const std::string& target) {
  const files::CopyResult r = files::copyFile(source, target);
  tables::COMMITALL();
  g_lastCopyError = r.error;
  if (r.error == files::kSizeMismatch) {
    jobui::ERRORBOX("Source file\r\n" + source + "\r\nmay not have copied correctly onto target\r\n" + target +
                    "\r\n\r\nContact " + CCONTACTNAME() + " for assistance.");
  }
  return r.ok() ? 0 : -1;
}

int LASTCOPYERROR() { return g_lastCopyError; }

int NEWERWINS(files::FileTime a, files::FileTime b) {
  // Two missing files count as the same (0); when one is missing the other wins, 1 for `a` and -1
  // for `b`.
  if (!a.valid || !b.valid) return a.valid == b.valid ? 0 : a.valid ? 1 : -1;
  // The difference is taken in signed 64-bit numbers so that it can go below zero. 100 and 102
  // seconds are the same, 100 against 103 gives -1. The rule does not chain: 100 matches 102 and
  // 102 matches 104, yet 100 is older than 104.
  if (std::llabs(static_cast<long long>(a.seconds) - static_cast<long long>(b.seconds)) <= 2) return 0;
  return a.seconds < b.seconds ? -1 : 1;
}

int NEWERWINS(const std::string& a, const std::string& b) { return NEWERWINS(files::fileTime(a), files::fileTime(b)); }

// ---------------------------------------------------------------- progress rows

void SHOWPROGRESS(int row, const std::string& text) {
  screen::setCursor(screen::Cursor::Hidden);
  g_progressRow = row;
  screen::say(row, centre() - 20, text, CCOLOUR(8));
}

void SHOWPROGRESS(int row, bool done) {
  screen::setCursor(screen::Cursor::Hidden);
  g_progressRow = row;
  // The result stands 33 columns right of the start of the text and overwrites a longer one: with
  // a last column of 79 the text starts at 19, the result at 52.
  screen::say(row, centre() + 13, done ? ".... Done" : ".... Fail", CCOLOUR(8));
}

void SHOWPROGRESS(bool done) { SHOWPROGRESS(g_progressRow, done); }

void SHOWQUEUED(int row) {
  screen::setCursor(screen::Cursor::Hidden);
  g_progressRow = row;
  screen::say(row, centre() + 13, ".. Queued", CCOLOUR(8));
}

// ---------------------------------------------------------------- the drive

std::string BACKUPDRIVE() {
  std::string folder = BACKDISK();
  if (folder.empty() || folder.front() != '/') return "";  // a drive letter of another system: no drive here
  // "/media/usb/QVSQ Backup Files/" becomes "/media/usb/"; a folder with another ending is
  // returned whole.
  if (folder.size() > kBackupFolderName.size() &&
      sameWithoutCase(std::string_view(folder).substr(folder.size() - kBackupFolderName.size()), kBackupFolderName))
    folder.resize(folder.size() - kBackupFolderName.size());
  return folder;
}

std::string DRIVENAME() {
  const std::string drive = BACKUPDRIVE();
  if (drive.empty()) return BACKDISK().substr(0, 2);
  const windows::DriveState state = windows::driveState(drive);
  std::string label = state.label;
  if (label.empty()) {
    // A drive without a label is named by the last part of its path. Trailing slashes must go
    // first or nothing would follow the last one: "/media/usb/" gives "usb (/media/usb/)".
    std::string trimmed = drive;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    label = trimmed.substr(trimmed.rfind('/') + 1);
  }
  return label + " (" + drive + ")";
}

bool DISKCONTINUE(bool skip) {
  if (skip || NONINTEL()) return true;
  using windows::Answer;
  // Drive and state are looked up anew on each turn, so Retry sees media mounted or changed
  // meanwhile. The loop ends on Cancel or with a drive that is both ready and writable.
  for (;;) {
    const std::string drive = BACKUPDRIVE();
    const windows::DriveState state = drive.empty() ? windows::DriveState{} : windows::driveState(drive);
    if (!state.ready) {
      if (jobui::ASKBOX("Insert backup media in drive " + DRIVENAME() +
                            "\r\n\r\nWait for the device to become ready, then select Retry,\r\nor select Cancel to exit",
                        "Backup Media Not Found", windows::Buttons::RetryCancel, windows::Icon::Exclamation) !=
          Answer::Retry)
        return false;
      continue;
    }
    if (state.readOnly) {
      if (jobui::ASKBOX("Media in drive " + DRIVENAME() +
                            " is write protected\r\n\r\nTo continue, remove write protection first\r\n"
                            "Wait for the device to become ready, then select Retry,\r\nor select Cancel to exit",
                        "Backup Media Write Protected", windows::Buttons::RetryCancel, windows::Icon::Exclamation) !=
          Answer::Retry)
        return false;
      continue;
    }
    return true;
  }
}

std::string ERRORTITLE(int error) {
  char text[32];
  std::snprintf(text, sizeof text, "Error %10d", error);
  return text;
}

std::string SYSTEMERRORTEXT(int error) {
  return "The system replied with error " + std::to_string(error) + " (" + files::errorText(error) + ")";
}

std::string SPACETEXT(std::uint64_t bytes) {
  struct Unit {
    double size;
    int decimals;
    const char* name;
  };
  // Must stay largest first, as the search stops at the first unit that fits.
  static const Unit units[] = {{1099511627776.0, 3, "TiB"}, {1073741824.0, 2, "GiB"}, {1048576.0, 2, "MiB"}, {1024.0, 1, "KiB"}};
  const double value = static_cast<double>(bytes);
  // Below 1024 bytes no unit fits and KiB stands: 512 bytes give "0.5 KiB".
  const Unit* unit = &units[3];
  for (const auto& u : units)
    if (value >= u.size) {
      unit = &u;
      break;
    }
  char number[64];
  std::snprintf(number, sizeof number, "%.*f", unit->decimals, value / unit->size);
  return std::string(number).substr(0, 5) + " " + unit->name;
}

// ---------------------------------------------------------------- archive names

bool ISDESCMASTER(std::string_view code) { return !code.empty() && code.back() >= '1' && code.back() <= '9'; }

std::string MASTERARCHIVENAME(std::string_view code) {
  return std::string(code) + (ISDESCMASTER(code) ? "-MASTDESC.QVB" : "-MASTPROD.QVB");
}

std::string CATALOGUENAME(std::string_view house) { return "HOUSE" + std::string(house) + ".DBF"; }

std::vector<std::string> CODEFILES(const std::string& code) {
  const std::string folder = DATADISK().empty() ? std::string(".") : DATADISK();
  std::vector<std::string> names = filesWithExtension(folder, code);
  std::error_code ec;
  // Journals end in ".journal" and not in the code, so they need a search of their own. A folder
  // that cannot be opened adds no names, as the error goes to `ec` instead of being thrown.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(ec) && zip::matches(name, "*." + code + ".journal")) names.push_back(name);
  }
  return names;
}

Date CLOSINGDATE() { return READCLOSDATE(); }

}  // namespace qv
