#include "app/jobs/GETHIST.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "app/jobs/FILESWAP.h"
#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/jobs/MAKEFILE.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "fields/HIDAMSTR.h"
#include "fields/HISAMSTR.h"
#include "fields/HOUSMSTR.h"
#include "fields/TRANMSTR.h"
#include "platform/tables/tables.h"
#include "platform/zip/zip.h"

namespace qv {
namespace tb = qv::tables;
namespace hida = qv::fields::hida;
namespace hisa = qv::fields::hisa;
namespace hous = qv::fields::hous;
namespace tran = qv::fields::tran;
namespace fs = std::filesystem;

namespace {

// The build's scratch folder (staged tables and one extracted archive at a
// time) and the folder the previous tables wait in during the swap.
fs::path scratchFolder(const fs::path& data, std::string_view house) {
  return data / ("QVHISTORY_" + std::string(house));
}
fs::path asideFolder(const fs::path& data, std::string_view house) {
  return data / ("QVHISTPREV_" + std::string(house));
}

const char* const kHistoryTables[] = {"HIDAFILE", "HISAFILE", "HIPUFILE"};
bool (*const kHistoryMakers[])(std::string_view) = {HIDAMAKE, HISAMAKE, HIPUMAKE};

// A history table of the house, or the commit journal beside one.
bool isHistoryFile(const std::string& name, std::string_view house) {
  for (const char* base : kHistoryTables) {
    const std::string table = std::string(base) + "." + std::string(house);
    if (name == table || name == table + ".journal") return true;
  }
  return false;
}

std::string upper(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string errorTitle(int error) {
  char text[32];
  std::snprintf(text, sizeof text, "Error %10d", error);
  return text;
}

// The entries an archive of `house` may hold: its house record and tables
// (those the history needs are taken, the rest passed over) and its index
// files. Anything else makes the archive foreign, and it is refused whole.
zip::Allow historyEntries(const std::string& house, bool houseRecordOnly) {
  return [house, houseRecordOnly](const std::string& name) -> zip::Decision {
    const bool record = zip::matches(name, "HOUSEINF." + house);
    if (record || zip::matches(name, "PURCFILE." + house) || zip::matches(name, "TRANFILE." + house))
      return record || !houseRecordOnly ? zip::Decision(zip::Take{upper(name)}) : zip::Decision(zip::Skip{});
    if (zip::matches(name, "????FILE." + house) || zip::matches(name, "????INDX." + house)) return zip::Skip{};
    return zip::Refuse{};
  };
}

// What an archived house record says of its stocktake.
struct ArchivedPeriod {
  int ref = 0;
  Date opening, closing;
  int days = 0;
  int stockType = 0;
};

// Read by field name: the record may be of any version.
std::optional<ArchivedPeriod> readPeriod(const fs::path& record) {
  tb::AreaGuard keep;
  const QuietTableErrors quiet;  // a damaged record is the archive's fault, reported by the caller
  const tb::OlderLayouts older;
  tb::SELECT(0);
  if (!tb::USE(record.string(), "HISTHOUS")) return std::nullopt;
  tb::GOTOP();
  std::optional<ArchivedPeriod> period;
  if (!tb::ISEOF() && tb::FIELDPOS(hous::REF) > 0) {
    period = ArchivedPeriod{};
    period->ref = static_cast<int>(std::lround(tb::FIELDN(hous::REF)));
    period->opening = tb::FIELDD(hous::OPENDATE);
    period->closing = READCLOSDATE();
    period->days = static_cast<int>(std::lround(tb::FIELDN(hous::DAYS)));
    period->stockType = static_cast<int>(std::lround(tb::FIELDN(hous::STYPE)));
  }
  tb::CLOSE();
  return period;
}

// An archive's fault is passed over; a failure to write our own files ends the
// build (skipping on would leave a history with periods missing).
enum class Outcome { Done, Unreadable, WriteFailed };

bool writeFault(const zip::Extracted& got) { return got.error == zip::kSystem; }

class HistoryBuild {
 public:
  HistoryBuild(std::string house, fs::path scratch)
      : house_(std::move(house)), scratch_(std::move(scratch)), staged_(scratch_ / "NEW"),
        extracted_(scratch_ / "ARCHIVE") {}

  const fs::path& staged() const { return staged_; }

  // The three tables, empty, in the staged folder.
  bool makeTables() {
    const DataFolderGuard inStaged(staged_.string() + "/");
    return HIDAMAKE(house_) && HISAMAKE(house_) && HIPUMAKE(house_);
  }

  // The stock references of the archives (opened for their house record only);
  // an archive without a readable one is reported and left out.
  Outcome readReferences(const std::vector<DatedArchive>& archives, std::vector<std::pair<DatedArchive, int>>* out) {
    for (const auto& archive : archives) {
      int ref = 0;
      const Outcome got = extract(archive, true, [&] {
        const auto period = readPeriod(extracted_ / ("HOUSEINF." + house_));
        if (!period) return false;
        ref = period->ref;
        return true;
      });
      if (got == Outcome::WriteFailed) return got;
      if (got == Outcome::Done) out->emplace_back(archive, ref);
    }
    return Outcome::Done;
  }

  // Adds one archive's stocktake to the staged tables.
  Outcome contribute(const DatedArchive& archive) {
    bool written = true;
    const Outcome got = extract(archive, false, [&] {
      const auto period = readPeriod(extracted_ / ("HOUSEINF." + house_));
      const std::string purchases = (extracted_ / ("PURCFILE." + house_)).string();
      const std::string lines = (extracted_ / ("TRANFILE." + house_)).string();
      if (!period || !readable(purchases) || (period->stockType == 1 && !readable(lines))) return false;
      written = addPeriod(*period) && addPurchases(purchases) && (period->stockType != 1 || addSales(lines, period->ref));
      return true;
    });
    return got == Outcome::Done && !written ? Outcome::WriteFailed : got;
  }

  bool closeTables() {
    const QuietTableErrors quiet;
    for (const Area area : {Area::Hida, Area::Hisa, Area::Hipu}) {
      tb::SELECT(area);
      if (tb::USED()) tb::CLOSE();
    }
    return !quiet.raised();
  }

 private:
  // Extracts the archive into the extraction folder, runs `use` over what came
  // out and removes the folder again. `use` answers false when the extracted
  // tables cannot be read.
  template <typename F>
  Outcome extract(const DatedArchive& archive, bool houseRecordOnly, F use) {
    const std::string name = fs::path(archive.path).filename().string();
    const zip::Listing listing = zip::list(archive.path);
    if (listing.error != 0) {
      jobui::ERRORBOX("Unable to open backup file\r\n" + name, errorTitle(listing.error));
      return Outcome::Unreadable;
    }
    std::error_code ec;
    fs::remove_all(extracted_, ec);
    const zip::Extracted got = zip::extract(archive.path, extracted_.string(), historyEntries(house_, houseRecordOnly));
    if (writeFault(got)) return Outcome::WriteFailed;
    Outcome outcome = Outcome::Done;
    if (!got.ok() || !use()) {
      jobui::ERRORBOX("Could not extract compressed files from\r\n" + name, errorTitle(got.ok() ? 0 : got.error));
      outcome = Outcome::Unreadable;
    }
    fs::remove_all(extracted_, ec);
    return outcome;
  }

  static bool readable(const std::string& table) {
    tb::AreaGuard keep;
    const QuietTableErrors quiet;
    tb::SELECT(0);
    if (!tb::USE(table, "HISTREAD")) return false;
    tb::CLOSE();
    return true;
  }

  bool open(Area area, const char* base) {
    tb::SELECT(area);
    return tb::USED() || tb::USE((staged_ / (std::string(base) + "." + house_)).string());
  }

  bool addPeriod(const ArchivedPeriod& period) {
    return open(Area::Hida, "HIDAFILE") && tb::APPENDBLANK() && tb::REPLACE(hida::STOCKREF, period.ref) &&
           tb::REPLACE(hida::OPENDATE, period.opening) && tb::REPLACE(hida::CLOSDATE, period.closing) &&
           tb::REPLACE(hida::DAYS, period.days);
  }

  bool addPurchases(const std::string& purchases) { return open(Area::Hipu, "HIPUFILE") && tb::APPENDFROM(purchases); }

  // The lines that sold something, with the stocktake's reference.
  bool addSales(const std::string& lines, int ref) {
    if (!open(Area::Hisa, "HISAFILE")) return false;
    const int before = tb::LASTREC();
    const tb::OlderLayouts older;  // the condition reads the archived lines
    if (!tb::APPENDFROM(lines, [] { return tb::FIELDN(tran::SALE) != 0; })) return false;
    for (int rec = before + 1; rec <= tb::LASTREC(); ++rec) {
      tb::GOTO(rec);
      if (tb::FIELDN(hisa::STOCKREF) == 0 && !tb::REPLACE(hisa::STOCKREF, ref)) return false;
    }
    return true;
  }

  std::string house_;
  fs::path scratch_, staged_, extracted_;
};

// The three tables emptied where they are (made when missing), after a build
// that could not be written.
void emptyInPlace(const std::string& house) {
  const QuietTableErrors quiet;
  for (std::size_t i = 0; i < std::size(kHistoryTables); ++i) {
    const std::string file = std::string(kHistoryTables[i]) + "." + house;
    tb::SELECT(0);
    if (tb::USE(DATAPATH(file))) {
      tb::ZAP();
      tb::CLOSE();
    } else if (!DATAEXISTS(file)) {
      kHistoryMakers[i](house);
    }
  }
  tb::CLOSEALL();
}

fs::path dataFolder() { return DATADISK().empty() ? fs::path(".") : fs::path(DATADISK()); }

// The archives of each stock reference, newest first (only the first that
// can be read contributes), the references in the order of their latest
// archive's date.
std::vector<std::vector<DatedArchive>> byReference(const std::vector<std::pair<DatedArchive, int>>& referenced) {
  std::map<int, std::vector<DatedArchive>> of;
  for (auto it = referenced.rbegin(); it != referenced.rend(); ++it) of[it->second].push_back(it->first);
  std::vector<std::vector<DatedArchive>> out;
  for (auto& [ref, archives] : of) out.push_back(std::move(archives));
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.front().date < b.front().date; });
  return out;
}

}  // namespace

