#include "app/settings/COLOUR.h"

#include <optional>

#include <filesystem>
#include <system_error>

#include "app/settings/SETFOLDR.h"
#include "app/settings/SETGET.h"
#include "app/settings/SETTBL.h"
#include "fields/SCREMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace {

// To add a built-in scheme: add its row here and its name to BuiltinScheme.
const std::array<ColourScheme, 7> kBuiltins = {{
    {"R", "GR+", "W+", "B+", "W+", "W", "R+", "W", "B+", "W", "N", "B", "N"},   // default colour
    {"W", "N", "N", "W+", "W+", "W", "W+", "W", "N", "W", "W", "W", "N"},       // default mono
    {"R", "GR+", "W+", "B", "N", "N", "N", "N+", "GR+", "B", "W", "R", "N"},    // Colour 1
    {"W+", "W+", "GR+", "W+", "W+", "W", "W+", "W", "N", "W", "B", "W", "N"},   // Colour 2
    {"W", "N", "W+", "W+", "W+", "W+", "W+", "W", "N", "W+", "N", "W", "N"},    // Mono 1
    {"N", "W+", "W", "N", "N+", "W+", "N+", "N", "W+", "N", "W", "N", "W"},     // Mono 2
    {"BG", "N", "W+", "W+", "W", "W+", "N+", "W", "N", "W", "N", "BG", "N"},    // LCD Greyscale
}};

const std::array<ColourChoice, 16> kChoices = {{
    {'A', "Black", "N"},    {'B', "Blue", "B"},     {'C', "Green", "G"},   {'D', "Cyan", "BG"},
    {'E', "Red", "R"},      {'F', "Magenta", "RB"}, {'G', "Brown", "GR"},  {'H', "Grey", "W"},
    {'I', "L Blue", "B+"},  {'J', "L Green", "G+"}, {'K', "L Cyan", "BG+"}, {'L', "L Red", "R+"},
    {'M', "Lilac", "RB+"},  {'N', "Yellow", "GR+"}, {'O', "White", "W+"},  {'P', "Dk Grey", "N+"},
}};

// Every screen device of ours shows the 16 colours; the monochrome scheme stays
// for a device that cannot.
bool screenShowsColour() { return true; }

namespace tb = qv::tables;
namespace scre = qv::fields::scre;

std::string coloursFile() { return SETTINGS() + "SCREEN.COL"; }

// Opens SCREEN.COL in the current area; a missing or damaged one is first put
// back from the program's shipped copy, with a notice.
bool openColourTable() {
  const std::string path = coloursFile();
  std::string reason;
  const tb::Layout* structure = &fields::scre::kLayout;
  const TableState state =
      OPENSETTINGSTABLE(path, "SCRE", &reason, structure, StructureCheck::TypesAndNames);
  if (state == TableState::Opened) return true;
  if (state == TableState::InUse) return false;
  const std::string shipped = SHIPPEDSETTINGSFILE("SCREEN.COL");
  std::error_code ec;
  if (state == TableState::Damaged) std::filesystem::rename(path, path + ".BAD", ec);
  ec.clear();
  std::filesystem::copy_file(shipped, path, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    SETTINGSNOTICE("Quorvel", "The colour schemes table " + path +
                                  (state == TableState::Damaged ? " could not be read:\r\n" + reason
                                                                : std::string(" is missing.")) +
                                  "\r\nThe program's copy " + shipped + " cannot be copied:\r\n" +
                                  ec.message() + "\r\nThe built-in colours are used.");
    return false;
  }
  SETTINGSNOTICE("Quorvel", "The colour schemes table SCREEN.COL " +
                                (state == TableState::Damaged
                                     ? "could not be read:\r\n" + reason +
                                           "\r\nThe damaged copy is kept as SCREEN.COL.BAD."
                                     : std::string("was missing.")) +
                                "\r\nIt has been put back from the program's copy.");
  return OPENSETTINGSTABLE(path, "SCRE", nullptr, structure, StructureCheck::TypesAndNames) ==
         TableState::Opened;
}

// The first record of SCREEN.COL named `name` (blanks around either ignored).
std::optional<ColourScheme> readColourScheme(const std::string& name) {
  std::optional<ColourScheme> found;
  tb::SELECT(1);
  if (!openColourTable()) return found;
  const std::string wanted = trim(name);
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    if (trim(tb::FIELDC(scre::COLOURNAME)) != wanted) continue;
    ColourScheme scheme;
    for (int n = 1; n <= 13; ++n) scheme[n - 1] = trim(tb::FIELDC("COLOURCL" + std::to_string(n)));
    found = scheme;
    break;
  }
  return found;
}


}  // namespace

const ColourScheme& BUILTINSCHEME(BuiltinScheme which) {
  return kBuiltins[static_cast<std::size_t>(which)];
}

const std::array<ColourChoice, 16>& COLOURCHOICES() { return kChoices; }

const ColourChoice* FINDCOLOUR(std::string_view code) {
  for (const ColourChoice& c : kChoices)
    if (code == c.code) return &c;
  return nullptr;
}

void SETCOLOURSLOTS(const ColourScheme& s) {
  // c(n) is the scheme's colour n, 1-based as the fields are numbered.
  auto c = [&s](int n) { return s[static_cast<std::size_t>(n - 1)]; };
  auto pair = [](const std::string& fg, const std::string& bg) { return fg + "/" + bg; };
  const std::string tail = "," + pair(c(9), c(10)) + "," + c(11);  // enhanced = data entry, border
  const std::string slots[17] = {
      pair(c(1), c(11)) + tail,                                             // 1 borders, screen text
      pair(c(2), c(1)) + tail,                                              // 2 date/time/house panel
      pair(c(3), c(1)) + tail,                                              // 3 bar name
      pair(c(4), c(11)) + tail,                                             // 4 screen headings
      pair(c(5), c(11)) + "," + pair(c(11), c(5)) + "," + c(11),            // 5 menu choices
      pair(c(11), c(5)) + tail,                                             // 6 reversed menu colour
      pair(c(6), c(11)) + tail,                                             // 7 bottom-line prompts
      pair(c(7), c(11)) + tail,                                             // 8 data headings
      pair(c(8), c(11)) + tail,                                             // 9 data shown
      pair(c(8) + "*", c(11)) + tail,                                       // 10 data shown blinking
      pair(c(9), c(10)) + tail,                                             // 11 data entry
      pair(c(11), c(10)) + "," + pair(c(11), c(10)) + "," + c(11),          // 12 entry background
      pair(c(2), c(1)) + tail,                                              // 13 as slot 2
      pair(c(3), c(1)) + tail,                                              // 14 as slot 3
      pair(c(12), c(11)) + tail,                                            // 15 menu borders
      pair(c(8), c(11)) + "," + pair(c(8), c(11)),                          // 16 data, same selected
      pair(c(11), c(11)) + "," + pair(c(11), c(11)),                        // 17 invisible
  };
  for (int n = 1; n <= 17; ++n) CCOLOUR(n, slots[n - 1]);
}

void OBTAINCOLOUR() {
  tb::CLOSEALL();
  const std::optional<ColourScheme> stored = readColourScheme(DEFSCREEN());
  tb::CLOSEALL();
  SETCOLOURSLOTS(stored ? *stored
                        : BUILTINSCHEME(screenShowsColour() ? BuiltinScheme::DefaultColour
                                                            : BuiltinScheme::DefaultMono));
  screen::setColour(CCOLOUR(7));
}

}  // namespace qv
