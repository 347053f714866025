// The one error handler of the process. The platform layers describe every
// failure in an ErrorInfo and hand it to the handler installed here (through the
// seam of platform/error/error.h). The handler absorbs what the program expects:
// a printer that is not ready is retried, a division by zero gives 0, a file
// that another process holds open (or an append it blocks) fails quietly with
// the network-error flag set. Every other error is shown in a message box and on
// the full-screen error report with the calls that led to it, and the program
// ends with status 1 (the exit procedure still runs).
#pragma once

#include <string>
#include <vector>

#include "app/toolkit/CALLTRAC.h"
#include "platform/error/error.h"

namespace qv {

// Installs DEFERROR for the whole process. Called first thing at start-up.
void ERRORSYS();

// The handler: Retry, Default (0 for a division by zero; a quiet failure of an
// open or append blocked by another process) or Fail; for an unexpected error it
// shows the error screen and does not return (QUITPROGRAM with status 1).
ErrorAction DEFERROR(ErrorInfo& info);

// "Error DBFNTX/1011  Write error: TRANFILE.123".
std::string ERRORMESSAGE(const ErrorInfo& info);

// Set when an open or append failed because another process holds the file;
// callers that try such an operation clear it first and read it afterwards.
bool NETERR();
bool NETERR(bool value);  // answers the previous value

// The error's text as the message box shows it, lines separated by ";".
std::string ERRORTEXT(const ErrorInfo& info);
// The title of the error screen (its row 2) for that text.
std::string ERRORTITLE(const ErrorInfo& info, const std::string& text);

// The message box, the error screen with its "Called from" lines (innermost
// first, at most five shown) and the wait for Enter; ends the program with
// status 1. Used by DEFERROR and for a run-time failure that reached the
// program's entry.
[[noreturn]] void ERRORSCREEN(const ErrorInfo& info, const std::vector<TraceFrame>& trace);

}  // namespace qv
