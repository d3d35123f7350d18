// The result file reader on a result file of 10^6 rows by 20 columns (about 280 MB, numbers as
// the kernel writes them), as the plot setup dialog meets it: the first read in a process of its
// own, against pandas' read_csv (C engine, whitespace-separated) reading the same file, also as
// the first read of a process of its own. Both run as processes in interleaved rounds, each
// round on one processor of its own for the reader and pandas alike (pandas reads on one
// thread), then the reader once more on every processor it may use; the medians of the rounds
// are judged. On one processor the reader must read at least 0.5 GB of text per second and take
// at most a fifth of pandas' time; the program fails otherwise, and when pandas is missing
// (make bench installs it). The times are taken inside each process, without its start (the
// interpreter and the import of pandas, the loading of this program). Beside them, the best of
// five reads in this warm process, for comparison only.
#include "bench/support/LoadAverage.h"
#include "bench/support/Processes.h"
#include "plots_tables/logic/Plotsetu_Result.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace qor;
using benchsupport::Median;

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 20;
constexpr char kReadOnce[] = "--read-once";

std::string path;
double fileBytes = 0;
double bestWarm = 0; // seconds; 0 when not measured
// Each round's times in seconds.
std::vector<double> oneCore, pandasOneCore, allCores;
std::vector<std::string> loads;
std::string fault; // why the rounds could not run

// Written as the kernel writes its result file: a line of names, a line of units, then one row
// per step of numbers in exponent form with six decimals.
void writeResultFile() {
  std::string text = "TIME";
  for (int c = 1; c < kColumns; ++c) text += " T" + std::to_string(c);
  text += "\r\nh";
  for (int c = 1; c < kColumns; ++c) text += " C";
  text += "\r\n";
  text.reserve(std::size_t(kRows) * kColumns * 14 + text.size());
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> noise(-1, 1);
  char buffer[32];
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const double t = 0.05 * r;
      const double v = c == 0 ? t : (c % 4 == 0 ? noise(random) * 1e-3 : 20 + 80 * std::sin(t * c));
      const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v,
                                           std::chars_format::scientific, 6);
      std::replace(buffer, end, 'e', 'E');
      if (c > 0) text += ' ';
      text.append(buffer, end);
    }
    text += "\r\n";
  }
  fileBytes = double(text.size());
  std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

void pinTo(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);
}

// The child's side: reads the file once, on the given processor when one is given, and prints
// the rows, the columns and the seconds the read took.
int readOnce(int argc, char** argv) {
  if (argc < 3) return 2;
  if (argc > 3) pinTo(std::atoi(argv[3]));
  const auto start = std::chrono::steady_clock::now();
  const TResult<TResultRead> r = ReadPlt(argv[2]);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!r) return 1;
  std::printf("%d %d %.6f\n", r->file.DataRows, r->file.ColumnCount, seconds);
  return 0;
}

const char kPandasScript[] = R"(
import os, sys, time
if len(sys.argv) > 2:
    os.sched_setaffinity(0, {int(sys.argv[2])})
import pandas
start = time.perf_counter()
frame = pandas.read_csv(sys.argv[1], sep=r"\s+", engine="c", skiprows=[1])
seconds = time.perf_counter() - start
print(frame.shape[0], frame.shape[1], "%.6f" % seconds)
)";

bool havePandas() {
  return benchsupport::Run("/", {"/usr/bin/python3", "-c", "import pandas"}).has_value();
}

// The seconds that a child reports for its read of the whole table; none when it failed or read
// another table.
std::optional<double> childRead(const std::vector<std::string>& args) {
  std::string out;
  if (!benchsupport::Run("/", args, {}, &out)) return std::nullopt;
  std::istringstream in(out);
  int rows = 0, columns = 0;
  std::string seconds;
  if (!(in >> rows >> columns >> seconds) || rows != kRows || columns != kColumns)
    return std::nullopt;
  double s = 0;
  std::from_chars(seconds.data(), seconds.data() + seconds.size(), s);
  return s;
}

