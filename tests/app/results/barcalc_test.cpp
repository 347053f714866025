// The bar calculation on small houses of each type, every expected figure worked
// out by hand from the lines (the working is beside each figure).
#include <gtest/gtest.h>

#include <sstream>

#include "app/results/BARCALC.h"
#include "app/results/TOTCALC.h"
#include "house_fixture.h"
#include "stored_results.h"

namespace qv::testing {
namespace {

// Single bar, full results: beer with barrelage (category 1, taxed at 20%),
// lager without a quantity per barrel, crisps untaxed (category 2, no barrelage),
// and tobacco in the excluded category 3.
class SingleBar : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    makeHouse(1, 1);
    CONSEXCLUDE = "03";
    category(1, true, 1.2);
    category(2, false, 1);
    category(3, false, 1.2);
    product("010001", {.cost = 0.85, .qtypb = 288});
    product("010002", {.cost = 1.003});
    product("020001", {.cost = 0.21, .qtypb = 88});
    product("030001", {.cost = 4.10});
    bar("01");
    //          bar   item      open  purc cred clos   sell
    line("01", "010001", 100, 288, 4, 96.5, 3.20);  // sale 287.5
    line("01", "010002", 50, 120, 0, 30.25, 3.60);  // sale 139.75
    line("01", "020001", 48, 96, 0, 40, 0.75);      // sale 104
    line("01", "030001", 10, 50, 2, 8, 9.50);       // excluded: purchases and credits dropped
  }
};

TEST_F(SingleBar, SumsEveryFamilyPerCategoryToThePenny) {
  BARCALC("01");
  EXPECT_EQ(tb::ALIAS(), "BARS");
  EXPECT_EQ(tb::FIELDC("BAR"), "01");
  EXPECT_TRUE(barCalculated("01"));

  struct Expect { ResultFamily f; int slot; double value; };
  const Expect expected[] = {
      {kOpenCost, 1, 135.15},   // 85.00 + 50.15
      {kOpenCost, 2, 10.08},
      {kOpenCost, 3, 41.00},    // the excluded category keeps its opening stock
      {kOpenCost, kTotalSlot, 186.23},
      {kConsCost, 1, 384.55},   // 287.5 x 0.85 = 244.38 + 139.75 x 1.003 = 140.17
      {kConsCost, 2, 21.84},
      {kConsCost, 3, 0},
      {kConsCost, kTotalSlot, 406.39},
      {kEstiRece, 1, 1423.10},  // 287.5 x 3.20 + 139.75 x 3.60
      {kEstiRece, 2, 78.00},
      {kEstiRece, kTotalSlot, 1501.10},
      {kEstiExcl, 1, 1185.92},  // 1423.10 / 1.2 = 1185.9166
      {kEstiExcl, 2, 78.00},
      {kEstiExcl, 3, 0},
      {kEstiExcl, kTotalSlot, 1263.92},
      {kPurcCost, 1, 365.16},   // 244.80 + 120.36
      {kPurcCost, 3, 0},
      {kPurcCost, kTotalSlot, 385.32},
      {kCredCost, 1, 3.40},
      {kCredCost, kTotalSlot, 3.40},
      {kBarrelag, 1, 1.00},     // 287.5 / 288; lager has no quantity per barrel
      {kBarrelag, 2, 0},        // barrelage switched off for crisps
      {kBarrelag, kTotalSlot, 1.00},
      {kStocHand, 1, 112.37},   // 96.5 x 0.85 = 82.025 -> 82.03, + 30.25 x 1.003 = 30.34
      {kStocHand, 2, 8.40},
      {kStocHand, 3, 32.80},
      {kStocHand, kTotalSlot, 153.57},
  };
  for (const Expect& e : expected)
    EXPECT_DOUBLE_EQ(family("01", e.f, e.slot), e.value) << FAMILYFIELD(e.f, e.slot);
  EXPECT_DOUBLE_EQ(lineField("01", "030001", "PURC"), 0);
  EXPECTSTOREDRESULTS("single-bar-sums");
}

