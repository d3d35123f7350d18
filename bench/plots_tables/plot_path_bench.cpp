// A plot as a user makes one, from a run's result file of 10^6 noisy rows to a PNG picture of
// 1024 x 768: the workbench's whole path (qorhub_plot_png: the plot setup dialog reads the file,
// OK draws the plot with the dialog's default line and symbol 1, a circle of radius 3, in the
// plot window's axis box dragged over the picture, and the picture is written) against gnuplot
// reading the same file and drawing lines and open circles (point type 6) with its png (libgd)
// and its pngcairo terminal, each into the same plot area, the one gnuplot's png terminal takes
// by itself (bench/plots_tables/PlotPng.h). Each runs as a process of its own, whole (start,
// reading, drawing, writing), in interleaved rounds whose order turns, and the medians of the
// wall clock and of the CPU time are printed side by side with the load average. The program
// fails when one of them writes no picture or one whose curve does not fill the plot area.
#include "bench/plots_tables/PlotPng.h"
#include "bench/support/LoadAverage.h"
#include "bench/support/Processes.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using benchsupport::Median;

using plotbench::kHeight;
using plotbench::kWidth;

constexpr int kRows = 1000000;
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

// TIME and a noisy value per row.
void writeResultFile(const benchsupport::TempDir& dir) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> noise(-1, 1);
  plotbench::WriteResultFile(dir, "NOISY.PLT", kRows,
                             [&](int r) { return std::pair(1e-4 * r, noise(random)); });
}

std::vector<std::string> command(int program, const benchsupport::TempDir& dir) {
  const std::string in = dir.file("NOISY.PLT"), out = dir.file("OUT.PNG");
  if (program == 0) return plotbench::QorhubCommand(in, out, 1);
  return plotbench::GnuplotCommand(program == 1 ? "png" : "pngcairo", in, out,
                                   "linespoints pointtype 6");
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
      if (!t || !plotbench::HoldsCurve(png)) {
        fault = std::string(programs[p].name) + " wrote no picture of the curve in its area";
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
  std::printf("plot of a result file of %d noisy rows to a %d x %d PNG, a plot area of %d x %d "
              "on each side, whole processes, medians of %zu rounds:",
              kRows, kWidth, kHeight, plotbench::kArea.right - plotbench::kArea.left + 1,
              plotbench::kArea.bottom - plotbench::kArea.top + 1, loads.size());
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
