// The large house of the benchmarks: 20 bars without a mainstock, 2,000
// products, every line filled (40,000 transaction lines), with or without
// container deposits, in a temporary data folder removed at the end.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/products/LINEVALS.h"
#include "app/results/BARSUMS.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "bench/products_shape.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"
#include "tests/app/results/house_tables.h"

namespace qv::bench {

namespace tb = qv::tables;

// Shared by the set-up and the loops over bars; kBars x kProducts gives the 40,000 TRAN records.
inline constexpr int kBars = 20;
inline constexpr int kProducts = 2000;
inline constexpr const char* kHouse = "001";

// Builds a complete house on disk when constructed and deletes it when destroyed. The folders,
// house number, tax rates and open tables it sets are process-wide, so one instance should be
// alive at a time, and the static and member helpers work on whatever tables it left open. Each
// helper selects its own table and leaves it selected for the caller.
class LargeHouse {
 public:
  // The folders and house settings are set before the tables are opened, and the tables are open
  // before build() fills them.
  explicit LargeHouse(bool containers) {
    char pattern[] = "/tmp/qv-bench-calc-XXXXXX";
    root_ = mkdtemp(pattern);
    setenv("HOME", root_.c_str(), 1);
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    qv::DATADISK(root_.string() + "/");
    qv::SETTINGS(root_.string() + "/");
    qv::TEMPLATES(QV_TEMPLATES_DIR);
    qv::HOUSE(kHouse);
    qv::STOCKTYPE(1);
    qv::HOUSETYPE(3);
    qv::CALCBARREL = 1;
    qv::ATAX.fill(1.2);
    qv::CASECODE(containers ? "200001" : "");
    qv::CONTAINERS(containers);
    tb::SETDELETED(true);
    if (!qv::testing::OPENCALCTABLES(kHouse)) std::abort();
    build(containers);
  }
  // The tables are closed before their folder goes; the error_code overload keeps a failed removal
  // from throwing out of the destructor.
  ~LargeHouse() {
    tb::CLOSEALL();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  const std::filesystem::path& root() const { return root_; }

  static void markAllNotCalculated() {
    tb::SELECT("BARS");
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) tb::REPLACE("CALCULATED", false);
  }

  // A new closing count for one line of bar 05, stored and committed as the
  // entry screen does.
  void changeOneClosingFigure() {
    tb::SELECT("TRAN");
    // The key is bar plus item code, as build() stores it in BARCODE: 1234 % 19 is 18, so the code
    // is 191234 and the key 05191234.
    tb::SEEK("05" + itemCode(1234));
    qv::LineFigures f = qv::LINEFIGURES();
    // Runs 1.42, 2.42 ... 6.42, 0.42 and round again, so two calls in a row never store the same
    // count, and none equals the 6.25 that build() gave this line.
    f.clos = (++count_ % 7) + 0.42;
    qv::LINEVALUES(f, productCost(1234), true, false, qv::LineEntry::kMass);
    qv::PUTLINEFIGURES(f);
    tb::SELECT("BARS");
    tb::SEEK("05");
    tb::REPLACE("CALCULATED", false);
    tb::COMMITALL();
  }

 private:
  void build(bool containers) {
    tb::SELECT("PROD");
    for (int i = 0; i < kProducts; ++i) {
      tb::APPENDBLANK();
      tb::REPLACE("ITEMCODE", itemCode(i));
      tb::REPLACE("GROUP", itemCode(i).substr(0, 2));
      tb::REPLACE("COST", productCost(i));
      tb::REPLACE("QTYPB", i % 3 == 0 ? 288.0 : 0.0);
      tb::REPLACE("QTYPCASE", i % 4 == 0 ? 24.0 : 0.0);
      tb::REPLACE("CONTCODE", containers && i % 5 == 0 ? "200002" : "");
    }
    // Both deposit items are added even without containers; they get no TRAN lines, and products
    // refer to 200002 only when containers is true.
    for (const char* deposit : {"200001", "200002"}) {
      tb::APPENDBLANK();
      tb::REPLACE("ITEMCODE", deposit);
      tb::REPLACE("GROUP", "20");
      tb::REPLACE("COST", 0.10);
    }
    tb::SELECT("GROU");
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) tb::REPLACE("BARRELAGE", true);
    for (int b = 1; b <= kBars; ++b) {
      const std::string bar = qv::CATEGORYCODE(b);
      // Selected again for each bar, because the inner loop leaves TRAN current.
      tb::SELECT("BARS");
      tb::APPENDBLANK();
      tb::REPLACE("BAR", bar);
      tb::SELECT("TRAN");
      for (int i = 0; i < kProducts; ++i) {
        const std::string code = itemCode(i);
        tb::APPENDBLANK();
        tb::REPLACE("BAR", bar);
        tb::REPLACE("ITEMCODE", code);
        tb::REPLACE("BARCODE", bar + code);
        tb::REPLACE("GROUP", code.substr(0, 2));
        tb::REPLACE("NEWITEM", "0");
        qv::LineFigures f;
        // Opening is 10 to 22, purchases 24 to 53 and closing 5.25 to 13.25, so every line has
        // stock used up. Product 0 in bar 1 gets 11, 24 and 5.25.
        f.open = 10 + (i + b) % 13;
        f.purc = 24 + (i * b) % 30;
        f.cred = i % 11 == 0 ? 1 : 0;
        f.clos = 5 + (i % 9) + 0.25;
        f.sell = 2.5 + (i % 50) * 0.1;
        qv::LINEVALUES(f, productCost(i), true, false, qv::LineEntry::kMass);
        qv::PUTLINEFIGURES(f);
      }
    }
    // One commit after all the lines, not one for each.
    tb::COMMITALL();
  }

  std::filesystem::path root_;
  int count_ = 0;
};

// Reports of the large house written as PDF files into its reports folder,
// on a headless screen with the viewer off, for the period 3rd to 31st March
// 2024 of "BENCH HOUSE".
inline void openReportDesk(const LargeHouse& house) {
  qv::screen::Options options;
  options.device = qv::screen::Device::Headless;
  options.exitOnScriptEnd = false;
  qv::screen::open(options);
  qv::windows::setOpener("none");
  qv::printing::kit().setPreviewOpener({});
  // Inside the house's folder, so the PDFs are removed with the house.
  std::filesystem::create_directories(house.root() / "reports");
  qv::PDFLOCATION((house.root() / "reports").string() + "/");
  qv::PRINTDEVICE("PDF");
  qv::HNAME = "BENCH HOUSE";
  qv::ODATE = qv::Date::fromYMD(2024, 3, 3);
  qv::CDATE = qv::Date::fromYMD(2024, 3, 31);
}

}  // namespace qv::bench
