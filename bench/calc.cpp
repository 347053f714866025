// The whole-house calculation of a large house (20 bars without a mainstock,
// 2,000 products, every line filled: 40,000 transaction lines), with and without
// container deposits, and the recalculation after one closing figure of one bar
// changes, against what it costs the table engine to read the same lines once.
//
//   bench_calc [--runs N] [--only plain|containers]
//     N timed runs of each, medians printed (default 7); --only measures one house
//
// References, measured in the same run on the same house:
//   scan     one engine scan of the transaction table in natural order (every
//            record visited, GOTOP then SKIP to the end; no relation, no field read)
//   bar scan the lines of one bar visited in BARCODE order from a SEEK, reading
//            the bar code that ends the walk
// The whole-house calculation (every bar marked not calculated) is compared with
// the scan, the one-bar recalculation with the bar scan.
// Targets: within 3x (within 5x with container deposits).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/results/BARCALC.h"
#include "bench/large_house.h"
#include "fields/TRANMSTR.h"

namespace {

namespace tb = qv::tables;
namespace tran = qv::fields::tran;
using Clock = std::chrono::steady_clock;

// The median of `runs` timings of `work`, in milliseconds; `before` runs
// untimed ahead of each.
double medianMs(int runs, const std::function<void()>& before, const std::function<void()>& work) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    if (before) before();
    const auto start = Clock::now();
    work();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

int scanTransactions() {
  tb::SELECT("TRAN");
  tb::ViewGuard keep("TRAN");
  tb::CLEARRELATION();
  tb::SETORDER(0);
  int records = 0;
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) ++records;
  return records;
}

int scanBar(const std::string& bar) {
  tb::SELECT("TRAN");
  tb::ViewGuard keep("TRAN");
  tb::CLEARRELATION();
  int records = 0;
  for (tb::SEEK(bar); !tb::ISEOF() && tb::FIELDC(tran::BAR) == bar; tb::SKIP()) ++records;
  return records;
}

int sink = 0;  // keeps the scans' counts alive

void report(const char* what, double ms, double reference, double target) {
  const double ratio = ms / std::max(reference, 1e-9);
  std::printf("%-46s %9.2f ms   ratio %6.2f (target <= %.0f) %s\n", what, ms, ratio, target,
              ratio <= target ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help")) {
      std::printf(
          "bench_calc [--runs N] [--only plain|containers]\n"
          "  The whole-house calculation of a house of 20 bars, 2,000 products and\n"
          "  40,000 transaction lines, plain and with container deposits, and the\n"
          "  recalculation after one closing figure of one bar changes. Each is timed\n"
          "  N times (default 7) and its median printed beside the reference measured\n"
          "  in the same run: one engine scan of the transaction table in natural\n"
          "  order for the whole house, a scan of the bar's lines in BARCODE order for\n"
          "  the one-bar recalculation; and the ratio of each to its reference.\n"
          "  Targets: within 3x of the reference, within 5x with container deposits.\n"
          "  --only plain or --only containers measures that house alone.\n");
      return 0;
    }
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
  }
  for (const bool containers : {false, true}) {
    if (!only.empty() && only != (containers ? "containers" : "plain")) continue;
    qv::bench::LargeHouse house(containers);
    qv::BARCALCALL();  // the deposit lines exist before anything is timed
    const double scan = medianMs(runs, {}, [] { sink += scanTransactions(); });
    const double barScan = medianMs(runs, {}, [] { sink += scanBar("05"); });
    const double whole =
        medianMs(runs, [] { qv::bench::LargeHouse::markAllNotCalculated(); }, [] { qv::BARCALCALL(); });
    const double oneBar = medianMs(runs, [&house] { house.changeOneClosingFigure(); }, [] { qv::BARCALCALL(); });
    const double target = containers ? 5 : 3;
    std::printf("%s (medians of %d runs)\n", containers ? "with container deposits" : "plain", runs);
    std::printf("%-46s %9.2f ms\n", "reference: engine scan of the 40,000 lines", scan);
    std::printf("%-46s %9.2f ms\n", "reference: scan of one bar's 2,000 lines", barScan);
    report("whole-house calculation", whole, scan, target);
    report("one bar recalculated", oneBar, barScan, target);
  }
  return sink > 0 ? 0 : 1;
}
