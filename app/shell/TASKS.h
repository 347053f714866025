// The tasks the menus call, by the name of the function that does each one.
// A task belongs to the subsystem that owns it; until its function has landed the
// menu item shows an information box that it is not available yet and the menu
// comes back. The table of landed tasks is TASKS.cpp: whoever lands a task adds
// its row there (one line with the call), and the menus reach it at once.
#pragma once

#include <string>
#include <string_view>

namespace qv {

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

// The house-choosing tasks of the Opening Menu: the house number chosen, or ""
// when none was.
std::string SELECTHOUSETASK();   // asks an existing house's number
std::string JOBDIRECTORYTASK();  // the directory of jobs

}  // namespace qv
