/*
 * Backs up a house or a master code: its files are packed into one archive in the data folder,
 * which is read back and then copied to the external drive, the hard disk and the cloud queue, in
 * that order. A Backup object carries the code, the house's facts and the archive's path through
 * these steps, and removes the scratch archive when it goes. The order matters: the house's
 * closing date is part of the archive's name, and the cloud step takes master files from the hard
 * disk folder. HARDDISKBACKUP does the hard disk part alone and answers with a text, and the
 * catalogue functions write and read the small table that describes a house in its backup folder.
 */
#include "app/exchange/BACKJOB.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "app/exchange/BACKFILE.h"
#include "app/exchange/MASTUPD.h"
#include "app/exchange/UPLOADFTP.h"
#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TRAPKEY.h"
#include "app/toolkit/USERDIRS.h"
#include "fields/HOUSMSTR.h"
#include "platform/error/error.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/zip/zip.h"

namespace qv {
namespace tb = qv::tables;
namespace hous = qv::fields::hous;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> dataFilesMatching(const std::string& pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(DATADISK(), ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    if (zip::matches(name, pattern)) names.push_back(name);
  }
  // Directory order is arbitrary; sorting gives an archive the same order of entries each time.
  std::sort(names.begin(), names.end());
  return names;
}

// Makes a folder when missing; 0 or the system error.
int makeFolder(const std::string& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return 0;
  fs::create_directories(folder, ec);
  return ec ? ec.value() : 0;
}

// The master files a house links and copies beside its archives: the product
// master's three (judged by its PRODFILE), else the description master's two.
struct MasterFiles {
  std::vector<std::string> names;
  // Empty when the house has no usable master, which makes copyMasterExtras do nothing.
  std::string judge;  // the file whose time decides
};
// A valid product master wins even when a description master is set too. The description code
// comes without its "MA": "3" gives "DESCFILE.MA3" and "DESCINDX.MA3".
MasterFiles linkedMasterFiles(const std::string& prodMaster, const std::string& descMaster) {
  if (!prodMaster.empty() && MASTERCODEOK(prodMaster))
    return {{"MASTFILE." + prodMaster, "PRODFILE." + prodMaster, "PRODINDX." + prodMaster}, "PRODFILE." + prodMaster};
  if (!descMaster.empty() && DESCMASTEROK("MA" + descMaster))
    return {{"DESCFILE.MA" + descMaster, "DESCINDX.MA" + descMaster}, "DESCFILE.MA" + descMaster};
  return {};
}

// Copies the linked master files into a house folder when the data folder's
// are newer than the folder's copies (or the folder has none).
void copyMasterExtras(const MasterFiles& masters, const std::string& folder) {
  if (masters.judge.empty() || !DATAEXISTS(masters.judge)) return;
  // One file decides for the whole set, so data and index files are renewed together. Equal times
  // copy nothing; a folder without the judge file counts as older and gets the set.
  if (NEWERWINS(DATAPATH(masters.judge), folder + masters.judge) <= 0) return;
  for (const auto& name : masters.names)
    if (DATAEXISTS(name)) COPYFILE(DATAPATH(name), folder + name);
}

struct HouseFacts {
  std::string prodMaster, descMaster;
  Date closing;
};

// The backup's screen and its steps. Each step answers false when the backup
// ends there; `failed` says whether it ends as not completed.
class Backup {
 public:
  explicit Backup(std::string code, bool master) : code_(std::move(code)), master_(master) {}
  // Runs on every way out of a backup. `archive_` is set before writing starts, so a half-written
  // archive goes too.
  ~Backup() {
    std::error_code ec;
    if (!archive_.empty()) fs::remove(archive_, ec);  // the data folder's archive is only a scratch copy
  }
  bool run();

 private:
  bool readHouse();
  bool makeArchive();
  bool toExternal();
  bool toHardDisk();
  bool toCloud();
  void finish(bool complete);

  int c() const { return MAXCOL() / 2; }
  // For a house this needs `facts_.closing`, so it may be called only after readHouse has
  // succeeded.
  std::string name() const { return master_ ? MASTERARCHIVENAME(code_) : JOBARCHIVENAME(code_, facts_.closing); }

