// Posting in large houses, each timed against the whole-house calculation of the
// same house (the reference):
//   1. UPDATEPURCHASES in a house of 20 bars and 2,000 products (40,000 lines)
//      with 5,000 purchase lines; the aim is at most 4 x the calculation.
//   2. The calculation of a 9-bar house with mainstock whose every cellar-ledger
//      line is UPDATED (so CELLUPDA posts all 2,000 before the bars are summed);
//      the aim is at most 4 x the calculation with nothing to post.
// Each figure is the median of --repeat runs (default 3; a few minutes in all).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/entry/CELLUPDA.h"
#include "app/products/LINEVALS.h"
#include "app/entry/PURCPOST.h"
#include "bench/products_shape.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/results/BARCALC.h"
#include "app/results/BARSUMS.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "platform/tables/tables.h"
#include "tests/app/results/house_tables.h"

namespace {

namespace tb = qv::tables;

constexpr int kProducts = 2000;
constexpr int kPurchaseLines = 5000;
constexpr const char* kHouse = "001";

using qv::bench::itemCode;
using qv::bench::productCost;

// A house of `bars` bars (with "00" and "50" in a house with mainstock) in a
// fresh temporary data folder, every product on every bar.
class House {
 public:
  House(int houseType, const std::vector<std::string>& bars) {
    char pattern[] = "/tmp/qv-bench-purc-XXXXXX";
    root_ = mkdtemp(pattern);
    setenv("HOME", root_.c_str(), 1);
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    qv::DATADISK(root_.string() + "/");
    qv::SETTINGS(root_.string() + "/");
    qv::TEMPLATES(QV_TEMPLATES_DIR);
    qv::HOUSE(kHouse);
    qv::STOCKTYPE(1);
    qv::HOUSETYPE(houseType);
    qv::DIRECTPURC(true);
    qv::CALCBARREL = 1;
    qv::ATAX.fill(1.2);
    tb::SETDELETED(true);
    if (!qv::testing::OPENCALCTABLES(kHouse) || !qv::FILEMAKE(kHouse, "PURC")) std::abort();
    qv::ALLOPEN();
    tb::SELECT("TRAN");
    tb::SETRELATION("PROD", "ITEMCODE");
    int n = 0;
    for (const std::string& bar : bars) {
      if (bar != "00" && bar != "50" && n < qv::kBarListSize) qv::ABAR[++n] = bar;
    }
    qv::BARTOTAL = n;
    build(bars);
  }
  ~House() {
    tb::CLOSEALL();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  static void markAllNotCalculated() {
    tb::SELECT("BARS");
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) tb::REPLACE("CALCULATED", false);
  }

  // Delivery lines spread over the bars and items, some of them uplifts.
  static void addPurchases(const std::vector<std::string>& bars) {
    tb::SELECT("PURC");
    for (int i = 0; i < kPurchaseLines; ++i) {
      const std::string& bar = bars[static_cast<std::size_t>(i) % bars.size()];
      const int item = (i * 7) % kProducts;
      const double q = i % 13 == 0 ? -2 : 6 + i % 18;
      qv::APPENDPURCHASE({"BRW", "N" + std::to_string(i % 400), qv::Date::fromYMD(2026, 11, 1 + i % 27),
                          bar + itemCode(item), q, productCost(item) * (1 + (i % 5) * 0.01)});
    }
    tb::COMMIT();
  }

  // Every mainstock item's ledger line, with issues to each bar, marked UPDATED.
  static void markLedger(int bars, bool updated) {
    tb::SELECT("LEDG");
    if (tb::LASTREC() == 0) {
      for (int i = 0; i < kProducts; ++i) {
        tb::APPENDBLANK();
        tb::REPLACE("BARCODE", "00" + itemCode(i));
        tb::REPLACE("ITEMCODE", itemCode(i));
        tb::REPLACE("NEWITEM", "0");
        double issued = 0;
        for (int b = 1; b <= bars; ++b) {
          const double issue = 1 + (i + b) % 4;
          tb::REPLACE("BAR" + std::to_string(b), issue);
          issued += issue;
        }
        const double sale = issued + (i % 3);
        tb::REPLACE("SALE", sale);
        tb::REPLACE("CELDIF", sale - issued);
      }
    }
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) tb::REPLACE("UPDATED", updated);
    tb::COMMIT();
  }

