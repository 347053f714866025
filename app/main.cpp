// Quorvel: stock audits for pubs, bars, clubs, hotels and kitchens.
//
// Options: --screen window|tty|headless, --keys FILE (a key script), --snap-dir
// DIR (where the script's snaps go), --demo (the screen toolkit's demonstration
// instead of the program). The first other argument is a job attachment archive
// to import at start-up.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/settings/COLOUR.h"
#include "app/settings/SETGET.h"
#include "app/shell/ERRORSYS.h"
#include "app/shell/STARTUP.h"
#include "app/toolkit/DEMO.h"
#include "platform/screen/screen.h"

namespace {

int runDemonstration(const qv::screen::Options& options) {
  qv::NROWS(options.rows);
  qv::NCOLS(options.cols);
  qv::SETCOLOURSLOTS(qv::BUILTINSCHEME(qv::BuiltinScheme::DefaultColour));
  const qv::screen::Session session(options);
  return qv::DEMOSCREEN();
}

}  // namespace

int main(int argc, char** argv) {
  qv::ERRORSYS();
  qv::screen::Options options;
  std::vector<std::string> arguments;
  try {
    arguments = qv::screen::parseOptions(argc, argv, options);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "quorvel: %s\n", e.what());
    return 2;
  }
  const auto demo = std::find(arguments.begin(), arguments.end(), "--demo");
  try {
    if (demo != arguments.end()) return runDemonstration(options);
    return qv::MAIN(options, arguments);
  } catch (const std::exception& e) {  // the screen device could not be opened
    std::fprintf(stderr, "quorvel: %s\n", e.what());
    return 1;
  }
}