  std::string code_;
  bool master_;
  // Stays empty for a master backup, as does `masters_`, because run then skips readHouse.
  HouseFacts facts_;
  MasterFiles masters_;
  std::string archive_;  // in the data folder
};

bool Backup::run() {
  jobui::WAITPROMPT("X");
  PopupBox box(7, c() - 23, 21, c() + 24);
  tb::CLOSEALL();
  if (!DISKCONTINUE()) return false;
  // A failure of either folder is reported but does not end the run; the later steps end it if
  // they cannot do their work.
  if (const int e = makeFolder(DATADISK()); e != 0)
    jobui::ERRORBOX("Unable to create data directory on\r\n" + APPDATA() + "/", ERRORTITLE(e));
  if (const int e = makeFolder(BACKDISK()); e != 0)
    jobui::ERRORBOX("Unable to create backup directory on\r\nExternal Media (Drive " + DRIVENAME() + ")", ERRORTITLE(e));
  if ((!master_ && !readHouse()) || !makeArchive()) {
    finish(false);
    return false;
  }
  if (!toExternal() || !toHardDisk()) return false;  // these end at once, with their own message
  // False only when the archive could not be put in the queue. No cloud set up, or an upload still
  // waiting, counts as success, and a house then goes on to MASTERUPDATE.
  const bool queued = toCloud();
  if (!queued)
    jobui::ERRORBOX("BACKUP NOT DONE OR INCOMPLETE\r\n\r\nTry backup procedure again or contact " + CCONTACTNAME());
  else if (!master_)
    MASTERUPDATE(code_);
  finish(queued);
  return queued;
}

bool Backup::readHouse() {
  SHOWPROGRESS(9, "Checking House Details");
  tb::AreaGuard keep;
  const tb::OlderLayouts older;  // a house record is read before any upgrade
  if (!FILEOPEN(code_, 7)) {
    SHOWPROGRESS(false);
    jobui::ERRORBOX("The house record of House " + code_ + " cannot be read");
    return false;
  }
  // The fields are copied out while the record is open, as they cannot be read after CLOSE.
  facts_.prodMaster = trim(tb::FIELDC(hous::PRODMAST));
  facts_.descMaster = trim(tb::FIELDC(hous::DESCMAST));
  facts_.closing = CLOSINGDATE();
  HOUSELOC(code_, trim(tb::FIELDC(hous::NAME)), trim(tb::FIELDC(hous::LOCATION)));
  tb::CLOSE();
  masters_ = linkedMasterFiles(facts_.prodMaster, facts_.descMaster);
  // The archive is named by the closing date, so without one there is no name to back up under.
  if (facts_.closing.empty()) {
    SHOWPROGRESS(false);
    jobui::ERRORBOX("House " + code_ + " has no stock date: it cannot be backed up");
    return false;
  }
  SHOWPROGRESS(true);
  return true;
}

bool Backup::makeArchive() {
  SHOWPROGRESS(10, "Checking Files to Backup");
  const std::vector<std::string> names = master_ ? MASTERARCHIVEFILES(code_) : JOBARCHIVEFILES(code_);
  // Must come before the archive is written, or a table caught in the middle of a commit would be
  // packed half-changed and without its journal, which is not among the names.
  if (const std::string unsettled = SETTLEJOURNALS(names); !unsettled.empty()) {
    SHOWPROGRESS(false);
    jobui::ERRORBOX("The table " + unsettled + " was left half-written and cannot be put right.\r\n"
                    "BACKUP PROCEDURE CANCELLED");
    return false;
  }
  SHOWPROGRESS(true);
  SHOWPROGRESS(11, "Creating Compressed File");
  archive_ = DATAPATH(name());
  std::string why;
  const int r = WRITEARCHIVE(archive_, names, &why);
  if (r != 0) {
    // The heading is chosen by the first word of WRITEARCHIVE's text: "add HOUSEINF.012: ..."
    // means files could not be added. System errors, and failures to create, write or read back,
    // take the other heading.
    const bool created = r != zip::kSystem && why.rfind("add", 0) == 0;
    jobui::ERRORBOX(std::string(created ? "UNABLE TO ADD FILES TO BACKUP" : "UNABLE TO CREATE BACKUP FILE") +
                    "\r\n" + why + "\r\n\r\nTry backup procedure again or contact " + CCONTACTNAME());
    SHOWPROGRESS(false);
    return false;
  }
  SHOWPROGRESS(true);
  return true;
}

bool Backup::toExternal() {
  const windows::DriveState drive = windows::driveState(BACKUPDRIVE().empty() ? BACKDISK() : BACKUPDRIVE());
  SHOWPROGRESS(13, "Available Backup Space         : " + SPACETEXT(drive.free));
  const std::string folder = BACKDISK() + code_ + "/";
  if (const int e = makeFolder(folder); e != 0)
    jobui::ERRORBOX("Unable to create backup directory on\r\nExternal Media (Drive " + DRIVENAME() + ")", ERRORTITLE(e));
  std::error_code ec;
  // A file that is missing or cannot be measured counts as 0. On failure file_size answers the
  // largest possible number, which would spoil the sum below.
  const auto size = [&ec](const std::string& path) -> std::uint64_t {
    const auto n = fs::file_size(path, ec);
    return ec ? 0 : n;
  };
  const std::uint64_t ours = size(archive_), theirs = size(folder + name());
  const std::uint64_t needed = ours > theirs ? ours - theirs : 0;
  SHOWPROGRESS(14, "Disk Space required for Backup : " + std::to_string(needed / 1024) + " KiB");
  if (drive.free < needed) {
    jobui::ERRORBOX("Insufficient space on backup media\r\nBACKUP PROCEDURE CANCELLED");
    return false;
  }
  SHOWPROGRESS(16, "Copying Compressed File to " + DRIVENAME());
  if (COPYFILE(archive_, folder + name()) != 0) {
    jobui::ERRORBOX("Unable to copy compressed file\r\nto External Media (Drive " + DRIVENAME() + ")\r\n" +
                        SYSTEMERRORTEXT(LASTCOPYERROR()),
                    ERRORTITLE(LASTCOPYERROR()));
    return false;
  }
  SHOWPROGRESS(true);
  if (!master_) {
    copyMasterExtras(masters_, folder);
    SHOWPROGRESS(17, "Copying House Name to " + DRIVENAME());
    // The result goes to row 17, set by the line above. A failed catalogue shows as Fail but does
    // not end the backup, since the archive is already on the drive.
    SHOWPROGRESS(WRITECATALOGUE(code_, folder));
  }
  return true;
}

bool Backup::toHardDisk() {
  SHOWPROGRESS(18, "Backing up to " + CHARDBACKDESC());
  const std::string folder = HARDBACKDISK() + code_ + "/";
  // Unlike on the external drive, a folder that cannot be made ends the step here.
  if (const int e = makeFolder(folder); e != 0) {
    jobui::ERRORBOX("Unable to create backup directory\r\non " + CHARDBACKDESC(), ERRORTITLE(e));
    return false;
  }
  if (COPYFILE(archive_, folder + name()) != 0) {
    jobui::ERRORBOX("Unable to copy compressed file\r\nto " + CHARDBACKDESC() + " Backup Folder\r\n" +
                        SYSTEMERRORTEXT(LASTCOPYERROR()),
                    ERRORTITLE(LASTCOPYERROR()));
    return false;
  }
  if (!master_) {
    copyMasterExtras(masters_, folder);
    // Writes Fail on row 18 and still answers true: the archive itself has been copied, so the
    // backup goes on to the cloud.
    if (!WRITECATALOGUE(code_, folder)) return SHOWPROGRESS(false), true;
  }
  SHOWPROGRESS(true);
  return true;
}

// True unless the archive could not be queued.
bool Backup::toCloud() {
  if (CLOUDHOST().empty() || CLOUDUSER().empty() || CLOUDFOLDER().empty()) return true;
  SHOWPROGRESS(19, "Backing up to Cloud");
  const std::string queue = CLOUDQ();
  std::error_code ec;
  fs::create_directories(queue, ec);
  ::chmod(queue.c_str(), 0700);  // the queue holds clients' figures: this user's only
  if (COPYFILE(archive_, queue + name()) != 0) {
    SHOWPROGRESS(19, false);
    return false;
  }
  // The master files come from the folder toHardDisk has just brought up to date, so that step
  // must run first. In the queue the house code goes in front, as "012-DESCFILE.MA3", because the
  // houses share one folder and may share a master.
  const std::string hardFolder = HARDBACKDISK() + code_ + "/";
  if (!master_)
    for (const auto& file : masters_.names)
      if (fs::exists(hardFolder + file, ec)) COPYFILE(hardFolder + file, queue + code_ + "-" + file);

  // The whole queue is offered, not just this backup's files, so what an earlier run could not
  // send is tried again. Names that CLOUDQUEUENAME does not know are left alone.
  std::vector<UploadItem> items;
  for (const auto& entry : fs::directory_iterator(queue, ec)) {
    const std::string file = entry.path().filename().string();
    // The first three characters of a queue name are the house or master code.
    if (entry.is_regular_file(ec) && CLOUDQUEUENAME(file)) items.push_back({file.substr(0, 3), entry.path().string()});
  }
  std::sort(items.begin(), items.end(), [](const UploadItem& a, const UploadItem& b) { return a.path < b.path; });
  SHOWPROGRESS(19, "Backing up to Cloud [" + std::to_string(items.size()) + "]");
  const std::vector<UploadItem> sent = UPLOADFTP(items);
  // Only files reported as sent leave the queue. The others wait for a later backup, and the row
  // then says Queued instead of Done.
  for (const auto& item : sent) fs::remove(item.path, ec);
  if (sent.size() == items.size()) SHOWPROGRESS(19, true);
  else SHOWQUEUED(19);
  return true;
}

void Backup::finish(bool complete) {
  BLIP();
  PROMPTTHIS(complete ? "BACKUP COMPLETE   Press any key" : "BACKUP NOT COMPLETED!   Press any key");
  if (jobui::INTERACTIVE()) {
    // Keys typed during the backup are dropped first, or one of them would close the message
    // before it is read. Without an operator there is no wait.
    screen::clearKeys();
    TRAPKEY();
  }
  CLEARBELOW();
}

}  // namespace

