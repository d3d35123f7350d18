// The result file reader on three result files of 10^6 rows by 20 columns (about 270 MB each),
// as the plot setup dialog meets them: a file of this program's own (numbers as the kernel writes
// them, ordinary values), a file that the kernel's driver writes for a deck of decaying
// quantities (values down to 1E-323 and zeros, which the Real6 range makes zeros too), and a file
// of values all about 1E-50. Each is read as the first read in a process of its own, beside
// pandas' read_csv (C engine, whitespace-separated) reading the same file, and the kernel's file
// also beside numpy.loadtxt, each also as the first read of a process of its own. All run as
// processes in interleaved rounds, each round on one processor of its own for the reader and the
// others alike (they read on one thread), then the reader once more on every processor it may use
// for the file of its own; the medians of the rounds are judged. On one processor the reader must
// read the file of its own and the kernel's file at least at 0.5 GB of text per second and take
// at most a fifth of pandas' time, and the file of tiny values at least at two thirds of the rate
// of the file of its own; the program fails otherwise, and when pandas or numpy is missing (make
// bench installs them). The times are taken inside each process, without its start (the
// interpreter and the imports, the loading of this program). Beside them, the best of five reads
// of the file of its own in this warm process, for comparison only.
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

// A file that the rounds read, and the seconds of each round's reads of it.
struct Subject {
  explicit Subject(const char* w, bool withNumpy = false) : what(w), numpy(withNumpy) {}
  const char* what;
  std::string path;
  bool numpy; // numpy.loadtxt reads it too
  double bytes = 0;
  std::vector<double> reader, pandas, loadtxt;
};

Subject own{"the benchmark's own file"}, kernel{"the kernel's file of decaying values", true},
    tiny{"a file of values about 1E-50"};
Subject* const subjects[] = {&own, &kernel, &tiny};
double bestWarm = 0; // seconds; 0 when not measured
std::vector<double> allCores; // the file of its own on every processor, each round
std::vector<std::string> loads;
std::string fault; // why the rounds could not run

