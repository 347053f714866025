// The task runner of the menus: runs a task by the name of the function that
// does it, from the table of landed tasks the shell hands over at start-up
// (app/shell/TASKS.cpp); a task not in the table shows an information box that
// it is not available yet and the menu comes back.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace qv {

using Task = std::function<void()>;
using TaskTable = std::map<std::string, Task, std::less<>>;

// The table RUNTASK runs from (the caller keeps it alive); none: every task is
// not available yet.
void SETTASKS(const TaskTable* tasks);

// Runs the task named (a function name, with its argument where the menus call
// one function several ways: "TRANMENU 1", "PRISTOCK 9"). `item` is the menu
// text the box names when the task has not landed.
void RUNTASK(std::string_view task, std::string_view item);
bool TASKLANDED(std::string_view task);

// A report that cancels itself part-way calls ABANDONREPORT; the menu that ran
// it as a unit (RUNREPORT, or ASUNIT around a sub-menu) then shows itself again
// at once, whatever the report was in the middle of.
struct ReportAbandoned {};
[[noreturn]] void ABANDONREPORT();
void RUNREPORT(std::string_view task, std::string_view item);
template <class Body>
void ASUNIT(Body body) {
  try {
    body();
  } catch (const ReportAbandoned&) {
  }
}

// "<item> is not available yet" in an information box.
void NOTAVAILABLE(std::string_view item);

}  // namespace qv
