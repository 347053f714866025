// The trading account and the summary sheet of the fixture house written as real
// PDF files into the reports folder, read back with pdftotext and pdfinfo; a
// picture that cannot be read and a folder that cannot be written.
#include <array>
#include <cstdio>
#include <fstream>
#include <regex>

#include "app/reports/audit/PRISUMMA.h"
#include "app/reports/audit/PRITRADI.h"
#include "report_fixture.h"

namespace qv::testing {

namespace {

std::string run(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ::pclose(p);
  }
  return out;
}

class ReportPdf : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    printing::kit().setRecordEverything(false);
    makeFixtureHouse();
    BARCALCALL();
  }
  std::filesystem::path reports() const { return root_ / "reports"; }
  std::string text(const std::string& file) const {
    return run("pdftotext -layout '" + (reports() / file).string() + "' -");
  }
  std::string info(const std::string& file) const {
    return run("pdfinfo '" + (reports() / file).string() + "'");
  }
};

void expectLines(const std::string& text, const std::vector<std::vector<std::string>>& lines) {
  // Each group must appear in that order on one line of the page.
  for (const auto& words : lines) {
    bool found = false;
    std::size_t start = 0;
    while (!found && start < text.size()) {
      const std::size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      std::size_t at = 0;
      found = true;
      for (const auto& w : words) {
        at = line.find(w, at);
        if (at == std::string::npos) {
          found = false;
          break;
        }
        at += w.size();
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
    EXPECT_TRUE(found) << ::testing::PrintToString(words) << "\n" << text;
  }
}

TEST_F(ReportPdf, TradingAccount) {
  PRINTTRA(true);
  const std::string file = "240331-001-Crown & Anchor-T Acc.pdf";
  ASSERT_TRUE(std::filesystem::exists(reports() / file));
  const std::string pages = info(file);
  EXPECT_TRUE(std::regex_search(pages, std::regex(R"(Pages:\s+1\n)"))) << pages;
  EXPECT_NE(pages.find("(A4)"), std::string::npos) << pages;
  expectLines(text(file), {
                              {"LIQUOR TRADING ACCOUNT"},
                              {"BEER", "87.5", "50.0", "14.00", "600.00", "1000.00", "50.00", "850.00", "700.00", "700.00", "34"},
                              {"LOUNGE", "1440.00", "1200.00", "600.00", "52.0", "50.0", "10.00", "60.00", "-4.2"},
                              {"PUBLIC BAR", "500.00", "416.67", "216.67", "48.7", "52.0", "4.00", "32.00", "6.4", "12.00"},
                              {"FINAL TOTALS", "1940.00", "1616.67", "816.67", "51.2", "50.5", "14.00", "32.00", "60.00"},
                              {"NET RESULT SHORTAGE", "-28.00", "-1.4", "% OF SALES"},
                              {"TAKINGS Incl VAT", "11940.00"},
                          });
}

TEST_F(ReportPdf, SummarySheetWithAnAnalysisPage) {
  PRINTSUM(true, "00");
  const std::string file = "240331-001-Crown & Anchor-Summary00.pdf";
  ASSERT_TRUE(std::filesystem::exists(reports() / file));
  const std::string pages = info(file);
  EXPECT_TRUE(std::regex_search(pages, std::regex(R"(Pages:\s+1\n)"))) << pages;
  EXPECT_NE(pages.find("(A4)"), std::string::npos) << pages;
  expectLines(text(file), {
                              {"CONSOLIDATED SUMMARY"},
                              {"BEER", "34", "87.5", "50.0", "700.00", "1680.00", "*", "14.00", "850.00", "1000.00", "50.00"},
                              {"ESTIMATED GROSS PROFIT", "EXCL. VAT", "840.00"},
                              {"1.4", "%", "OF SALES", "RESULT SHORTAGE", "INCL. VAT", "28.00"},
                          });
}

TEST_F(ReportPdf, SummarySheetLinesAddUpAndPercentagesStandApart) {
  for (int n = 1; n <= 3; ++n) allowance("01", false, "V", "ADJUSTMENT " + std::to_string(n), "00", 0, 10.0 * n);
  for (int n = 1; n <= 8; ++n) allowance("01", true, "V", "ALLOWANCE " + std::to_string(n), "00", 0, n);
  PRINTSUM(true, "01");
  const std::string file = "240331-001-Crown & Anchor-Summary01.pdf";
  ASSERT_TRUE(std::filesystem::exists(reports() / file));
  const std::string page = text(file);
  expectLines(page, {
                        {"ADJUSTMENT 1", "10.00"},
                        {"OTHER ADJUSTMENTS", "50.00"},
                        {"ALLOWANCE 6", "6.00"},
                        {"OTHER ALLOWANCES", "15.00"},
                        {"% PROFIT", "ESTIMATED GROSS PROFIT"},
                        {"% OF SALES", "RESULT"},
                    });
  EXPECT_EQ(page.find("ADJUSTMENT 3"), std::string::npos);
  EXPECT_EQ(page.find("ALLOWANCE 8"), std::string::npos);
}

TEST_F(ReportPdf, AnUnreadableLogoPrintsTheReportWithoutIt) {
  std::filesystem::create_directories(root_ / "images");
  std::ofstream(root_ / "images" / "SAB - Ledger & Cask.jpg") << "not a picture";
  PRINTTRA(true);
  const std::string file = "240331-001-Crown & Anchor-T Acc.pdf";
  ASSERT_TRUE(std::filesystem::exists(reports() / file));
  expectLines(text(file), {{"FINAL TOTALS", "1940.00"}});
}

TEST_F(ReportPdf, AFolderThatCannotBeWrittenIsReportedAndCancelled) {
  PDFLOCATION((root_ / "missing").string() + "/");
  screen::loadScript("snap box\nEsc\n");
  PRINTTRA(true);
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_NE(screen::lastSnap().find((root_ / "missing").string()), std::string::npos) << screen::lastSnap();
  EXPECT_FALSE(printing::kit().documentOpen());
  EXPECT_FALSE(std::filesystem::exists(root_ / "missing"));
  // The next report into a folder that is there prints.
  PDFLOCATION(reports().string() + "/");
  PRINTSUM(true, "01");
  EXPECT_TRUE(std::filesystem::exists(reports() / "240331-001-Crown & Anchor-Summary01.pdf"));
}

}  // namespace

}  // namespace qv::testing
