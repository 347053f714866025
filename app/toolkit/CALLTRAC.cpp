/*
 * Keeps a stack of the calls now running, pushed and popped by scope objects, and a copy of it
 * taken when an exception unwinds through them. The first scope destroyed by the unwinding takes
 * the copy before it pops itself, and a flag stops the outer scopes from replacing it with a
 * shorter one. Scopes must end in reverse order of creation.
 */
#include "app/toolkit/CALLTRAC.h"

#include <exception>

namespace qv {

namespace {

// One thread runs the program; the trace is a plain stack.
std::vector<TraceFrame>& live() {
  static std::vector<TraceFrame> frames;
  return frames;
}
std::vector<TraceFrame>& unwound() {
  static std::vector<TraceFrame> frames;
  return frames;
}
bool& unwindingKept() {
  static bool kept = false;
  return kept;
}

std::vector<TraceFrame> innermostFirst(const std::vector<TraceFrame>& frames) {
  return {frames.rbegin(), frames.rend()};
}

}  // namespace

TraceScope::TraceScope(const char* function, int line) : uncaught_(std::uncaught_exceptions()) {
  live().push_back({function, line});
  unwindingKept() = false;  // a new call: any earlier unwinding has ended
}

TraceScope::~TraceScope() {
  // The count from construction tells a scope being unwound from one merely used by a destructor
  // during unwinding.
  if (std::uncaught_exceptions() > uncaught_ && !unwindingKept()) {
    unwound() = innermostFirst(live());
    unwindingKept() = true;
  }
  live().pop_back();
}

void TraceScope::at(int line) { live().back().line = line; }

std::vector<TraceFrame> CALLTRACE() { return innermostFirst(live()); }
std::vector<TraceFrame> UNWOUNDTRACE() { return unwound(); }
void CLEARUNWOUNDTRACE() {
  unwound().clear();
  unwindingKept() = false;
}

std::string CALLEDFROM(const TraceFrame& frame) {
  return "Called from  " + frame.function + "[" + std::to_string(frame.line) + "]";
}

}  // namespace qv
