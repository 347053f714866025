/*
 * Removes the files of one house after a confirmation. DELEJOB gets the house number, closes all
 * tables, builds a question naming the job where it can and then lets DELETEJOBFILES do the
 * removal. The forced form begins with a warning of its own and leaves the house record unread.
 */
#include "app/exchange/DELEJOB.h"

#include <algorithm>
#include <filesystem>

#include "app/exchange/BACKFILE.h"
#include "app/jobs/GETCODES.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/STATUS.h"
#include "app/toolkit/TRAPKEY.h"
#include "fields/HOUSMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace fs = std::filesystem;
namespace tb = qv::tables;
namespace hous = qv::fields::hous;

int DELETEJOBFILES(const std::string& house) {
  // An unacceptable number ends here with 0, before any file names are built from it.
  if (!HOUSENUMBEROK(house)) return 0;
  int deleted = 0;
  std::error_code ec;
  // The house record last: while it is there the house is still listed and
  // can be deleted again if this is cut short.
  std::vector<std::string> names = CODEFILES(house);
  std::stable_partition(names.begin(), names.end(), [&](const std::string& n) { return n != "HOUSEINF." + house; });
  for (const auto& name : names) {
    jobui::WAITPROMPT("Deleting " + name);
    // Counts files actually removed; one that is already gone or cannot be deleted is not counted
    // and does not stop the loop.
    if (fs::remove(DATAPATH(name), ec)) ++deleted;
  }
  return deleted;
}

void DELEJOB(bool force) {
  if (force && !jobui::ASKYESNO("Only use the Force Deletion if you are having problems\r\n"
                                "deleting a job using option 3 on this menu.\r\n\r\nDo you wish to continue?",
                                "Warning", false))
    return;
  HEADING(force ? "Force Deletion" : "Delete Job");
  const std::string house = GETHOUSE(HouseMode::Existing);
  if (house == "NIL") return;
  // No table may still be open on a file that is about to be deleted.
  tb::CLOSEALL();
  std::string question = "Are you sure you want to remove House Number " + house + "?";
  // Forced deletion skips opening the house record, so a damaged one cannot get in the way. If the
  // record does not open here, the plain question is asked.
  if (!force) {
    tb::AreaGuard keep;
    const tb::OlderLayouts older;  // a house record of any version
    if (FILEOPEN(house, 7)) {
      const std::string name = trim(tb::FIELDC(hous::NAME)), location = trim(tb::FIELDC(hous::LOCATION));
      tb::CLOSE();
      HOUSELOC(house, name, location);
      question = name + ", " + location + "\r\n" + question;
    }
  }
  if (!jobui::ASKYESNO(question, "Warning", false)) return;
  if (CODEFILES(house).empty()) {
    jobui::ERRORBOX("Files for House number " + house + " not found");
    return;
  }
  DELETEJOBFILES(house);
  PROMPTTHIS("House number " + house + " deleted   Press any key");
  NEEDDIRSEARCH(1);
  if (jobui::INTERACTIVE()) {
    screen::clearKeys();
    TRAPKEY();
  }
}

}  // namespace qv
