// The tasks the menus call, by the name of the function that does each one.
// A task belongs to the subsystem that owns it; until its function has landed the
// menu item shows an information box that it is not available yet and the menu
// comes back (the runner: app/toolkit/TASKRUN.h). The table of landed tasks is
// TASKS.cpp: whoever lands a task adds its row there (one line with the call),
// and the menus reach it at once.
#pragma once

#include <string>

#include "app/toolkit/TASKRUN.h"

namespace qv {

// The table of landed tasks, which start-up hands to the task runner.
const TaskTable& LANDEDTASKS();

// The house-choosing tasks of the Opening Menu: the house number chosen, or ""
// when none was.
std::string SELECTHOUSETASK();   // asks an existing house's number
std::string JOBDIRECTORYTASK();  // the directory of jobs

}  // namespace qv
