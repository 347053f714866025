// The item sheets of the large house (20 bars, 2,000 products, 40,000
// transaction lines), calculated, written as PDF files with the viewer off: the
// extended and stock-forward sheets of every bar and the consolidated
// valuation list, against the reference of the trading account of the same
// house. Prints the pages and seconds of each and the ratio of their times per
// page, which should stay within 2.
//
//   bench_itemsheets [--runs N]    N runs over one built house (default 3)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/reports/audit/PRITRADI.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/reports/items/PRIEXTEN.h"
#include "app/reports/items/PRIINVEN.h"
#include "app/reports/items/PRISTOCK.h"
#include "app/results/BARCALC.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PRINTSES.h"
#include "bench/large_house.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Pages written into the reports folder's newest PDF of a title, as the kit counted them.
int pagesOf() { return static_cast<int>(qv::printing::kit().recording().pages.size()); }

struct Timing {
  double seconds = 0;
  int pages = 0;
  double perPage() const { return pages ? seconds / pages : 0; }
};

Timing tradingAccount() {
  const auto start = Clock::now();
  qv::PRINTTRA(true);
  return {seconds(start), pagesOf()};
}

Timing itemSheets() {
  const auto start = Clock::now();
  qv::BEGINREPORT(true, "Item Sheets", "Item Sheets");
  for (int b = 1; b <= qv::bench::kBars; ++b) {
    if (b > 1) qv::PSNEWPAGE();
    qv::PRINTEXT(false, qv::CATEGORYCODE(b));
  }
  qv::PSNEWPAGE();
  qv::PRISTOCK(false, 1);
  qv::PSNEWPAGE();
  qv::PRIINVEN(false, "90");
  qv::ENDPRINT(true);
  return {seconds(start), pagesOf()};
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help")) {
      std::printf("bench_itemsheets [--runs N]\n"
                  "  The extended and stock-forward sheets of every bar and the consolidated\n"
                  "  valuation list of a calculated house of 20 bars and 2,000 products, written\n"
                  "  as one PDF, against its trading account: pages, seconds and the ratio of\n"
                  "  the times per page (target: within 2). N runs (default 3).\n");
      return 0;
    }
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  }
  qv::bench::LargeHouse house(false);
  qv::bench::openReportDesk(house);
  qv::printing::kit().setRecordEverything(true);
  qv::bench::LargeHouse::markAllNotCalculated();
  qv::BARCALCALL();
  Timing bestTrading{1e9, 0}, bestSheets{1e9, 0};
  for (int run = 1; run <= runs; ++run) {
    qv::printing::kit().clearRecordings();  // the recorder keeps every document: only this run's
    const Timing t = tradingAccount();
    const Timing s = itemSheets();
    std::printf("run %d: trading account %d pages %.3f s, item sheets %d pages %.3f s\n", run, t.pages, t.seconds,
                s.pages, s.seconds);
    if (t.perPage() < bestTrading.perPage() || bestTrading.pages == 0) bestTrading = t;
    if (s.perPage() < bestSheets.perPage() || bestSheets.pages == 0) bestSheets = s;
  }
  std::printf("reference (trading account, best of %d): %.2f ms per page\n", runs, bestTrading.perPage() * 1000);
  std::printf("item sheets (best of %d):                %.2f ms per page (%d pages)\n", runs,
              bestSheets.perPage() * 1000, bestSheets.pages);
  std::printf("ratio: %.2f (target: within 2)\n", bestSheets.perPage() / bestTrading.perPage());
  qv::screen::close();
  return 0;
}