TEST_F(SingleBar, PricesPercentageAllowancesOnTheBarsReceipts) {
  allowance("01", true, "P", "Wastage", "00", 2.5, 0);    // of ESTIRECETL 1501.10
  allowance("01", true, "P", "Beer allowance", "01", 10, 0);
  allowance("01", false, "V", "Adjustment", "", 0, 12.34);
  allowance("01", true, "P", "Category five", "05", 5, 9.99);
  allowance("02", true, "P", "Other bar", "00", 50, 1.11);
  BARCALC("01");
  const std::vector<double> values = allowanceValues();
  ASSERT_EQ(values.size(), 5u);
  EXPECT_DOUBLE_EQ(values[0], 37.53);   // 1501.10 / 100 x 2.5 = 37.5275
  EXPECT_DOUBLE_EQ(values[1], 142.31);  // 1423.10 / 100 x 10
  EXPECT_DOUBLE_EQ(values[2], 12.34);   // a value row is not touched
  EXPECT_DOUBLE_EQ(values[3], 0);       // nothing sold in category 5
  EXPECT_DOUBLE_EQ(values[4], 1.11);    // another bar's row
  EXPECTSTOREDRESULTS("single-bar-allowances");
}

TEST_F(SingleBar, BarrelageOnPurchasesLessCredits) {
  CALCBARREL = 2;
  BARCALC("01");
  EXPECT_DOUBLE_EQ(family("01", kBarrelag, 1), 0.99);  // (288 - 4) / 288 = 0.986
  EXPECT_DOUBLE_EQ(family("01", kBarrelag, kTotalSlot), 0.99);
}

TEST_F(SingleBar, ACalculatedBarIsNotSummedAgainUntilMarked) {
  BARCALC("01");
  {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    ASSERT_TRUE(tb::SEEK("01020001"));
    tb::REPLACE("CLOSCOST", 100.0);  // a change the flag does not know of
  }
  BARCALC("01");
  EXPECT_DOUBLE_EQ(family("01", kStocHand, 2), 8.40);
  tb::SELECT("BARS");
  tb::REPLACE("CALCULATED", false);
  BARCALC("01");
  EXPECT_DOUBLE_EQ(family("01", kStocHand, 2), 100.00);
  EXPECT_DOUBLE_EQ(family("01", kStocHand, kTotalSlot), 245.17);
}

TEST_F(SingleBar, AMissingCategoryKeepsTheSwitchOfTheCategoryBefore) {
  // Crisps (category 2, 88 a barrel) follow beer, whose barrelage is on.
  removeCategory(2);
  BARCALC("01");
  EXPECT_DOUBLE_EQ(family("01", kBarrelag, 2), 1.18);  // 104 / 88 = 1.1818
  EXPECT_DOUBLE_EQ(family("01", kBarrelag, kTotalSlot), 2.18);
  EXPECTSTOREDRESULTS("single-bar-missing-category");
}

TEST_F(SingleBar, ABarWithoutRecordOrLinesGetsZeroResults) {
  BARCALC("02");
  EXPECT_TRUE(barCalculated("02"));
  for (int f = 0; f < kFamilyCount; ++f)
    for (int slot = 1; slot <= kTotalSlot; ++slot)
      EXPECT_DOUBLE_EQ(family("02", static_cast<ResultFamily>(f), slot), 0);
}

class AnyHouse : public HouseTest {};

TEST_F(AnyHouse, GrossProfitOnlyWritesStockOnHandOnlyAndLeavesAllowancesAlone) {
  makeHouse(2, 1);
  product("010001", {.cost = 2.333});
  bar("01");
  line("01", "010001", 12, 0, 0, 4.5, 0);  // 4.5 x 2.333 = 10.4985
  allowance("01", true, "P", "Staff food", "00", 10, 7.77);
  {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    tb::SEEK("01");
    tb::REPLACE("OPENCOSTTL", 55.55);  // gross-profit houses keep their other figures
  }
  BARCALC("01");
  EXPECT_DOUBLE_EQ(family("01", kStocHand, 1), 10.50);
  EXPECT_DOUBLE_EQ(family("01", kStocHand, kTotalSlot), 10.50);
  EXPECT_DOUBLE_EQ(family("01", kOpenCost, kTotalSlot), 55.55);
  EXPECT_DOUBLE_EQ(allowanceValues().at(0), 7.77);
  EXPECT_TRUE(barCalculated("01"));
  EXPECTSTOREDRESULTS("gross-profit-single-bar");
}

