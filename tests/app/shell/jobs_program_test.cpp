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
                        "snap products", "Down", "Down", "Down", "Enter", "Enter",            // an empty product file
                        "Enter", "Esc",                                       // done; leave Disk Utilities
                        "2", "snap directory", "Enter", "snap main",         // Directory of Jobs
                        "Esc", "snap opening", "Esc"}),
            0);
  EXPECT_TRUE(shows(snap("run", "settings"), "House Settings"));
  // After the form the job's own screen, with nothing of the form left on it.
  const auto products = snap("run", "products");
  EXPECT_NE(row(products, 1).find("Create New Job"), std::string::npos) << row(products, 1);
  EXPECT_FALSE(shows(products, "House Settings"));
  for (std::size_t r = 3; r <= 6; ++r) EXPECT_EQ(row(products, r), "") << r;
  EXPECT_TRUE(shows(products, "House Number : 123"));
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
