// The group reports of a group of 200 houses, each printed (PDF) and written as
// a workbook, over a summary table of 3,600 houses against the reference of the
// same group over a table holding only its own 200 records. Each house's record
// is sought on the table's index, so the ratio should stay within 1.5 whatever
// the table's size.
//
//   bench_groups [--runs N]    the best of N runs of each report (default 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/reports/group/GROUPS.h"
#include "app/reports/group/LATESTRE.h"
#include "app/reports/group/LATESTSO.h"
#include "app/reports/group/LATESTYT.h"
#include "app/results/GRRESULT.h"
#include "app/settings/SETGET.h"
#include "fields/GRHSMSTR.h"
#include "fields/GRPSMSTR.h"
#include "fields/GRREMSTR.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/windows/windows.h"

namespace {

namespace fs = std::filesystem;
namespace tb = qv::tables;
namespace grre = qv::fields::grre;
using Clock = std::chrono::steady_clock;

// Builds two scratch data folders that define the same group, one with a summary table of all the
// houses and one with the group's houses alone, then times each report over both and prints large
// against small. The reports find their tables through the current data folder, so DATADISK is
// switched before each set of timings. The screen is headless and a loaded script answers the sort
// menu, so nothing waits for a user. A ratio over the target shows only in the printed figures:
// the exit code stays 0.
constexpr int kGroupHouses = 200;

// Every house number there is: 000 to 999, then A00 to Z99 (3,600 in all).
std::vector<std::string> allHouses() {
  std::vector<std::string> houses;
  // Three characters and the terminating zero, which fits both forms of number, such as "042" and
  // "B07".
  char text[4];
  for (int n = 0; n < 1000; ++n) {
    std::snprintf(text, sizeof text, "%03d", n);
    houses.emplace_back(text);
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    for (int n = 0; n < 100; ++n) {
      std::snprintf(text, sizeof text, "%c%02d", letter, n);
      houses.emplace_back(text);
    }
  return houses;
}

// A data folder whose summary table holds `houses`, and group AB of `group`.
void makeFolder(const fs::path& folder, const std::vector<std::string>& houses, const std::vector<std::string>& group) {
  fs::create_directories(folder);
  // Set before any table is opened, so that both the summary table and the group's tables land in
  // this folder.
  qv::DATADISK(folder.string() + "/");
  if (!qv::GRREOPENFILE()) std::abort();
  // The figures follow a house's place in the list, not its number, so the same house differs
  // between the two folders: 018 is the 19th record of the large table (TAKEINCL 1019) but the 2nd
  // of the small one (1002).
  int n = 0;
  for (const std::string& house : houses) {
    ++n;
    tb::APPENDBLANK();
    tb::REPLACE(grre::HSE, house);
    tb::REPLACE(grre::NAME, (n % 3 ? "THE HOUSE " : "HOUSE ") + house);
    tb::REPLACE(grre::LOCATION, "STREET " + std::to_string(n % 97));
    // Closing dates run from today back to 59 days ago, so they change with the day of the run.
    tb::REPLACE(grre::CLOSDATE, qv::Date::today() - n % 60);
    tb::REPLACE(grre::NODAYS, 28.0);
    tb::REPLACE(grre::TAKEINCL, 1000.0 + n);
    tb::REPLACE(grre::TAKEEXCL, 800.0 + n);
    tb::REPLACE(grre::CONSCOSTTL, 300.0 + n % 50);
    // Runs from -20 to 19, giving the reports losses as well as gains: record 1 gets -19, record
    // 40 gets -20.
    tb::REPLACE(grre::RESULT, n % 40 - 20.0);
    tb::REPLACE(grre::STOCHANDTL, 500.0 + n % 70);
    for (int c = 1; c <= 6; ++c) {
      tb::REPLACE(grre::STOCHAND[c], 50.0 + c + n % 9);
      tb::REPLACE(grre::CONSCOST[c], 20.0 + c);
    }
    tb::REPLACE(grre::FYTDTAKINC, 5000.0);
    tb::REPLACE(grre::FYTDTAKEXC, 4000.0);
  }
  tb::COMMIT();
  tb::CLOSE();
  if (!qv::OPENGROUPSFILE()) std::abort();
  tb::APPENDBLANK();
  tb::REPLACE(qv::fields::grps::GROUP, "AB");
  tb::REPLACE(qv::fields::grps::NAME, "BENCH GROUP");
  tb::REPLACE(qv::fields::grps::STYPE, 1.0);
  tb::REPLACE(qv::fields::grps::HOUSEDISP, 1.0);
  tb::REPLACE(qv::fields::grps::TOTALS, true);
  tb::REPLACE(qv::fields::grps::EXCLUDE, 999.0);
  tb::CLOSE();
  tb::SELECT(0);
  // The list of houses is created from a template, so TEMPLATES must be set before makeFolder is
  // called.
  if (!tb::CREATEFROM(qv::GROUPHOUSESFILE("AB"), qv::TEMPLATES() + "GRHSMSTR.DBF")) std::abort();
  for (const std::string& house : group) {
    tb::APPENDBLANK();
    tb::REPLACE(qv::fields::grhs::HSE, house);
  }
  tb::CLOSE();
}

// The best time of `runs` runs of the report, its sort menu answered "1".
double best(int runs, const std::function<void()>& report) {
  double fastest = 1e9;
  for (int run = 0; run < runs; ++run) {
    qv::GroupSettings settings = qv::OPENGROUP("AB");
    (void)settings;
    // Loaded afresh for each run, before the clock starts, since a run uses up its answer.
    qv::screen::loadScript("1\n");
    const auto start = Clock::now();
    report();
    fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
    // Closed after the time is taken, so closing is not measured and no table of one folder stays
    // open when DATADISK moves to the other.
    tb::CLOSEALL();
  }
  return fastest;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help")) {
      std::printf("bench_groups [--runs N]\n"
                  "  The group reports of a group of 200 houses, printed to PDF and written as\n"
                  "  workbooks, over a summary table of 3,600 houses, against the same group over a\n"
                  "  table of its 200 records alone (the reference). Best of N runs (default 5);\n"
                  "  each ratio should stay within 1.5.\n");
      return 0;
    }
    // Zero or text that is not a number becomes 1, so best always has at least one time to return.
    // A --runs without a number after it is ignored, as are unknown arguments.
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  }
  char pattern[] = "/tmp/qv-bench-groups-XXXXXX";
  // mkdtemp writes the folder's real name over the X's, so the pattern has to be a writable array.
  const fs::path root = mkdtemp(pattern);
  // Comes first, so that it cannot undo the settings made below.
  qv::RESETSETTINGS();
  qv::TEMPLATES(QV_TEMPLATES_DIR);
  fs::create_directories(root / "reports");
  qv::PDFLOCATION((root / "reports").string() + "/");
  qv::PRINTDEVICE("PDF");
  qv::windows::setOpener("none");
  qv::screen::Options options;
  options.device = qv::screen::Device::Headless;
  // The script holds a single answer, so reaching its end must not end the program.
  options.exitOnScriptEnd = false;
  qv::screen::open(options);
  tb::SETDELETED(true);

