/*
 * Looks up menu tasks by name in a table owned by the caller and runs them, or tells the user that
 * the item is not available. Only the pointer is kept, so later changes to the table take effect
 * at once.
 */
#include "app/toolkit/TASKRUN.h"

#include "platform/text/TEXTUTIL.h"
#include "platform/windows/windows.h"

namespace qv {

namespace {

const TaskTable* installed = nullptr;

}  // namespace

void SETTASKS(const TaskTable* tasks) { installed = tasks; }

bool TASKLANDED(std::string_view task) { return installed && installed->count(task) > 0; }

void RUNTASK(std::string_view task, std::string_view item) {
  if (!installed) {
    NOTAVAILABLE(item);
    return;
  }
  const auto found = installed->find(task);
  if (found == installed->end()) {
    NOTAVAILABLE(item);
    return;
  }
  found->second();
}

// The exception unwinds through the report and RUNTASK up to the nearest ASUNIT, which swallows
// it.
void ABANDONREPORT() { throw ReportAbandoned{}; }

void RUNREPORT(std::string_view task, std::string_view item) {
  ASUNIT([&] { RUNTASK(task, item); });
}

void NOTAVAILABLE(std::string_view item) {
  windows::messageBox(trim(item) + " is not available yet", "Quorvel", windows::Buttons::Ok,
                      windows::Icon::Information);
}

}  // namespace qv
