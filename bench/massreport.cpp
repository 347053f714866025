// A mass run over 20 houses (the most one run takes), each of 5 bars without a
// mainstock and 500 products with a line in every bar, made as the program
// makes jobs, in a temporary data folder; PDF output with the viewer off.
//
// Reference: the same full report set printed house by house (each house
// opened, its set 1 printed as its own document, closed again). Measured: one
// combined mass run of all the houses. Prints the seconds of both and their
// ratio (target: within 1.15), and the peak memory of one house's set against
// that of the combined run (target: within 1.5). Each measurement runs in a
// process of its own, so that each peak is its own.
//
//   bench_massreport [--houses N] [--runs N]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/house/BARS.h"
#include "app/house/NEWJOB.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/jobs/MAKEFILE.h"
#include "app/jobs/OPENHOUS.h"
#include "app/jobs/SETFILES.h"
#include "app/products/LINEVALS.h"
#include "app/reports/items/MASSMENU.h"
#include "app/reports/items/PRIFULLR.h"
#include "app/settings/HOUSEVAR.h"
#include "app/settings/REPCODES.h"
#include "app/settings/SETGET.h"
#include "bench/products_shape.h"
#include "platform/date/date.h"
#include "platform/printing/printing.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace {

namespace fs = std::filesystem;
namespace tb = qv::tables;
using Clock = std::chrono::steady_clock;

constexpr int kBars = 5;
constexpr int kProducts = 500;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Houses 101 to 120.
std::string houseNumber(int n) { return std::to_string(100 + n); }

using qv::bench::itemCode;
using qv::bench::productCost;

// The folders of a run under `root`, as the program lays them out.
void pointAt(const fs::path& root) {
  ::setenv("HOME", root.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root / "xdg").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (root / "xdg").c_str(), 1);
  qv::DATADISK((root / "data").string() + "/");
  qv::SETTINGS((root / "settings").string() + "/");
  qv::TEMPLATES(QV_TEMPLATES_DIR);
  qv::PDFLOCATION((root / "reports").string() + "/");
  qv::PRINTDEVICE("PDF");
  tb::SETDELETED(true);
}

void makeCategories(const fs::path& root) {
  for (const char* file : {"GROUMAST.NO1", "GROUMAST.NO2"}) {
    tb::SELECT(0);
    if (!tb::CREATEFROM((root / "settings" / file).string(), qv::TEMPLATEPATH("GROUMSTR"))) std::exit(2);
    for (int n = 1; n <= 20; ++n) {
      tb::APPENDBLANK();
      tb::REPLACE("GROUP", qv::CATEGORYCODE(n));
      tb::REPLACE("GROUPNAME", "CATEGORY " + qv::CATEGORYCODE(n));
    }
    tb::CLOSE();
  }
}

// One house of kBars bars without a mainstock and kProducts products, every
// product with a counted line in every bar.
void makeHouse(const std::string& house, int n) {
  if (!qv::CREATEJOBTABLES(house, "BENCH HOUSE " + std::to_string(n), "BENCH STREET")) std::exit(2);
  if (!qv::FILEOPEN(house, 7)) std::exit(2);
  tb::REPLACE("STYPE", 1);
  tb::REPLACE("HTYPE", 3);
  tb::REPLACE("OPENDATE", qv::Date::fromYMD(2024, 3, 3));
  // Set 1 with every report on, the title page among them.
  qv::ReportCodes codes;
  for (auto code : qv::kReportCodes) codes.set(code, 1);
  tb::REPLACE("FULLRESULT", codes.text());
  tb::REPLACE("TITLEPAGE", 1);
  tb::CLOSEALL();
  qv::NewJobChoices choices;
  choices.bars = kBars;
  if (!qv::FILLNEWJOB(house, choices)) std::exit(2);
  // The house's tables open in their work areas, as the entry screens have them.
  qv::HOUSE(house);
  qv::ATAX.fill(1);
  qv::ATAX2.fill(100);
  qv::BARTOTAL = 0;
  if (!qv::SETFILES(false)) std::exit(2);
  tb::SELECT(2);
  for (int i = 0; i < kProducts; ++i) {
    tb::APPENDBLANK();
    tb::REPLACE("ITEMCODE", itemCode(i));
    tb::REPLACE("GROUP", itemCode(i).substr(0, 2));
    tb::REPLACE("DESC", "PRODUCT " + itemCode(i));
    tb::REPLACE("COST", productCost(i));
  }
  tb::SELECT(3);
  for (int b = 1; b <= kBars; ++b) {
    const std::string bar = qv::CATEGORYCODE(b);
    if (tb::SEEK(bar)) continue;
    tb::APPENDBLANK();
    tb::REPLACE("BAR", bar);
    tb::REPLACE("BARNAME", "BAR " + bar);
    tb::REPLACE("TAKEINC", 5000.0 + b);
    tb::REPLACE("TAKEEXC", 4166.0 + b);
    qv::ADDBARROWS(bar);
  }
  tb::SELECT(1);
  for (int b = 1; b <= kBars; ++b) {
    const std::string bar = qv::CATEGORYCODE(b);
    for (int i = 0; i < kProducts; ++i) {
      const std::string code = itemCode(i);
      tb::APPENDBLANK();
      tb::REPLACE("BAR", bar);
      tb::REPLACE("ITEMCODE", code);
      tb::REPLACE("BARCODE", bar + code);
      tb::REPLACE("GROUP", code.substr(0, 2));
      tb::REPLACE("NEWITEM", "0");
      qv::LineFigures f;
      f.open = 10 + (i + b) % 13;
      f.purc = 24 + (i * b) % 30;
      f.clos = 5 + (i % 9) + 0.25;
      f.sell = 2.5 + (i % 50) * 0.1;
      qv::LINEVALUES(f, productCost(i), true, false, qv::LineEntry::kMass);
      qv::PUTLINEFIGURES(f);
    }
  }
  tb::COMMITALL();
  tb::CLOSEALL();
}

