#include "app/exchange/IMPORTATT.h"

#include <filesystem>
#include <set>

#include "app/exchange/BACKFILE.h"
#include "app/exchange/BACKJOB.h"
#include "app/exchange/RESTJOB.h"
#include "app/jobs/CHECKVER.h"
#include "app/jobs/FILESWAP.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/jobs/SETFILES.h"
#include "app/results/GROUPCAL.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/POPUP.h"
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

constexpr std::uintmax_t kSmallest = 4096;
constexpr int kLinesPerPage = 28;

fs::path dataFolder() { return DATADISK().empty() ? fs::path(".") : fs::path(DATADISK()); }
fs::path stagedFor(const std::string& code) { return dataFolder() / ("QVIMPORT_" + code); }

std::string extensionOf(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? "" : upperAscii(name.substr(dot + 1));
}

// An archive extracted and checked, waiting to be merged.
struct Unpacked {
  std::string name, desktopPath, sender;
  fs::path scratch;
  std::vector<std::string> houses, masters;  // checked codes
  bool keepOnDesktop = false;                // a set could not be put in place
};

// The sets an archive may hold: the houses whose record it carries, with their
// tables, and masters of checked codes. Any other entry refuses the archive.
zip::Allow allowedEntries(const std::set<std::string>& houses) {
  return [houses](const std::string& entry) -> zip::Decision {
    const std::string name = upperAscii(entry), code = extensionOf(name);
    if (houses.count(code)) {
      if (zip::matches(name, "HOUSEINF.???") || zip::matches(name, "????FILE.???")) return zip::Take{name};
      if (zip::matches(name, "????INDX.???")) return zip::Skip{};  // rebuilt when the house is opened
      return zip::Refuse{};
    }
    if (MASTERCODEOK(code) && (name == "MASTFILE." + code || name == "PRODFILE." + code || name == "PRODINDX." + code))
      return zip::Take{name};
    if (DESCMASTEROK(code) && (name == "DESCFILE." + code || name == "DESCINDX." + code)) return zip::Take{name};
    return zip::Refuse{};
  };
}

std::string contactLine() { return "\r\n\r\nContact " + CCONTACTNAME() + " for help"; }

// The screen: one line per house from row 3, 28 to a page.
class ImportScreen {
 public:
  void line(const std::string& text) {
    if (count_ == kLinesPerPage) {
      pause("Press any key to continue");
      for (int r = 3; r <= 30; ++r) screen::say(r, 0, std::string(static_cast<std::size_t>(NCOLS()), ' '), "N/W");
      count_ = 0;
    }
    screen::say(3 + count_++, 1, text, "N/W");
  }
  static void pause(const std::string& prompt) {
    PROMPTTHIS(prompt);
    BLIP();
    if (!jobui::INTERACTIVE()) return;
    screen::clearKeys();
    TRAPKEY(screen::mask::Keyboard | screen::mask::LeftDown);
  }

 private:
  int count_ = 0;
};

// Extracts one Desktop archive into its own fresh scratch folder and checks
// every set in it; nullopt (with the message shown) when it cannot be used.
std::optional<Unpacked> unpack(const std::string& name, int index, ImportResult& result) {
  Unpacked u;
  u.name = name;
  u.desktopPath = CDESKTOP() + name;
  if (name.size() > 11 && upperAscii(name.substr(0, 5)) == "QVSQ-" && name[10] == '-') u.sender = name.substr(5, 5);
  const auto fail = [&](const std::string& text, int error) {
    result.messages.push_back(text);
    jobui::ERRORBOX(text, ERRORTITLE(error));
    return std::nullopt;
  };
  std::error_code ec;
  const zip::Listing listing = zip::list(u.desktopPath);
  const auto size = fs::file_size(u.desktopPath, ec);
  if (listing.error != 0 && !ec && size < kSmallest) {
    // Too small to be a job and not an archive: what a cut-off download leaves.
    const std::string text = "The file " + name +
                             " is less than 4 KiB in size and therefore most likely corrupt.  It will therefore be "
                             "deleted.\r\n\r\nPlease arrange for a new file to be sent to you.\r\n\r\nPress any key to continue";
    result.messages.push_back(text);
    jobui::ERRORBOX(text);
    fs::remove(u.desktopPath, ec);
    return std::nullopt;
  }
  if (listing.error != 0) return fail("UNABLE TO OPEN ATTACHMENT\r\n" + name + contactLine(), listing.error);

  std::set<std::string> houses;
  for (const auto& e : listing.entries) {
    const std::string entry = upperAscii(e.name), code = extensionOf(entry);
    if (zip::plainName(e.name) && zip::matches(entry, "HOUSEINF.???") && HOUSENUMBEROK(code)) houses.insert(code);
  }
  u.scratch = dataFolder() / ("QVATTACH_" + std::to_string(index));
  fs::remove_all(u.scratch, ec);
  const zip::Extracted got = zip::extract(u.desktopPath, u.scratch.string(), allowedEntries(houses));
  if (!got.ok()) return fail("ERROR EXTRACTING FILES\r\n" + name + "\r\n" + got.errorText() + contactLine(), got.error);

  std::string wrong;
  std::set<std::string> masters;
  for (const auto& file : got.files) {
    const std::string code = extensionOf(file);
    if (!houses.count(code)) masters.insert(code);
  }
  for (const auto& h : houses)
    if (wrong.empty()) wrong = CHECKHOUSESET(u.scratch, h);
  for (const auto& m : masters)
    if (wrong.empty()) wrong = CHECKMASTERSET(u.scratch, m);
  if (!wrong.empty()) {
    fs::remove_all(u.scratch, ec);
    return fail("ERROR EXTRACTING FILES\r\n" + name + "\r\n" + wrong + contactLine(), zip::kRefused);
  }
  u.houses.assign(houses.begin(), houses.end());
  u.masters.assign(masters.begin(), masters.end());
  return u;
}

