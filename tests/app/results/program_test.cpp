// The built program on a key script through its real menus: a house made from
// the Opening Menu, given a period that ended three weeks ago and one stocked
// line; the audit report written in the editor and printed; Start New Period;
// then the opening stock in the transaction table and the closed period's row
// in the printed history report.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/products/LINEVALS.h"
#include "app/jobs/HOUSEREC.h"
#include "platform/date/date.h"
#include "platform/tables/tables.h"
#include "tests/app/shell/program_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
namespace tb = qv::tables;
using testing::ProgramRun;

class PeriodProgram : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    // The viewer the program opens PDFs with does nothing.
    const auto bin = dir / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 0\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + path_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", path_.c_str(), 1);
    ProgramRun::TearDown();
  }
  std::string data() const { return home() + "/.local/share/Quorvel/Data Files/"; }
  fs::path reports() const { return fs::path(home()) / "Documents" / "QVSQ Stock Reports"; }
  std::string path_;
};

TEST_F(PeriodProgram, WriteAndPrintTheAuditReportStartANewPeriodAndPrintTheHistory) {
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE",
                         "Enter", "Esc", "Down", "Down", "Down", "Enter", "Enter", "Enter", "Esc", "Esc"}),
            0);
  const Date closing = Date::today() - 20, opening = closing - 28;
  {
    ASSERT_TRUE(tb::USE(data() + "HOUSEINF.123", "HOUSE"));
    tb::REPLACE("OPENDATE", opening);
    ASSERT_TRUE(WRITECLOSDATE(closing));
    tb::REPLACE("DAYS", 28);
    tb::CLOSE();
    ASSERT_TRUE(tb::USE(data() + "PRODFILE.123", "PROD"));
    ASSERT_TRUE(tb::SETINDEX({data() + "PRODINDX.123"}));
    tb::APPENDBLANK();
    tb::REPLACE("ITEMCODE", "010001");
    tb::REPLACE("GROUP", "01");
    tb::REPLACE("COST", 2.5);
    tb::CLOSE();
    ASSERT_TRUE(tb::USE(data() + "TRANFILE.123", "TRAN"));
    ASSERT_TRUE(tb::SETINDEX({data() + "TRANINDX.123", data() + "TRNWINDX.123", data() + "TRCOINDX.123"}));
    tb::APPENDBLANK();
    tb::REPLACE("BAR", "01");
    tb::REPLACE("ITEMCODE", "010001");
    tb::REPLACE("BARCODE", "01010001");
    tb::REPLACE("GROUP", "01");
    tb::REPLACE("NEWITEM", "0");
    LineFigures f;
    f.open = 5;
    f.purc = 4;
    f.clos = 7;
    f.sell = 3;
    LINEVALUES(f, 2.5, true, false, LineEntry::kIndividual);
    PUTLINEFIGURES(f);
    tb::CLOSE();
  }
  run("period", {"F8", "F8", "snap device", "1", "type 123", "Enter",
                 "5", "Down", "type All stock counted.", "snap editor", "Alt+S",
                 "2", "A", "Esc",
                 "1", "Alt+S", "snap warning", "type Y", "Enter", "Enter", "Enter", "snap accept", "Enter",
                 "snap done", "Enter", "Esc",
                 "2", "8", "1", "snap start", "Enter", "Esc", "Esc", "Esc", "Esc"});
  EXPECT_TRUE(shows(snap("period", "device"), "Device:F8 PDF Document"));
  EXPECT_TRUE(shows(snap("period", "editor"), "Save & Exit"));
  EXPECT_TRUE(shows(snap("period", "warning"), "WARNING!"));
  EXPECT_TRUE(shows(snap("period", "done"), "Operation complete"));

  // The audit report printed before the new period, dated by its closing date.
  const std::string oldPrefix = closing.dtos().substr(2) + "-123-CROWN-";
  const std::string audit = layoutText(reports() / (oldPrefix + "Audit.pdf"));
  EXPECT_NE(audit.find("AUDIT REPORT"), std::string::npos) << audit;
  EXPECT_NE(audit.find("All stock counted."), std::string::npos) << audit;

  // The closing stock is the opening stock of the new period.
  {
    ASSERT_TRUE(tb::USE(data() + "TRANFILE.123", "TRAN"));
    tb::GOTOP();
    EXPECT_EQ(tb::FIELDN("OPEN"), 7);
    EXPECT_EQ(tb::FIELDN("CLOS"), 0);
    tb::CLOSE();
    ASSERT_TRUE(tb::USE(data() + "HOUSEINF.123", "HOUSE"));
    EXPECT_EQ(tb::FIELDD("OPENDATE"), closing);
    EXPECT_EQ(READCLOSDATE(), Date::today());
    tb::CLOSE();
  }
  // The history report of the new period lists the closed one.
  const std::string history = layoutText(reports() / (Date::today().dtos().substr(2) + "-123-CROWN-History.pdf"));
  EXPECT_NE(history.find("STOCK AUDIT HISTORY"), std::string::npos) << history;
  EXPECT_NE(history.find(closing.dmy()), std::string::npos) << history;
  EXPECT_NE(history.find("TOTALS"), std::string::npos) << history;
}

}  // namespace
}  // namespace qv