void build(const fs::path& root, int houses) {
  for (const char* folder : {"data", "settings", "reports", "xdg"}) fs::create_directories(root / folder);
  pointAt(root);
  makeCategories(root);
  for (int n = 1; n <= houses; ++n) makeHouse(houseNumber(n), n);
}

long peakKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

void openScreen() {
  qv::screen::Options options;
  options.device = qv::screen::Device::Headless;
  options.exitOnScriptEnd = false;
  qv::screen::open(options);
  qv::windows::setOpener("none");
  qv::printing::kit().setPreviewOpener({});
  qv::jobui::SETQUIET(true);
}

// One measurement in this process: "one" prints set 1 of the first house,
// "each" set 1 of every house house by house, "combined" one mass run of all.
int measure(const std::string& mode, const fs::path& root, int houses) {
  pointAt(root);
  fs::remove_all(root / "reports");
  fs::create_directories(root / "reports");
  openScreen();
  const auto start = Clock::now();
  if (mode == "combined") {
    std::string script = "2\n";
    for (int n = 1; n <= houses; ++n) script += "type " + houseNumber(n) + "\nEnter\n";
    script += "PgDn\nEnter\n";
    qv::screen::loadScript(script);
    qv::PRINTMASS(false);
  } else {
    for (int n = 1; n <= (mode == "one" ? 1 : houses); ++n) {
      if (!qv::OPENHOUSE(houseNumber(n))) return 2;
      qv::PRIFULLR(true, 1);
      qv::CLOSEHOUSE();
    }
  }
  const double took = seconds(start);
  std::uintmax_t bytes = 0;
  for (const auto& file : fs::directory_iterator(root / "reports")) bytes += file.file_size();
  std::printf("%.6f %ld %ju\n", took, peakKilobytes(), bytes);
  qv::screen::close();
  return 0;
}

struct Figures {
  double seconds = 0;
  long peak = 0;
  std::uintmax_t bytes = 0;  // of the PDFs written
};

// Runs one measurement in a child process of this program.
Figures child(const std::string& mode, const fs::path& root, int houses) {
  const std::string command = "'/proc/" + std::to_string(::getpid()) + "/exe' --measure " + mode + " '" +
                              root.string() + "' " + std::to_string(houses);
  Figures f;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    if (std::fscanf(p, "%lf %ld %ju", &f.seconds, &f.peak, &f.bytes) != 3) f = {};
    ::pclose(p);
  }
  if (f.peak == 0) {
    std::fprintf(stderr, "measurement %s failed\n", mode.c_str());
    std::exit(1);
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  int houses = 20, runs = 3;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help")) {
      std::printf("bench_massreport [--houses N] [--runs N]\n"
                  "  N houses (default 20, the most one run takes) of 5 bars and 500 products,\n"
                  "  written as PDF with the viewer off. The reference is set 1 printed house\n"
                  "  by house; the combined mass run of the same houses should take within\n"
                  "  1.15x its time, and its peak memory should stay within 1.5x that of one\n"
                  "  house's set. Best of N runs (default 3).\n");
      return 0;
    }
    if (!std::strcmp(argv[i], "--measure") && i + 3 < argc)
      return measure(argv[i + 1], argv[i + 2], std::atoi(argv[i + 3]));
    if (!std::strcmp(argv[i], "--houses") && i + 1 < argc) houses = std::clamp(std::atoi(argv[++i]), 1, 20);
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  }
  char pattern[] = "/tmp/qv-bench-mass-XXXXXX";
  const fs::path root = ::mkdtemp(pattern);
  std::printf("building %d houses of %d bars and %d products ...\n", houses, kBars, kProducts);
  build(root, houses);
  Figures each{1e9, 0}, combined{1e9, 0}, one{0, 1L << 40};
  for (int run = 1; run <= runs; ++run) {
    const Figures e = child("each", root, houses);
    const Figures c = child("combined", root, houses);
    const Figures o = child("one", root, houses);
    std::printf("run %d: house by house %.3f s (%ju kB of PDF), combined %.3f s (%ju kB); peak one house %ld kB, "
                "combined %ld kB\n",
                run, e.seconds, e.bytes / 1024, c.seconds, c.bytes / 1024, o.peak, c.peak);
    each.seconds = std::min(each.seconds, e.seconds);
    combined.seconds = std::min(combined.seconds, c.seconds);
    combined.peak = std::max(combined.peak, c.peak);
    one.peak = std::min(one.peak, o.peak);
  }
  std::printf("reference (set 1 house by house, best of %d): %.3f s\n", runs, each.seconds);
  std::printf("combined mass run (best of %d):               %.3f s\n", runs, combined.seconds);
  std::printf("time ratio: %.2f (target: within 1.15)\n", combined.seconds / each.seconds);
  std::printf("peak memory: one house's set %ld kB, combined run %ld kB\n", one.peak, combined.peak);
  std::printf("memory ratio: %.2f (target: within 1.5)\n", static_cast<double>(combined.peak) / one.peak);
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