// Moves the files of one code from an archive's scratch folder into a staged
// folder of their own, ready for the swap.
fs::path stage(const fs::path& scratch, const std::string& code) {
  const fs::path staged = stagedFor(code);
  std::error_code ec;
  fs::remove_all(staged, ec);
  fs::create_directory(staged, ec);
  for (const auto& name : filesWithExtension(scratch, code)) fs::rename(scratch / name, staged / name, ec);
  return staged;
}

// Puts the staged files of `code` in place of `originals`, the old ones set
// aside until the new are all in.
bool swapCode(const fs::path& scratch, const std::string& code, const std::vector<std::string>& originals) {
  const fs::path data = dataFolder();
  if (!recoverHouseSwap(data, code, stagedFor(code))) return false;
  const fs::path staged = stage(scratch, code);
  const bool ok = swapIn(data, staged, houseAside(data, code), originals, true);
  std::error_code ec;
  fs::remove_all(staged, ec);
  return ok;
}

// A master comes in when the data folder has none or an older one, judged by
// its product (or description) file, to the second.
void mergeMaster(Unpacked& u, const std::string& code) {
  const std::string judge = (ISDESCMASTER(code) ? "DESCFILE." : "PRODFILE.") + code;
  const files::FileTime incoming = files::fileTime((u.scratch / judge).string());
  const files::FileTime local = files::fileTime(DATAPATH(judge));
  if (local.valid && local.seconds >= incoming.seconds) return;
  std::vector<std::string> originals;
  if (ISDESCMASTER(code)) {
    originals = filesWithExtension(dataFolder(), code);
  } else {
    for (const auto& name : filesWithExtension(u.scratch, code))
      if (DATAEXISTS(name)) originals.push_back(name);
  }
  if (!swapCode(u.scratch, code, originals)) u.keepOnDesktop = true;
}

struct HouseFacts {
  bool exists = false;
  std::string name;
  Date closing;
};
HouseFacts readHouse(const std::string& record) {
  HouseFacts f;
  tb::AreaGuard keep;
  const tb::OlderLayouts older;  // a house record is read before any upgrade
  tb::SELECT(0);
  if (!tb::USE(record, "IMPOHOUS")) return f;
  f.exists = true;
  f.name = trim(tb::FIELDC(hous::NAME));
  f.closing = CLOSINGDATE();
  tb::CLOSE();
  return f;
}

void updateGroupRecord(const std::string& house) {
  if (!GROUPRESULTS()) return;
  HOUSE(house);
  if (CHECKVER() && SETFILES(false, true, true)) GROUPCALCULATE();
  tb::COMMITALL();
  tb::CLOSEALL();
}

