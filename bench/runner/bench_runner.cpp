// The runner under its progress form against the kernel's driver, per time step: on the timing
// deck of the demo installation (its plotter writes the result file only, so the runner shows
// the progress form) and on a deck of 10^7 trivial steps, where the runner's own cost per pass
// is all there is to see. Each must stay within 5 % of the driver; the program fails otherwise.
#include "bench/runner/ProcessPair.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

std::unique_ptr<benchpair::Pair> timing, trivial;
std::string fault;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) {
    fault = "the line \"" + from + "\" of TIMING.DCK has changed";
    return text;
  }
  return text.replace(at, from.size(), to);
}

void Run(benchmark::State& state, benchpair::Pair& pair) {
  for (auto _ : state)
    if (!pair.Round()) {
      state.SkipWithError("a run failed");
      return;
    }
  pair.CountInstructions();
  pair.Report(state);
}

void BM_TimingDeck(benchmark::State& state) {
  if (!timing) {
    std::ifstream in(QOR_DEMO_DIR "/TIMING.DCK", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // Plotter mode 2: the result file only, no live plot.
    const std::string deck = Replaced(text, "2 2 -20 100 0 5 -1 12 0 1", "2 2 -20 100 0 5 -1 12 0 2");
    const std::string shortDeck = Replaced(deck, "SIMULATION 0 8760 0.1", "SIMULATION 0 1 0.1");
    if (!fault.empty()) {
      state.SkipWithError(fault.c_str());
      return;
    }
    timing = std::make_unique<benchpair::Pair>(deck, 87601, shortDeck, 11);
  }
  Run(state, *timing);
}
BENCHMARK(BM_TimingDeck)->Iterations(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TrivialSteps(benchmark::State& state) {
  if (!trivial)
    trivial = std::make_unique<benchpair::Pair>("SIMULATION 0 9999999 1\r\nEND\r\n", 1e7,
                                                "SIMULATION 0 10 1\r\nEND\r\n", 11);
  Run(state, *trivial);
}
BENCHMARK(BM_TrivialSteps)->Iterations(16)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bool met = true;
  if (timing) met = timing->Print("progress form, timing deck", 5) && met;
  if (trivial) met = trivial->Print("progress form, 10^7 trivial steps", 5) && met;
  return met ? 0 : 1;
}
