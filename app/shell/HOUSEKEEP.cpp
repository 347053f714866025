/*
 * Tidies the user's folders at start-up and answers which attachment archives are left to import.
 * DESKTOPHOUSEKEEPING drives the steps in a fixed order: matching files are gathered onto the
 * Desktop, images are filed, archives are unpacked, and only then are the attachments sorted into
 * own and foreign. Each step reads the Desktop afresh, so it sees what the earlier ones put there.
 * Folder settings are joined directly to file names, so they must end in a separator. A file that
 * cannot be moved stays where it was.
 */
#include "app/shell/HOUSEKEEP.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <system_error>

#include "app/settings/SENDERID.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/TRAPKEY.h"
#include "app/toolkit/USERDIRS.h"
#include "platform/files/files.h"
#include "platform/screen/screen.h"
#include "platform/windows/windows.h"
#include "platform/zip/zip.h"

namespace qv {

namespace {

namespace fs = std::filesystem;
namespace sc = qv::screen;

const std::vector<std::string> kImagePatterns = {
    "SIGNATURE - *.bmp", "LETTERHEAD - *.bmp", "TITLEPAGE - *.bmp", "SAB - *.bmp", "QR - *.bmp",
    "SIGNATURE - *.jpg", "LETTERHEAD - *.jpg", "TITLEPAGE - *.jpg", "SAB - *.jpg", "QR - *.jpg"};
const char* const kImageArchive = "QVSQimages.zip";
const char* const kAttachmentPattern = "QVSQ-*.QVB";

std::vector<std::string> gatheredPatterns() {
  std::vector<std::string> patterns = kImagePatterns;
  // The image archive needs its own entry, because its name has no hyphen after "QVSQ" and
  // "QVSQ-*.zip" would miss it.
  patterns.insert(patterns.end(), {kImageArchive, "QVSQ-*.zip", kAttachmentPattern});
  return patterns;
}

bool isFolder(const std::string& folder) {
  // The error code form makes a missing or unreadable folder answer false instead of throwing.
  std::error_code ec;
  return !folder.empty() && fs::is_directory(folder, ec);
}

// The regular files of a folder whose names fit a pattern, in name order.
std::vector<std::string> filesLike(const std::string& folder, const std::string& pattern) {
  // The names are collected and sorted before any caller acts on them, so files can be moved or
  // removed in a loop over the result without disturbing the directory walk. A folder that cannot
  // be opened gives an empty list.
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code statusError;
    // symlink_status looks at the entry itself, so a link to a regular file is not taken for one.
    if (fs::is_regular_file(it->symlink_status(statusError)) && zip::matches(name, pattern)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void removeFile(const std::string& path) {
  std::error_code ignored;
  // Applies the same test as filesLike: links, folders and missing files are left alone.
  if (fs::is_regular_file(fs::symlink_status(path, ignored))) files::fileSystem().remove(path);
}

bool makeImagesFolder() {
  std::error_code ec;
  if (isFolder(IMAGEDISK())) return true;
  fs::create_directories(IMAGEDISK(), ec);
  // The folder is tested again after creation, so success means it is really there. Callers come
  // here only after finding something to store, which keeps an empty images folder from being
  // created for nothing.
  if (!ec && isFolder(IMAGEDISK())) return true;
  char number[16];
  std::snprintf(number, sizeof number, "%10d", ec.value());
  windows::messageBox("Unable to create image directory\r\non " + IMAGEDISK(), std::string("Error ") + number,
                      windows::Buttons::Ok, windows::Icon::Stop);
  return false;
}

// The "images located" page, cleared the first time something is shown on it.
class ImagePage {
 public:
  // Only the first call clears the screen; later headings continue on the same page. The flag set
  // here also tells DESKTOPHOUSEKEEPING whether there is a page to wait on.
  void open(const std::string& heading) {
    if (!shown_) {
      sc::clear(0, 0, sc::maxRow(), sc::maxCol(), sc::parseColour("N/W"));
      sc::setColour("N/W");
    }
    shown_ = true;
    line(heading, 3);
  }
  void line(const std::string& text, int col = 3) {
    // The row stops one above the last, which keeps the bottom row free: with maxRow() at 24,
    // further lines overwrite row 23.
    row_ = std::min(row_ + 1, sc::maxRow() - 1);
    sc::say(row_, col, text, "N/W");
  }
  // Writes at a fixed row and leaves the running row of line() unchanged.
  void at(int row, const std::string& text) { sc::say(row, 3, text, "N/W"); }
  bool shown() const { return shown_; }

 private:
  bool shown_ = false;
  int row_ = 0;
};

// Each image pattern's files on the Desktop into the images folder.
void fileImages(ImagePage& page) {
  for (const std::string& pattern : kImagePatterns) {
    const std::vector<std::string> found = filesLike(CDESKTOP(), pattern);
    if (found.empty() || !makeImagesFolder()) continue;
    if (!page.shown()) page.open("The following images have been located:");
    for (const std::string& name : found) {
      page.line("   " + name, 0);
      // moveFile answers 0 for success; a failure is noted on the page and the loop goes on to the
      // next image.
      if (files::moveFile(CDESKTOP() + name, IMAGEDISK() + name) != 0) page.line("   ... not moved: " + name, 0);
    }
    // A picture sent again as a JPEG replaces the bitmap of its name.
    const std::string& first = found.front();
    if (first.size() > 4 && zip::matches(first, "*.jpg"))
      removeFile(IMAGEDISK() + first.substr(0, first.size() - 4) + ".bmp");
    page.line("   ... " + std::to_string(found.size()) + " file" + (found.size() > 1 ? "s" : "") + " retrieved", 0);
  }
}

bool isImageName(const std::string& name) {
  return std::any_of(kImagePatterns.begin(), kImagePatterns.end(),
                     [&](const std::string& p) { return zip::matches(name, p); });
}
bool isAttachmentName(const std::string& name) { return ATTACHMENTNAME(name).has_value(); }

// Extracts the allowed entries of an archive into a fresh scratch folder and
// moves them into `into`; true when every allowed entry arrived.
bool unpack(const std::string& archive, const std::string& into, bool (*allowed)(const std::string&)) {
  // The scratch folder lies inside the target folder, and the process number in its name keeps two
  // running programs apart. A leftover of the same name is removed first, so only entries of this
  // archive are moved.
  const std::string scratch = into + ".qvunpack-" + std::to_string(::getpid());
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  const zip::Extracted got = zip::extract(archive, scratch, [allowed](const std::string& name) -> zip::Decision {
    if (allowed(name)) return zip::Take{name};
    return zip::Skip{};
  });
  bool whole = got.ok();
  for (const std::string& name : got.files)
    whole = files::moveFile(scratch + "/" + name, into + name) == 0 && whole;
  fs::remove_all(scratch, ignored);
  return whole;
}

void unpackImageArchive(ImagePage& page) {
  const std::string archive = CDESKTOP() + kImageArchive;
  if (filesLike(CDESKTOP(), kImageArchive).empty() || !makeImagesFolder()) return;
  page.open("The following zip file containing images has been located:");
  page.at(3, kImageArchive);
  // The archive is listed first so that one that cannot be read gets its own message, apart from a
  // failure while extracting.
  if (zip::list(archive).error != 0) {
    windows::messageBox(std::string("Unable to open zip file\r\n") + kImageArchive + "\r\nContact " + CCONTACTNAME() +
                            " for help",
                        "Error", windows::Buttons::Ok, windows::Icon::Stop);
    return;
  }
  if (!unpack(archive, IMAGEDISK(), isImageName)) {
    windows::messageBox(std::string("Error extracting file from zip file\r\n") + kImageArchive + "\r\nContact " +
                            CCONTACTNAME() + " for help",
                        "Error", windows::Buttons::Ok, windows::Icon::Stop);
    page.at(5, "Error extracting file(s)");
    return;
  }
  page.at(5, "File(s) Extracted       ");
  // Reached only when unpack reported everything in place. On either failure above, the archive
  // stays on the Desktop and the next run finds it again.
  removeFile(archive);
  page.at(6, "Zip file deleted        ");
}

// Zipped attachments: their attachment archives onto the Desktop.
void unpackZippedAttachments() {
  for (const std::string& name : filesLike(CDESKTOP(), "QVSQ*.zip")) {
    if (zip::matches(name, kImageArchive)) continue;  // left by a failed image extraction
    // An archive that did not unpack whole is kept for another try at the next run.
    if (unpack(CDESKTOP() + name, CDESKTOP(), isAttachmentName)) removeFile(CDESKTOP() + name);
  }
}

// This installation's own attachments dated before today: gone from the
// attachments folder and the Desktop. Own ones of today stay on the Desktop;
// none of ours is imported.
std::vector<std::string> clearOwnAttachments(Date today) {
  std::vector<std::string> others;
  const std::string own = OWNSENDERID();
  for (const std::string& name : filesLike(CDESKTOP(), kAttachmentPattern)) {
    const auto parts = ATTACHMENTNAME(name);
    // A file that fits the loose pattern but not the full name form is neither removed nor
    // imported.
    if (!parts) continue;
    // With no sender id of our own, nothing can be recognised as ours, so each well-formed
    // attachment counts as another sender's and none is removed.
    if (own.empty() || parts->sender != own) {
      others.push_back(name);
      continue;
    }
    if (parts->date < today) {
      // Without this test an empty location would leave the bare file name, a path in the current
      // folder.
      if (!ATTACHLOCATION().empty()) removeFile(ATTACHLOCATION() + name);
      removeFile(CDESKTOP() + name);
    }
  }
  return others;
}

}  // namespace

std::optional<AttachmentName> ATTACHMENTNAME(const std::string& fileName) {
  // Static, so the expression is compiled once. The prefix must be in capitals while the extension
  // may be in either case, and the initials may be absent, which leaves two hyphens together.
  static const std::regex pattern(R"(^QVSQ-([A-Z0-9]{5})-[A-Za-z0-9]{0,6}-([0-9]{8})-[0-9]+\.[Qq][Vv][Bb]$)");
  std::smatch m;
  if (!std::regex_match(fileName, m, pattern)) return std::nullopt;
  const auto date = Date::fromDTOS(m[2].str());
  // Eight digits may still not form a date, so such a name is refused as well.
  if (!date || date->empty()) return std::nullopt;
  return AttachmentName{m[1].str(), *date};
}

std::vector<std::string> DESKTOPHOUSEKEEPING(Date today) {
  // The Desktop is where the later steps work, so without it nothing is touched.
  if (!isFolder(CDESKTOP())) return {};
  for (const std::string& pattern : gatheredPatterns())
    for (const std::string& from : {CDOCUMENTS(), CDOWNLOADS()})
      if (isFolder(from))
        for (const std::string& name : filesLike(from, pattern)) files::moveFile(from + name, CDESKTOP() + name);
  ImagePage page;
  fileImages(page);
  unpackImageArchive(page);
  if (page.shown()) {
    PROMPTTHIS("Operation Complete - Press any key");
    // Keys typed before the prompt are dropped, or one of them could dismiss the page before it is
    // read.
    sc::clearKeys();
    sc::inkey(0, sc::mask::Keyboard | sc::mask::LeftDown);
  }
  // Must come before the own attachments are cleared, since the archives unpacked here are sorted
  // by that step too.
  unpackZippedAttachments();
  return clearOwnAttachments(today);
}

}  // namespace qv