ImportedHouse mergeHouse(Unpacked& u, const std::string& house) {
  ImportedHouse out;
  out.house = house;
  const HouseFacts incoming = readHouse((u.scratch / ("HOUSEINF." + house)).string());
  out.line = house + " " + incoming.closing.dmy() + " - " + padRight(incoming.name.substr(0, 21), 21);
  const bool localHere = DATAEXISTS("HOUSEINF." + house);
  const HouseFacts local = localHere ? readHouse(DATAPATH("HOUSEINF." + house)) : HouseFacts{};
  if (localHere && (!local.exists || local.closing.empty())) {
    // Nothing can say which copy is newer, nor name a backup of ours.
    out.line += " - Not Replaced - the house record here cannot be read";
    return out;
  }
  if (local.exists && local.closing > incoming.closing) {
    out.line += " - Newer Exists - Not Replaced";
    return out;
  }
  if (local.exists) {
    const std::string from = u.sender.empty() ? std::string("another stocktaker") : u.sender;
    if (!jobui::ASKYESNO("House " + house + " received from " + from + " is for the stock period ending " +
                             incoming.closing.dmy() + ".\r\nYour House " + house + " is for the stock period ending " +
                             local.closing.dmy() + ".\r\n\r\nReplace your House " + house +
                             " with the one received?\r\n(Yours is backed up to " + CHARDBACKDESC() + " first.)",
                         "Attachment Import", incoming.closing != local.closing)) {
      out.line += " - Not Replaced";
      return out;
    }
    bool backedUp = false;
    const std::string text = HARDDISKBACKUP(house, local.closing, true, &backedUp);
    if (!backedUp) {
      out.line += " - Not Replaced" + text;
      u.keepOnDesktop = true;
      return out;
    }
  }
  if (!swapCode(u.scratch, house, CODEFILES(house))) {
    out.line += " - Not Replaced - its files could not be put in place";
    u.keepOnDesktop = true;
    return out;
  }
  out.replaced = true;
  out.line += " - Extracted";
  HOUSE(house);
  bool ignored = false;
  {
    // The house's files are the attachment's entries byte for byte: their
    // backup takes the compressed data as it is.
    const zip::ReuseEntriesFrom reuse(u.desktopPath);
    out.line += HARDDISKBACKUP(house, incoming.closing, false, &ignored);
  }
  updateGroupRecord(house);
  return out;
}

// Finishes or undoes swaps of an earlier run cut short, and clears its scratch
// folders.
void settleEarlierRun() {
  const fs::path data = dataFolder();
  std::error_code ec;
  std::vector<fs::path> stale;
  for (const auto& entry : fs::directory_iterator(data, ec)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory(ec) || entry.is_symlink(ec)) continue;
    if (name.rfind("QVIMPORT_", 0) == 0) {
      const std::string code = name.substr(9);
      if (fs::exists(houseAside(data, code), ec)) recoverHouseSwap(data, code, entry.path());
      stale.push_back(entry.path());
    } else if (name.rfind("QVATTACH_", 0) == 0) {
      stale.push_back(entry.path());
    }
  }
  for (const auto& p : stale) fs::remove_all(p, ec);
}

// The command-line archive, copied to the Desktop: its name there, or "".
std::string takeCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.front().empty()) return "";
  const fs::path given(arguments.front());
  std::error_code ec;
  if (!fs::is_regular_file(given, ec) || upperAscii(given.extension().string()) != ".QVB") return "";
  const std::string name = given.filename().string();
  if (!zip::plainName(name)) return "";
  const std::string onDesktop = CDESKTOP() + name;
  if (fs::equivalent(given, onDesktop, ec)) return name;
  fs::create_directories(CDESKTOP(), ec);
  if (COPYFILE(given.string(), onDesktop) != 0) {
    jobui::ERRORBOX("UNABLE TO COPY ATTACHMENT\r\n" + given.string() + "\r\nto the Desktop\r\n" +
                    SYSTEMERRORTEXT(LASTCOPYERROR()));
    return "";
  }
  return name;
}

}  // namespace

ImportResult IMPORTATTACHMENTS(const std::vector<std::string>& arguments, const std::vector<std::string>& archives) {
  ImportResult result;
  std::vector<std::string> list;
  for (const auto& name : archives)
    if (zip::plainName(name)) list.push_back(name);
  if (const std::string name = takeCommandLine(arguments); !name.empty()) list.push_back(name);
  if (list.empty()) return result;

  tb::CLOSEALL();
  settleEarlierRun();
  screen::setColour("N/W");
  screen::clearScreen();
  screen::say(1, 1, "The following attachments have been found:", "N/W");
  std::vector<Unpacked> unpacked;
  for (const auto& name : list)
    if (auto u = unpack(name, static_cast<int>(unpacked.size()), result)) unpacked.push_back(std::move(*u));

  for (auto& u : unpacked)
    for (const auto& m : u.masters) mergeMaster(u, m);
  CCOLOUR(7, "N/W");
  ImportScreen view;
  for (auto& u : unpacked)
    for (const auto& h : u.houses) {
      ImportedHouse house = mergeHouse(u, h);
      view.line(house.line);
      result.houses.push_back(std::move(house));
    }
  std::error_code ec;
  for (const auto& u : unpacked) {
    fs::remove_all(u.scratch, ec);
    if (!u.keepOnDesktop) fs::remove(u.desktopPath, ec);
  }
  tb::CLOSEALL();
  if (!unpacked.empty()) ImportScreen::pause("Operation Complete - Press any key");
  return result;
}

}  // namespace qv