std::vector<std::string> JOBARCHIVEFILES(const std::string& house) {
  std::vector<std::string> names;
  // A code that fails the check gives an empty list.
  if (!HOUSENUMBEROK(house)) return names;
  for (const auto& name : dataFilesMatching("HOUSEINF." + house)) names.push_back(name);
  // Four characters before "FILE" take in "TRANFILE.012" but not "HOUSEINF.012", so no name is
  // listed twice. Journals and the "HOUSE012.DBF" catalogue match neither pattern.
  for (const auto& name : dataFilesMatching("????FILE." + house)) names.push_back(name);
  return names;
}

// Answers the first table that could not be settled, leaving the rest unexamined, or "" when no
// journal remains. Tables without a journal are not opened.
std::string SETTLEJOURNALS(const std::vector<std::string>& names) {
  tb::AreaGuard keep;
  for (const auto& name : names) {
    if (!DATAEXISTS(name + ".journal")) continue;
    // Opening the table rolls its unfinished commit back.
    tb::SELECT(0);
    bool opened = false;
    try {
      opened = tb::USE(DATAPATH(name), "SETTLE");
    } catch (const Error&) {
      opened = false;  // a damaged or stranger's journal: the table is left as it is
    }
    if (opened) tb::CLOSE();
    // Opening is not enough: a journal still there afterwards means the commit was not rolled
    // back, and the table counts as unsettled.
    if (!opened || DATAEXISTS(name + ".journal")) return name;
  }
  return "";
}

