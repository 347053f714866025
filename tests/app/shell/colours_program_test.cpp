// The screens of the main road in a house with a mainstock, read back with their
// colours: no cell of the work area takes the house panel's yellow on red.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/tables/tables.h"
#include "tests/app/shell/program_fixture.h"

namespace qv::testing {
namespace {

using ColourRun = ProgramRun;

// The characters of a snapped row (UTF-8), one a cell.
std::vector<std::string> cellTexts(const std::string& line) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t n = 1;
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead >= 0xF0) n = 4;
    else if (lead >= 0xE0) n = 3;
    else if (lead >= 0xC0) n = 2;
    cells.push_back(line.substr(i, n));
    i += n;
  }
  return cells;
}

// The cells of a snap's work area (rows 3 to 34 of 38) drawn in `pair`, as
// "row:col", leaving out a menu box's close mark (drawn in that colour in the
// box's border).
std::vector<std::string> cellsIn(const std::filesystem::path& colours, const std::vector<std::string>& text,
                                 const std::string& pair) {
  std::ifstream in(colours);
  std::vector<std::string> found;
  std::string line;
  for (int row = 0; std::getline(in, line); ++row) {
    if (row < 3 || row > 34) continue;
    const auto chars = cellTexts(row < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(row)] : "");
    for (std::size_t c = 0; c + 1 < line.size(); c += 2) {
      if (line.compare(c, 2, pair) != 0) continue;
      if (c / 2 < chars.size() && chars[c / 2] == "\u00B7") continue;
      found.push_back(std::to_string(row) + ":" + std::to_string(c / 2));
    }
  }
  return found;
}

// Entry screens once showed yellow-on-red bars: blanks and fields drawn in the
// colour the frame had left current.
TEST_F(ColourRun, NoEntryScreenOfTheMainRoadShowsThePanelColourInItsWorkArea) {
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                         "Esc",                                    // the house settings form
                         "Down", "Down", "Down", "Enter", "Enter",  // an empty product file
                         "Enter", "Esc", "Esc"}),
            0);
  {
    const auto data = home() + "/.local/share/Quorvel/Data Files/";
    ASSERT_TRUE(tables::USE(data + "HOUSEINF.123", "HOUSE"));
    ASSERT_TRUE(tables::REPLACE("HTYPE", 2));           // bars with a mainstock
    ASSERT_TRUE(tables::REPLACE("PURCDETAIL", false));  // credits, not delivery notes
    tables::CLOSE();
  }
  ::setenv("QV_SNAP_COLOURS", "1", 1);
  const int status = run("walk", {"1", "snap select", "type 123", "Enter", "snap main",  // Select House
                                  "1", "snap figures",                                   // Stocktaking Figures
                                  "5", "snap credits", "Esc",                            // Cellar Credits
                                  "8", "snap prices", "1", "snap bar", "Esc", "Esc",     // Bar Selling Prices
                                  "Esc", "Esc", "snap opening", "Esc"});
  ::unsetenv("QV_SNAP_COLOURS");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(shows(snap("walk", "credits"), "-00  MAINSTOCK"));
  for (const char* name : {"select", "main", "figures", "credits", "prices", "bar", "opening"}) {
    const auto file = snaps("walk") / (std::string(name) + ".colours.txt");
    ASSERT_TRUE(std::filesystem::exists(file)) << name;
    EXPECT_EQ(cellsIn(file, snap("walk", name), "E4"), std::vector<std::string>{}) << name;
  }
}

}  // namespace
}  // namespace qv::testing