 private:
  void build(const std::vector<std::string>& bars) {
    tb::SELECT("PROD");
    for (int i = 0; i < kProducts; ++i) {
      tb::APPENDBLANK();
      tb::REPLACE("ITEMCODE", itemCode(i));
      tb::REPLACE("GROUP", itemCode(i).substr(0, 2));
      tb::REPLACE("COST", productCost(i));
      tb::REPLACE("YIELD", 1.0);
      tb::REPLACE("QTYPB", i % 3 == 0 ? 288.0 : 0.0);
    }
    tb::SELECT("GROU");
    for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) tb::REPLACE("BARRELAGE", true);
    for (const std::string& bar : bars) {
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
        f.open = 10 + i % 13;
        f.purc = bar == "50" ? 0 : 24 + i % 30;
        f.clos = 5 + (i % 9) + 0.25;
        f.sell = bar == "00" ? 0 : 2.5 + (i % 50) * 0.1;
        qv::LINEVALUES(f, productCost(i), true, false, qv::LineEntry::kMass);
        qv::PUTLINEFIGURES(f);
      }
    }
    tb::COMMITALL();
  }

  std::filesystem::path root_;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Times `run` `repeat` times (after `prepare`, untimed, each time): the median in ms.
double timeIt(int repeat, const std::function<void()>& prepare, const std::function<void()>& run) {
  std::vector<double> ms;
  for (int i = 0; i < repeat; ++i) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    run();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return median(ms);
}

void report(const char* what, double reference, double measured, double aim) {
  const double ratio = measured / std::max(reference, 1e-9);
  std::printf("%-58s %9.1f ms   reference %9.1f ms   ratio %5.2f (aim <= %.0f) %s\n", what, measured, reference,
              ratio, aim, ratio <= aim ? "ok" : "OVER");
}

void usage() {
  std::puts(
      "bench_purchases [--repeat N]\n"
      "  Times UPDATEPURCHASES in a house of 20 bars and 2,000 products with 5,000\n"
      "  purchase lines, and the calculation of a 9-bar house with mainstock whose\n"
      "  every cellar-ledger line waits to be posted, each against the whole-house\n"
      "  calculation of the same house. Prints the median of N runs (default 3),\n"
      "  the reference and the ratio.");
}

}  // namespace

int main(int argc, char** argv) {
  int repeat = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      usage();
      return 0;
    }
    if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
      continue;
    }
    std::fprintf(stderr, "bench_purchases: unknown argument %s (see --help)\n", argv[i]);
    return 2;
  }

  {
    std::vector<std::string> bars;
    for (int b = 1; b <= 20; ++b) bars.push_back(qv::CATEGORYCODE(b));
    House house(3, bars);
    House::addPurchases(bars);
    const double calc = timeIt(repeat, House::markAllNotCalculated, [] { qv::BARCALCALL(); });
    const double posting = timeIt(repeat, [] {}, [] { qv::UPDATEPURCHASES("01"); });
    report("UPDATEPURCHASES, 20 bars, 40,000 lines, 5,000 purchases", calc, posting, 4);
  }
  {
    std::vector<std::string> bars = {"00"};
    for (int b = 1; b <= 9; ++b) bars.push_back("0" + std::to_string(b));
    bars.push_back("50");
    House house(2, bars);
    House::markLedger(9, false);
    const double calc = timeIt(repeat, House::markAllNotCalculated, [] { qv::BARCALCALL(); });
    const double withLedger = timeIt(
        repeat,
        [] {
          House::markLedger(9, true);
          House::markAllNotCalculated();
        },
        [] { qv::BARCALCALL(); });
    report("CELLUPDA + calculation, 9 bars and mainstock, 2,000 items", calc, withLedger, 4);
  }
  return 0;
}
