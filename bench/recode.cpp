// The alphabetical recode of every category of the large house (20 bars, 2,000
// products, 40,000 transaction lines) with a purchase, a purchase-history and a
// sales-history line for every product in every bar: the plan and the rewrite
// of every table on copies swapped in, against the reference of CHECKVER's full
// rebuild of the same house (every table re-created from its template, on
// copies swapped in). Prints both times and their ratio, which should stay
// within 3.
//
//   bench_recode [--runs N]    N recodes, each of a freshly built house (default 3)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/jobs/CHECKVER.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/products/RECODE.h"
#include "bench/large_house.h"

namespace {

namespace tb = qv::tables;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Descriptions in the reverse of code order, so that every product moves, and
// the purchase and history tables filled.
void addRecodeTables() {
  for (const auto& make : {qv::HOUSMAKE, qv::TAKEMAKE, qv::XTAKMAKE, qv::HIDAMAKE, qv::HISAMAKE, qv::HIPUMAKE})
    if (!make(qv::bench::kHouse)) std::abort();
  for (const char* kind : {"HIST", "PURC", "NPUR"})
    if (!qv::FILEMAKE(qv::bench::kHouse, kind)) std::abort();
  qv::ALLOPEN();
  tb::SELECT(7);
  tb::APPENDBLANK();
  tb::SELECT("PROD");
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP()) {
    char desc[32];
    std::snprintf(desc, sizeof desc, "ITEM %05d", 99999 - std::atoi(tb::FIELDC("ITEMCODE").c_str() + 2));
    tb::REPLACE("DESC", desc);
  }
  for (int b = 1; b <= qv::bench::kBars; ++b) {
    const std::string bar = qv::CATEGORYCODE(b);
    for (int i = 0; i < qv::bench::kProducts; ++i) {
      const std::string code = qv::bench::itemCode(i);
      for (const char* alias : {"PURC", "HIPU"}) {
        tb::SELECT(alias);
        tb::APPENDBLANK();
        tb::REPLACE("BARCODE", bar + code);
        tb::REPLACE("QUANTITY", 6.0);
        tb::REPLACE("COST", qv::bench::productCost(i));
      }
      tb::SELECT("HISA");
      tb::APPENDBLANK();
      tb::REPLACE("BAR", bar);
      tb::REPLACE("ITEMCODE", code);
      tb::REPLACE("BARCODE", bar + code);
      tb::REPLACE("SALE", 12.0);
    }
  }
  tb::COMMITALL();
  tb::CLOSEALL();
}

// The house record one version back, so that CHECKVER rebuilds every table.
void markOutOfDate() {
  tb::SELECT(1);
  if (!tb::USE(qv::DATAPATH(std::string("HOUSEINF.") + qv::bench::kHouse))) std::abort();
  tb::GOTOP();
  tb::REPLACE("VERSION", qv::FILEVER() - 0.01);
  tb::CLOSEALL();
}

std::vector<qv::RecodeProduct> allProducts() {
  std::vector<qv::RecodeProduct> products;
  qv::ALLOPEN();
  tb::SELECT("PROD");
  for (tb::GOTOP(); !tb::ISEOF(); tb::SKIP())
    products.push_back({tb::FIELDC("ITEMCODE"), tb::FIELDC("KEEP"), tb::FIELDC("DESC"), tb::FIELDC("SIZE")});
  tb::CLOSEALL();
  return products;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help")) {
      std::printf("bench_recode [--runs N]\n"
                  "  The alphabetical recode of every category of a house of 20 bars and 2,000\n"
                  "  products (lines, purchases and histories in every bar) against CHECKVER's\n"
                  "  full rebuild of the same house; N recodes of freshly built houses (default 3).\n");
      return 0;
    }
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  }
  double bestRebuild = 1e9, bestRecode = 1e9;
  for (int run = 1; run <= runs; ++run) {
    qv::bench::LargeHouse house(false);
    addRecodeTables();
    markOutOfDate();
    auto start = Clock::now();
    if (!qv::CHECKVER()) {
      std::fprintf(stderr, "the rebuild failed\n");
      return 1;
    }
    const double rebuild = seconds(start);
    start = Clock::now();
    const qv::CodeMap map = qv::AUTORECODEPLAN(allProducts());
    if (map.empty() || !qv::RECODEFILES(qv::bench::kHouse, map)) {
      std::fprintf(stderr, "the recode failed\n");
      return 1;
    }
    const double recode = seconds(start);
    std::printf("run %d: full rebuild %.3f s, recode of %zu products %.3f s, ratio %.2f\n", run, rebuild,
                map.size(), recode, recode / rebuild);
    bestRebuild = std::min(bestRebuild, rebuild);
    bestRecode = std::min(bestRecode, recode);
  }
  std::printf("reference (CHECKVER full rebuild, best of %d): %.3f s\n", runs, bestRebuild);
  std::printf("recode (best of %d):                          %.3f s\n", runs, bestRecode);
  std::printf("ratio: %.2f (target: within 3)\n", bestRecode / bestRebuild);
  return 0;
}