void BM_WarmProcess(benchmark::State& state) {
  bestWarm = std::numeric_limits<double>::max();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const TResult<TResultRead> r = ReadPlt(path);
    bestWarm = std::min(bestWarm,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!r || r->file.DataRows != kRows || r->file.ColumnCount != kColumns) {
      state.SkipWithError(("the result file was not read as written: " + r.Error()).c_str());
      break;
    }
    benchmark::DoNotOptimize(r->file.ColumnValues[0].data());
  }
  state.SetBytesProcessed(int64_t(fileBytes) * int64_t(state.iterations()));
}

// A round: on the next processor, the reader and pandas, in turns of which goes first, then the
// reader on every processor.
void BM_FreshProcessRounds(benchmark::State& state) {
  if (!havePandas()) {
    fault = "pandas is not installed for /usr/bin/python3 (scripts/install-deps.sh --bench)";
    state.SkipWithError(fault.c_str());
    return;
  }
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<int> cpus;
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &allowed)) cpus.push_back(c);
  if (cpus.empty()) cpus.push_back(0);
  for (auto _ : state) {
    const std::string cpu = std::to_string(cpus[loads.size() % cpus.size()]);
    std::optional<double> reader, pandas;
    const auto readerRun = [&] { reader = childRead({self, kReadOnce, path, cpu}); };
    const auto pandasRun = [&] { pandas = childRead({"/usr/bin/python3", "-c", kPandasScript, path, cpu}); };
    if (loads.size() % 2) {
      pandasRun();
      readerRun();
    } else {
      readerRun();
      pandasRun();
    }
    const std::optional<double> all = childRead({self, kReadOnce, path});
    if (!reader || !pandas || !all) {
      fault = !pandas ? "pandas failed to read the file" : "the reader failed to read the file";
      state.SkipWithError(fault.c_str());
      return;
    }
    oneCore.push_back(*reader);
    pandasOneCore.push_back(*pandas);
    allCores.push_back(*all);
    loads.push_back(benchsupport::LoadAverage());
    state.SetIterationTime(*reader);
  }
  state.counters["one_core_GBps"] = fileBytes / Median(oneCore) / 1e9;
  state.counters["pandas_ratio"] = Median(pandasOneCore) / Median(oneCore);
  state.counters["all_cores_GBps"] = fileBytes / Median(allCores) / 1e9;
}

BENCHMARK(BM_WarmProcess)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FreshProcessRounds)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

std::string roundLoads() {
  std::string s;
  for (const std::string& l : loads) s += (s.empty() ? "" : ", ") + l.substr(0, l.find(' '));
  return s;
}

} // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kReadOnce) == 0) return readOnce(argc, argv);
  benchsupport::TempDir dir;
  path = dir.file("BENCH.PLT");
  writeResultFile();
  benchmark::Initialize(&argc, argv);
  benchsupport::RunBenchmarks();
  benchmark::Shutdown();
  bool met = true;
  if (bestWarm > 0)
    std::printf("result file of %d rows by %d columns, %.0f MB, best of 5 reads in one warm "
                "process: %.0f ms, %.2f GB/s (not judged); load average %s\n",
                kRows, kColumns, fileBytes / 1e6, bestWarm * 1e3, fileBytes / bestWarm / 1e9,
                benchsupport::LoadAverage().c_str());
  if (!fault.empty()) {
    std::printf("first read in a fresh process: not measured (%s); load average %s\n",
                fault.c_str(), benchsupport::LoadAverage().c_str());
    met = false;
  } else if (!oneCore.empty()) {
    const double one = Median(oneCore), pandas = Median(pandasOneCore), all = Median(allCores);
    const double rate = fileBytes / one / 1e9, ratio = pandas / one;
    const bool rateMet = rate >= 0.5, ratioMet = ratio >= 5;
    std::printf(
        "first read in a fresh process, medians of %zu rounds: on one processor %.0f ms, %.2f "
        "GB/s (target at least 0.5) %s; pandas read_csv on the same processor %.0f ms, %.1f "
        "times as long (target at least 5) %s; on every processor %.0f ms, %.2f GB/s; load "
        "average %s (1 minute, each round), now %s\n",
        oneCore.size(), one * 1e3, rate, rateMet ? "met" : "MISSED", pandas * 1e3, ratio,
        ratioMet ? "met" : "MISSED", all * 1e3, fileBytes / all / 1e9, roundLoads().c_str(),
        benchsupport::LoadAverage().c_str());
    met = rateMet && ratioMet;
  }
  return met ? 0 : 1;
}
