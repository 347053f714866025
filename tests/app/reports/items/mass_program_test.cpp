// The built program on a key script: two houses made through Disk Utilities,
// then Opening Menu > Mass Reports > Print Full Reports as a single combined
// PDF file, which holds the reports of both houses in the order entered.
#include <filesystem>
#include <string>

#include "app/reports/items/MASSMENU.h"
#include "platform/date/date.h"
#include "tests/app/shell/program_fixture.h"

namespace qv {
namespace {

using testing::ProgramRun;

class MassReportsProgram : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    openerDoesNothing();
  }
  void makeHouse(const std::string& number, const std::string& name) {
    ASSERT_EQ(run("make" + number, {"3", "4", "type " + number, "Enter", "type " + name, "Enter",
                                    "type MARKET SQUARE", "Enter", "Esc", "Down", "Down", "Down", "Enter", "Enter",
                                    "Enter", "Esc", "Esc"}),
              0);
  }
};

TEST_F(MassReportsProgram, ACombinedRunOfTwoHousesWritesOneDocument) {
  makeHouse("123", "THE CROWN");
  makeHouse("124", "THE SWAN");
  ASSERT_EQ(run("mass", {"F8", "F8", "4", "snap menu", "1", "snap files", "2", "type 123", "Enter", "type 124",
                         "Enter", "PgDn", "snap grid", "Enter", "Esc", "Esc"}),
            0);
  EXPECT_TRUE(shows(snap("mass", "menu"), "Print Stock Forwards"));
  EXPECT_TRUE(shows(snap("mass", "files"), "Single combined PDF file"));
  // Taken as the run first looks for Esc, after the first house.
  EXPECT_TRUE(shows(snap("mass", "grid"), "[1] 123    ---Printed----"));
  const auto reports = std::filesystem::path(home()) / "Documents" / "QVSQ Stock Reports";
  const auto pdf = reports / (MASSDOCUMENT(false, Date::today().dtos()) + ".pdf");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = layoutText(pdf);
  const auto crown = text.find("CROWN"), swan = text.find("SWAN");
  ASSERT_NE(crown, std::string::npos) << text;
  ASSERT_NE(swan, std::string::npos) << text;
  EXPECT_LT(crown, swan);
  int files = 0;
  for (const auto& file : std::filesystem::directory_iterator(reports)) files += file.path().extension() == ".pdf";
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace qv