// Written as the kernel writes its result file: a line of names, a line of units, then one row
// per step of numbers in exponent form with six decimals, the values those that value() gives
// for a time and a column.
template <class Value>
void writeResultFile(Subject& s, Value value) {
  std::string text = "TIME";
  for (int c = 1; c < kColumns; ++c) text += " T" + std::to_string(c);
  text += "\r\nh";
  for (int c = 1; c < kColumns; ++c) text += " C";
  text += "\r\n";
  text.reserve(std::size_t(kRows) * kColumns * 14 + text.size());
  char buffer[32];
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value(0.05 * r, c),
                                           std::chars_format::scientific, 6);
      std::replace(buffer, end, 'e', 'E');
      if (c > 0) text += ' ';
      text.append(buffer, end);
    }
    text += "\r\n";
  }
  s.bytes = double(text.size());
  std::ofstream(s.path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

// A deck of 10^6 steps whose online plotter writes the time and 19 decaying quantities into the
// result file, each the cosine or sine of the time falling off with its own time constant, so
// that the values pass through every exponent down to the smallest doubles and then become 0.
std::string decayDeck() {
  std::string d = "* Benchmark: nineteen decaying quantities.\r\nEQUATIONS 19\r\n";
  for (int k = 1; k < kColumns; ++k)
    d += "Y" + std::to_string(k) + " = EXP(-TIME/" + std::to_string(7 * k) + ")*" +
         (k % 2 ? "COS" : "SIN") + "(TIME*" + std::to_string(k) + "/7)\r\n";
  d += "SIMULATION 0 99999.9 0.1\r\n";
  d += "UNIT 20 TYPE 65 Online plotter\r\nPARAMETERS 10\r\n10 9 -1 1 -1 1 10 10 0 1\r\n";
  d += "INPUTS 19\r\n";
  for (int k = 1; k < kColumns; ++k) d += "Y" + std::to_string(k) + (k + 1 < kColumns ? " " : "\r\n");
  for (int k = 1; k < kColumns; ++k) d += std::string("0") + (k + 1 < kColumns ? " " : "\r\n");
  d += "LABELS 21\r\n";
  for (int k = 1; k < kColumns; ++k) d += "Y" + std::to_string(k) + "\r\n";
  d += "Left\r\nRight\r\nEND\r\n";
  return d;
}

// The kernel's result file of the deck above, written by the kernel's driver; false when the
// driver fails or writes no such file.
bool writeKernelFile(const benchsupport::TempDir& dir) {
  dir.write("DECAY.DCK", decayDeck());
  kernel.path = dir.file("DECAY.PLT");
  if (!benchsupport::Run(dir.file(""), {QORDRIVE_EXE, dir.file("DECAY.DCK")})) return false;
  std::error_code ec;
  kernel.bytes = double(std::filesystem::file_size(kernel.path, ec));
  return !ec;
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

// The same for pandas and numpy: each takes the line of names and leaves out the line of units.
const char kPythonStart[] = R"(
import os, sys, time
if len(sys.argv) > 2:
    os.sched_setaffinity(0, {int(sys.argv[2])})
)";
const std::string kPandasScript = kPythonStart + std::string(R"(
import pandas
start = time.perf_counter()
frame = pandas.read_csv(sys.argv[1], sep=r"\s+", engine="c", skiprows=[1])
seconds = time.perf_counter() - start
print(frame.shape[0], frame.shape[1], "%.6f" % seconds)
)");
const std::string kLoadtxtScript = kPythonStart + std::string(R"(
import numpy
start = time.perf_counter()
table = numpy.loadtxt(sys.argv[1], skiprows=2)
seconds = time.perf_counter() - start
print(table.shape[0], table.shape[1], "%.6f" % seconds)
)");

bool havePython(const char* module) {
  return benchsupport::Run("/", {"/usr/bin/python3", "-c", std::string("import ") + module})
      .has_value();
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
    const TResult<TResultRead> r = ReadPlt(own.path);
    bestWarm = std::min(bestWarm,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!r || r->file.DataRows != kRows || r->file.ColumnCount != kColumns) {
      state.SkipWithError(("the result file was not read as written: " + r.Error()).c_str());
      break;
    }
    benchmark::DoNotOptimize(r->file.ColumnValues[0].data());
  }
  state.SetBytesProcessed(int64_t(own.bytes) * int64_t(state.iterations()));
}

// A round: on the next processor, for each file the reader, pandas and for the kernel's file
// numpy, in turns of which goes first, then the reader on every processor.
void BM_FreshProcessRounds(benchmark::State& state) {
  if (!fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  for (const char* module : {"pandas", "numpy"})
    if (!havePython(module)) {
      fault = std::string(module) + " is not installed for /usr/bin/python3 (scripts/install-deps.sh --bench)";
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
    double roundTime = 0;
    for (Subject* s : subjects) {
      using Child = std::pair<std::vector<std::string>, std::vector<double>*>;
      std::vector<Child> runs = {{{self, kReadOnce, s->path, cpu}, &s->reader},
                               {{"/usr/bin/python3", "-c", kPandasScript, s->path, cpu}, &s->pandas}};
      if (s->numpy) runs.push_back({{"/usr/bin/python3", "-c", kLoadtxtScript, s->path, cpu}, &s->loadtxt});
      std::rotate(runs.begin(), runs.begin() + std::ptrdiff_t(loads.size() % runs.size()), runs.end());
      for (const auto& [args, into] : runs) {
        const std::optional<double> seconds = childRead(args);
        if (!seconds) {
          fault = (args[0] == self ? std::string("the reader") : args[2] == kPandasScript ? "pandas" : "numpy") +
                  " failed to read " + s->what;
          state.SkipWithError(fault.c_str());
          return;
        }
        into->push_back(*seconds);
      }
      roundTime += s->reader.back();
    }
    const std::optional<double> all = childRead({self, kReadOnce, own.path});
    if (!all) {
      fault = "the reader failed to read the benchmark's own file on every processor";
      state.SkipWithError(fault.c_str());
      return;
    }
    allCores.push_back(*all);
    loads.push_back(benchsupport::LoadAverage());
    state.SetIterationTime(roundTime);
  }
  for (const Subject* s : subjects) {
    const std::string name = s == &own ? "own" : s == &kernel ? "kernel" : "tiny";
    state.counters[name + "_one_core_GBps"] = s->bytes / Median(s->reader) / 1e9;
    state.counters[name + "_pandas_ratio"] = Median(s->pandas) / Median(s->reader);
  }
  state.counters["own_all_cores_GBps"] = own.bytes / Median(allCores) / 1e9;
}

BENCHMARK(BM_WarmProcess)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FreshProcessRounds)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