std::vector<std::string> MASTERARCHIVEFILES(const std::string& code) {
  if (!MASTERCODEOK(code) && !DESCMASTEROK(code)) return {};
  // Takes every regular file with the code as its extension; "DESCFILE.MA3.journal" ends otherwise
  // and stays out.
  return dataFilesMatching("*." + code);
}

int WRITEARCHIVE(const std::string& archive, const std::vector<std::string>& names, std::string* text) {
  std::vector<ArchivedFile> files;
  // Entries carry the bare name without a folder, so the archive does not depend on where the data
  // folder is.
  for (const auto& name : names) files.push_back({DATAPATH(name), name});
  return WRITEARCHIVE(archive, files, text);
}

int WRITEARCHIVE(const std::string& archive, const std::vector<ArchivedFile>& files, std::string* text) {
  zip::Writer writer;
  // The text begins with the step that failed. Backup::makeArchive and HARDDISKBACKUP choose their
  // messages by the words "create" and "add", so these must change together.
  const auto failed = [&](int r, const std::string& what) {
    if (text) *text = what + ": " + writer.errorText();
    return r;
  };
  if (const int r = writer.create(archive); r != 0) return failed(r, "create");
  for (const auto& file : files)
    if (const int r = writer.add(file.path, file.entry); r != 0) return failed(r, "add " + file.entry);
  if (const int r = writer.close(); r != 0) return failed(r, "write");
  std::string bad;
  // The finished archive is read back before it counts as made; one that fails is removed so that
  // nobody copies it.
  if (const int r = zip::test(archive, &bad); r != 0) {
    if (text) *text = "read back: " + bad;
    std::error_code ec;
    fs::remove(archive, ec);
    return r;
  }
  return 0;
}