// Mainstock "00" with two bars and the cellar-difference bar "50".
class Mainstock : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    makeHouse(1, 2);
    category(1, true, 1.2);
    product("010001", {.cost = 0.85, .qtypb = 288});
    bar("00");
    bar("01");
    bar("02");
    bar("50");
    line("00", "010001", 500, 576, 10, 300, 0);  // mainstock: 766 issued
    line("01", "010001", 40, 400, 0, 56, 3.20);  // sale 384
    line("02", "010001", 20, 360, 0, 20, 3.30);  // sale 360
    line("50", "010001", 0, 0, 0, 0, 3.20);
    {
      // The cellar difference as posted into bar "50": 766 - 744 = 22 short.
      tb::AreaGuard keep;
      tb::SELECT("TRAN");
      ASSERT_TRUE(tb::SEEK("50010001"));
      LineFigures f;
      f.sale = 22;
      f.salecost = 18.70;
      f.salesell = 70.40;
      f.sell = 3.20;
      PUTLINEFIGURES(f);
    }
  }
};

TEST_F(Mainstock, SalesBarrelageOfTheMainstockIsTheOtherBarsTotal) {
  BARCALCALL();
  EXPECT_DOUBLE_EQ(family("01", kBarrelag, 1), 1.33);  // 384 / 288 = 1.3333
  EXPECT_DOUBLE_EQ(family("02", kBarrelag, 1), 1.25);  // 360 / 288
  EXPECT_DOUBLE_EQ(family("50", kBarrelag, 1), 0.08);  // 22 / 288 = 0.0764
  EXPECT_DOUBLE_EQ(family("00", kBarrelag, 1), 0);
  EXPECT_DOUBLE_EQ(family("00", kBarrelag, kTotalSlot), 2.66);  // 1.33 + 1.25 + 0.08
  for (const char* b : {"00", "01", "02", "50"}) EXPECT_TRUE(barCalculated(b)) << b;

  // House totals: the mainstock counts in opening and closing stock only; the
  // cellar differences in consumption but not in bar consumption.
  EXPECT_DOUBLE_EQ(HOUSETOTALS.openingStock[1], 476.00);  // (500 + 40 + 20) x 0.85
  EXPECT_DOUBLE_EQ(HOUSETOTALS.closingStock[1], 319.60);  // (300 + 56 + 20) x 0.85
  EXPECT_DOUBLE_EQ(HOUSETOTALS.consumption[1], 651.10);   // 326.40 + 306.00 + 18.70
  EXPECT_DOUBLE_EQ(HOUSETOTALS.barConsumption[1], 632.40);
  EXPECT_DOUBLE_EQ(HOUSETOTALS.receipts[1], 2487.20);     // 1228.80 + 1188.00 + 70.40
  EXPECT_DOUBLE_EQ(HOUSETOTALS.salesBarrelage[kTotalSlot], 2.66);
  EXPECT_DOUBLE_EQ(HOUSETOTALS.consumption[kTotalSlot], 651.10);
  EXPECTSTOREDRESULTS("mainstock-sales-barrelage");
}

TEST_F(Mainstock, PurchaseBarrelageOnlyAtTheMainstock) {
  CALCBARREL = 2;
  BARCALCALL();
  EXPECT_DOUBLE_EQ(family("00", kBarrelag, 1), 1.97);  // (576 - 10) / 288 = 1.9653
  EXPECT_DOUBLE_EQ(family("00", kBarrelag, kTotalSlot), 1.97);
  EXPECT_DOUBLE_EQ(family("01", kBarrelag, kTotalSlot), 0);
  EXPECT_DOUBLE_EQ(family("50", kBarrelag, kTotalSlot), 0);
  EXPECT_DOUBLE_EQ(HOUSETOTALS.salesBarrelage[1], 0);
  EXPECT_DOUBLE_EQ(HOUSETOTALS.salesBarrelage[kTotalSlot], 0);
  EXPECTSTOREDRESULTS("mainstock-purchase-barrelage");
}

