// Set 1 of the full report, every report code on, for the large house of the
// item sheets (20 bars, 2,000 products, 40,000 transaction lines) with a
// mainstock and PLU figures, written as one PDF with the viewer off, against
// the reference of the house's trading account alone. Prints the pages and
// seconds of each and the ratio of their times per page, which should stay
// within 2: a set is as fast per page as the reports it is made of.
//
//   bench_reportset [--runs N]    N runs over one built house (default 2)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/reports/audit/PRITRADI.h"
#include "app/reports/items/PRIFULLR.h"
#include "app/results/BARCALC.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/REPCODES.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/PRINTSES.h"
#include "bench/large_house.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"

namespace {

namespace tb = qv::tables;
using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

struct Timing {
  double seconds = 0;
  int pages = 0;
  double perPage() const { return pages ? seconds / pages : 0; }
};

// The pages of a written PDF, as pdfinfo reads them (0 when it cannot).
int pagesOf(const std::string& title) {
  const std::string file = qv::PDFLOCATION() + qv::DATEHOUSE(qv::HNAME) + title + ".pdf";
  int pages = 0;
  if (std::FILE* p = ::popen(("pdfinfo '" + file + "' 2>/dev/null").c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, p))
      if (!std::strncmp(line, "Pages:", 6)) pages = std::atoi(line + 6);
    ::pclose(p);
  }
  return pages;
}

// A mainstock holding every product, and PLU figures for every fourth product
// of every bar.
void addMainstockAndPlu() {
  if (!qv::FILEMAKE(qv::bench::kHouse, "PLUS")) std::abort();  // closes every table
  qv::ALLOPEN();
  tb::SELECT("BARS");
  tb::APPENDBLANK();
  tb::REPLACE("BAR", "00");
  tb::REPLACE("BARNAME", "MAINSTOCK");
  tb::SELECT("TRAN");
  for (int i = 0; i < qv::bench::kProducts; ++i) {
    const std::string code = qv::bench::itemCode(i);
    tb::APPENDBLANK();
    tb::REPLACE("BAR", "00");
    tb::REPLACE("ITEMCODE", code);
    tb::REPLACE("BARCODE", "00" + code);
    tb::REPLACE("GROUP", code.substr(0, 2));
    tb::REPLACE("NEWITEM", "0");
    qv::LineFigures f;
    f.open = 40 + i % 17;
    f.purc = 100 + i % 40;
    f.clos = 30 + i % 11;
    qv::LINEVALUES(f, qv::bench::productCost(i), true, false, qv::LineEntry::kMass);
    qv::PUTLINEFIGURES(f);
  }
  tb::SELECT("PLUS");
  for (int b = 1; b <= qv::bench::kBars; ++b) {
    const std::string bar = qv::CATEGORYCODE(b);
    for (int i = 0; i < qv::bench::kProducts; i += 4) {
      const std::string code = qv::bench::itemCode(i);
      const double rung = 20 + (i * b) % 25;
      tb::APPENDBLANK();
      tb::REPLACE("BAR", bar);
      tb::REPLACE("ITEMCODE", code);
      tb::REPLACE("BARCODE", bar + code);
      tb::REPLACE("TILL1", rung);
      tb::REPLACE("TILLTL", rung);
      tb::REPLACE("TOTAL", rung);
    }
  }
  tb::COMMITALL();
}

Timing tradingAccount() {
  const auto start = Clock::now();
  qv::PRINTTRA(true);
  return {seconds(start), pagesOf("T Acc")};
}

Timing reportSet() {
  const auto start = Clock::now();
  qv::PRIFULLR(true, 1);
  return {seconds(start), pagesOf("Stock Report 1")};
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 2;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help")) {
      std::printf("bench_reportset [--runs N]\n"
                  "  Full report set 1 with every report code on, for a calculated house of a\n"
                  "  mainstock, 20 bars and 2,000 products with PLU figures, written as one PDF\n"
                  "  with the viewer off, against the house's trading account alone: pages,\n"
                  "  seconds and the ratio of the times per page (target: within 2). N runs\n"
                  "  (default 2); the best of each is compared.\n");
      return 0;
    }
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  }
  qv::bench::LargeHouse house(false);
  addMainstockAndPlu();
  qv::HOUSETYPE(2);
  qv::bench::openReportDesk(house);
  qv::ReportCodes every;
  for (auto code : qv::kReportCodes) every.set(code, 1);
  qv::FULLRESULT(1, every.text());
  qv::bench::LargeHouse::markAllNotCalculated();
  qv::BARCALCALL();  // both start from a calculated house

  Timing bestTrading, bestSet;
  for (int run = 1; run <= runs; ++run) {
    const Timing t = tradingAccount();
    const Timing s = reportSet();
    std::printf("run %d: trading account %d pages %.3f s, set 1 %d pages %.3f s\n", run, t.pages, t.seconds, s.pages,
                s.seconds);
    if (bestTrading.pages == 0 || t.perPage() < bestTrading.perPage()) bestTrading = t;
    if (bestSet.pages == 0 || s.perPage() < bestSet.perPage()) bestSet = s;
  }
  std::printf("reference (trading account, best of %d): %.2f ms per page (%d pages)\n", runs,
              bestTrading.perPage() * 1000, bestTrading.pages);
  std::printf("set 1 (best of %d):                      %.2f ms per page (%d pages, %.2f s)\n", runs,
              bestSet.perPage() * 1000, bestSet.pages, bestSet.seconds);
  if (bestTrading.perPage() > 0)
    std::printf("ratio: %.2f (target: within 2)\n", bestSet.perPage() / bestTrading.perPage());
  qv::screen::close();
  return 0;
}
