// The built program on a key script: a house planned for a stocktake every day
// from its closing date today, and Opening Menu > Work Schedule > One Week
// printing the week as a PDF named by its title.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/jobs/HOUSEREC.h"
#include "platform/date/date.h"
#include "platform/tables/tables.h"
#include "tests/app/shell/program_fixture.h"

namespace qv {
namespace {

using testing::ProgramRun;

std::string pdfText(const std::filesystem::path& pdf) {
  const auto out = pdf.parent_path() / "text.txt";
  const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + out.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(out);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ProgramRun, WorkScheduleForOneWeekPrintsTheHousesDue) {
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                         "Esc", "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "Esc"}),
            0);
  {
    const auto data = home() + "/.local/share/Quorvel/Data Files/";
    ASSERT_TRUE(tables::USE(data + "HOUSEINF.123", "HOUSE"));
    ASSERT_TRUE(WRITECLOSDATE(Date::today()));
    ASSERT_TRUE(tables::REPLACE("PLANMETHOD", 1));
    ASSERT_TRUE(tables::REPLACE("PLANPERIOD", 1));
    tables::CLOSE();
  }
  ASSERT_EQ(run("plan", {"F8", "F8", "7", "snap periods", "Enter", "snap week", "Enter", "snap printed", "Esc", "Esc", "Esc"}), 0);
  EXPECT_TRUE(shows(snap("plan", "periods"), "Four Weeks"));
  EXPECT_TRUE(shows(snap("plan", "week"), "One week beginning"));

  const auto reports = std::filesystem::path(home()) / "Documents" / "QVSQ Stock Reports";
  std::filesystem::path pdf;
  for (const auto& file : std::filesystem::directory_iterator(reports))
    if (file.path().filename().string().rfind("Work Schedule ", 0) == 0) pdf = file.path();
  std::string screens;
  for (const char* name : {"week", "printed"})
    for (const std::string& line : snap("plan", name)) screens += line + "\n";
  ASSERT_FALSE(pdf.empty()) << screens;
  const IsoWeek week = isoWeek([] {
    Date monday = Date::today();
    while (monday.dayOfWeek() != 2) monday = monday + 1;
    return monday;
  }());
  EXPECT_EQ(pdf.filename().string(),
            "Work Schedule " + std::to_string(week.year) + " - Week " + std::to_string(week.week) + ".pdf");
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("CROWN"), std::string::npos) << text;
  EXPECT_NE(text.find("Monday"), std::string::npos) << text;
  EXPECT_NE(text.find("days"), std::string::npos) << text;
}

}  // namespace
}  // namespace qv