TEST_F(Mainstock, OneBarRecalculatedUpdatesTheMainstockTotal) {
  BARCALCALL();
  {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    ASSERT_TRUE(tb::SEEK("02010001"));
    LineFigures f;
    f.open = 20;
    f.purc = 360;
    f.clos = 92;  // now 288 sold: one barrel
    f.sell = 3.30;
    LINEVALUES(f, 0.85, true, false, LineEntry::kMass);
    PUTLINEFIGURES(f);
    tb::SELECT("BARS");
    tb::SEEK("02");
    tb::REPLACE("CALCULATED", false);
  }
  BARCALC("02");
  EXPECT_DOUBLE_EQ(family("02", kBarrelag, kTotalSlot), 1.00);
  EXPECT_DOUBLE_EQ(family("00", kBarrelag, kTotalSlot), 2.41);  // 1.33 + 1.00 + 0.08
  EXPECTSTOREDRESULTS("mainstock-one-bar");
}

// Containers: bottled beer in cases of 24 with a bottle deposit, in a house of
// two bars without a mainstock. Deposit items are in category 20, the case item
// is CASECODE().
class Containers : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    makeHouse(1, 3);
    CASECODE("200001");
    CONTAINERS(true);
    product("010003", {.cost = 0.90, .qtypcase = 24, .contcode = "200002"});
    product("010004", {.cost = 1.10, .qtypcase = 12, .contcode = "200002"});
    product("200001", {.cost = 1.50});
    product("200002", {.cost = 0.10});
    bar("01");
    bar("02");
    line("01", "010003", 24, 48, 0, 12, 2.50);
    line("01", "010004", 0, 18, 6, 3, 2.80);
    line("02", "010003", 0, 24, 0, 24, 2.50);
  }
};

TEST_F(Containers, DepositLinesBuiltAndPricedPerBar) {
  BARCALCALL();
  // Bottles of bar 01: in 48 + 18, out 6, closing 12 + 3.
  EXPECT_DOUBLE_EQ(lineField("01", "200002", "CONTPURC"), 66);
  EXPECT_DOUBLE_EQ(lineField("01", "200002", "CONTCRED"), 6);
  EXPECT_DOUBLE_EQ(lineField("01", "200002", "CONTCLOS"), 15);
  EXPECT_DOUBLE_EQ(lineField("01", "200002", "SALE"), 45);       // 66 - (6 + 15)
  EXPECT_DOUBLE_EQ(lineField("01", "200002", "PURCCOST"), 6.60);
  EXPECT_DOUBLE_EQ(lineField("01", "200002", "CREDCOST"), 0.60);
  EXPECT_DOUBLE_EQ(lineField("01", "200002", "SALECOST"), 4.50);
  EXPECT_DOUBLE_EQ(lineField("01", "200002", "CLOSCOST"), 1.50);
  // Cases of bar 01: 48 / (24 / 12) + 18 / (12 / 12) = 42 in, 6 out.
  EXPECT_DOUBLE_EQ(lineField("01", "200001", "CONTPURC"), 42);
  EXPECT_DOUBLE_EQ(lineField("01", "200001", "CONTCRED"), 6);
  EXPECT_DOUBLE_EQ(lineField("01", "200001", "SALE"), 36);
  EXPECT_DOUBLE_EQ(lineField("01", "200001", "SALECOST"), 54.00);
  // Bar 02 has its own: 24 bottles in, 24 left; 12 cases in.
  EXPECT_DOUBLE_EQ(lineField("02", "200002", "CONTPURC"), 24);
  EXPECT_DOUBLE_EQ(lineField("02", "200002", "CONTCLOS"), 24);
  EXPECT_DOUBLE_EQ(lineField("02", "200002", "SALE"), 0);
  EXPECT_DOUBLE_EQ(lineField("02", "200001", "CONTPURC"), 12);
  // The deposits count in the bar's results, in their category.
  EXPECT_DOUBLE_EQ(family("01", kConsCost, 20), 58.50);   // 4.50 + 54.00
  EXPECT_DOUBLE_EQ(family("01", kPurcCost, 20), 69.60);   // 6.60 + 63.00
  EXPECT_DOUBLE_EQ(family("01", kStocHand, 20), 1.50);
  EXPECT_DOUBLE_EQ(family("02", kStocHand, 20), 2.40);
  // Totals of the house over both bars.
  EXPECT_DOUBLE_EQ(HOUSETOTALS.closingStock[20], 3.90);
  EXPECT_DOUBLE_EQ(HOUSETOTALS.closingStock[1], 35.70);   // 10.80 + 3.30 + 21.60
  EXPECTSTOREDRESULTS("containers");
}

