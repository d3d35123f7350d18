// Number texts are made for every table cell and axis label shown, and read back from every
// field and file: both directions should stay cheap for everyday magnitudes. The texts of
// RealToText are measured against the C library's long-double formatting of the same values
// with the same digits in the same run (snprintf with %.4Lf and %.6Le: the nearest thing the
// platform offers, though its texts differ: printf prints every binary digit of large values),
// and the ratio of the two is printed.
#include "platform/text/NumberReading.h"
#include "platform/text/NumberText.h"

#include "bench/support/LoadAverage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace qor;

namespace {

const std::vector<long double>& values() {
  static const std::vector<long double> v = {0.1L,    -2.5L,   12345.678L, 1.5E-123L,
                                             9.99E99L, 3.3e-7L, 1e35L,      0.000125L};
  return v;
}

TNumberFormat format(bool fixed) {
  TNumberFormat f;
  f.Fixed = fixed ? 1 : 0;
  f.Digits = fixed ? 4 : 6;
  return f;
}

void BM_RealToTextFixed(benchmark::State& state) {
  const TNumberFormat f = format(true);
  for (auto _ : state)
    for (long double x : values()) benchmark::DoNotOptimize(RealToText(f, x));
}
BENCHMARK(BM_RealToTextFixed);

void BM_CLibraryFixed(benchmark::State& state) {
  char buffer[512];
  for (auto _ : state)
    for (long double x : values()) {
      benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.4Lf", x));
      benchmark::DoNotOptimize(std::string(buffer));
    }
}
BENCHMARK(BM_CLibraryFixed);

void BM_RealToTextExponent(benchmark::State& state) {
  const TNumberFormat f = format(false);
  for (auto _ : state)
    for (long double x : values()) benchmark::DoNotOptimize(RealToText(f, x));
}
BENCHMARK(BM_RealToTextExponent);

void BM_CLibraryExponent(benchmark::State& state) {
  char buffer[512];
  for (auto _ : state)
    for (long double x : values()) {
      benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.6Le", x));
      benchmark::DoNotOptimize(std::string(buffer));
    }
}
BENCHMARK(BM_CLibraryExponent);

void BM_StandardConversion(benchmark::State& state) {
  const std::vector<std::string> texts = {"0.1", "-2.5", "12345.678", "1.5E-123",
                                          "9.99E99", "3.3e-7", "1E35", "1.2500E-04"};
  long double x = 0;
  for (auto _ : state)
    for (const std::string& s : texts) benchmark::DoNotOptimize(StandardConversion(s, x));
}
BENCHMARK(BM_StandardConversion);

// Keeps each benchmark's time per iteration for the ratios.
class Recorder : public benchsupport::LoadReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.iterations > 0) ns[r.benchmark_name()] = r.GetAdjustedCPUTime();
    LoadReporter::ReportRuns(runs);
  }
  std::map<std::string, double> ns;
};

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  const double n = static_cast<double>(values().size());
  for (const char* kind : {"Fixed", "Exponent"}) {
    const auto ours = recorder.ns.find(std::string("BM_RealToText") + kind);
    const auto clib = recorder.ns.find(std::string("BM_CLibrary") + kind);
    if (ours == recorder.ns.end() || clib == recorder.ns.end()) continue;
    std::printf("RealToText %s: %.0f ns per value, the C library's snprintf %.0f ns: %.2f times its "
                "time; load average %s\n",
                kind, ours->second / n, clib->second / n, ours->second / clib->second,
                benchsupport::LoadAverage().c_str());
  }
  return 0;
}