// Answers a text that starts with " - ", ready to follow other words, while `ok` tells success.
// Without `replace` an archive already there for this closing date counts as success and is left
// untouched.
std::string HARDDISKBACKUP(const std::string& house, Date closing, bool replace, bool* ok) {
  *ok = false;
  const std::string where = CHARDBACKDESC();
  if (!HOUSENUMBEROK(house) || closing.empty()) return " - " + where + " Backup not done - the house has no stock date";
  const std::string folder = HARDBACKDISK() + house + "/";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
  // The folder is looked for again instead of trusting the error code, so only its presence
  // decides.
  if (!fs::is_directory(folder, ec)) return " - Unable to create " + where + " Backup Folder";
  const std::string name = JOBARCHIVENAME(house, closing);
  if (!replace && fs::exists(folder + name, ec)) {
    *ok = true;
    return " - " + where + " Backup not done - already exists";
  }
  const std::vector<std::string> names = JOBARCHIVEFILES(house);
  if (!SETTLEJOURNALS(names).empty()) return " - Can't add files for " + where + " Backup";
  // Built in the data folder first, so an older backup of the same name stays whole until the new
  // archive has passed its test.
  const std::string archive = DATAPATH(name);
  std::string why;
  if (WRITEARCHIVE(archive, names, &why) != 0)
    return why.rfind("create", 0) == 0 ? " - Can't create " + where + " Backup" : " - Can't add files for " + where + " Backup";
  const int copied = COPYFILE(archive, folder + name);
  // Removed before the result is looked at, so the scratch archive goes whether or not the copy
  // worked.
  fs::remove(archive, ec);
  if (copied != 0) return " - Error " + std::to_string(LASTCOPYERROR()) + " copying " + where + " Backup";
  *ok = true;
  return " - " + where + " Backup Done";
}

