// The built program on a key script: a house whose transaction index was lost
// and whose item was entered twice is recovered from System Setup, the
// duplicate merged on Yes, and the Result Quick View of the opened house shows
// the merged line's figures.
#include <filesystem>

#include "app/jobs/JOBFILES.h"
#include "app/settings/SETGET.h"
#include "fields/TRANMSTR.h"
#include "platform/tables/tables.h"
#include "tests/app/shell/program_fixture.h"
#include "tests/app/shell/stocked_bar.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
namespace tb = qv::tables;
namespace tran = qv::fields::tran;
using testing::ProgramRun;

using testing::ddmmyy;
using testing::stockTheBar;

TEST_F(ProgramRun, FileRecoveryMergesADuplicateLineAndTheQuickViewShowsItsFigures) {
  const Date today = Date::today();
  ASSERT_EQ(run("make", {"3", "4", "type 123", "Enter", "type THE CROWN", "Enter", "type MARKET SQUARE", "Enter",
                         "B", "type " + ddmmyy(today - 7), "Enter", "type " + ddmmyy(today), "Enter", "Esc",
                         "Down", "Down", "Down", "Enter", "Enter",  // an empty product file
                         "Enter", "Esc", "Esc"}),
            0);
  const std::string data = home() + "/.local/share/Quorvel/Data Files/";
  stockTheBar(data);  // bar 01: 24 opened, 4 left at 0.85, sold at 3.20
  // Two more found in the cellar, typed in as a second line of the item, and
  // the transaction index lost.
  ASSERT_TRUE(FILEOPEN("123", Area::Tran));
  ASSERT_TRUE(tb::APPENDBLANK());
  tb::REPLACE(tran::BAR, "01");
  tb::REPLACE(tran::ITEMCODE, "010001");
  tb::REPLACE(tran::BARCODE, "01010001");
  tb::REPLACE(tran::GROUP, "01");
  tb::REPLACE(tran::NEWITEM, "0");
  tb::REPLACE(tran::CLOS, 2.0);
  tb::REPLACE(tran::SELL, 3.20);
  tb::REPLACE(tran::SALECOST, 99.0);  // whatever the crash left
  tb::CLOSEALL();
  fs::remove(data + "TRANINDX.123");

  ASSERT_EQ(run("recover", {"8", "7", "type 123", "Enter", "snap ask", "Y", "snap done", "Enter", "Esc", "Esc"}), 0);
  EXPECT_TRUE(shows(snap("recover", "ask"), "Duplicate transactions found in Bar 01:"));
  EXPECT_TRUE(shows(snap("recover", "done"), "OPERATION COMPLETE"));
  EXPECT_TRUE(fs::exists(data + "TRANINDX.123"));

  ASSERT_EQ(run("open", {"1", "type 123", "Enter", "2", "Q", "snap quick", "Enter", "Esc", "Esc", "Esc"}), 0);
  // By hand: 24 opened, 6 left: 18 sold, 57.60 at 3.20, 15.30 at cost 0.85.
  const auto quick = snap("open", "quick");
  EXPECT_TRUE(shows(quick, "57.60")) << ::testing::PrintToString(quick);
  EXPECT_FALSE(shows(quick, "64.00"));
}

}  // namespace
}  // namespace qv