  const std::vector<std::string> houses = allHouses();
  std::vector<std::string> group;
  // Takes every 18th house (3,600 / 200), from 000, 018, 036 up to Z82, so the group's records are
  // spread over the whole large table. With fewer than 200 houses the step would be 0 and the
  // first house would repeat.
  for (std::size_t i = 0; group.size() < kGroupHouses; i += houses.size() / kGroupHouses) group.push_back(houses[i]);
  makeFolder(root / "large", houses, group);
  makeFolder(root / "small", group, group);

  struct Report {
    const char* name;
    std::function<void()> run;
  };
  // Called inside each report's run, so opening the group counts in the time for both folders
  // alike.
  const auto settings = [] { return qv::OPENGROUP("AB"); };
  const std::vector<Report> reports = {
      {"Latest Results, printed", [&] { qv::LATESTRESULT("AB", settings(), false); }},
      {"Latest Results, workbook", [&] { qv::LATESTRESULT("AB", settings(), true); }},
      {"Latest Results & YTD, printed", [&] { qv::LATESTANDYTD("AB", settings(), false); }},
      {"Latest Results & YTD, workbook", [&] { qv::LATESTANDYTD("AB", settings(), true); }},
      {"Latest Stock on Hand, printed", [&] { qv::LATESTSOH("AB", settings(), false); }},
      {"Latest Stock on Hand, workbook", [&] { qv::LATESTSOH("AB", settings(), true); }},
      {"Latest Days Stockholding, printed", [&] { qv::LATESTDSTOCK("AB", settings()); }},
  };
  std::printf("%-36s %12s %12s %7s\n", "report (200 houses)", "3,600 recs", "200 recs", "ratio");
  double worst = 0;
  for (const Report& r : reports) {
    qv::DATADISK((root / "large").string() + "/");
    const double large = best(runs, r.run);
    qv::DATADISK((root / "small").string() + "/");
    const double small = best(runs, r.run);
    // A reference time of zero gives ratio 0 instead of a division by zero, and so cannot raise
    // the worst ratio.
    const double ratio = small > 0 ? large / small : 0;
    worst = std::max(worst, ratio);
    std::printf("%-36s %10.3f s %10.3f s %7.2f\n", r.name, large, small, ratio);
  }
  std::printf("worst ratio %.2f (target: within 1.5)\n", worst);
  qv::screen::close();
  fs::remove_all(root);
  return 0;
}
