// The whole-house calculation of a large house: 20 bars without a mainstock,
// 2,000 products, every line filled (40,000 transaction lines), with and without
// container deposits. Times BARCALCALL with every bar marked not calculated, and
// the recalculation after one closing figure of one bar changes. Prints the times
// and the transaction lines summed per second.
#include <benchmark/benchmark.h>

#include "app/results/BARCALC.h"
#include "bench/large_house.h"

namespace {

using qv::bench::LargeHouse;
using qv::bench::kBars;
using qv::bench::kProducts;

void BM_CalculateWholeHouse(benchmark::State& state) {
  LargeHouse house(state.range(0) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    LargeHouse::markAllNotCalculated();
    state.ResumeTiming();
    qv::BARCALCALL();
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(kBars) * kProducts,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CalculateWholeHouse)->ArgName("containers")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RecalculateAfterOneClosingFigure(benchmark::State& state) {
  LargeHouse house(state.range(0) != 0);
  qv::BARCALCALL();
  for (auto _ : state) {
    state.PauseTiming();
    house.changeOneClosingFigure();
    state.ResumeTiming();
    qv::BARCALCALL();
  }
  // One bar's lines are summed again.
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(kProducts), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RecalculateAfterOneClosingFigure)
    ->ArgName("containers")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
