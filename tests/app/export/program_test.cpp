// The built program on a key script: a house made from the Opening Menu writes
// its test workbook from Reports > XML Reports > XML Test Report into the
// reports folder, where it parses, and the file is handed to the user's opener.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/app/shell/program_fixture.h"
#include "workbook_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class XmlProgram : public testing::ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    // The opener the program hands files to: notes what it was asked to open.
    const auto bin = dir / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << (dir / "opened.txt").string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + path_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", path_.c_str(), 1);
    ProgramRun::TearDown();
  }
  std::string path_;
};

TEST_F(XmlProgram, TheTestReportIsWrittenToTheReportsFolderAndOpened) {
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN & ANCHOR", "Enter", "type MARKET SQUARE",
                         "Enter",
                         "Esc",                                    // the house settings form
                         "Down", "Down", "Down", "Enter", "Enter",  // an empty product file
                         "Enter", "Esc", "Esc"}),
            0);
  ASSERT_EQ(run("xml", {"1", "type 123", "Enter", "2", "X", "snap xmlmenu", "1", "snap written", "Esc",
                        "Esc", "Esc", "Esc"}),
            0);
  EXPECT_TRUE(shows(snap("xml", "xmlmenu"), "XML Test Report"));

  const fs::path reports = fs::path(home()) / "Documents" / "QVSQ Stock Reports";
  fs::path workbook;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(reports, ec))
    if (e.path().filename().string().starts_with("123 - Test XML Report- ") && e.path().extension() == ".xml")
      workbook = e.path();
  ASSERT_FALSE(workbook.empty()) << "no workbook in " << reports;
  EXPECT_EQ(workbook.filename().string().size(), std::string("123 - Test XML Report- 20240331.xml").size());
  EXPECT_EQ(testing::pythonXmlError(workbook), "");
  EXPECT_NE(testing::readBytes(workbook).find("THE CROWN &amp; ANCHOR"), std::string::npos);

  std::string first;
  for (int i = 0; i < 600 && first.empty(); ++i) {
    std::ifstream opened(dir / "opened.txt");
    std::getline(opened, first);
    if (first.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(first, workbook.string());
}

}  // namespace
}  // namespace qv
