// The result file reader on a result file of 10^6 rows by 20 columns (about 280 MB, numbers as
// the kernel writes them), against pandas' read_csv (C engine, whitespace-separated) reading the
// same file in the same run, when /usr/bin/python3 has pandas. The reader must take at most a
// fifth of pandas' time and read at least 0.5 GB of text per second; the program fails
// otherwise. Pandas is timed inside its own process, without the start of the interpreter.
#include "bench/support/LoadAverage.h"
#include "plots_tables/logic/Plotsetu_Result.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

using namespace qor;

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 20;

std::string path;
double fileBytes = 0;
double bestRead = std::numeric_limits<double>::max();
double bestPandas = 0; // seconds; 0 when not measured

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
  QFile file(QString::fromStdString(path));
  file.open(QIODevice::WriteOnly);
  file.write(text.data(), qint64(text.size()));
}

void BM_ReadPlt(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const TResultRead r = ReadPlt(path);
    bestRead = std::min(bestRead, timer.nsecsElapsed() / 1e9);
    if (!r.ok || r.file.DataRows != kRows || r.file.ColumnCount != kColumns)
      state.SkipWithError(("the result file was not read as written: " + r.message).c_str());
    benchmark::DoNotOptimize(r.file.ColumnValues[0].data());
  }
  state.SetBytesProcessed(int64_t(fileBytes) * int64_t(state.iterations()));
}

const char kPandasScript[] = R"(
import sys, time
import pandas
best = None
for _ in range(3):
    start = time.perf_counter()
    frame = pandas.read_csv(sys.argv[1], delim_whitespace=True, engine="c", skiprows=[1])
    seconds = time.perf_counter() - start
    best = seconds if best is None else min(best, seconds)
print(frame.shape[0], frame.shape[1], best)
)";

void BM_Pandas(benchmark::State& state) {
  QProcess probe;
  probe.start("/usr/bin/python3", {"-c", "import pandas"});
  if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit ||
      probe.exitCode() != 0) {
    state.SkipWithError("pandas is not installed for /usr/bin/python3 (Debian's python3-pandas)");
    for (auto _ : state) {
    }
    return;
  }
  for (auto _ : state) {
    QProcess python;
    python.start("/usr/bin/python3", {"-c", kPandasScript, QString::fromStdString(path)});
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
      state.SkipWithError("pandas failed to read the file");
      continue;
    }
    const QStringList out = QString::fromUtf8(python.readAllStandardOutput()).split(' ');
    if (out.size() != 3 || out[0].toInt() != kRows || out[1].toInt() != kColumns) {
      state.SkipWithError("pandas read another table");
      continue;
    }
    // The text is pandas' own; the C locale of this program's parse is Qt's, not the user's.
    bestPandas = out[2].trimmed().toDouble();
    state.SetIterationTime(bestPandas);
  }
}

BENCHMARK(BM_ReadPlt)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Pandas)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  path = dir.filePath("BENCH.PLT").toStdString();
  writeResultFile();
  benchmark::Initialize(&argc, argv);
  benchsupport::RunBenchmarks();
  benchmark::Shutdown();
  if (bestRead == std::numeric_limits<double>::max()) return 0; // filtered out
  const double rate = fileBytes / bestRead / 1e9;
  bool met = rate >= 0.5;
  std::printf("result file of %d rows by %d columns, %.0f MB: read in %.0f ms, %.2f GB/s (at "
              "least 0.5)", kRows, kColumns, fileBytes / 1e6, bestRead * 1e3, rate);
  if (bestPandas > 0) {
    const double ratio = bestPandas / bestRead;
    std::printf("; pandas read_csv %.0f ms, %.1f times as long (at least 5)", bestPandas * 1e3,
                ratio);
    met &= ratio >= 5;
  }
  std::printf("; load average %s\n", benchsupport::LoadAverage().c_str());
  return met ? 0 : 1;
}
