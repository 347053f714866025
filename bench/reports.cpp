// The FYTD sales barrelage report of the large house (20 bars, 2,000 products,
// 40,000 transaction lines, a third of the products sold by the barrel) against
// the reference of one whole-house calculation of the same house (every bar
// marked not calculated): the report on the recording device should stay
// within 3 times the calculation. Then the same report written as a PDF, with
// its pages per second.
//
//   bench_reports [--runs N]    N runs, the best of each figure (default 3)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/reports/audit/PRIBARREL.h"
#include "app/results/BARCALC.h"
#include "app/settings/SETGET.h"
#include "bench/large_house.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/windows/windows.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

class NoPrinters : public qv::printing::Spooler {
 public:
  std::vector<std::string> printers() override { return {}; }
  std::string defaultPrinter() override { return ""; }
  bool submit(const qv::printing::PrintJob&, std::string& error) override {
    error = "no printer";
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help")) {
      std::printf("bench_reports [--runs N]\n"
                  "  The FYTD sales barrelage report of a house of 20 bars and 2,000 products on the\n"
                  "  recording device against one whole-house calculation of it (target: within 3),\n"
                  "  then as a PDF file with its pages per second; the best of N runs (default 3).\n");
      return 0;
    }
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  }
  qv::screen::Options options;
  options.device = qv::screen::Device::Headless;
  options.exitOnScriptEnd = false;
  qv::screen::open(options);
  qv::printing::kit().setSpooler(std::make_unique<NoPrinters>());
  qv::printing::kit().setPreviewOpener({});
  qv::windows::setOpener("none");

  qv::bench::LargeHouse house(false);
  const std::string reports = house.root().string() + "/reports/";
  std::filesystem::create_directories(reports);
  qv::PDFLOCATION(reports);
  qv::ODATE = qv::Date::fromYMD(2024, 3, 3);
  qv::CDATE = qv::Date::fromYMD(2024, 3, 31);
  qv::HNAME = "Bench House";

  double bestCalc = 1e9, bestRecorded = 1e9, bestPdf = 1e9;
  std::size_t pages = 0;
  for (int run = 1; run <= runs; ++run) {
    qv::bench::LargeHouse::markAllNotCalculated();
    auto start = Clock::now();
    qv::BARCALCALL();
    const double calc = seconds(start);

    qv::printing::kit().setRecordEverything(true);
    qv::PRINTDEVICE("PDF");
    start = Clock::now();
    qv::PRIBARREL(true, true);
    const double recorded = seconds(start);
    pages = qv::printing::kit().recording().pages.size();
    qv::printing::kit().setRecordEverything(false);

    start = Clock::now();
    qv::PRIBARREL(true, true);
    const double pdf = seconds(start);
    std::printf("run %d: whole-house calculation %.3f s, report recorded %.3f s (ratio %.2f), as PDF %.3f s\n", run,
                calc, recorded, recorded / calc, pdf);
    bestCalc = std::min(bestCalc, calc);
    bestRecorded = std::min(bestRecorded, recorded);
    bestPdf = std::min(bestPdf, pdf);
  }
  std::printf("reference (whole-house calculation, best of %d): %.3f s\n", runs, bestCalc);
  std::printf("barrelage report on the recording device:        %.3f s, %zu pages\n", bestRecorded, pages);
  std::printf("ratio: %.2f (target: within 3)\n", bestRecorded / bestCalc);
  std::printf("barrelage report as a PDF:                        %.3f s, %.1f pages/s\n", bestPdf,
              static_cast<double>(pages) / bestPdf);
  qv::screen::close();
  return 0;
}
