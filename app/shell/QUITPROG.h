// Ending the program from anywhere (the error screen, a refused password, a
// screen-font change): QUITPROGRAM unwinds to the program's entry, which runs the
// exit procedure and ends the process with the status given. The unwinding puts
// back everything held by scope guards on the way (saved screens, open tables).
#pragma once

namespace qv {

// Thrown by QUITPROGRAM; deliberately not a std::exception, so that code which
// handles run-time failures never swallows it.
struct ProgramQuit {
  int status = 0;
};

[[noreturn]] void QUITPROGRAM(int status = 0);

}  // namespace qv
