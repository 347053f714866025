// The calculation's stored results, field by field, on small houses of every
// kind against the results kept in tests/fixtures/calc: a whole-house
// calculation, then a one-bar recalculation after a closing figure changes.
// The houses hold what the calculation must step around: a line whose product
// is missing, a line of no category, a deleted line, a product code held twice,
// an excluded category, a category without barrelage, one missing from the
// category table, container and case deposits, percentage allowances.
#include <gtest/gtest.h>

#include <string>

#include "app/results/BARCALC.h"
#include "house_fixture.h"
#include "stored_results.h"

namespace qv::testing {
namespace {

struct HouseKind {
  const char* name;
  int stockType;   // 1 full results, 2 gross profit only
  int houseType;   // 1 single bar, 2 mainstock, 3 bars without a mainstock
  bool containers;
  int calcBarrel;  // 1 on sales, 2 on purchases
};

class StoredResults : public HouseTest, public ::testing::WithParamInterface<HouseKind> {
 protected:
  static constexpr int kProducts = 24;

  static std::string itemCode(int i) {
    // Categories 1 to 6; 20 holds the deposit items.
    return CATEGORYCODE(1 + i % 6) + std::to_string(1000 + i).substr(0, 4);
  }

  std::vector<std::string> barsOf(int houseType) {
    if (houseType == 1) return {"01"};
    if (houseType == 2) return {"00", "01", "02", "50"};
    return {"01", "02", "03"};
  }

  void build(const HouseKind& kind) {
    makeHouse(kind.stockType, kind.houseType);
    CALCBARREL = kind.calcBarrel;
    CONSEXCLUDE = "03";
    GROUPRESULTS(true);
    TODAYSDATE(Date::fromYMD(2026, 12, 20));
    HNAME = "The Swan";
    NNODAYS = 28;
    for (int c = 1; c <= 6; ++c) category(c, c != 4, c % 2 == 0 ? 1 : 1.2);
    removeCategory(5);
    if (kind.containers) {
      CASECODE("200001");
      CONTAINERS(true);
    }
    for (int i = 0; i < kProducts; ++i) {
      product(itemCode(i), {.cost = 0.37 + (i % 7) * 0.613,
                            .qtypb = i % 3 == 0 ? 88.0 + i : 0.0,
                            .qtypcase = i % 4 == 0 ? 24.0 : (i % 4 == 1 ? 12.0 : 0.0),
                            .contcode = kind.containers && i % 2 == 0 ? "200002" : ""});
    }
    product(itemCode(5), {.cost = 9.99});  // a code held twice: the first one counts
    product("200001", {.cost = 1.50});
    product("200002", {.cost = 0.10});
    product("990001", {.cost = 2.00});
    const std::vector<std::string> bars = barsOf(kind.houseType);
    for (std::size_t b = 0; b < bars.size(); ++b) {
      bar(bars[b]);
      for (int i = 0; i < kProducts; ++i) {
        const double n = static_cast<double>(b + 1);
        line(bars[b], itemCode(i), 10 + (i * 7) % 13, 24 + (i * 3 + b) % 30, i % 5 == 0 ? n : 0,
             5.25 + (i % 9) + n / 12, 2.35 + (i % 11) * 0.27);
      }
      line(bars[b], "990001", 4, 2, 0, 1, 3);  // no category 1..20: left out of the sums
      allowance(bars[b], true, "P", "Wastage", "00", 2.5, 0);
      allowance(bars[b], true, "P", "Line cleaning", "01", 1.25, 0);
      allowance(bars[b], false, "V", "Adjustment", "", 0, 3.21);
    }
    {
      tb::AreaGuard keep;
      tb::SELECT("TRAN");
      // A line whose product is missing from the product list.
      ASSERT_TRUE(tb::APPENDBLANK());
      tb::REPLACE("BAR", bars.back());
      tb::REPLACE("ITEMCODE", "069999");
      tb::REPLACE("BARCODE", bars.back() + "069999");
      tb::REPLACE("GROUP", "06");
      for (const char* field : {"OPEN", "PURC", "CLOS", "SALE"}) tb::REPLACE(field, 6.0);
      tb::REPLACE("OPENCOST", 7.77);
      tb::REPLACE("SALECOST", 1.11);
      tb::REPLACE("SALESELL", 2.22);
      tb::REPLACE("CLOSCOST", 3.33);
      // A deleted line: hidden from every sum.
      ASSERT_TRUE(tb::SEEK(bars.front() + itemCode(7)));
      tb::DELETE();
    }
    tb::COMMITALL();
  }

  // A new closing count on one line of the last bar, stored as the entry
  // screen stores it, and the bar marked not calculated.
  void changeOneClosingFigure(const HouseKind& kind) {
    const std::string bar = barsOf(kind.houseType).back() == "50" ? "02" : barsOf(kind.houseType).back();
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    ASSERT_TRUE(tb::SEEK(itemCode(2)));
    const double cost = tb::FIELDN("COST");
    tb::SELECT("TRAN");
    ASSERT_TRUE(tb::SEEK(bar + itemCode(2)));
    LineFigures f = LINEFIGURES();
    f.clos = 1.75;
    LINEVALUES(f, cost, kind.stockType == 1, false, LineEntry::kMass);
    PUTLINEFIGURES(f);
    tb::SELECT("BARS");
    ASSERT_TRUE(tb::SEEK(bar));
    tb::REPLACE("CALCULATED", false);
  }
};

TEST_P(StoredResults, StayAsTheyWereToThePenny) {
  const HouseKind kind = GetParam();
  build(kind);
  BARCALCALL();
  EXPECTSTOREDRESULTS("house-" + std::string(kind.name) + "-all");
  changeOneClosingFigure(kind);
  BARCALCALL();
  EXPECTSTOREDRESULTS("house-" + std::string(kind.name) + "-one-bar");
}

INSTANTIATE_TEST_SUITE_P(Houses, StoredResults,
                         ::testing::Values(HouseKind{"single-bar", 1, 1, false, 1},
                                           HouseKind{"single-bar-containers", 1, 1, true, 2},
                                           HouseKind{"mainstock", 1, 2, false, 1},
                                           HouseKind{"mainstock-purchases-containers", 1, 2, true, 2},
                                           HouseKind{"bars", 1, 3, false, 2},
                                           HouseKind{"bars-containers", 1, 3, true, 1},
                                           HouseKind{"gross-profit-bars", 2, 3, false, 1},
                                           HouseKind{"gross-profit-containers", 2, 1, true, 1}),
                         [](const ::testing::TestParamInfo<HouseKind>& kind) {
                           std::string name = kind.param.name;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace qv::testing