TEST_F(Containers, DepositsThatFallToNothingLeaveNothingInTheSales) {
  BARCALCALL();
  ASSERT_DOUBLE_EQ(lineField("01", "200002", "SALE"), 45);
  {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) tb::REPLACE("CONTCODE", "");
    tb::SELECT("BARS");
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) tb::REPLACE("CALCULATED", false);
  }
  BARCALCALL();
  EXPECT_DOUBLE_EQ(lineField("01", "200002", "CONTPURC"), 0);
  EXPECT_DOUBLE_EQ(lineField("01", "200002", "SALE"), 0);
  EXPECT_DOUBLE_EQ(lineField("01", "200002", "SALECOST"), 0);
  EXPECT_DOUBLE_EQ(lineField("01", "200002", "PURCCOST"), 0);
  EXPECT_DOUBLE_EQ(family("01", kStocHand, 20), 0);
  EXPECTSTOREDRESULTS("containers-fallen-to-nothing");
}

TEST_F(Containers, AFilterLeftOnTheLinesHidesNoneFromTheDeposits) {
  {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    tb::SETFILTER([] { return tb::FIELDC("ITEMCODE") != "010004"; });
  }
  BARCALCALL();
  EXPECT_DOUBLE_EQ(lineField("01", "200002", "CONTPURC"), 66);  // 48 + 18, the hidden line's too
  EXPECT_DOUBLE_EQ(lineField("01", "200001", "CONTPURC"), 42);
  EXPECT_DOUBLE_EQ(family("01", kConsCost, 20), 58.50);
}

TEST_F(Containers, RebuiltFromScratchEachTime) {
  BARCALCALL();
  tb::SELECT("BARS");
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) tb::REPLACE("CALCULATED", false);
  BARCALCALL();
  EXPECT_DOUBLE_EQ(lineField("01", "200002", "CONTPURC"), 66);
  EXPECT_DOUBLE_EQ(lineField("01", "200001", "CONTPURC"), 42);
  EXPECT_DOUBLE_EQ(family("01", kConsCost, 20), 58.50);
}

// A whole-house calculation reads the lines once and keeps what each bar's
// account writes in step with them; a bar calculated alone walks its lines.
// The account is built afresh every time, so each way comes to the same lines
// and results, whether the deposit lines stand already or not.
TEST_F(Containers, TheWholeHouseComesToWhatEachBarAloneComesTo) {
  const auto linesAndResults = [] {
    tb::AreaGuard keep;
    std::ostringstream out;
    for (const char* alias : {"TRAN", "BARS"}) {
      tb::SELECT(alias);
      stored_results_detail::dumpTable(out);
    }
    return out.str();
  };
  const auto markAllNotCalculated = [] {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) tb::REPLACE("CALCULATED", false);
  };
  BARCALCALL();  // appends the deposit lines
  const std::string together = linesAndResults();
  markAllNotCalculated();
  BARCALC("01");
  BARCALC("02");
  EXPECT_EQ(linesAndResults(), together);
  markAllNotCalculated();
  BARCALCALL();
  EXPECT_EQ(linesAndResults(), together);
}

TEST_F(AnyHouse, FortyEightOfATwentyFourCaseAreTwentyFourCases) {
  makeHouse(1, 1);
  CASECODE("200001");
  CONTAINERS(true);
  product("010003", {.cost = 0.90, .qtypcase = 24});
  product("200001", {.cost = 1.50});
  bar("01");
  line("01", "010003", 0, 48, 0, 0, 0);
  BARCALC("01");
  EXPECT_DOUBLE_EQ(lineField("01", "200001", "CONTPURC"), 24);
}