std::string roundLoads() {
  std::string s;
  for (const std::string& l : loads) s += (s.empty() ? "" : ", ") + l.substr(0, l.find(' '));
  return s;
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

// The figures of one file; whether its targets are met.
bool printSubject(const Subject& s) {
  const double one = Median(s.reader), pandas = Median(s.pandas);
  const double rate = s.bytes / one / 1e9, ratio = pandas / one;
  std::printf("%s, %.0f MB, first read in a fresh process on one processor, medians of %zu "
              "rounds: %.0f ms, %.2f GB/s",
              s.what, s.bytes / 1e6, s.reader.size(), one * 1e3, rate);
  bool met = true;
  if (&s == &tiny) {
    const double ownRate = own.bytes / Median(own.reader) / 1e9;
    met = rate >= ownRate / 1.5;
    std::printf(", %.2f times the time a byte of the benchmark's own file takes (target at most "
                "1.5) %s; pandas read_csv %.0f ms, %.1f times as long (not judged)",
                ownRate / rate, verdict(met), pandas * 1e3, ratio);
  } else {
    met = rate >= 0.5 && ratio >= 5;
    std::printf(" (target at least 0.5) %s; pandas read_csv on the same processor %.0f ms, %.1f "
                "times as long (target at least 5) %s",
                verdict(rate >= 0.5), pandas * 1e3, ratio, verdict(ratio >= 5));
  }
  if (s.numpy)
    std::printf("; numpy.loadtxt %.0f ms, %.1f times as long (not judged)", Median(s.loadtxt) * 1e3,
                Median(s.loadtxt) / one);
  std::printf("; load average %s (1 minute, each round)\n", roundLoads().c_str());
  return met;
}

} // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kReadOnce) == 0) return readOnce(argc, argv);
  benchsupport::TempDir dir;
  own.path = dir.file("BENCH.PLT");
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> noise(-1, 1);
  writeResultFile(own, [&](double t, int c) {
    return c == 0 ? t : (c % 4 == 0 ? noise(random) * 1e-3 : 20 + 80 * std::sin(t * c));
  });
  tiny.path = dir.file("TINY.PLT");
  writeResultFile(tiny, [&](double, int) { return noise(random) * 1e-50; });
  if (!writeKernelFile(dir)) fault = "the kernel's driver did not write the result file of its deck";
  benchmark::Initialize(&argc, argv);
  benchsupport::RunBenchmarks();
  benchmark::Shutdown();
  bool met = true;
  if (bestWarm > 0)
    std::printf("result file of %d rows by %d columns, %.0f MB, best of 5 reads in one warm "
                "process: %.0f ms, %.2f GB/s (not judged); load average %s\n",
                kRows, kColumns, own.bytes / 1e6, bestWarm * 1e3, own.bytes / bestWarm / 1e9,
                benchsupport::LoadAverage().c_str());
  if (!fault.empty()) {
    std::printf("first read in a fresh process: not measured (%s); load average %s\n",
                fault.c_str(), benchsupport::LoadAverage().c_str());
    met = false;
  } else if (!allCores.empty()) {
    for (const Subject* s : subjects) met = printSubject(*s) && met;
    std::printf("the benchmark's own file on every processor: %.0f ms, %.2f GB/s (not judged); "
                "load average now %s\n",
                Median(allCores) * 1e3, own.bytes / Median(allCores) / 1e9,
                benchsupport::LoadAverage().c_str());
  }
  return met ? 0 : 1;
}
