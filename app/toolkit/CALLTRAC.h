// The program's own call trace: the error screen names the functions that led to
// an error ("Called from  MAINMENU[236]"). A function that should appear there
// opens a trace scope on entry; the scope records its name and the line of the
// call it is making (moved on with QV_TRACE_LINE before a call of note).
//
//   void MAINMENU() {
//     QV_TRACE("MAINMENU");
//     ...
//     QV_TRACE_LINE(); STOCMENU();
//
// When an exception leaves a traced function, the trace as it stood when the
// exception started on its way out is kept, so a handler further up still sees
// where it came from.
#pragma once

#include <string>
#include <vector>

namespace qv {

struct TraceFrame {
  std::string function;
  int line = 0;
};

class TraceScope {
 public:
  TraceScope(const char* function, int line);
  ~TraceScope();
  TraceScope(const TraceScope&) = delete;
  TraceScope& operator=(const TraceScope&) = delete;
  void at(int line);

 private:
  int uncaught_;
};

#define QV_TRACE(name) ::qv::TraceScope qvTraceScope_(name, __LINE__)
#define QV_TRACE_LINE() qvTraceScope_.at(__LINE__)

// The live trace, innermost first.
std::vector<TraceFrame> CALLTRACE();
// The trace kept when an exception last left a traced function (innermost
// first), and forgetting it.
std::vector<TraceFrame> UNWOUNDTRACE();
void CLEARUNWOUNDTRACE();

// "Called from  MAINMENU[236]".
std::string CALLEDFROM(const TraceFrame& frame);

}  // namespace qv
