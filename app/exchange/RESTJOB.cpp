/*
 * Takes a house or master from a backup archive to working files in the data folder. RESTJOB
 * settles the code, RESTOREHOUSE runs the dialogue and the work after the swap, and RESTOREARCHIVE
 * does the file work between them. An archive passes a compression test, extraction into a scratch
 * folder and a check of the set before swapIn touches the current files, so the order of these
 * steps is what protects the old data. The checks answer with text, and an empty string means
 * success. Once swapped in, a house also has its version checked, its indexes built and its group
 * records recalculated; a master skips that stage.
 */
#include "app/exchange/RESTJOB.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>

#include "app/exchange/BACKFILE.h"
#include "app/exchange/BACKJOB.h"
#include "app/exchange/MASTUPD.h"
#include "app/jobs/CHECKVER.h"
#include "app/jobs/FILESWAP.h"
#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/jobs/SETFILES.h"
#include "app/results/GROUPCAL.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/CHOICGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TRAPKEY.h"
#include "app/toolkit/USERDIRS.h"
#include "fields/HOUSMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "platform/zip/zip.h"

namespace qv {
namespace tb = qv::tables;
namespace hous = qv::fields::hous;
namespace fs = std::filesystem;

namespace {

// An empty DATADISK() stands for the current folder, written as "." so that paths joined to it
// stay relative.
fs::path dataFolder() { return DATADISK().empty() ? fs::path(".") : fs::path(DATADISK()); }
// The name depends on the code alone, so house 012 gets QVRESTORE_012 on every run. That lets
// RESTOREARCHIVE find and clear what an interrupted run left behind.
fs::path scratchFor(const std::string& code) { return dataFolder() / ("QVRESTORE_" + code); }

// Which entries of an archive belong in it: the house record and the tables
// "????FILE.<house>" (index files are passed over: they are rebuilt), or for a
// master every "*.<code>". Anything else makes the archive foreign.
zip::Allow allowedEntries(const std::string& code, bool master) {
  // The lambda holds its own copies of the code and the flag because it is called after this
  // function has returned. Accepted names are put in upper case, since the checks later look for
  // names such as HOUSEINF.012 exactly and a file system may tell cases apart.
  return [code, master](const std::string& name) -> zip::Decision {
    if (master) {
      if (zip::matches(name, "*." + code)) return zip::Take{upperAscii(name)};
      return zip::Refuse{};
    }
    if (zip::matches(name, "HOUSEINF." + code) || zip::matches(name, "????FILE." + code))
      return zip::Take{upperAscii(name)};
    if (zip::matches(name, "????INDX." + code)) return zip::Skip{};
    return zip::Refuse{};
  };
}

// Versions are compared as whole hundredths because a double may not hold them exactly: 2.30 read
// as 2.2999999 still gives 230.
int hundredths(double version) { return static_cast<int>(std::lround(version * 100)); }

}  // namespace

// The tests run from cheapest to most specific: the record exists, it opens, it names this house,
// its version is not too new. The first one to fail supplies the answer, worded to follow "Could
// not restore from ...:" in the error box of RESTOREHOUSE.
std::string CHECKHOUSESET(const fs::path& scratch, const std::string& house) {
  const std::string record = (scratch / ("HOUSEINF." + house)).string();
  if (!fs::exists(record)) return "it holds no house record of House " + house;
  tb::AreaGuard keep;
  const tb::OlderLayouts older;  // an archive of an older version is upgraded after the swap
  tb::SELECT(0);
  if (!tb::USE(record, "RESTHOUS")) return "its house record cannot be read";
  // A record without the house field is taken as this house's, and one without a version field
  // counts as version 0.00, so a missing field alone does not refuse an archive.
  const std::string hse = tb::FIELDPOS(hous::HSE) ? trim(tb::FIELDC(hous::HSE)) : house;
  const double version = tb::FIELDPOS(hous::VERSION) ? tb::FIELDN(hous::VERSION) : 0.0;
  // Both values are already held in locals, so the record is closed here, ahead of the returns
  // below and before the scratch folder is swapped or deleted.
  tb::CLOSE();
  if (hse != house) return "its house record is that of House " + hse;
  // Only a strictly newer version is refused: with the program at 2.30, an archive at 2.31 gives
  // 231 against 230 and fails, while 2.30 and 2.29 pass.
  if (hundredths(version) > hundredths(FILEVER())) {
    char text[160];
    std::snprintf(text, sizeof text, "it was written with data-file version %.2f, newer than this program's %.2f", version,
                  FILEVER());
    return text;
  }
  return "";
}

// Only the presence of the main table is tested; the table is not opened, so its contents and
// version play no part in the answer.
std::string CHECKMASTERSET(const fs::path& scratch, const std::string& code) {
  const std::string table = ISDESCMASTER(code) ? "DESCFILE." + code : "PRODFILE." + code;
  return fs::exists(scratch / table) ? "" : "it holds no " + table;
}

namespace {

struct LocalHouse {
  bool exists = false;
  std::string name, location;
  Date closing;
};
// `exists` is set before the record is opened. A record that is there but will not open therefore
// still brings up the confirmation in RESTOREHOUSE, with empty name and location and a default
// date.
LocalHouse readLocalHouse(const std::string& house) {
  LocalHouse local;
  if (!DATAEXISTS("HOUSEINF." + house)) return local;
  local.exists = true;
  tb::AreaGuard keep;
  const tb::OlderLayouts older;  // a house record is read before any upgrade
  if (FILEOPEN(house, 7)) {
    local.name = trim(tb::FIELDC(hous::NAME));
    local.location = trim(tb::FIELDC(hous::LOCATION));
    local.closing = CLOSINGDATE();
    tb::CLOSE();
  }
  return local;
}

// The catalogue line of a house folder: "<house> : <name location> <type>".
std::optional<std::string> catalogueLine(const std::string& folder, const std::string& house) {
  const auto c = READCATALOGUE(folder, house);
  if (!c) return std::nullopt;
  // The two widths make the lines equally long: 25 + a space + 7 letters (" Liquor", "GP Only")
  // and 28 + a space + 4 letters ("Food") both come to 33.
  const std::size_t width = c->stockType == 2 ? 28 : 25;
  std::string both = (c->name + " " + c->location).substr(0, width);
  both.resize(width, ' ');
  return house + " : " + both + " " + (c->stockType == 1 ? " Liquor" : c->stockType == 2 ? "Food" : "GP Only");
}

void showCatalogueHouse(const std::string& folder, const std::string& house) {
  if (const auto c = READCATALOGUE(folder, house)) HOUSELOC(house, c->name, c->location);
}

// Asks the stock date to restore; answers the position in `archives`, or -1.
int pickArchive(const std::vector<DatedArchive>& archives, const std::string& folder, const std::string& house) {
  const int c = MAXCOL() / 2;
  PopupBox box(8, c - 22, 14, c + 23);
  if (const auto line = catalogueLine(folder, house)) screen::say(10, c - 19, *line, CCOLOUR(8));
  std::vector<std::string> texts;
  for (const auto& a : archives) texts.push_back(a.date.dmy());
  // Two archives a century apart would read alike: then the century shows.
  if (std::set<std::string>(texts.begin(), texts.end()).size() != texts.size()) {
    texts.clear();
    for (const auto& a : archives) texts.push_back(a.date.dmy(true));
  }
  const std::string label = "Select Stock Date to Restore ";
  screen::say(12, c - 19, label, CCOLOUR(8));
  screen::setPos(12, c - 19 + static_cast<int>(label.size()) + 1);
  // The last archive is offered first. `archives` must not be empty here; RESTOREHOUSE returns
  // before the call when it is.
  std::string chosen = texts.back();
  std::vector<forms::Field> fields;
  fields.push_back(CHOICEGETNEW(forms::bind(chosen), "Choice", texts, {}, {}, "Select Stock Date to Restore"));
  const auto result = forms::read(fields, {});
  if (result.exit == forms::Exit::Escape) return -1;
  // `texts` was filled in the order of `archives`, so a position in one is the position in the
  // other. The texts must differ for this to find the right archive, which is why the century is
  // added when two dates read alike.
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (trim(chosen) == texts[i]) return static_cast<int>(i);
  return -1;
}

// Without an interactive screen it returns at once, so an unattended restore does not hang. Keys
// typed during the long restore are dropped first, or one of them would dismiss the closing
// message unread.
void waitForKey() {
  if (!jobui::INTERACTIVE()) return;
  screen::clearKeys();
  TRAPKEY();
}

}  // namespace

std::string RESTOREARCHIVE(const std::string& archive, const std::string& code, bool master) {
  const fs::path data = dataFolder();
  const fs::path scratch = scratchFor(code);
  // This comes before the scratch folder is deleted because undoing an interrupted swap is given
  // that folder to work with. If the undo fails, nothing further is attempted.
  if (!recoverHouseSwap(data, code, scratch)) return "an earlier swap of its files could not be undone";
  std::error_code ec;
  // Files left from an earlier run would mix with the new extraction and could let an incomplete
  // archive pass the set check.
  fs::remove_all(scratch, ec);

  const zip::Extracted got = zip::extract(archive, scratch.string(), allowedEntries(code, master));
  if (!got.ok()) return got.errorText();
  // The swap below depends on this text being empty, so a refused set does not reach the data
  // folder.
  std::string wrong = master ? CHECKMASTERSET(scratch, code) : CHECKHOUSESET(scratch, code);
  // The extraction synced every file it wrote.
  if (wrong.empty() && !swapIn(data, scratch, houseAside(data, code), CODEFILES(code), true))
    wrong = "its files could not be put in place of the old ones";
  // The scratch folder goes after success and refusal alike. Its error code is not looked at, so a
  // failed clean-up does not turn a finished restore into a reported failure.
  fs::remove_all(scratch, ec);
  return wrong;
}

// A code passed in marks the restore as a master's; an empty one leads to the house question,
// where "NIL" means that no house was chosen.
void RESTJOB(const std::string& masterCode, bool fromHardDisk) {
  HEADING("Restore");
  std::string code = masterCode;
  if (code.empty()) {
    code = GETHOUSE(HouseMode::Any);
    if (code == "NIL") return;
  }
  RESTOREHOUSE(code, !masterCode.empty(), fromHardDisk);
}

void RESTOREHOUSE(const std::string& code, bool master, bool fromHardDisk) {
  // A master code is turned away only when it is valid neither as a product master nor as a
  // description master.
  if (master ? !MASTERCODEOK(code) && !DESCMASTEROK(code) : !HOUSENUMBEROK(code)) return;
  // Open tables are closed first because the swap replaces the files beneath them.
  tb::CLOSEALL();
  const int c = MAXCOL() / 2;
  const std::string where = fromHardDisk ? CHARDBACKDESC() : std::string("External Media");

  const LocalHouse local = master ? LocalHouse{} : readLocalHouse(code);
  if (local.exists) {
    HOUSELOC(code, local.name, local.location);
    if (jobui::ASKBOX("House Number " + code + " already exists in " + DATADISK() + "\r\nfor stock period ending " +
                          local.closing.dmy(),
                      "Please Note", windows::Buttons::OkCancel, windows::Icon::Exclamation) != windows::Answer::Ok)
      return;
  }
  if (!fromHardDisk && !DISKCONTINUE()) return;
  const std::string source = fromHardDisk ? HARDBACKDISK() : BACKDISK();
  std::error_code ec;
  if (!fromHardDisk && !fs::is_directory(BACKDISK(), ec)) fs::create_directories(BACKDISK(), ec);
  // The code is joined on directly, so BACKDISK() and HARDBACKDISK() have to end in a separator.
  const std::string folder = source + code + "/";

  // The archive.
  std::string archive;
  // This keeps its default value for a master; the places that read it are on the house path.
  Date archiveDate;
  if (master) {
    archive = folder + MASTERARCHIVENAME(code);
  } else {
    jobui::WAITPROMPT("X");
    const auto archives = JOBARCHIVES(folder, code);
    if (archives.empty()) {
      jobui::ERRORBOX("No backup files for House Number " + code + "\r\nfound on " + where);
      return;
    }
    const int chosen = pickArchive(archives, folder, code);
    if (chosen < 0) return;
    archive = archives[static_cast<std::size_t>(chosen)].path;
    archiveDate = archives[static_cast<std::size_t>(chosen)].date;
  }
  // A master's path was built from its name without a look at the disk, so this is where a missing
  // master archive is noticed. For a house it catches an archive that has gone since the list was
  // made.
  if (!fs::is_regular_file(archive, ec)) {
    const std::string what = !master ? "House Number" : ISDESCMASTER(code) ? "Description Master" : "Product Master";
    jobui::ERRORBOX(what + " " + code + " not found on " + where +
                    (master ? std::string() : "\r\nfor stock dated " + archiveDate.dmy()));
    return;
  }
  if (!master) showCatalogueHouse(folder, code);

  // The newer wins: an older copy replaces a newer one only when asked for.
  if (master) {
    // Masters carry no stock date, so the archive and the current table are compared through
    // NEWERWINS, where a result below zero means the current one is newer. A master not yet in the
    // data folder raises no question.
    const std::string current = DATAPATH((ISDESCMASTER(code) ? "DESCFILE." : "PRODFILE.") + code);
    if (fs::exists(current, ec) && NEWERWINS(archive, current) < 0 &&
        !jobui::ASKYESNO("Master backed up is older than the current Master\r\n\r\n"
                         "Are you sure you want to overwrite the current Master",
                         "Warning", false))
      return;
  } else if (local.exists && local.closing > archiveDate) {
    // Only a later closing date asks again. A house closed on 31 March with a backup of 28
    // February does; a backup of the same date goes straight on.
    if (!jobui::ASKYESNO("House Number " + code + " in the data folder is for the stock period ending " +
                             local.closing.dmy() + ",\r\nlater than the backup chosen, dated " + archiveDate.dmy() +
                             ".\r\n\r\nAre you sure you want to replace it with the older backup?",
                         "Warning", false))
      return;
  }

  CLEARBELOW();
  PopupBox box(9, c - 23, 18, c + 24);
  jobui::WAITPROMPT("X");
  SHOWPROGRESS(12, "Verifying Compressed File");
  std::string bad;
  // The whole archive is tested while the old files are still in place, so a damaged one ends here
  // with nothing replaced.
  if (const int r = zip::test(archive, &bad); r != 0) {
    SHOWPROGRESS(false);
    jobui::ERRORBOX("Unable to open backup file\r\n" + archive + "\r\nTry restore procedure again or contact " +
                        CCONTACTNAME(),
                    ERRORTITLE(r));
    return;
  }
  SHOWPROGRESS(true);
  SHOWPROGRESS(13, "Extracting Files");
  // Rows 11 and 13 both stand for the single RESTOREARCHIVE call below, so they are completed
  // together. The old files are still there when this row first appears.
  SHOWPROGRESS(11, std::string("Deleting old files for ") + (master ? "" : "House ") + code);
  if (const std::string wrong = RESTOREARCHIVE(archive, code, master); !wrong.empty()) {
    SHOWPROGRESS(13, false);
    jobui::ERRORBOX("Could not restore from\r\n" + archive + ":\r\n" + wrong +
                    ".\r\nThe files in the data folder have not been changed.\r\n"
                    "Try restore procedure again or contact " + CCONTACTNAME());
    return;
  }
  SHOWPROGRESS(11, true);
  SHOWPROGRESS(13, true);

  // The hard-disk twin: a copy of the archive itself, keeping its time, so the
  // two compare the same at the next synchronisation.
  if (!fromHardDisk) {
    const std::string twinFolder = HARDBACKDISK() + code + "/";
    fs::create_directories(twinFolder, ec);
    if (!fs::is_directory(twinFolder)) {
      jobui::ERRORBOX("Unable to create backup directory\r\non " + CHARDBACKDESC(), ERRORTITLE(ec.value()));
      return;
    }
    const std::string twin = twinFolder + fs::path(archive).filename().string();
    // Absence is kept apart from the comparison, so a missing twin gets copied whatever NEWERWINS
    // answers for it.
    const bool missing = !fs::exists(twin, ec);
    const int order = NEWERWINS(archive, twin);
    // An equal twin shows the row and completes it without copying, a positive order copies over
    // the older twin, and a negative one leaves the newer hard-disk copy alone with no row.
    if (missing || order >= 0) {
      SHOWPROGRESS(14, "Creating " + CHARDBACKDESC() + " Backup");
      if ((missing || order > 0) && COPYFILE(archive, twin) != 0) {
        SHOWPROGRESS(14, false);
        jobui::ERRORBOX("Unable to create " + CHARDBACKDESC() + " backup file\r\n" + SYSTEMERRORTEXT(LASTCOPYERROR()) +
                            "\r\nTry backup procedure again or contact " + CCONTACTNAME(),
                        ERRORTITLE(LASTCOPYERROR()));
        return;
      }
      SHOWPROGRESS(14, true);
    }
  }

  if (!master) {
    SHOWPROGRESS(15, "Building Index Files");
    // CHECKVER and SETFILES take no code, so the house is made current before either is called.
    HOUSE(code);
    bool ok = CHECKVER();
    // Indexes are built only once the version check has succeeded, as they must match the tables
    // in their present layout. MASTERUPDATE runs only for archives from external media.
    if (ok) {
      CREATEINDEX(code);
      if (!fromHardDisk) MASTERUPDATE(code);
    }
    // Tables are written and closed even when the version check failed, so none stays open on this
    // path and SETFILES starts with all of them closed.
    tb::COMMITALL();
    tb::CLOSEALL();
    SHOWPROGRESS(15, ok);
    // The group figures are recalculated only if the version check passed and SETFILES could set
    // up the house's files.
    if (ok && SETFILES(false)) {
      SHOWPROGRESS(16, "Updating Group Records");
      GROUPCALCULATE();
      tb::COMMITALL();
      tb::CLOSEALL();
      SHOWPROGRESS(16, true);
    }
  }
  BLIP();
  PROMPTTHIS("RESTORE COMPLETE.   Press any key");
  waitForKey();
}

}  // namespace qv
