// A house made from the Opening Menu, left, and chosen again through the
// Directory of Jobs, with the built program on a key script.
#include <filesystem>

#include "tests/app/shell/program_fixture.h"

namespace qv {
namespace {

using testing::ProgramRun;

TEST_F(ProgramRun, AHouseMadeFromTheOpeningMenuIsChosenAgainInTheDirectory) {
  ASSERT_EQ(run("run", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                        "snap settings", "Esc",                               // the house settings form
                        "Down", "Down", "Down", "Enter", "Enter",            // an empty product file
                        "Enter", "Esc",                                       // done; leave Disk Utilities
                        "2", "snap directory", "Enter", "snap main",         // Directory of Jobs
                        "Esc", "snap opening", "Esc"}),
            0);
  EXPECT_TRUE(shows(snap("run", "settings"), "House Settings"));
  const auto directory = snap("run", "directory");
  EXPECT_TRUE(shows(directory, "Directory of Jobs"));
  EXPECT_TRUE(shows(directory, "123 CROWN,THE"));
  EXPECT_TRUE(shows(directory, "MARKET SQUARE"));
  const auto main = snap("run", "main");
  EXPECT_NE(row(main, 0).find("123 THE CROWN"), std::string::npos);
  EXPECT_NE(row(main, 1).find("Main Menu"), std::string::npos);
  EXPECT_FALSE(shows(snap("run", "opening"), "THE CROWN"));
  const auto data = home() + "/.local/share/Quorvel/Data Files/";
  for (const char* file : {"HOUSEINF.123", "TRANFILE.123", "TRANINDX.123", "AREPFILE.123"})
    EXPECT_TRUE(std::filesystem::exists(data + file)) << file;
}

}  // namespace
}  // namespace qv
