/*
 * Keeps the master files a house links in step between the data folder and the backup roots.
 * MASTERUPDATE reads the master codes from the house record, closes the table, settles on one code
 * and passes each file pair to MASTERCOPY, which lets NEWERWINS decide the direction. The data
 * folder can therefore be overwritten as well as the backup.
 */
#include "app/exchange/MASTUPD.h"

#include <filesystem>

#include "app/exchange/BACKFILE.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/settings/SETGET.h"
#include "fields/HOUSMSTR.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace tb = qv::tables;
namespace hous = qv::fields::hous;

namespace {

// The fields of a house record from before linked masters.
constexpr int kOldestHouseFields = 34;

bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

void MASTERCOPY(const std::string& dataFile, const std::string& twin, const std::string& dataIndex,
                const std::string& twinIndex, const std::string& label) {
  const int order = NEWERWINS(dataFile, twin);
  if (order > 0) {
    jobui::WAITPROMPT("Copying Master " + label + " File to backup disk");
    // The index follows only when its table was copied, so a failed copy does not put a new index
    // beside an old table.
    if (COPYFILE(dataFile, twin) == 0 && !dataIndex.empty() && exists(dataIndex)) COPYFILE(dataIndex, twinIndex);
  } else if (order < 0) {
    jobui::WAITPROMPT("Copying Master " + label + " File from backup disk");
    if (COPYFILE(twin, dataFile) == 0 && !twinIndex.empty() && exists(twinIndex)) COPYFILE(twinIndex, dataIndex);
  }
}

void MASTERUPDATE(const std::string& house) {
  if (!HOUSENUMBEROK(house)) return;
  std::string prod, desc;
  {
    tb::AreaGuard keep;
    const tb::OlderLayouts older;  // a house record is read before any upgrade
    if (!FILEOPEN(house, 7)) return;
    // A record of 34 fields or fewer has no linked masters to read; both codes stay empty and the
    // function returns further down.
    if (tb::FCOUNT() > kOldestHouseFields) {
      prod = trim(tb::FIELDC(hous::PRODMAST));
      desc = trim(tb::FIELDC(hous::DESCMAST));
    }
    tb::CLOSE();
  }
  std::string kind, code;
  if (!prod.empty() && MASTERCODEOK(prod)) {
    kind = "PROD";
    code = prod;
  } else if (!desc.empty() && DESCMASTEROK("MA" + desc)) {
    // Description masters carry MA before the code in their file names: an accepted code 12 gives
    // DESCFILE.MA12 and DESCINDX.MA12.
    kind = "DESC";
    code = "MA" + desc;
  } else {
    return;
  }
  jobui::WAITPROMPT("X");
  const std::string label = kind == "PROD" ? "Product" : "Description";
  std::vector<std::string> roots;
  if (!BACKUPDRIVE().empty() || NONINTEL()) roots.push_back(BACKDISK());
  if (PHARDBACK()) roots.push_back(HARDBACKDISK());
  for (const auto& root : roots) {
    if (!std::filesystem::is_directory(root)) continue;
    const std::string file = kind + "FILE." + code, index = kind + "INDX." + code;
    MASTERCOPY(DATAPATH(file), root + file, DATAPATH(index), root + index, label);
    // Empty index names switch off the index step in MASTERCOPY.
    if (kind == "PROD") MASTERCOPY(DATAPATH("MASTFILE." + code), root + "MASTFILE." + code, "", "", "Settings");
  }
}

}  // namespace qv
