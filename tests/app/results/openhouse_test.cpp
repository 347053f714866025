// The calculation of a house opened for work the way the menus open it: the
// open-house variables start cleared, as at program start.
#include <gtest/gtest.h>

#include "../jobs/jobs_fixture.h"
#include "app/products/LINEVALS.h"
#include "app/jobs/OPENHOUS.h"
#include "app/results/BARCALC.h"

namespace qv {
namespace {

class OpenedHouseResult : public JobsTest {};

// Loading leaves the tax factor of a category the house has no record of as it
// was, so opening must start every factor at 1: with the cleared 0 every
// estimated receipt excluding tax would come out 0.
TEST_F(OpenedHouseResult, EstimatedReceiptsExcludingTaxSurviveClearedVariables) {
  makeHouse("123", 1, 1, {});
  ASSERT_TRUE(GROUMAKE("123", 1, false));  // a categories table without records
  ASSERT_TRUE(FILEOPEN("123", 2));
  tables::APPENDBLANK();
  tables::REPLACE("ITEMCODE", "010001");
  tables::REPLACE("GROUP", "01");
  tables::REPLACE("COST", 1.00);
  ASSERT_TRUE(FILEOPEN("123", 1));
  tables::APPENDBLANK();
  tables::REPLACE("BAR", "01");
  tables::REPLACE("ITEMCODE", "010001");
  tables::REPLACE("BARCODE", "01010001");
  tables::REPLACE("GROUP", "01");
  tables::REPLACE("NEWITEM", "0");
  LineFigures f;
  f.open = 10;
  f.clos = 4;
  f.sell = 2.50;
  LINEVALUES(f, 1.00, true, false, LineEntry::kMass);  // 6 sold: 15.00 at selling price
  PUTLINEFIGURES(f);
  tables::CLOSEALL();

  CLEARHOUSEVARS();
  BARTOTAL = 7;
  ASSERT_TRUE(OPENHOUSE("123"));
  EXPECT_EQ(BARTOTAL, 0);  // a single-bar house lists no bars
  BARCALC("01");
  tables::SELECT("BARS");
  ASSERT_TRUE(tables::SEEK("01"));
  EXPECT_DOUBLE_EQ(tables::FIELDN("ESTIRECE01"), 15.00);
  EXPECT_DOUBLE_EQ(tables::FIELDN("ESTIEXCL01"), 15.00);
  EXPECT_DOUBLE_EQ(tables::FIELDN("ESTIEXCLTL"), 15.00);
  CLOSEHOUSE();
}

}  // namespace
}  // namespace qv
