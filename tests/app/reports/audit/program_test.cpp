// The built program on a key script: a house made from the Opening Menu, turned
// into a house with a mainstock, prints its trading account from the Reports
// menu as a PDF in the reports folder, which is then opened in the viewer.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/date/date.h"
#include "platform/tables/tables.h"
#include "tests/app/shell/program_fixture.h"

namespace qv {
namespace {

using testing::ProgramRun;

class ReportsProgram : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    // The viewer the program opens PDFs with: notes what it was asked to open.
    const auto bin = dir / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << (dir / "opened.txt").string() << "'\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + path_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", path_.c_str(), 1);
    ProgramRun::TearDown();
  }
  std::string path_;
};

TEST_F(ReportsProgram, TradingAccountFromTheReportsMenuWritesItsPdf) {
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                         "Esc",                                                 // the house settings form
                         "Down", "Down", "Down", "Enter", "Enter",              // an empty product file
                         "Enter", "Esc", "Esc"}),
            0);
  {
    // A house with a mainstock: the Reports menu offers its trading account.
    const auto data = home() + "/.local/share/Quorvel/Data Files/";
    ASSERT_TRUE(tables::USE(data + "HOUSEINF.123", "HOUSE"));
    ASSERT_TRUE(tables::REPLACE("HTYPE", 2));
    tables::CLOSE();
  }
  ASSERT_EQ(run("print", {"F8", "F8", "snap device", "1", "type 123", "Enter", "2", "snap reports", "2",
                          "snap printed", "Esc", "Esc", "Esc"}),
            0);
  EXPECT_TRUE(shows(snap("print", "device"), "Device:F8 PDF Document"));
  EXPECT_TRUE(shows(snap("print", "reports"), " 2   Trading Account"));
  EXPECT_TRUE(shows(snap("print", "printed"), "Reports"));

  const std::string today = Date::today().dtos().substr(2);
  const auto pdf = std::filesystem::path(home()) / "Documents" / "QVSQ Stock Reports" /
                   (today + "-123-CROWN-T Acc.pdf");
  ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
  // Back at the Reports menu the prompt row still names the file written.
  EXPECT_TRUE(shows(snap("print", "printed"), "PDF written: " + today + "-123-CROWN-T Acc.pdf"));
  std::ifstream opened(dir / "opened.txt");
  std::string first;
  std::getline(opened, first);
  EXPECT_EQ(first, pdf.string());
  std::ifstream file(pdf, std::ios::binary);
  std::string magic(5, ' ');
  file.read(magic.data(), 5);
  EXPECT_EQ(magic, "%PDF-");
}

}  // namespace
}  // namespace qv
