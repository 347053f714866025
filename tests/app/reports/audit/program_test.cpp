// The built program on key scripts: a house made from the Opening Menu, turned
// into a house with a mainstock, prints its trading account from the Reports
// menu as a PDF in the reports folder, which is then opened in the viewer; a
// single-bar house gets a second full-report set and a title style, prints its
// title page and the summary of its notes for the next stocktake.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/date/date.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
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

  std::string data() const { return home() + "/.local/share/Quorvel/Data Files/"; }
  // Opens a house table, made from its template when the house has none yet.
  bool openTable(const std::string& file, const std::string& templateName) {
    tables::SELECT(1);
    if (std::filesystem::exists(data() + file)) return tables::USE(data() + file);
    return tables::CREATEFROM(data() + file, std::string(QV_BINARY_DIR) + "/templates/" + templateName + ".DBF");
  }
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

TEST_F(ReportsProgram, ASetATitleStyleTheTitlePageAndANextStocktakeSummary) {
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                         "Esc", "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "Esc"}),
            0);
  // A single-bar house that enters its deliveries by note, with one supplier
  // and a note for the next stocktake.
  ASSERT_TRUE(tables::USE(data() + "HOUSEINF.123", "HOUS"));
  ASSERT_TRUE(tables::REPLACE("HTYPE", 1));
  ASSERT_TRUE(tables::REPLACE("PURCDETAIL", true));
  ASSERT_TRUE(tables::REPLACE("TITLEPAGE", 1));
  tables::CLOSE();
  ASSERT_TRUE(openTable("SUPPFILE.123", "SUPPMSTR"));
  tables::APPENDBLANK();
  tables::REPLACE("SUPPLIER", "BRW");
  tables::REPLACE("DESC", "BREWERY LTD");
  tables::REPLACE("SUPPTYPE", 1);
  tables::CLOSE();
  ASSERT_TRUE(openTable("NPURFILE.123", "PURCMSTR"));
  tables::APPENDBLANK();
  tables::REPLACE("BARCODE", "01010001");
  tables::REPLACE("SUPPLIER", "BRW");
  tables::REPLACE("DELNOTE", "N1");
  tables::REPLACE("DATE", Date::today() + 3);
  tables::REPLACE("QUANTITY", 12);
  tables::REPLACE("COST", 2.5);
  tables::CLOSE();
  for (const char* index : {"NPCOINDX.123", "NPSUINDX.123", "NPCDINDX.123", "SUPPINDX.123"})
    std::filesystem::remove(data() + index);  // built again over the records when opened

  ASSERT_EQ(run("print", {"F8", "F8",                                // the PDF device
                          "1", "type 123", "Enter",                  // the house
                          "3", "4", "snap printmenu",                // Information, Print Settings
                          "2", "2", "Y", "Enter",                    // Full Reports Setup, Set 2 active
                          "type AREA MANAGER", "PgDn", "snap sets", "Esc",
                          "1", "Down", "Down", "Enter", "PgDn",      // Print Configuration: style 2
                          "Esc", "Esc",                              // Print Settings, Information
                          "2", "C", "snap title", "Esc",             // Reports, Title Page
                          "8", "snap next", "2", "snap form", "PgDn", "snap summary", "Esc", "Esc",
                          "Esc", "Esc"}),
            0);
  EXPECT_TRUE(shows(snap("print", "printmenu"), "Full Reports Setup"));
  EXPECT_TRUE(shows(snap("print", "sets"), "Full Set 2 - AREA MANAGER"));
  EXPECT_TRUE(shows(snap("print", "next"), "Delivery Reports (NEXT STOCKTAKE)"));
  EXPECT_TRUE(shows(snap("print", "form"), "Summary of"));
  EXPECT_TRUE(shows(snap("print", "form"), "All delivery/transfer notes"));

  ASSERT_TRUE(tables::USE(data() + "HOUSEINF.123", "HOUS"));
  EXPECT_TRUE(tables::FIELDL("FULL2"));
  EXPECT_EQ(trim(tables::FIELDC("FULLDESC2")), "AREA MANAGER");
  EXPECT_EQ(tables::FIELDN("TITLEPAGE"), 2);
  tables::CLOSE();

  const auto reports = std::filesystem::path(home()) / "Documents" / "QVSQ Stock Reports";
  bool title = false, summary = false;
  for (const auto& entry : std::filesystem::directory_iterator(reports)) {
    const std::string name = entry.path().filename().string();
    title = title || name.ends_with("-123-CROWN-Title Page.pdf");
    summary = summary || name.ends_with("-123-CROWN-Next Stock Del Summary.pdf");
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(summary);
}

}  // namespace
}  // namespace qv
