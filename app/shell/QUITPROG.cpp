/*
 * Ends the program by throwing a ProgramQuit that carries the status.
 */
#include "app/shell/QUITPROG.h"

namespace qv {

void QUITPROGRAM(int status) { throw ProgramQuit{status}; }

}  // namespace qv
