// The built program on a key script in a house of two bars without a mainstock
// whose set 1 writes one PDF per bar: Home on the Reports menu prints set 1,
// and "Full Reports" offers the active sets and prints the one chosen.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/date/date.h"
#include "platform/tables/tables.h"
#include "tests/app/reports/viewer_program.h"

namespace qv {
namespace {

class FullSetProgram : public testing::ViewerProgram {
 protected:
  std::string data() const { return home() + "/.local/share/Quorvel/Data Files/"; }
  std::filesystem::path report(const std::string& title) const {
    const std::string today = Date::today().dtos().substr(2);
    return std::filesystem::path(home()) / "Documents" / "QVSQ Stock Reports" / (today + "-123-CROWN-" + title + ".pdf");
  }
  static std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
  }
};

TEST_F(FullSetProgram, HomePrintsSetOneAndFullReportsOffersTheActiveSets) {
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                         "Esc", "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "Esc"}),
            0);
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
    ASSERT_TRUE(tb::USE(data() + "BARSFILE.123", "BARS"));
    for (const char* bar : {"01", "02"}) {
      tb::APPENDBLANK();
      tb::REPLACE("BAR", bar);
      tb::REPLACE("BARNAME", std::string(bar) == "01" ? "LOUNGE" : "PUBLIC BAR");
    }
    tb::CLOSE();
    for (const auto& f : std::filesystem::directory_iterator(data()))
      if (f.path().extension() == ".123" && f.path().filename().string().find("INDX") != std::string::npos)
        std::filesystem::remove(f.path());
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
