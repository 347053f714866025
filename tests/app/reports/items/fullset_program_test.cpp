// The built program on a key script in a house of two bars without a mainstock
// whose set 1 writes one PDF per bar: Home on the Reports menu prints set 1,
// and "Full Reports" offers the active sets and prints the one chosen.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/date/date.h"
#include "platform/tables/tables.h"
#include "tests/app/reports/items/crown_program.h"

namespace qv {
namespace {

using FullSetProgram = testing::CrownProgram;

TEST_F(FullSetProgram, HomePrintsSetOneAndFullReportsOffersTheActiveSets) {
  ASSERT_NO_FATAL_FAILURE(makeCrown());
  {
    namespace tb = tables;
    ASSERT_TRUE(tb::USE(data() + "HOUSEINF.123", "HOUSE"));
    ASSERT_TRUE(tb::REPLACE("HTYPE", 3));
    ASSERT_TRUE(tb::REPLACE("FULLRESULT", std::string("SY1VL1")));
    ASSERT_TRUE(tb::REPLACE("FULLSEPBR1", true));
    ASSERT_TRUE(tb::REPLACE("FULLRESUL2", std::string("VL1")));
    ASSERT_TRUE(tb::REPLACE("FULLDESC2", std::string("Area Manager")));
    ASSERT_TRUE(tb::REPLACE("FULL2", true));
    tb::CLOSE();
    ASSERT_NO_FATAL_FAILURE(twoBars());
    dropIndexes();
  }
  ASSERT_EQ(run("sets", {"F8", "F8", "1", "type 123", "Enter",
                         "2", "Home", "snap home",  // set 1 at once
                         "1", "snap menu", "2",     // Full Reports: set 2
                         "Esc", "Esc", "Esc", "Esc", "Esc"}),
            0);
  for (const char* title : {"Stock Report 1", "Stock Report 1 Bar 01", "Stock Report 1 Bar 02", "Stock Report 2"})
    EXPECT_TRUE(std::filesystem::exists(report(title))) << report(title) << joined(snap("sets", "home"));
  const std::string menu = joined(snap("sets", "menu"));
  EXPECT_NE(menu.find("Print Full Reports"), std::string::npos) << menu;
  EXPECT_NE(menu.find("Full Set 1"), std::string::npos) << menu;
  EXPECT_NE(menu.find("Full Set 2 - Area Manager"), std::string::npos) << menu;
}

}  // namespace
}  // namespace qv