std::vector<DatedArchive> HISTORYARCHIVES(const fs::path& folder, std::string_view house, Date closingDate) {
  std::vector<DatedArchive> kept;
  if (closingDate.empty()) return kept;
  for (const auto& archive : JOBARCHIVES(folder, house))
    if (archive.date <= closingDate && closingDate - archive.date < kHistoryDays) kept.push_back(archive);
  return kept;
}

bool RECOVERHISTORYSWAP(const fs::path& data, std::string_view house) {
  const std::string code(house);
  return recoverSwap(data, scratchFolder(data, house), asideFolder(data, house),
                     [&code](const std::string& name) { return isHistoryFile(name, code); });
}

bool GETHISTORY(Date closingDate) {
  const std::string house = HOUSE();
  tb::CLOSEALL();
  if (!HOUSENUMBEROK(house)) return false;
  const tb::DeletedGuard hideDeleted(true);  // deleted lines of an archive are no history
  const fs::path data = dataFolder();
  const fs::path scratch = scratchFolder(data, house);
  std::error_code ec;
  bool ok = RECOVERHISTORYSWAP(data, house);
  fs::remove_all(scratch, ec);
  ok = ok && fs::create_directory(scratch, ec) && ::chmod(scratch.c_str(), 0700) == 0 &&
       fs::create_directory(scratch / "NEW", ec);

  HistoryBuild build(house, scratch);
  {
    const QuietTableErrors quiet;
    ok = ok && build.makeTables();
  }
  const std::string backups = HARDBACKDISK();
  const std::vector<DatedArchive> inWindow =
      ok && !backups.empty() ? HISTORYARCHIVES(fs::path(backups) / house, house, closingDate) : std::vector<DatedArchive>{};
  std::vector<std::pair<DatedArchive, int>> referenced;
  ok = ok && build.readReferences(inWindow, &referenced) != Outcome::WriteFailed;
  const auto references = byReference(referenced);
  for (std::size_t i = 0; ok && i < references.size(); ++i) {
    jobui::WAITPROMPT("X Creating Sales and Purchase History File (" + std::to_string(i + 1) + " of " +
                      std::to_string(references.size()) + ")");
    const QuietTableErrors quiet;
    Outcome got = Outcome::Unreadable;
    for (std::size_t a = 0; got == Outcome::Unreadable && a < references[i].size(); ++a)
      got = build.contribute(references[i][a]);
    ok = got != Outcome::WriteFailed && !quiet.raised();
  }
  ok = build.closeTables() && ok;
  tb::CLOSEALL();

  if (ok) {
    std::vector<std::string> previous;
    for (const auto& name : filesWithExtension(data, house))
      if (isHistoryFile(name, house)) previous.push_back(name);
    for (const char* base : kHistoryTables)
      if (fs::exists(data / (std::string(base) + "." + house + ".journal"), ec))
        previous.push_back(std::string(base) + "." + house + ".journal");
    ok = swapIn(data, build.staged(), asideFolder(data, house), previous);
  }
  fs::remove_all(scratch, ec);
  if (!ok) {
    emptyInPlace(house);
    jobui::ERRORBOX("The sales and purchase history of House " + house +
                    " could not be written from its backups.\r\n"
                    "It has been left empty and will be built again when the house is next opened.");
  }
  return ok;
}

}  // namespace qv
