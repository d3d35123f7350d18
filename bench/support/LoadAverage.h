#pragma once
// The load of the machine beside every figure a benchmark prints: a shared machine only ever
// adds time, so a figure says little without the load it was measured at.
#include <benchmark/benchmark.h>

#include <charconv>
#include <fstream>
#include <string>
#include <vector>

namespace benchsupport {

// The load averages of the last 1, 5 and 15 minutes as the system gives them ("0.52 0.61 0.70").
inline std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  if (!(in >> one >> five >> fifteen)) return "unknown";
  return one + " " + five + " " + fifteen;
}

// The table of the benchmark library with a column "load" (the 1-minute load average when the
// row's benchmark had run) beside each row's figures.
class LoadReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& reports) override {
    std::vector<Run> withLoad = reports;
    const double load = OneMinute();
    for (Run& run : withLoad) run.counters["load"] = benchmark::Counter(load);
    benchmark::ConsoleReporter::ReportRuns(withLoad);
  }

private:
  static double OneMinute() {
    const std::string all = LoadAverage();
    double one = -1;
    std::from_chars(all.data(), all.data() + all.size(), one);
    return one;
  }
};

// Runs the benchmarks that the command line chose, reported with the load.
inline void RunBenchmarks() {
  LoadReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
}

}  // namespace benchsupport
