// The runner under its progress form against the kernel's driver, per time step: on the timing
// deck of the demo installation (its plotter writes the result file only, so the runner shows
// the progress form) and on a deck of 10^7 trivial steps, where the runner's own cost per pass
// is all there is to see. Each must stay within 5 % of the driver; the program fails otherwise.
#include "bench/runner/RunnerDecks.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<benchpair::Pair> timing, trivial;

void BM_TimingDeck(benchmark::State& state) {
  if (!timing) timing = benchpair::TimingDeck(2);
  benchpair::RunRounds(state, *timing);
}
BENCHMARK(BM_TimingDeck)->Iterations(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TrivialSteps(benchmark::State& state) {
  if (!trivial) trivial = benchpair::TrivialSteps(false);
  benchpair::RunRounds(state, *trivial);
}
BENCHMARK(BM_TrivialSteps)->Iterations(16)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchsupport::RunBenchmarks();
  benchmark::Shutdown();
  bool met = true;
  if (timing) met = timing->Print("progress form, timing deck", 5) && met;
  if (trivial) met = trivial->Print("progress form, 10^7 trivial steps", 5) && met;
  return met ? 0 : 1;
}
