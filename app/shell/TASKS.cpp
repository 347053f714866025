#include "app/shell/TASKS.h"

#include <functional>
#include <map>
#include <string>

#include "app/settings/COLSCRN.h"
#include "app/toolkit/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

using Task = std::function<void()>;

// One row per task that has landed. Add yours here.
const std::map<std::string, Task, std::less<>>& landedTasks() {
  static const std::map<std::string, Task, std::less<>> tasks = {
      {"SCREENSETTINGS", [] { SCREENSETTINGS(); }},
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

void NOTAVAILABLE(std::string_view item) {
  windows::messageBox(trim(item) + " is not available yet", "Quorvel", windows::Buttons::Ok,
                      windows::Icon::Information);
}

// STAND-IN until the house number input lands (GETHOUSE mode 0): nothing chosen.
std::string SELECTHOUSETASK() {
  NOTAVAILABLE("Select House");
  return "";
}

// STAND-IN until the directory of jobs lands (JOBDIR): nothing chosen.
std::string JOBDIRECTORYTASK() {
  NOTAVAILABLE("Directory of Jobs");
  return "";
}

}  // namespace qv
