// A plot as a user makes one, from a run's result file of 10^6 noisy rows to a PNG picture of
// 1024 x 768: the workbench's whole path (qorhub_plot_png: the plot setup dialog reads the file,
// OK draws the plot with the dialog's default line and symbol 1, a circle of radius 3, and the
// picture is written) against gnuplot reading the same file and drawing lines and open circles
// (point type 6) with its png (libgd) and its pngcairo terminal. Each runs as a process of its
// own, whole (start, reading, drawing, writing), in interleaved rounds whose order turns, and
// the medians of the wall clock and of the CPU time are printed side by side with the load
// average. The program fails when one of them fails to write its picture.
#include "bench/support/LoadAverage.h"
#include "bench/support/Processes.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using benchsupport::Median;

constexpr int kRows = 1000000;
constexpr int kWidth = 1024, kHeight = 768;
// CPU seconds after which a program is stopped: it is then counted as taking at least that
// long, and left out of the later rounds.
constexpr int kCpuLimit = 30;

struct Program {
  const char* name;
  const char* key; // of its column in the table
  std::vector<double> wall, cpu;
  bool stopped = false;
};
// The order of the programs in the first round; each round starts one later.
Program programs[] = {{"QORHUB (dialog, plot window, PNG)", "qorhub_s", {}, {}},
                      {"gnuplot png (libgd)", "gnuplot_png_s", {}, {}},
                      {"gnuplot pngcairo", "gnuplot_pngcairo_s", {}, {}}};
std::vector<std::string> loads;
std::string fault;

// A result file as the kernel writes it: names, units, then TIME and a noisy value per row.
void writeResultFile(const benchsupport::TempDir& dir) {
  std::string text = "TIME Y\r\nh -\r\n";
  text.reserve(std::size_t(kRows) * 28);
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> noise(-1, 1);
  char buffer[64];
  for (int r = 0; r < kRows; ++r) {
    char* end = std::to_chars(buffer, buffer + 30, 1e-4 * r, std::chars_format::scientific, 6).ptr;
    *end++ = ' ';
    end = std::to_chars(end, buffer + 62, noise(random), std::chars_format::scientific, 6).ptr;
    std::replace(buffer, end, 'e', 'E');
    text.append(buffer, end);
    text += "\r\n";
  }
  dir.write("NOISY.PLT", text);
}

std::vector<std::string> command(int program, const benchsupport::TempDir& dir) {
  const std::string in = dir.file("NOISY.PLT"), out = dir.file("OUT.PNG");
  if (program == 0)
    return {PLOT_PNG_EXE, in, out, std::to_string(kWidth), std::to_string(kHeight)};
  const std::string size = " size " + std::to_string(kWidth) + "," + std::to_string(kHeight);
  const std::string terminal = program == 1 ? "png" : "pngcairo";
  return {"/usr/bin/gnuplot", "-e",
          "set terminal " + terminal + size + "; set output '" + out + "'; plot '" + in +
              "' skip 2 using 1:2 with linespoints pointtype 6 linecolor rgb 'black' notitle"};
}

void BM_PlotRounds(benchmark::State& state) {
  benchsupport::TempDir dir;
  if (access("/usr/bin/gnuplot", X_OK) != 0) {
    fault = "gnuplot is not installed (scripts/install-deps.sh --bench)";
    state.SkipWithError(fault.c_str());
    return;
  }
  writeResultFile(dir);
  const std::string png = dir.file("OUT.PNG");
  for (auto _ : state) {
    const int first = int(loads.size() % 3);
    for (int k = 0; k < 3; ++k) {
      const int p = (first + k) % 3;
      if (programs[p].stopped) continue;
      std::error_code ec;
      std::filesystem::remove(png, ec);
      const auto t = benchsupport::Run(dir.file(""), command(p, dir), {}, nullptr, kCpuLimit);
      if (t && t->stopped) {
        programs[p].stopped = true;
        continue;
      }
      if (!t || std::filesystem::file_size(png, ec) == 0 || ec) {
        fault = std::string(programs[p].name) + " wrote no picture";
        state.SkipWithError(fault.c_str());
        return;
      }
      programs[p].wall.push_back(t->wall);
      programs[p].cpu.push_back(t->cpu);
    }
    loads.push_back(benchsupport::LoadAverage());
  }
  for (const Program& p : programs)
    if (!p.stopped) state.counters[p.key] = Median(p.wall);
}
BENCHMARK(BM_PlotRounds)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchsupport::RunBenchmarks();
  benchmark::Shutdown();
  if (!fault.empty()) {
    std::printf("plot of %d noisy rows: not measured (%s); load average %s\n", kRows,
                fault.c_str(), benchsupport::LoadAverage().c_str());
    return 1;
  }
  if (loads.empty()) return 0;  // filtered out
  std::string each;
  for (const std::string& l : loads) each += (each.empty() ? "" : ", ") + l.substr(0, l.find(' '));
  std::printf("plot of a result file of %d noisy rows to a %d x %d PNG, whole processes, medians "
              "of %zu rounds:", kRows, kWidth, kHeight, loads.size());
  for (const Program& p : programs) {
    if (p.stopped)
      std::printf(" %s stopped after %d s of CPU, more than %.0f times the CPU time of QORHUB;", p.name,
                  kCpuLimit, kCpuLimit / Median(programs[0].cpu));
    else
      std::printf(" %s %.2f s (CPU %.2f s);", p.name, Median(p.wall), Median(p.cpu));
  }
  std::printf(" load average %s (1 minute, each round), now %s\n", each.c_str(),
              benchsupport::LoadAverage().c_str());
  return 0;
}
