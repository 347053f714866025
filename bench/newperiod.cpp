// Start New Period of the large house (20 bars, 2,000 products, 40,000
// transaction lines): the whole roll on copies of the house's files and the
// swap, against the reference of one whole-house calculation of the same house
// (every bar marked not calculated). Prints both times and their ratio, which
// should stay within 10.
//
//   bench_newperiod [--runs N]    N rolls, each of a freshly built house (default 3)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/results/BARCALC.h"
#include "app/results/NEWPERIOD.h"
#include "app/results/STARTNEW.h"
#include "bench/large_house.h"

namespace {

namespace tb = qv::tables;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The tables a roll reads beside those of the calculation, and a house record
// of a 28-day period.
void addPeriodTables() {
  for (const auto& make : {qv::HOUSMAKE, qv::TAKEMAKE, qv::XTAKMAKE, qv::HIDAMAKE, qv::HISAMAKE, qv::HIPUMAKE})
    if (!make(qv::bench::kHouse)) std::abort();
  for (const char* kind : {"HIST", "PURC"})
    if (!qv::FILEMAKE(qv::bench::kHouse, kind)) std::abort();
  qv::ALLOPEN();
  tb::SELECT("TRAN");
  tb::SETRELATION("PROD", "ITEMCODE");
  tb::SELECT(7);
  tb::APPENDBLANK();
  qv::ODATE = qv::Date::fromYMD(2024, 3, 3);
  qv::CDATE = qv::Date::fromYMD(2024, 3, 31);
  qv::NNODAYS = 28;
  tb::REPLACE("OPENDATE", qv::ODATE);
  qv::WRITECLOSDATE(qv::CDATE);
  tb::REPLACE("DAYS", 28);
  tb::REPLACE("REF", 12);
  tb::COMMITALL();
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help")) {
      std::printf("bench_newperiod [--runs N]\n"
                  "  Start New Period of a house of 20 bars and 2,000 products against one\n"
                  "  whole-house calculation of it; N rolls of freshly built houses (default 3).\n");
      return 0;
    }
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  }
  double bestCalc = 1e9, bestRoll = 1e9;
  for (int run = 1; run <= runs; ++run) {
    qv::bench::LargeHouse house(false);
    addPeriodTables();
    qv::bench::LargeHouse::markAllNotCalculated();
    auto start = Clock::now();
    qv::BARCALCALL();
    const double calc = seconds(start);
    qv::NewPeriodChoice choice;
    choice.newClosing = qv::Date::fromYMD(2024, 4, 28);
    choice.initials = "JB";
    start = Clock::now();
    const bool entered = qv::TAKINGSENTERED();
    if (!qv::RUNNEWPERIOD(choice, entered)) {
      std::fprintf(stderr, "the roll failed\n");
      return 1;
    }
    const double roll = seconds(start);
    std::printf("run %d: whole-house calculation %.3f s, new period %.3f s, ratio %.1f\n", run, calc, roll,
                roll / calc);
    bestCalc = std::min(bestCalc, calc);
    bestRoll = std::min(bestRoll, roll);
  }
  std::printf("reference (whole-house calculation, best of %d): %.3f s\n", runs, bestCalc);
  std::printf("new period (best of %d):                          %.3f s\n", runs, bestRoll);
  std::printf("ratio: %.1f (target: within 10)\n", bestRoll / bestCalc);
  return 0;
}
