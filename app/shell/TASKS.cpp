#include "app/shell/TASKS.h"

#include <functional>
#include <map>
#include <string>

#include "app/entry/BARNOTES.h"
#include "app/entry/CELLLEDG.h"
#include "app/entry/TRANMENU.h"
#include "app/export/XMLREPORTONE.h"
#include "app/exchange/DISKMENU.h"
#include "app/house/INFOMENU.h"
#include "app/house/SUPPMENU.h"
#include "app/jobs/JOBDIR.h"
#include "app/products/PRODMENU.h"
#include "app/reports/audit/AUDITREP.h"
#include "app/reports/audit/PRIAUDIT.h"
#include "app/reports/audit/PRISUMMA.h"
#include "app/reports/audit/PRITRADI.h"
#include "app/products/SELLPRIC.h"
#include "app/products/YIELDSCR.h"
#include "app/house/CATEGORY.h"
#include "app/results/RESVIEW.h"
#include "app/settings/COLSCRN.h"
#include "app/settings/PRINTSET.h"
#include "app/takings/TAKEALLO.h"
#include "app/takings/TILLS.h"
#include "app/toolkit/GETCODES.h"
#include "app/toolkit/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

using Task = std::function<void()>;

// One row per task that has landed. Add yours here.
const std::map<std::string, Task, std::less<>>& landedTasks() {
  static const std::map<std::string, Task, std::less<>> tasks = {
      {"AUDITREPORT", [] { AUDITREPORT(); }},
      {"BARNOTES", [] { BARNOTES(); }},
      {"CATEGORYNAME 1", [] { CATEGORYNAME(true); }},
      {"CELLLEDG", [] { CELLLEDG(); }},
      {"CONFMENU", [] { CONFMENU(); }},
      {"DISHASHT", [] { DISHASHT(); }},
      {"DISKMENU", [] { DISKMENU(); }},
      {"DISRESUL", [] { DISRESUL(); }},
      {"PRINTERSETTINGS", [] { PRINTERSETTINGS(); }},
      {"PRINTAUDITREP", [] { PRINTAUDITREP(true); }},
      {"PRISUMMA", [] { PRISUMMA(); }},
      {"PRITRADI", [] { PRITRADI(); }},
      {"PRODMENU", [] { PRODMENU(); }},
      {"SELLMENU", [] { SELLMENU(); }},
      {"SUPPMENU", [] { SUPPMENU(); }},
      {"YIEBARMENU", [] { YIEBARMENU(); }},
      {"SCREENSETTINGS", [] { SCREENSETTINGS(); }},
      {"TRANMENU 0", [] { TRANMENU(0); }},
      {"TRANMENU 1", [] { TRANMENU(1); }},
      {"TAKEALLO", [] { TAKEALLO(); }},
      {"FOODTILL", [] { FOODTILL(); }},
      {"XMLREPORTONE", [] { XMLREPORTONE(); }},
  };
  return tasks;
}

}  // namespace

bool TASKLANDED(std::string_view task) { return landedTasks().count(task) > 0; }

void RUNTASK(std::string_view task, std::string_view item) {
  const auto found = landedTasks().find(task);
  if (found == landedTasks().end()) {
    NOTAVAILABLE(item);
    return;
  }
  found->second();
}

void ABANDONREPORT() { throw ReportAbandoned{}; }

void RUNREPORT(std::string_view task, std::string_view item) {
  ASUNIT([&] { RUNTASK(task, item); });
}

void NOTAVAILABLE(std::string_view item) {
  windows::messageBox(trim(item) + " is not available yet", "Quorvel", windows::Buttons::Ok,
                      windows::Icon::Information);
}

std::string SELECTHOUSETASK() {
  const std::string house = GETHOUSE(HouseMode::Existing);
  return house == "NIL" ? "" : house;
}

std::string JOBDIRECTORYTASK() { return JOBDIR(); }

}  // namespace qv
