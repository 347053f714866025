/*
 * Prepares the program's folders, brings shipped files into them and passes on messages about what
 * failed. SETFOLDERS fixes the paths that MAKEFOLDERS creates and INSTALLSHIPPED copies into, so
 * they must run in that order. Failures do not stop the work: each goes through SETTINGSNOTICE,
 * which hands it to the installed shower or queues it, and the step answers false at its end.
 */
#include "app/settings/SETFOLDR.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "app/settings/SETGET.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The queue is built on first use, so a notice raised early still finds it ready.
std::vector<SettingsNotice>& noticeQueue() {
  static std::vector<SettingsNotice> queue;
  return queue;
}

NoticeShower& noticeShower() {
  static NoticeShower shower;
  return shower;
}

bool sameContent(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // A missing file reports the largest unsigned size, which differs from that of a present one; ec
  // catches the case where both fail. A missing target therefore counts as different and gets
  // copied.
  if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

// Copies through a scratch name beside the target, so a failed copy never leaves
// half a table under the real name.
bool copyInto(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  const fs::path scratch = to.string() + ".new";
  fs::copy_file(from, scratch, fs::copy_options::overwrite_existing, ec);
  // The scratch file lies in the target's folder, so the rename stays on one file system and
  // replaces an existing target in one step.
  if (!ec) fs::rename(scratch, to, ec);
  if (!ec) return true;
  SETTINGSNOTICE("Quorvel",
                 "Unable to copy " + from.string() + "\r\nto " + to.string() + "\r\n" + ec.message());
  std::error_code ignored;
  fs::remove(scratch, ignored);
  return false;
}

}  // namespace

void SETFOLDERS() {
  // The order matters: PROGDISK's default is built from PROGRAMFILES, and those of SETTINGS and
  // the user folders from APPDATA, as they stand at the moment of the call.
  PROGRAMFILES("");
  APPDATA("");
  PROGDISK("");
  SETTINGS("");
  TEMPLATES("");
  DATADISK("");
  CLOUDQ("");
  IMAGEDISK("");
  HARDBACKDISK("");
}

bool MAKEFOLDERS() {
  bool allMade = true;
  for (const std::string& folder :
       {SETTINGS(), TEMPLATES(), DATADISK(), CLOUDQ(), IMAGEDISK(), HARDBACKDISK()}) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) continue;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
      allMade = false;
      SETTINGSNOTICE("Quorvel", "Unable to create the folder\r\n" + folder + "\r\n" +
                                    (ec ? ec.message() : std::string("not a folder")));
    }
  }
  return allMade;
}

std::string SHIPPEDSETTINGSFILE(const std::string& name) { return PROGDISK() + "settings/" + name; }

bool INSTALLSHIPPED() {
  bool ok = true;
  std::error_code ec;
  const fs::path shippedTemplates = PROGDISK() + "templates";
  // If the templates folder cannot be opened, the iterator starts at its end and the loop copies
  // nothing, without counting as a failure.
  for (const auto& entry : fs::directory_iterator(shippedTemplates, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".DBF") continue;
    const fs::path target = fs::path(TEMPLATES()) / entry.path().filename();
    // copyInto stands before "&& ok" so that it still runs after an earlier copy has failed.
    if (!sameContent(entry.path(), target)) ok = copyInto(entry.path(), target) && ok;
  }
  const fs::path colours = SHIPPEDSETTINGSFILE("SCREEN.COL");
  const fs::path userColours = SETTINGS() + "SCREEN.COL";
  if (fs::exists(colours, ec) && !fs::exists(userColours, ec)) ok = copyInto(colours, userColours) && ok;
  return ok;
}

void SETTINGSNOTICE(const std::string& title, const std::string& text) {
  // Installing a shower does not show what is already queued; those notices wait for
  // TAKESETTINGSNOTICES.
  if (noticeShower()) noticeShower()({title, text});
  else noticeQueue().push_back({title, text});
}

// Passing an empty shower returns later notices to the queue.
NoticeShower SETNOTICESHOWER(NoticeShower shower) { return std::exchange(noticeShower(), std::move(shower)); }

std::vector<SettingsNotice> TAKESETTINGSNOTICES() { return std::exchange(noticeQueue(), {}); }

}  // namespace qv
