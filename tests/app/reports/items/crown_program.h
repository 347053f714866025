// The item reports' key-script runs of the built program: house 123 "THE
// CROWN" made through the Opening Menu, its tables then filled directly (two
// bars without a mainstock), and the PDFs the program writes into the reports
// folder, named for today.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/date/date.h"
#include "platform/tables/tables.h"
#include "tests/app/reports/viewer_program.h"

namespace qv::testing {

class CrownProgram : public ViewerProgram {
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
  // House 123 made on the Opening Menu.
  void makeCrown() {
    ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                           "Esc", "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "Esc"}),
              0);
  }
  // Bars 01 LOUNGE and 02 PUBLIC BAR in the bar table.
  void twoBars() {
    namespace tb = tables;
    ASSERT_TRUE(tb::USE(data() + "BARSFILE.123", "BARS"));
    for (const char* bar : {"01", "02"}) {
      tb::APPENDBLANK();
      tb::REPLACE("BAR", bar);
      tb::REPLACE("BARNAME", std::string(bar) == "01" ? "LOUNGE" : "PUBLIC BAR");
    }
    tb::CLOSE();
  }
  // The house's indexes go, to be rebuilt when the house opens.
  void dropIndexes() {
    for (const auto& f : std::filesystem::directory_iterator(data()))
      if (f.path().extension() == ".123" && f.path().filename().string().find("INDX") != std::string::npos)
        std::filesystem::remove(f.path());
  }
};

}  // namespace qv::testing
