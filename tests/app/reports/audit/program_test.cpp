// The built program on key scripts: a house made from the Opening Menu, turned
// into a house with a mainstock, prints its trading account from the Reports
// menu as a PDF in the reports folder, which is then opened in the viewer; a
// single-bar house gets a second full-report set and a title style, prints its
// title page and the summary of its notes for the next stocktake.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/date/date.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"
#include "tests/app/shell/program_fixture.h"
#include "tests/app/reports/viewer_program.h"
#include "tests/app/shell/stocked_bar.h"

namespace qv {
namespace {


// The viewer the program opens PDFs with notes what it was asked to open.
class ReportsProgram : public testing::ViewerProgram {
 protected:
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

// A food house through the real menus: the trading figures of its bar with
// F3's opening stock from the bar's lines, the account printed from Reports
// item 2, a cash reconciliation entered and its certificate printed.
TEST_F(ReportsProgram, AFoodHouseEntersItsAccountAndItsCashAndPrintsBoth) {
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE GRILL", "Enter", "type HIGH STREET", "Enter",
                         "Esc",                                     // the house settings form
                         "Down", "Down", "Down", "Enter", "Enter",  // an empty product file
                         "Enter", "Esc", "Esc"}),
            0);
  const auto data = home() + "/.local/share/Quorvel/Data Files/";
  {
    // Gross profit only (food), purchases entered on the account, takings as one total.
    ASSERT_TRUE(tables::USE(data + "HOUSEINF.123", "HOUSE"));
    ASSERT_TRUE(tables::REPLACE("STYPE", 2));
    ASSERT_TRUE(tables::REPLACE("PURCDETAIL", false));
    ASSERT_TRUE(tables::REPLACE("ENTRYTAKE", 0));
    tables::CLOSE();
  }
  testing::stockTheBar(data);  // opening 20.40 and closing 3.40 at cost
  std::vector<std::string> keys = {"F8", "F8", "1", "type 123", "Enter",  // PDF documents; the house
                                   "1", "4",                              // Stocktaking Figures, the account
                                   "F3", "1",                             // the opening stock from the lines
                                   "Enter", "type 100", "Enter"};         // purchases
  for (int n = 0; n < 8 + 6; ++n) keys.push_back("Enter");               // the other purchases, the credits
  keys.insert(keys.end(), {"type 120", "Enter",                           // main takings including tax
                           "snap account", "PgDn", "Enter", "Esc",        // leave the account and the menu
                           "2", "2", "snap account printed", "Esc",       // Reports: the trading account
                           "6", "type 100", "Enter", "Enter", "type 1000", "Enter", "snap cash", "Esc",
                           "2", "B", "snap certificate printed", "Esc", "Esc", "Esc"});
  ASSERT_EQ(run("food", keys), 0) << "the end snap shows where the script stopped";
  const auto account = snap("food", "account");
  EXPECT_NE(row(account, 4).find("20.40"), std::string::npos) << row(account, 4);
  EXPECT_NE(row(account, 18).find("117.00"), std::string::npos) << row(account, 18);  // 20.40 + 100 - 3.40
  EXPECT_NE(row(account, 29).find("-17.00"), std::string::npos) << row(account, 29);  // 100.00 - 117.00
  EXPECT_NE(row(snap("food", "cash"), 25).find("1100.00"), std::string::npos);

  const std::string today = Date::today().dtos().substr(2);
  const auto reports = std::filesystem::path(home()) / "Documents" / "QVSQ Stock Reports";
  const auto text = [](const std::filesystem::path& pdf) {
    std::string out;
    if (std::FILE* p = ::popen(("pdftotext -layout '" + pdf.string() + "' - 2>&1").c_str(), "r")) {
      char buf[4096];
      for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
      ::pclose(p);
    }
    return out;
  };
  const auto accountPdf = reports / (today + "-123-GRILL-Trading Ac.pdf");
  ASSERT_TRUE(std::filesystem::exists(accountPdf)) << accountPdf;
  const std::string printed = text(accountPdf);
  for (const char* expected : {"FOOD TRADING ACCOUNT", "117.00", "-17.00", "OPENING STOCK"})
    EXPECT_NE(printed.find(expected), std::string::npos) << expected << "\n" << printed;
  const auto certificate = reports / (today + "-123-GRILL-Cash.pdf");
  ASSERT_TRUE(std::filesystem::exists(certificate)) << certificate;
  const std::string cash = text(certificate);
  for (const char* expected : {"CERTIFICATE OF CASH CHECKED", "1000.00", "1100.00", "CASH DEFICIENCY"})
    EXPECT_NE(cash.find(expected), std::string::npos) << expected << "\n" << cash;
}

}  // namespace
}  // namespace qv
