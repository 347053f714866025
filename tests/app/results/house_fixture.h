// A house of real tables in a temporary data folder, opened in the work areas and
// under the aliases the program uses, with helpers that enter products, bars and
// transaction lines the way the entry screens store them (line values included).
// The tables carry the fields the calculation reads and writes, at the widths the
// house's tables give them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/entry/PURCPOST.h"
#include "app/products/LINEVALS.h"
#include "app/results/BARCALC.h"
#include "app/results/BARSUMS.h"
#include "app/results/TOTCALC.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "house_tables.h"
#include "platform/tables/tables.h"

namespace qv::testing {

namespace tb = qv::tables;

struct ProductSpec {
  double cost = 0;
  double qtypb = 0;
  double qtypcase = 0;
  std::string contcode;
};

class HouseTest : public ::testing::Test {
 protected:
  static constexpr const char* kHouse = "001";

  void SetUp() override {
    char pattern[] = "/tmp/qv-calc-XXXXXX";
    root_ = mkdtemp(pattern);
    for (const char* var : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
      setenv(var, root_.c_str(), 1);
    std::filesystem::create_directories(root_ / "data");
    std::filesystem::create_directories(root_ / "settings");
    tb::CLOSEALL();
    RESETSETTINGS();
    CLEARHOUSEVARS();
    HOUSETOTALS = HouseTotals{};  // left by the test before: only a multi-bar house fills them
    ATAX.fill(1);
    ATAX2.fill(100);
    DATADISK((root_ / "data").string() + "/");
    SETTINGS((root_ / "settings").string() + "/");
    // A copy of the built templates: tables open exclusively, and tests run side by side.
    std::filesystem::copy(std::string(QV_BINARY_DIR) + "/templates", root_ / "templates",
                          std::filesystem::copy_options::recursive);
    TEMPLATES((root_ / "templates").string() + "/");
    HOUSE(kHouse);
    tb::SETDELETED(true);
    CALCBARREL = 1;
    // Posting hands the house to the calculation, as start-up wires it.
    RECALCULATEWITH({[](const std::string& bar) { BARCALC(bar); }, [] { BARCALCALL(); }});
  }

  void TearDown() override {
    tb::CLOSEALL();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Creates and opens the house's tables with all 20 categories, barrelage off.
  void makeHouse(int stockType, int houseType) {
    STOCKTYPE(stockType);
    HOUSETYPE(houseType);
    ASSERT_TRUE(OPENCALCTABLES(kHouse));
  }

  void category(int n, bool barrelage, double tax = 1) {
    tb::AreaGuard keep;
    tb::SELECT("GROU");
    ASSERT_TRUE(tb::SEEK(CATEGORYCODE(n)));
    tb::REPLACE("BARRELAGE", barrelage);
    ATAX[n] = tax;
    ATAX2[n] = tax * 100;
  }

  void removeCategory(int n) {
    tb::AreaGuard keep;
    tb::SELECT("GROU");
    ASSERT_TRUE(tb::SEEK(CATEGORYCODE(n)));
    tb::DELETE();
  }

  void product(const std::string& code, const ProductSpec& p) {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("ITEMCODE", code);
    tb::REPLACE("GROUP", code.substr(0, 2));
    tb::REPLACE("COST", p.cost);
    tb::REPLACE("QTYPB", p.qtypb);
    tb::REPLACE("QTYPCASE", p.qtypcase);
    tb::REPLACE("CONTCODE", p.contcode);
  }

  void bar(const std::string& code, bool calculated = false) {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("BAR", code);
    tb::REPLACE("CALCULATED", calculated);
  }

  // A transaction line as an entry screen stores it: quantities, selling price,
  // then the line values from the product's cost.
  void line(const std::string& barCode, const std::string& item, double open, double purc,
            double cred, double clos, double sell) {
    tb::AreaGuard keep;
    double cost = 0;
    {
      tb::SELECT("PROD");
      ASSERT_TRUE(tb::SEEK(item)) << item;
      cost = tb::FIELDN("COST");
    }
    tb::SELECT("TRAN");
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("BAR", barCode);
    tb::REPLACE("ITEMCODE", item);
    tb::REPLACE("BARCODE", barCode + item);
    tb::REPLACE("GROUP", item.substr(0, 2));
    tb::REPLACE("NEWITEM", "0");
    LineFigures f;
    f.open = open;
    f.purc = purc;
    f.cred = cred;
    f.clos = clos;
    f.sell = sell;
    LINEVALUES(f, cost, STOCKTYPE() == 1, ISCONSEXCLUDED(item.substr(0, 2)), LineEntry::kMass);
    PUTLINEFIGURES(f);
  }


  void allowance(const std::string& barCode, bool isAllow, const std::string& kind,
                 const std::string& name, const std::string& group, double percent, double value) {
    tb::AreaGuard keep;
    tb::SELECT("ALLO");
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("BAR", barCode);
    tb::REPLACE("ISALLOW", isAllow);
    tb::REPLACE("ISPERC", kind);
    tb::REPLACE("NAME", name);
    tb::REPLACE("GROUP", group);
    tb::REPLACE("PERCENT", percent);
    tb::REPLACE("VALUE", value);
  }

  // A field of a bar record, read without disturbing the current area.
  static double barField(const std::string& barCode, const std::string& field) {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    if (!tb::SEEK(barCode)) return -12345;
    return tb::FIELDN(field);
  }
  static bool barCalculated(const std::string& barCode) {
    tb::AreaGuard keep;
    tb::SELECT("BARS");
    return tb::SEEK(barCode) && tb::FIELDL("CALCULATED");
  }
  static double family(const std::string& barCode, ResultFamily f, int slot) {
    return barField(barCode, FAMILYFIELD(f, slot));
  }

  // A field of the transaction line of a bar and item.
  static double lineField(const std::string& barCode, const std::string& item,
                          const std::string& field) {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    if (!tb::SEEK(barCode + item)) return -12345;
    return tb::FIELDN(field);
  }

  // The allowance rows' values in record order.
  static std::vector<double> allowanceValues() {
    tb::AreaGuard keep;
    tb::SELECT("ALLO");
    std::vector<double> values;
    const int order = tb::SETORDER(0);
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) values.push_back(tb::FIELDN("VALUE"));
    tb::SETORDER(order);
    return values;
  }

  std::filesystem::path root_;
};

}  // namespace qv::testing
