#include "app/jobs/FILESWAP.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "app/jobs/JOBFILES.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "platform/error/error.h"
#include "platform/tables/tables.h"

namespace qv {
namespace fs = std::filesystem;

// The states of a swap, as the aside folder shows them:
//   1. no aside folder: no swap under way (a staged folder is only scratch);
//   2. aside without ALL.ASIDE: originals moving out; the folder still holds
//      the rest of them and no new file;
//   3. ALL.ASIDE: every original is aside; new files are moving in;
//   4. ALL.IN: every new file is in; the originals are only being removed.
// Each marker is written (and synced) only once its state is reached, and
// ALL.IN is the last thing removed, so recovery can tell 2 and 3 (undo) from 4
// (finish).
namespace {

constexpr const char* kAllAside = "ALL.ASIDE";
constexpr const char* kAllIn = "ALL.IN";

bool isMarker(const std::string& name) { return name == kAllAside || name == kAllIn; }

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Moves `names` from one folder to another; on a failure moves back what was
// moved and answers false.
bool moveFiles(const fs::path& from, const fs::path& to, const std::vector<std::string>& names) {
  std::vector<std::string> moved;
  std::error_code ec;
  for (const auto& name : names) {
    fs::rename(from / name, to / name, ec);
    if (ec) {
      for (const auto& back : moved) fs::rename(to / back, from / back, ec);
      return false;
    }
    moved.push_back(name);
  }
  return true;
}

bool writeMarker(const fs::path& folder, const char* name) {
  {
    std::ofstream out(folder / name);
    out.put('\n');
    if (!out.flush()) return false;
  }
  return syncPath(folder / name) && syncPath(folder);
}

// Removes a finished swap's aside folder: the originals first, the markers
// last (ALL.IN last of all).
void removeAside(const fs::path& aside) {
  std::error_code ec;
  for (const auto& name : filesIn(aside))
    if (!isMarker(name)) fs::remove(aside / name, ec);
  fs::remove(aside / kAllAside, ec);
  fs::remove(aside / kAllIn, ec);
  fs::remove_all(aside, ec);
}

}  // namespace

bool syncPath(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool copyFiles(const fs::path& from, const fs::path& to, const std::vector<std::string>& names) {
  std::error_code ec;
  for (const auto& name : names) {
    fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
  }
  return true;
}

std::vector<std::string> filesWithExtension(const fs::path& folder, std::string_view code) {
  std::vector<std::string> names;
  for (const auto& name : filesIn(folder)) {
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && std::string_view(name).substr(dot + 1) == code) names.push_back(name);
  }
  return names;
}

bool swapIn(const fs::path& folder, const fs::path& staged, const fs::path& aside,
            const std::vector<std::string>& originals, bool stagedSynced) {
  const std::vector<std::string> incoming = filesIn(staged);
  if (!stagedSynced)
    for (const auto& name : incoming)
      if (!syncPath(staged / name)) return false;

  std::error_code ec;
  if (!fs::create_directory(aside, ec)) return false;
  if (!moveFiles(folder, aside, originals)) {
    fs::remove_all(aside, ec);
    return false;
  }
  const auto putBack = [&] {
    if (moveFiles(aside, folder, originals)) fs::remove_all(aside, ec);
    return false;
  };
  if (!syncPath(aside) || !writeMarker(aside, kAllAside)) return putBack();
  if (!moveFiles(staged, folder, incoming)) return putBack();
  if (!syncPath(folder) || !writeMarker(aside, kAllIn)) {
    moveFiles(folder, staged, incoming);
    return putBack();
  }
  removeAside(aside);
  syncPath(folder);
  return true;
}

bool recoverSwap(const fs::path& folder, const fs::path& staged, const fs::path& aside,
                 const std::function<bool(const std::string&)>& belongs) {
  std::error_code ec;
  if (!fs::is_directory(aside, ec)) {
    fs::remove_all(staged, ec);
    return true;
  }
  if (fs::exists(aside / kAllIn, ec)) {
    removeAside(aside);
    fs::remove_all(staged, ec);
    return true;
  }
  std::vector<std::string> originals = filesIn(aside);
  originals.erase(std::remove_if(originals.begin(), originals.end(), isMarker), originals.end());
  if (fs::exists(aside / kAllAside, ec)) {
    // Whatever of the swap's names the folder holds came in with the swap.
    for (const auto& name : filesIn(folder))
      if (belongs(name) || std::binary_search(originals.begin(), originals.end(), name)) fs::remove(folder / name, ec);
  }
  for (const auto& name : originals) {
    fs::rename(aside / name, folder / name, ec);
    if (ec) return false;
  }
  syncPath(folder);
  fs::remove_all(aside, ec);
  fs::remove_all(staged, ec);
  return true;
}

fs::path houseAside(const fs::path& data, std::string_view house) {
  return data / ("QVPREVIOUS_" + std::string(house));
}

bool recoverHouseSwap(const fs::path& data, std::string_view house, const fs::path& staged) {
  const std::string code(house);
  const auto ofHouse = [&code](const std::string& name) {
    const auto dot = name.rfind('.');
    return dot != std::string::npos && name.compare(dot + 1, std::string::npos, code) == 0;
  };
  return recoverSwap(data, staged, houseAside(data, house), ofHouse);
}

namespace {

// Closes every table; a write that fails while closing counts as a failure.
bool closeAllWritten() {
  const QuietTableErrors quiet;
  tables::CLOSEALL();
  return !quiet.raised();
}

}  // namespace

bool REWRITEONCOPIES(std::string_view code, std::string_view stagedName, const std::function<bool()>& work) {
  if (!closeAllWritten()) return false;
  const fs::path data = DATADISK().empty() ? fs::path(".") : fs::path(DATADISK());
  const fs::path staged = data / std::string(stagedName);
  if (!recoverHouseSwap(data, code, staged)) return false;
  const std::vector<std::string> originals = filesWithExtension(data, code);
  std::error_code ec;
  bool ok = !originals.empty() && fs::create_directory(staged, ec) && copyFiles(data, staged, originals);
  if (ok) {
    const DataFolderGuard inStaged(staged.string() + "/");
    try {
      ok = work();
    } catch (const Error&) {
      ok = false;
    } catch (...) {  // the program is ending: the copies stay behind for the next run to clear
      closeAllWritten();
      throw;
    }
    ok = closeAllWritten() && ok;
  }
  // Files the job removed leave with the originals; files it made come in.
  ok = ok && swapIn(data, staged, houseAside(data, code), originals);
  fs::remove_all(staged, ec);
  return ok;
}

}  // namespace qv