TEST_F(Mainstock, MainstockKeepsTheContainersOfEveryBar) {
  CASECODE("200001");
  CONTAINERS(true);
  product("010005", {.cost = 1.00, .qtypcase = 24, .contcode = "200002"});
  product("200001", {.cost = 1.50});
  product("200002", {.cost = 0.10});
  line("00", "010005", 0, 48, 0, 24, 0);
  line("01", "010005", 0, 12, 0, 6, 2.00);
  line("02", "010005", 0, 12, 0, 10, 2.00);
  BARCALCALL();
  EXPECT_DOUBLE_EQ(lineField("00", "200002", "CONTPURC"), 48);
  EXPECT_DOUBLE_EQ(lineField("00", "200002", "CONTCLOS"), 40);  // 24 + 6 + 10
  EXPECT_DOUBLE_EQ(lineField("00", "200001", "CONTPURC"), 24);
  EXPECT_DOUBLE_EQ(lineField("01", "200002", "CONTPURC"), -12345);  // no line: bars keep none
  EXPECTSTOREDRESULTS("mainstock-containers");
}

// A whole-house calculation reads every line once, in record order, and sums
// each bar's lines in the order, and up to the line, at which a walk along the
// line index from the bar's first key takes them. Lines out of place must be
// summed as that walk sums them; the bars calculated one at a time are each
// walked along the index, and must come to the same results.
class LinesOutOfPlace : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    makeHouse(1, 3);
    for (int c = 1; c <= 3; ++c) category(c, c == 1, 1.2);
    for (const char* code : {"010001", "010002", "020001", "020002", "030001", "030002"})
      product(code, {.cost = 0.85, .qtypb = code[1] == '1' ? 288.0 : 0.0});
    for (const char* b : {"01", "02", "03", "04"}) bar(b);
    // Record order is not index order: the bars' lines interleaved.
    for (const char* code : {"030002", "010001", "020002", "010002", "030001", "020001"})
      for (const char* b : {"04", "01", "03", "02"}) line(b, code, 10, 24, 1, 5.5, 3.10);
    // Bar 01's line filed under "02": after bar 01's keys and before bar 02's,
    // so the walk of bar 01 takes it and bar 02's walk ends on it at once.
    line("01", "030001", 7, 0, 0, 2, 2.00);
    rekey("02");
    // Bar 04's line filed among bar 03's keys: bar 03's walk ends on it, before
    // its category 3 lines.
    line("04", "020002", 3, 6, 0, 1, 1.50);
    rekey("03025000");
    // A deleted line among bar 04's keys, passed over.
    line("04", "010001", 99, 99, 0, 0, 9.99);
    {
      tb::AreaGuard keep;
      tb::SELECT("TRAN");
      tb::DELETE();
    }
  }

  // Files the line last entered under another BARCODE.
  static void rekey(const std::string& barcode) {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    tb::GOTO(tb::LASTREC());
    tb::REPLACE("BARCODE", barcode);
  }

  static std::string barResults() {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    std::ostringstream out;
    stored_results_detail::dumpTable(out);
    return out.str();
  }

  static void markAllNotCalculated() {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) tb::REPLACE("CALCULATED", false);
  }
};

TEST_F(LinesOutOfPlace, AreSummedAsAWalkOfEachBarAlongTheIndexSumsThem) {
  BARCALCALL();
  const std::string together = barResults();
  EXPECT_DOUBLE_EQ(family("02", kStocHand, kTotalSlot), 0);  // its walk ends on bar 01's line
  // Bar 01: its six lines at 5.5 x 0.85 = 4.675 (4.68 stored) and the line filed
  // under "02", 2 x 0.85.
  EXPECT_DOUBLE_EQ(family("01", kStocHand, kTotalSlot), 6 * 4.68 + 1.70);
  EXPECT_DOUBLE_EQ(family("03", kStocHand, 3), 0);  // after the line of bar 04
  EXPECT_DOUBLE_EQ(family("03", kStocHand, kTotalSlot), 4 * 4.68);
  EXPECT_DOUBLE_EQ(family("04", kStocHand, kTotalSlot), 6 * 4.68);  // not the deleted line

  markAllNotCalculated();
  for (const char* b : {"01", "02", "03", "04"}) BARCALC(b);
  EXPECT_EQ(barResults(), together);
}

}  // namespace
}  // namespace qv::testing
