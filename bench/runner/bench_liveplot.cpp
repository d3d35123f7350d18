// The live plot against the kernel's driver, in the same way as the progress form's benchmark:
// the timing deck of the demo installation (four curves and its result file), a deck of 10^7
// trivial steps that plots the time, and a deck of 500 000 steps with 20 plotted variables (ten
// on each axis, 25 pages), run by the runner under its plot window (unattended) and by the
// driver. The plot may add at most 10 % per step on each, and its memory must not grow with the
// length of the run: the peak of the 500 000-step run may lie at most 2 MiB above that of an
// 11-step run. The program fails otherwise.
#include "bench/runner/RunnerDecks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::unique_ptr<benchpair::Pair> timing, trivial, live;

// pages: 20 000 steps a page, a point every 20 steps.
std::string Deck(const std::string& simulation, int pages) {
  std::string d = "* Benchmark: twenty plotted variables.\r\nEQUATIONS 20\r\n";
  for (int k = 1; k <= 20; ++k)
    d += "Y" + std::to_string(k) + " = MOD(TIME*" + std::to_string(k) + ", 100)\r\n";
  d += simulation + "\r\n";
  d += "UNIT 20 TYPE 65 Online plotter\r\nPARAMETERS 10\r\n10 10 0 100 0 100 " +
       std::to_string(pages) + " 10 0 1\r\n";
  d += "INPUTS 20\r\n";
  for (int k = 1; k <= 20; ++k) d += "Y" + std::to_string(k) + (k < 20 ? " " : "\r\n");
  for (int k = 1; k <= 20; ++k) d += std::string("0") + (k < 20 ? " " : "\r\n");
  d += "LABELS 22\r\n";
  for (int k = 1; k <= 20; ++k) d += "Y" + std::to_string(k) + "\r\n";
  d += "Left\r\nRight\r\nEND\r\n";
  return d;
}

void BM_LivePlotTimingDeck(benchmark::State& state) {
  if (!timing) timing = benchpair::TimingDeck(1);
  benchpair::RunRounds(state, *timing);
}
BENCHMARK(BM_LivePlotTimingDeck)->Iterations(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LivePlotTrivialSteps(benchmark::State& state) {
  if (!trivial) trivial = benchpair::TrivialSteps(true);
  benchpair::RunRounds(state, *trivial);
}
BENCHMARK(BM_LivePlotTrivialSteps)->Iterations(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LivePlot(benchmark::State& state) {
  if (!live)
    live = std::make_unique<benchpair::Pair>(Deck("SIMULATION 0 49999.9 0.1", 25), 500000,
                                             Deck("SIMULATION 0 1 0.1", 1), 11);
  benchpair::RunRounds(state, *live);
  state.counters["peak_MiB"] = live->RunnerPeakKiB(false) / 1024.0;
  state.counters["short_run_peak_MiB"] = live->RunnerPeakKiB(true) / 1024.0;
}
BENCHMARK(BM_LivePlot)->Iterations(16)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchsupport::RunBenchmarks();
  benchmark::Shutdown();
  bool met = true;
  if (timing) met = timing->Print("live plot, timing deck", 10) && met;
  if (trivial) met = trivial->Print("live plot, 10^7 trivial steps", 10) && met;
  if (!live) return met ? 0 : 1;  // a filter left it out
  met = live->Print("live plot, 500 000 steps, 20 variables", 10) && met;
  const double growth = (live->RunnerPeakKiB(false) - live->RunnerPeakKiB(true)) / 1024.0;
  const bool flat = growth <= 2.0;
  std::printf("live plot memory: peak %.1f MiB after 500 000 steps, %.1f MiB after 11 steps: "
              "%+.1f MiB (at most 2 MiB) %s; load average %s\n",
              live->RunnerPeakKiB(false) / 1024.0, live->RunnerPeakKiB(true) / 1024.0, growth,
              flat ? "met" : "MISSED", benchsupport::LoadAverage().c_str());
  return met && flat ? 0 : 1;
}
