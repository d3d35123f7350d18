#pragma once
// The decks that the runner's benchmarks run, and their rounds: the timing deck of the demo
// installation and decks of 10^7 trivial steps, each with a short copy.
#include "bench/runner/ProcessPair.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace benchpair {

// A deck with one line replaced; fault names the line when the deck no longer has it.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to,
                            std::string& fault) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) {
    fault = "the line \"" + from + "\" of TIMING.DCK has changed";
    return text;
  }
  return text.replace(at, from.size(), to);
}

// The timing deck (a result file and an output file, a page a month), its plotter in the given
// mode (1: the live plot and the result file, 2: the result file only, so the runner shows its
// progress form), run over ten years instead of one (876 001 steps, the same work a step) against
// a copy of 11 steps: one year takes about as long as the runner's start, whose swings from round
// to round would otherwise be most of the difference between the two runs.
inline std::unique_ptr<Pair> TimingDeck(int plotterMode) {
  std::ifstream in(QOR_DEMO_DIR "/TIMING.DCK", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  std::string fault;
  const std::string deck = Replaced(text, "2 2 -20 100 0 5 -1 12 0 1",
                                    "2 2 -20 100 0 5 -1 12 0 " + std::to_string(plotterMode), fault);
  const std::string longDeck =
      Replaced(deck, "SIMULATION 0 8760 0.1", "SIMULATION 0 87600 0.1", fault);
  const std::string shortDeck = Replaced(deck, "SIMULATION 0 8760 0.1", "SIMULATION 0 1 0.1", fault);
  if (!fault.empty()) return std::make_unique<Pair>(fault);
  return std::make_unique<Pair>(longDeck, 876001, shortDeck, 11);
}

// 10^7 steps that compute nothing, against 11 of them: the runner's own cost per pass is all
// there is to see. With a plot, the time itself is plotted (one curve, ten pages, no file).
inline std::unique_ptr<Pair> TrivialSteps(bool plot) {
  const std::string plotter =
      plot ? "UNIT 1 TYPE 65 Online plotter\r\nPARAMETERS 10\r\n1 0 0 10000000 0 1 10 10 0 0\r\n"
             "INPUTS 1\r\nTIME\r\n0\r\n"
           : "";
  return std::make_unique<Pair>("SIMULATION 0 9999999 1\r\n" + plotter + "END\r\n", 1e7,
                                "SIMULATION 0 10 1\r\n" + plotter + "END\r\n", 11);
}

// The rounds of a benchmark, then the instruction counts once.
inline void RunRounds(benchmark::State& state, Pair& pair) {
  if (const std::string fault = pair.Fault(); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  for (auto _ : state)
    if (!pair.Round()) {
      state.SkipWithError("a run failed");
      return;
    }
  pair.CountInstructions();
  pair.Report(state);
}

}  // namespace benchpair
