// Number texts are made for every table cell and axis label shown, and read back from every
// field and file: both directions should stay cheap for everyday magnitudes.
#include "platform/text/NumberReading.h"
#include "platform/text/NumberText.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace qor;

namespace {

const std::vector<long double>& values() {
  static const std::vector<long double> v = {0.1L,    -2.5L,   12345.678L, 1.5E-123L,
                                             9.99E99L, 3.3e-7L, 1e35L,      0.000125L};
  return v;
}

void BM_RealToTextFixed(benchmark::State& state) {
  TNumberFormat f;
  f.Fixed = 1;
  f.Digits = 4;
  for (auto _ : state)
    for (long double x : values()) benchmark::DoNotOptimize(RealToText(f, x));
}
BENCHMARK(BM_RealToTextFixed);

void BM_RealToTextExponent(benchmark::State& state) {
  TNumberFormat f;
  f.Fixed = 0;
  f.Digits = 6;
  for (auto _ : state)
    for (long double x : values()) benchmark::DoNotOptimize(RealToText(f, x));
}
BENCHMARK(BM_RealToTextExponent);

void BM_StandardConversion(benchmark::State& state) {
  const std::vector<std::string> texts = {"0.1", "-2.5", "12345.678", "1.5E-123",
                                          "9.99E99", "3.3e-7", "1E35", "1.2500E-04"};
  long double x = 0;
  for (auto _ : state)
    for (const std::string& s : texts) benchmark::DoNotOptimize(StandardConversion(s, x));
}
BENCHMARK(BM_StandardConversion);

} // namespace

BENCHMARK_MAIN();
