// Quorvel: stock audits for pubs, bars, clubs, hotels and kitchens.
//
// For now the program shows the demonstration screen of the screen toolkit.
// Options: --screen window|tty|headless, --keys FILE (a key script),
// --snap-dir DIR (where the script's snaps go).
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "app/settings/COLOUR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/DEMO.h"
#include "platform/screen/screen.h"

int main(int argc, char** argv) {
  qv::screen::Options options;
  try {
    qv::screen::parseOptions(argc, argv, options);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "quorvel: %s\n", e.what());
    return 2;
  }
  qv::NROWS(options.rows);
  qv::NCOLS(options.cols);
  qv::SETCOLOURSLOTS(qv::BUILTINSCHEME(qv::BuiltinScheme::DefaultColour));
  try {
    qv::screen::Session session(options);
    return qv::DEMOSCREEN();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvel: %s\n", e.what());
    return 1;
  }
}
