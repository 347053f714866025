// The error report: the error screen's title and "Called from" lines with the
// program's version, the machine and the folders, printed to a PDF file in the
// reports folder whatever the output device ("QVSQ_Error_Message_<yyyymmdd>.pdf").
#pragma once

#include <string>
#include <vector>

#include "app/toolkit/CALLTRAC.h"

namespace qv {

// Prints the report (up to nine "Called from" lines); the output device is put
// back afterwards. False when the user cancelled the print session (the program
// then ends as after Enter on the error screen).
bool PRINTERRORREPORT(const std::string& title, const std::vector<TraceFrame>& trace);

}  // namespace qv
