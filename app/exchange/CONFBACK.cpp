/*
 * Packs the settings tables and the images into one dated ZIP, and merges chosen parts of such a
 * ZIP back into the live tables. A backup builds the archive inside the settings folder, compares
 * its size with the free space on the external drive, copies it out and then prunes old archives.
 * A restore picks an archive by date and extracts it to a scratch folder. It then asks which items
 * to take through one callback and reports on them through another, so RESTORECONFIG itself draws
 * nothing. The table of restore items ties each ConfigItem to its screen row, file and key fields,
 * and both the merge and the screen index it by the enum value.
 */
#include "app/exchange/CONFBACK.h"

#include <algorithm>
#include <filesystem>
#include <variant>

#include "app/exchange/BACKFILE.h"
#include "app/jobs/JOBUI.h"
#include "app/products/YIELDS.h"
#include "app/settings/COLOUR.h"
#include "app/settings/DEFAULTS.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TRAPKEY.h"
#include "app/toolkit/USERDIRS.h"
#include "app/toolkit/YESNOGET.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/zip/zip.h"

namespace qv {
namespace tb = qv::tables;
namespace fs = std::filesystem;

namespace {

// Serves both directions: CONFIGFILES packs what matches here, and the restore's extraction filter
// accepts no other images. A pattern removed from this list is neither saved nor taken from older
// archives.
const char* const kImagePatterns[] = {"LETTERHEAD - *.bmp", "LETTERHEAD - *.jpg", "TITLEPAGE - *.bmp",
                                      "TITLEPAGE - *.jpg",  "SIGNATURE - *.bmp",  "SIGNATURE - *.jpg",
                                      "SAB - *.bmp",        "SAB - *.jpg",        "QR - *.bmp",
                                      "QR - *.jpg"};
// Must stay in upper case, because RESTORECONFIG compares the upper-cased archive name with these.
// A match is extracted under the spelling given here, which is the one kItems looks for
// afterwards.
const char* const kTables[] = {"DEFAULTS.DAT", "SCREEN.COL", "GROUMAST.NO1", "GROUMAST.NO2", "INVOICE.DAT", "YIELDS.DAT"};

// The fields of the defaults record that belong to the installation.
const std::vector<std::string> kNeverRestored = {
    "PROGDRVE",  "PROGPATH",  "DATADRVE",  "DATAPATH",  "BACKDRVE",   "BACKPATH",   "NAMELINE1", "NAMELINE2",
    "NAM2LINE1", "NAM2LINE2", "NAM3LINE1", "NAM3LINE2", "NAM4LINE1",  "NAM4LINE2",  "NAMELOLD1", "NAMELOLD2",
    "PRINTERREP", "PRINTERSTK", "PROTECTED", "USER1",    "USER2",     "USER3",      "WINWIDTH",  "WINHEIGHT",
    "VERSION",   "QVVERSION"};
// These are blanked in the archived copy and also stand in kNeverRestored. Without the second
// entry a merge would write the blanks over the current password.
const char* const kPasswordFields[] = {"PROTECTED", "USER1", "USER2", "USER3"};

// What the restore needs to know about one item. An empty key means the table is treated as a
// single record, so the merge goes into its first undeleted record.
struct ItemInfo {
  int row;
  const char* label;
  const char* hint;
  const char* file;  // nullptr for the images
  std::vector<std::string> key;
};
// Indexed by the ConfigItem value, so the entries must keep the order of the enum. An entry out of
// place would merge one table under another item's answer.
const ItemInfo kItems[kConfigItems] = {
    {9, "Default Settings", "Restore Default Settings", "DEFAULTS.DAT", {}},
    {10, "Screen Colours", "Restore Screen Colours", "SCREEN.COL", {"COLOURNAME"}},
    {11, "Letterhead & Invoice Layouts", "Restore Invoice Layouts", "INVOICE.DAT", {"INVNAME"}},
    {12, "Letterhead, Title Page and Signature Images", "Restore Images", nullptr, {}},
    {13, "Default Liquor Category Settings", "Restore Liquor Category Settings", "GROUMAST.NO1", {"GROUP"}},
    {14, "Default Food Category Settings", "Restore Food Category Settings", "GROUMAST.NO2", {"GROUP"}},
    {15, "Default Yield/Quantity per Barrel Settings", "Restore Yield/Quantity per Barrel Settings", "YIELDS.DAT",
     {"GROUP", "SIZE"}}};

bool isImage(const std::string& name) {
  for (const char* p : kImagePatterns)
    if (zip::matches(name, p)) return true;
  return false;
}

// A folder that cannot be opened gives an empty list, because the error goes to ec. The link test
// is needed as well as the regular-file test, since is_regular_file follows links. Sorting makes
// the result independent of the directory's own order.
std::vector<std::string> filesMatching(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(ec) && !entry.is_symlink(ec) && zip::matches(name, pattern)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Removes a scratch folder on every way out.
struct ScratchFolder {
  fs::path path;
  // Clears leftovers of a run that was cut short, so old files cannot mix with new ones. It does
  // not create the folder.
  explicit ScratchFolder(fs::path p) : path(std::move(p)) { clear(); }
  ~ScratchFolder() { clear(); }
  void clear() const {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// A copy of DEFAULTS.DAT with the password fields blank, in `folder`.
bool defaultsWithoutPassword(const std::string& folder, std::string* copy) {
  *copy = folder + "DEFAULTS.DAT";
  // The blanking works on this copy, so the live table is not opened here.
  if (files::copyFile(DEFAULTSFILE(), *copy).error != 0) return false;
  const QuietTableErrors quiet;
  const tb::AreaGuard keep;
  tb::SELECT(0);
  if (!tb::USE(*copy, "CONFDEFA")) return false;
  bool ok = true;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    for (const char* name : kPasswordFields) {
      // Position 0 means this table has no such field, which leaves nothing to blank.
      const int pos = tb::FIELDPOS(name);
      if (pos == 0) continue;
      ok = ok && (tb::FIELDTYPE(pos) == tb::FieldType::Logical ? tb::FIELDPUT(pos, false) : tb::FIELDPUT(pos, ""));
    }
  // COMMIT stands on the left so that it runs even after a failed write. The caller refuses to
  // pack the file when this returns false.
  ok = tb::COMMIT() && ok;
  tb::CLOSE();
  return ok;
}

// A field value read from one table, written to another of the same type.
using Value = std::variant<std::string, double, bool, Date>;
// The field's type decides which alternative the variant holds, and types not named here are read
// as text. The value comes from the currently selected table.
Value readValue(int pos) {
  switch (tb::FIELDTYPE(pos)) {
    case tb::FieldType::Numeric: return tb::FIELDN(pos);
    case tb::FieldType::Logical: return tb::FIELDL(pos);
    case tb::FieldType::Date: return tb::FIELDD(pos);
    default: return tb::FIELDC(pos);
  }
}
// The type held in the variant picks the FIELDPUT overload. The caller therefore has to know that
// the target field has the same type as the one read.
bool writeValue(int pos, const Value& v) {
  return std::visit([pos](const auto& x) { return tb::FIELDPUT(pos, x); }, v);
}

// A field's value held apart from its table, so it can be carried across while the other work area
// is selected.
struct Field {
  std::string name;
  tb::FieldType type;
  Value value;
};

// Reads the currently selected area, so select the table first. Trimming lets fields of different
// widths compare equal, and the separator keeps neighbouring values apart: "AB" with "C" gives
// "AB\x01C\x01", whereas "A" with "BC" gives "A\x01BC\x01".
std::string keyOf(const std::vector<std::string>& keyFields) {
  std::string key;
  for (const auto& f : keyFields) key += trim(tb::FIELDC(f)) + '\x01';
  return key;
}

void say(int row, int col, const std::string& text, int slot = 8) { screen::say(row, col, text, CCOLOUR(slot)); }
void centred(int row, const std::string& text, int slot) { say(row, 0, centre(text, MAXCOL() + 1), slot); }

// Keys typed while the work was running are dropped first, otherwise one of them would dismiss the
// closing message at once. Without a user it returns straight away.
void waitForKey() {
  if (!jobui::INTERACTIVE()) return;
  screen::clearKeys();
  TRAPKEY();
}

std::string settingsBackupFolder() { return BACKDISK() + "Settings/"; }

bool makeFolder(const std::string& folder, int* error) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  *error = ec.value();
  // Success is judged by ec, because create_directories also returns false when it simply had
  // nothing to create.
  return !ec;
}

// Creates the external backup folder and its "Settings" folder, saying so when
// it cannot; the caller goes on.
void makeBackupFolders() {
  int e = 0;
  if (!makeFolder(BACKDISK(), &e))
    jobui::ERRORBOX("Unable to create backup directory on\r\nExternal Media (Drive " + DRIVENAME() + ")",
                    ERRORTITLE(e));
  else if (!makeFolder(settingsBackupFolder(), &e))
    jobui::ERRORBOX("Unable to create settings backup directory on\r\nExternal Media (Drive " + DRIVENAME() + ")",
                    ERRORTITLE(e));
}

bool restoreImages(const fs::path& scratch) {
  const std::string images = IMAGEDISK();
  int e = 0;
  if (!makeFolder(images, &e)) return false;
  bool ok = true;
  // The .bmp files go first. Where the scratch folder holds both forms of one name, the .jpg pass
  // then removes the .bmp again.
  for (const char* extension : {".bmp", ".jpg"})
    for (const auto& name : filesMatching(scratch.string(), std::string("*") + extension)) {
      // The copy stands on the left of &&, so one failure is remembered but the remaining images
      // are still copied.
      ok = files::copyFile((scratch / name).string(), images + name).ok() && ok;
      if (std::string(extension) == ".jpg") {
        std::error_code ec;
        // Swaps the four-character extension: "LETTERHEAD - A.jpg" takes away "LETTERHEAD -
        // A.bmp".
        fs::remove(images + name.substr(0, name.size() - 4) + ".bmp", ec);
      }
    }
  return ok;
}

}  // namespace

// ---------------------------------------------------------------- names

std::string CONFIGARCHIVENAME(Date day) { return "ConfigBackup " + day.dtos() + ".zip"; }

// The length 25 is 13 for "ConfigBackup ", 8 for the date and 4 for ".zip". That makes the substr
// below always in range.
std::optional<Date> CONFIGARCHIVEDATE(std::string_view name) {
  if (name.size() != 25 || !zip::matches(std::string(name), "ConfigBackup ????????.zip")) return std::nullopt;
  const std::string_view digits = name.substr(13, 8);
  // The question marks of the pattern accept any character, so the digits need their own test.
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const auto date = Date::fromDTOS(digits);
  if (!date || date->empty()) return std::nullopt;
  return date;
}

// The wide pattern only gathers candidates; CONFIGARCHIVEDATE decides. Every name returned
// therefore has a readable date, and RESTORECONF relies on that when it dereferences the date
// without a test.
std::vector<std::string> CONFIGARCHIVES(const std::string& folder) {
  std::vector<std::pair<Date, std::string>> dated;
  for (const auto& name : filesMatching(folder, "ConfigBackup *.zip"))
    if (const auto d = CONFIGARCHIVEDATE(name)) dated.push_back({*d, name});
  std::sort(dated.begin(), dated.end());
  std::vector<std::string> names;
  for (auto& [d, name] : dated) names.push_back(std::move(name));
  return names;
}

void KEEPNEWESTCONFIGS(const std::string& folder, std::size_t keep) {
  const auto names = CONFIGARCHIVES(folder);
  std::error_code ec;
  // The addition avoids an unsigned wrap when there are fewer archives than `keep`. With five
  // archives and keep 3, indexes 0 and 1 go, the two oldest; with two archives none go.
  for (std::size_t i = 0; i + keep < names.size(); ++i) fs::remove(fs::path(folder) / names[i], ec);
}

// ---------------------------------------------------------------- the backup

std::vector<std::string> CONFIGFILES() {
  std::vector<std::string> paths;
  for (const char* pattern : kImagePatterns)
    for (const auto& name : filesMatching(IMAGEDISK(), pattern)) paths.push_back(IMAGEDISK() + name);
  std::error_code ec;
  for (const char* table : kTables)
    if (fs::is_regular_file(SETTINGS() + table, ec) && !fs::is_symlink(SETTINGS() + table, ec))
      paths.push_back(SETTINGS() + table);
  return paths;
}

// Builds the archive file by file and stops at the first error. The caller has to remove a partly
// written archive, as BACKUPCONF does.
int WRITECONFIGARCHIVE(const std::string& archive, std::string* why) {
  const ScratchFolder scratch(SETTINGS() + "QVCONFIG_BACKUP");
  std::error_code ec;
  fs::create_directory(scratch.path, ec);
  zip::Writer writer;
  // Passes the error code through while filling in `why`. BACKUPCONF chooses its message by
  // whether the text starts with "add", so keep these prefixes; a failed close counts as "add"
  // too.
  const auto failed = [&](int r, const std::string& what) {
    if (why) *why = what;
    return r;
  };
  if (const int r = writer.create(archive); r != 0) return failed(r, "create: " + writer.errorText());
  for (const auto& path : CONFIGFILES()) {
    std::string source = path;
    const std::string name = fs::path(path).filename().string();
    // The blanked copy takes the place of the live file but is stored under the same name. If it
    // cannot be made, the whole backup fails rather than pack the password.
    if (name == "DEFAULTS.DAT" && !defaultsWithoutPassword(scratch.path.string() + "/", &source))
      return failed(zip::kSystem, "add DEFAULTS.DAT");
    // Entries are stored by bare file name, without a folder, because the restore compares the
    // entry names directly with the table names and image patterns.
    if (const int r = writer.add(source, name); r != 0) return failed(r, "add " + name + ": " + writer.errorText());
  }
  if (const int r = writer.close(); r != 0) return failed(r, "add: " + writer.errorText());
  return 0;
}

void BACKUPCONF() {
  COPYRIGHTNOTICE();
  HEADING("Configuration Backup");
  centred(5, "This facility will save a copy of the following", 9);
  centred(6, "to your selected External Media Device:", 9);
  int row = 8;
  for (const char* line : {"Your current Default Settings", "Your current Screen Colours",
                           "Your current Letterhead & Invoice Layouts", "Letterhead, Title Page and Signature Images",
                           "Your current Default Liquor Category Settings",
                           "Your current Default Food Category Settings",
                           "Your current Default Yield/Quantity per Barrel Settings"})
    centred(row++, line, 8);
  row = 18;
  for (const char* line : {"If you change your computer or have to start afresh on this",
                           "computer, this backup can be restored to help speed up the",
                           "process of getting you back to normal once again. It can also",
                           "be used to synchronise settings between multiple computers."})
    centred(row++, line, 9);
  centred(24, "Ensure External Backup Media is inserted.", 9);
  PROMPTTHIS("Press any key or [Esc] to cancel");
  // A run without a user goes straight on; otherwise [Esc] or the right mouse button cancels
  // before anything is created.
  if (jobui::INTERACTIVE()) {
    const int k = TRAPKEY();
    if (k == screen::key::Esc || k == screen::key::RightDown) return CLEARBELOW();
  }
  CLEARBELOW();
  jobui::WAITPROMPT("X");
  if (!DISKCONTINUE()) return;
  makeBackupFolders();

  PopupBox box(8, 21, 20, 78);
  SHOWPROGRESS(10, "Checking Files to Backup");
  SHOWPROGRESS(true);
  SHOWPROGRESS(11, "Creating Compressed File");
  // The name holds the day alone, so a second backup on the same date has the same target file.
  // The system date steps in when the program's date is empty.
  const std::string name = CONFIGARCHIVENAME(TODAYSDATE().empty() ? Date::today() : TODAYSDATE());
  const std::string scratch = SETTINGS() + name;
  // Deletes the local archive on each return below, including those after an error.
  struct RemoveScratch {
    std::string path;
    ~RemoveScratch() {
      std::error_code ec;
      fs::remove(path, ec);
    }
  } removeScratch{scratch};
  std::string why;
  if (const int r = WRITECONFIGARCHIVE(scratch, &why); r != 0) {
    SHOWPROGRESS(false);
    jobui::ERRORBOX(std::string(why.rfind("add", 0) == 0 ? "UNABLE TO ADD FILES TO BACKUP" : "UNABLE TO CREATE BACKUP FILE") +
                    "\r\n" + why + "\r\n\r\nTry backup procedure again or contact " + CCONTACTNAME());
    return;
  }
  SHOWPROGRESS(true);

  const std::string target = settingsBackupFolder() + name;
  const windows::DriveState drive = windows::driveState(BACKUPDRIVE().empty() ? BACKDISK() : BACKUPDRIVE());
  std::error_code ec;
  // A missing file counts as 0 bytes, so the first backup of a day needs room for the whole
  // archive.
  const auto size = [&ec](const std::string& path) -> std::uint64_t {
    const auto n = fs::file_size(path, ec);
    return ec ? 0 : n;
  };
  const std::uint64_t ours = size(scratch), theirs = size(target);
  // Counts just the growth over the archive of the same name: 500K against an existing 450K needs
  // 50K. The comparison guards the unsigned subtraction, so a smaller archive needs 0.
  const std::uint64_t needed = ours > theirs ? ours - theirs : 0;
  SHOWPROGRESS(13, "Available Backup Space         : " + std::to_string(drive.free / 1024) + "K");
  SHOWPROGRESS(14, "Disk Space required for Backup : " + std::to_string(needed / 1024) + "K");
  if (drive.free < needed) {
    jobui::ERRORBOX("Insufficient space on backup media\r\nBACKUP PROCEDURE CANCELLED");
    return;
  }
  SHOWPROGRESS(16, "Copying Compressed File to External Media");
  if (COPYFILE(scratch, target) != 0) {
    SHOWPROGRESS(false);
    jobui::ERRORBOX("Unable to copy compressed file\r\nto External Media (Drive " + DRIVENAME() + ")\r\n" +
                        SYSTEMERRORTEXT(LASTCOPYERROR()),
                    ERRORTITLE(LASTCOPYERROR()));
    return;
  }
  SHOWPROGRESS(true);
  // Pruning waits until the copy has succeeded, so a failed copy costs no older archive.
  KEEPNEWESTCONFIGS(settingsBackupFolder());
  say(18, 28, "       FINISHED!           ");
  BLIP();
  PROMPTTHIS("BACKUP COMPLETE   Press any key");
  waitForKey();
  CLEARBELOW();
}

// ---------------------------------------------------------------- the restore

bool MERGESETTINGSTABLE(const std::string& from, const std::string& into, const std::vector<std::string>& keyFields,
                        const std::vector<std::string>& never) {
  // Two work areas are open at once and field calls act on the selected one, so each step below
  // depends on which area was selected last.
  const QuietTableErrors quiet;
  const tb::AreaGuard keep;
  const int source = tb::SELECT(0);
  if (!tb::USE(from, "CONFFROM")) return false;
  const int target = tb::SELECT(0);
  // The first table is already open here and has to be closed before giving up.
  if (!tb::USE(into, "CONFINTO")) {
    tb::SELECT(source);
    tb::CLOSE();
    return false;
  }
  const auto closeBoth = [&] {
    tb::SELECT(target);
    tb::CLOSE();
    tb::SELECT(source);
    tb::CLOSE();
  };
  // The target is still selected from its USE, so this loop checks its key fields; the next one
  // checks the source's. The comma closes both tables before false is returned.
  for (const auto& k : keyFields)
    if (!tb::FIELDEXISTS(k)) return closeBoth(), false;
  tb::SELECT(source);
  for (const auto& k : keyFields)
    if (!tb::FIELDEXISTS(k)) return closeBoth(), false;

  bool ok = true;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    if (tb::DELETED()) continue;
    const std::string key = keyOf(keyFields);
    // Everything needed from the source record is read now, because the target is about to be
    // selected. Fields are remembered by name, as their positions may differ between the two
    // tables.
    std::vector<Field> fields;
    for (int pos = 1; pos <= tb::FCOUNT(); ++pos) {
      const std::string name = tb::FIELDNAME(pos);
      if (std::find(keyFields.begin(), keyFields.end(), name) != keyFields.end()) continue;
      if (std::find(never.begin(), never.end(), name) != never.end()) continue;
      fields.push_back({name, tb::FIELDTYPE(pos), readValue(pos)});
    }
    // Key values are kept apart, since they are written only when a record is appended. An
    // existing record matched on them already.
    std::vector<Field> keys;
    for (const auto& k : keyFields) keys.push_back({k, tb::FIELDTYPE(tb::FIELDPOS(k)), readValue(tb::FIELDPOS(k))});

    tb::SELECT(target);
    int match = 0;
    // Scans from the top for each source record, so records appended earlier in this run are found
    // too. Two source records with one key therefore end in one target record, with the later
    // values on top.
    for (tb::GOTOP(); !tb::ISEOF() && match == 0; tb::SKIP())
      if (!tb::DELETED() && (keyFields.empty() || keyOf(keyFields) == key)) match = tb::RECNO();
    const bool found = match != 0;
    // The loop's SKIP has run once more after the match, so the pointer stands one record too far
    // and must be set back.
    if (found) tb::GOTO(match);
    if (!found) {
      ok = tb::APPENDBLANK() && ok;
      for (const auto& k : keys) ok = writeValue(tb::FIELDPOS(k.name), k.value) && ok;
    }
    for (const auto& f : fields) {
      const int pos = tb::FIELDPOS(f.name);
      // A field that changed type between versions keeps the current value.
      if (pos == 0 || tb::FIELDTYPE(pos) != f.type) continue;
      writeValue(pos, f.value);  // a value too wide for this version's field keeps the current one
    }
    // The outer loop's SKIP and ISEOF act on the selected area. Without this they would step
    // through the target instead.
    tb::SELECT(source);
  }
  tb::SELECT(target);
  ok = tb::COMMIT() && ok;
  closeBoth();
  return ok && !quiet.raised();
}

ConfigRestore RESTORECONFIG(const std::string& archive, const ConfigChooser& choose,
                            const std::function<void(ConfigItem, const std::string&)>& progress) {
  ConfigRestore result;
  const ScratchFolder scratch(SETTINGS() + "QVCONFIG_RESTORE");
  // Picks the entries to unpack: tables get their fixed spelling from kTables, images keep their
  // own name, and the rest are skipped.
  const zip::Extracted got = zip::extract(archive, scratch.path.string(), [](const std::string& name) -> zip::Decision {
    for (const char* table : kTables)
      if (upperAscii(name) == table) return zip::Take{table};
    if (isImage(name)) return zip::Take{name};
    return zip::Skip{};
  });
  // Returns before `choose` is called, so no live table has been touched when `error` is set.
  if (!got.ok()) {
    result.error = got.errorText();
    return result;
  }
  for (const auto& name : got.files) {
    const std::string up = upperAscii(name);
    if (up.rfind("LETTERHEAD", 0) == 0 || up.rfind("TITLEPAGE", 0) == 0 || up.rfind("SIGNATURE", 0) == 0)
      result.hadImages = true;
  }
  const auto chosen = choose(result.hadImages);
  // On nullopt every item stays Skipped and `error` stays empty.
  if (!chosen) return result;
  const auto note = [&](ConfigItem item, const std::string& text) {
    if (progress) progress(item, text);
  };
  const auto extracted = [&](const char* file) { return fs::exists(scratch.path / file); };
  for (int i = 0; i < kConfigItems; ++i) {
    const auto item = static_cast<ConfigItem>(i);
    const ItemInfo& info = kItems[i];
    // The vector is indexed without a check, so `choose` must return at least kConfigItems
    // answers. One item failing or missing does not stop the others.
    if (!(*chosen)[static_cast<std::size_t>(i)]) continue;
    bool ok = false;
    if (item == ConfigItem::Images) {
      if (!result.hadImages) {
        result.items[static_cast<std::size_t>(i)] = ItemOutcome::NotFound;
        continue;
      }
      note(item, "Copying");
      ok = restoreImages(scratch.path);
    } else {
      if (!extracted(info.file)) {
        result.items[static_cast<std::size_t>(i)] = ItemOutcome::NotFound;
        note(item, "Not Found");
        continue;
      }
      note(item, "Reading");
      const std::string current = SETTINGS() + info.file;
      note(item, "Writing");
      std::error_code ec;
      if (!fs::exists(current, ec))  // nothing to merge into: the backup's table is taken whole
        ok = files::copyFile((scratch.path / info.file).string(), current).ok();
      else
        ok = MERGESETTINGSTABLE((scratch.path / info.file).string(), current, info.key,
                                item == ConfigItem::Defaults ? kNeverRestored : std::vector<std::string>{});
      // If the index cannot be rebuilt the item is reported as Failed, although its records are
      // already merged.
      if (ok && item == ConfigItem::Yields) {
        ok = OPENYIELDS();  // rebuilds YIELDS.NTX
        CLOSEYIELDS();
      }
    }
    result.items[static_cast<std::size_t>(i)] = ok ? ItemOutcome::Done : ItemOutcome::Failed;
    // Padded to seven characters so the text fully covers "Writing" or "Copying" on the screen.
    // RESTORECONF recognises success by the leading "Done".
    note(item, ok ? "Done   " : "Failed ");
  }
  return result;
}

void RESTORECONF() {
  COPYRIGHTNOTICE();
  HEADING("Configuration Restore");
  jobui::WAITPROMPT("X");
  if (!DISKCONTINUE()) return;
  makeBackupFolders();
  const auto archives = CONFIGARCHIVES(settingsBackupFolder());
  if (archives.empty()) {
    jobui::ERRORBOX("No backups found on\r\nExternal Media (Drive " + DRIVENAME() + ")", ERRORTITLE(2));
    return;
  }
  // The list runs oldest first, so this is the newest. A single archive is taken without asking,
  // and the empty case has to be handled before the subtraction.
  std::size_t pick = archives.size() - 1;
  if (archives.size() > 1) {
    PopupBox box(10, 20, 14, 67);
    std::vector<std::string> dates;
    // Dates and archives share one order, so the index of the chosen date is also the index of its
    // archive.
    for (const auto& name : archives) dates.push_back(CONFIGARCHIVEDATE(name)->dmy());
    const std::string label = "Select Backup Date to Restore ";
    say(12, 25, label);
    screen::setPos(12, 25 + static_cast<int>(label.size()));
    std::string chosen = dates.back();
    std::vector<forms::Field> fields;
    fields.push_back(CHOICEGETNEW(forms::bind(chosen), "Choice", dates, {}, {}, "Select Backup Date to Restore"));
    if (forms::read(fields, {}).exit == forms::Exit::Escape) return;
    pick = static_cast<std::size_t>(std::find(dates.begin(), dates.end(), trim(chosen)) - dates.begin());
    // A text that is not in the list yields an index equal to the size, and the restore ends
    // there.
    if (pick >= dates.size()) return;
  }
  CLEARBELOW();
  jobui::WAITPROMPT("X - Extracting Files");
  const std::string archive = settingsBackupFolder() + archives[pick];
  // Set by the progress callback when an item reports "Done", and read after the restore to decide
  // what to reload.
  bool mergedDefaults = false, mergedColours = false;
  const ConfigRestore r = RESTORECONFIG(
      archive,
      [&](bool hadImages) -> std::optional<std::vector<bool>> {
        say(5, 11, "                      Backup Dated " + CONFIGARCHIVEDATE(archives[pick])->dmy());
        say(7, 11, "    Select the item(s) you wish to restore:");
        // One answer for each item, including images that are shown as N/A and stay "No ", so
        // positions keep matching ConfigItem. The vector is full-sized before the fields bind to
        // its elements, so they do not move.
        std::vector<std::string> answers(kConfigItems, "No ");
        std::vector<forms::Field> fields;
        for (int i = 0; i < kConfigItems; ++i) {
          const ItemInfo& info = kItems[i];
          // Aligns the labels on the right: "Default Settings" has 16 characters, starts at column
          // 38 and ends at 53, leaving a blank before the answer at 55.
          say(info.row, 54 - static_cast<int>(std::string(info.label).size()), info.label);
          if (static_cast<ConfigItem>(i) == ConfigItem::Images && !hadImages) {
            say(info.row, 55, "N/A");
            continue;
          }
          screen::setPos(info.row, 55);
          fields.push_back(YESNOGETNEW(forms::bind(answers[static_cast<std::size_t>(i)]), info.label, {}, info.hint));
        }
        if (forms::read(fields, PROMPTOPTIONS()).exit == forms::Exit::Escape) return std::nullopt;
        std::vector<bool> chosen;
        for (const auto& a : answers) chosen.push_back(a == "Yes");
        jobui::WAITPROMPT("X - Restoring Files");
        return chosen;
      },
      [&](ConfigItem item, const std::string& text) {
        say(kItems[static_cast<int>(item)].row, 55, text);
        if (text.rfind("Done", 0) == 0) {
          mergedDefaults = mergedDefaults || item == ConfigItem::Defaults;
          mergedColours = mergedColours || item == ConfigItem::Colours;
        }
      });
  if (!r.error.empty()) {
    jobui::ERRORBOX("Could not extract compressed files\r\n" + r.error + "\r\nTry restore procedure again or contact " +
                    CCONTACTNAME());
    return;
  }
  tb::CLOSEALL();
  if (mergedDefaults) LOADDEFAULTS();
  BLIP();
  PROMPTTHIS("RESTORE COMPLETE   Press any key");
  waitForKey();
  // The merged colours are loaded after the key press, so the closing message is read in the
  // colours the screen was drawn with.
  if (mergedColours) {
    OBTAINCOLOUR();
    BORDERS();
  }
  CLEARBELOW();
}

}  // namespace qv