bool WRITECATALOGUE(const std::string& house, const std::string& folder) {
  if (!HOUSENUMBEROK(house)) return false;
  tb::AreaGuard keep;
  const tb::OlderLayouts older;  // a house record is read before any upgrade
  if (!FILEOPEN(house, 7)) return false;
  // Types and lengths are taken from the house record itself, so its values fit the catalogue
  // without being cut. If one of the four fields is missing, no catalogue is made.
  tb::Structure fields;
  for (const auto& want : {"HSE", "NAME", "LOCATION", "STYPE"}) {
    const int pos = tb::FIELDPOS(want);
    if (pos == 0) return tb::CLOSE(), false;
    fields.push_back({want, tb::FIELDTYPE(pos), tb::FIELDLEN(pos), tb::FIELDDEC(pos)});
  }
  // Held in variables because the house record is closed before the catalogue is opened.
  const std::string hse = tb::FIELDC(hous::HSE), name = tb::FIELDC(hous::NAME), location = tb::FIELDC(hous::LOCATION);
  const double stype = tb::FIELDN(hous::STYPE);
  tb::CLOSE();

  // Made in the data folder and copied over: a reader of the folder never sees
  // half a catalogue.
  const std::string scratch = DATAPATH(CATALOGUENAME(house));
  bool ok = tb::CREATE(scratch, fields);
  tb::SELECT(0);
  // The chain stops at the first failure, and the closing and removal below run in either case.
  // The table must be closed before COPYFILE takes it.
  ok = ok && tb::USE(scratch, "CATA") && tb::APPENDBLANK() && tb::REPLACE(hous::HSE, hse) && tb::REPLACE(hous::NAME, name) &&
       tb::REPLACE(hous::LOCATION, location) && tb::REPLACE(hous::STYPE, stype) && tb::COMMIT();
  tb::CLOSE();
  ok = ok && COPYFILE(scratch, folder + CATALOGUENAME(house)) == 0;
  std::error_code ec;
  fs::remove(scratch, ec);
  return ok;
}

// Answers nothing for a bad house number, a missing file or a table that will not open, so a
// caller need not tell these apart.
std::optional<Catalogue> READCATALOGUE(const std::string& folder, const std::string& house) {
  const std::string path = folder + CATALOGUENAME(house);
  std::error_code ec;
  if (!HOUSENUMBEROK(house) || !fs::is_regular_file(path, ec)) return std::nullopt;
  tb::AreaGuard keep;
  tb::SELECT(0);
  try {
    if (!tb::USE(path, "CATA")) return std::nullopt;
    Catalogue c{trim(tb::FIELDC(hous::NAME)), trim(tb::FIELDC(hous::LOCATION)),
                static_cast<int>(tb::FIELDN(hous::STYPE))};
    tb::CLOSE();
    return c;
  } catch (const Error&) {
    // The error may come before or after the table was opened, so it is closed only if one is in
    // use.
    if (tb::USED()) tb::CLOSE();
    return std::nullopt;  // damaged: the house is simply not shown
  }
}

bool CLOUDQUEUENAME(const std::string& name) {
  // "?" runs are built, not written: three of them and a hyphen spell a trigraph.
  const std::string any3(3, '?'), house = any3 + "-";
  // Built once, at the first call. A house's files carry its code and a hyphen in front, as
  // toCloud names them: "012-PRODFILE." and three more characters.
  static const std::vector<std::string> patterns = {
      house + std::string(8, '?') + ".QVB", house + "MASTPROD.QVB",   "MA?-MASTDESC.QVB",
      house + "MASTFILE." + any3,          house + "PRODFILE." + any3, house + "PRODINDX." + any3,
      house + "DESCFILE.MA?",               house + "DESCINDX.MA?"};
  for (const auto& p : patterns)
    if (zip::matches(name, p)) return true;
  return false;
}

void BACKJOB(const std::string& masterCode) {
  HEADING("Backup");
  std::string code = masterCode;
  if (code.empty()) {
    code = GETHOUSE(HouseMode::Existing);
    // "NIL" is GETHOUSE's answer when no house was chosen.
    if (code == "NIL") return;
  } else if (!MASTERCODEOK(code) && !DESCMASTEROK(code)) {
    return;
  }
  BACKUPHOUSE(code, !masterCode.empty());
}

bool BACKUPHOUSE(const std::string& code, bool master) {
  // Checked here as well because callers can come without passing through BACKJOB. A master code
  // may be of either kind, product or description.
  if (master ? !MASTERCODEOK(code) && !DESCMASTEROK(code) : !HOUSENUMBEROK(code)) return false;
  return Backup(code, master).run();
}

}  // namespace qv
