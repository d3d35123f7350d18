// A plot of 10^6 points drawn into a 1024 x 768 image: a smooth curve, noisy values, and noisy
// values with the plot setup's default symbol (1, a circle) on every point, each against the
// floor, a bare loop that takes each pixel column's minimum and maximum of the points in
// memory; and the redraw of a plot window of the noisy symbols when it grows. These are
// measured in interleaved rounds and the median of each is judged: every drawing at most 5
// times the floor, the redraw after a resize at most 50 ms. Besides, the smooth and the noisy
// curve as a user waits for their picture: whole processes that read the points from the same
// result file and write a PNG file of 1024 x 768 with the curve in the same plot area
// (bench/plots_tables/PlotPng.h), the workbench's path (qorhub_plot_png, the curve without a
// symbol) against gnuplot (pngcairo, lines), in interleaved rounds whose order turns: the
// workbench's median at most half of gnuplot's. Both sides start, read the same text, draw the
// same area and write a PNG of the same size, so that the ratio is of equal work; the drawing
// itself is judged against its floor above. The program fails when a target is missed or a
// picture does not hold its curve.
#include "bench/plots_tables/PlotPng.h"
#include "bench/support/LoadAverage.h"
#include "bench/support/Processes.h"
#include "plots_tables/Plotf.h"
#include "plots_tables/Plotf_Engine.h"
#include "plots_tables/Plotf_Painter.h"

#include <QElapsedTimer>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace qor;

namespace {

using plotbench::kHeight;
using plotbench::kWidth;

constexpr int kPoints = 1000000;
const TPlotRect kAxisBox{100, 20, 980, 700};
constexpr int kGnuplotLimit = 30; // CPU seconds; a slower gnuplot run is stopped and counted so
constexpr double kGnuplotRatio = 2; // gnuplot's time over the workbench's, at least
constexpr int kProcessRounds = 5;

constexpr int kRounds = 11;
constexpr double kResizeLimit = 0.050; // seconds

enum Shape { Smooth, Noisy, NoisySymbols };
const char* const kShapeName[] = {"smooth", "noisy", "noisy with symbol 1"};
constexpr int kShapes = 3;

benchsupport::TempDir* workDir = nullptr;
TPlotDef plots[kShapes];
std::string resultFiles[2]; // the points of the smooth and the noisy curve

struct Figures {
  std::vector<double> draw, floor; // seconds, one per round
  std::vector<double> qorhub, gnuplot; // seconds of the whole processes, one per round
  std::vector<double> qorhubCpu, gnuplotCpu;
  bool gnuplotStopped = false;
} figures[kShapes];
std::string processFault;
std::vector<double> resizeRedraw; // seconds, one per round

void makePlots() {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> noise(-1, 1);
  for (int shape : {Smooth, Noisy}) {
    TPlotDef& d = plots[shape];
    d.XMin = 0;
    d.XMax = 100;
    d.YMin = -1.2L;
    d.YMax = 1.2L;
    d.XTicks = 10;
    d.YTicks = 6;
    d.XFormat = {1, 0, 0};
    d.YFormat = {1, 0, 1};
    d.XTitle = "Time";
    d.YTitle = "Value";
    TPlotLine l;
    l.Kind = LineThin;
    l.Color = 1;
    l.YName = "Y";
    l.Points.resize(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      TPlotPoint& p = l.Points[std::size_t(i)];
      Real6Value(100.0 * i / kPoints, p.X);
      Real6Value(shape == Smooth ? std::sin(p.X * 0.2) * std::cos(p.X * 0.05) : noise(random),
                 p.Y);
    }
    d.Lines = {l};
    if (shape == Noisy) {
      plots[NoisySymbols] = d;
      plots[NoisySymbols].Lines[0].Symbol = 1;
    }
    const std::string name = shape == Smooth ? "SMOOTH.PLT" : "NOISY.PLT";
    resultFiles[shape] = workDir->file(name);
    plotbench::WriteResultFile(*workDir, name, kPoints, [&l](int i) {
      const TPlotPoint& p = l.Points[std::size_t(i)];
      return std::pair(p.X, p.Y);
    });
  }
}

QImage draw(const TPlotDef& def) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TPainterSurface surface(painter, image.rect());
  TPlotDrawState state;
  state.AxisBox = state.PlotRect = kAxisBox;
  TPlotEngine(state, def, surface).Display("Benchmark");
  painter.end();
  return image;
}

// Every point touched once: its pixel column from X, the column's minimum and maximum of Y.
double floorPass(const std::vector<TPlotPoint>& points) {
  const int columns = kAxisBox.Right - kAxisBox.Left + 1;
  const std::size_t n = std::size_t(columns);
  std::vector<double> lo(n, std::numeric_limits<double>::max());
  std::vector<double> hi(n, std::numeric_limits<double>::lowest());
  QElapsedTimer timer;
  timer.start();
  const double k = (columns - 1) / 100.0;
  for (const TPlotPoint& p : points) {
    const int c = std::clamp(int(p.X * k), 0, columns - 1);
    lo[std::size_t(c)] = std::min(lo[std::size_t(c)], p.Y);
    hi[std::size_t(c)] = std::max(hi[std::size_t(c)], p.Y);
  }
  const double seconds = timer.nsecsElapsed() / 1e9;
  benchmark::DoNotOptimize(lo.data());
  benchmark::DoNotOptimize(hi.data());
  return seconds;
}

double timedDraw(const TPlotDef& def) {
  QElapsedTimer timer;
  timer.start();
  QImage image = draw(def);
  const double seconds = timer.nsecsElapsed() / 1e9;
  benchmark::DoNotOptimize(image.bits());
  return seconds;
}

// The window of the noisy symbols grown from a small size to one its picture does not cover:
// the resize and the paint that follows.
double timedResize(TPlotForm& form) {
  form.resize(600, 400);
  QCoreApplication::sendPostedEvents();
  form.Picture();
  QElapsedTimer timer;
  timer.start();
  form.resize(1150, 860);
  QCoreApplication::sendPostedEvents();
  QImage image = form.Picture();
  const double seconds = timer.nsecsElapsed() / 1e9;
  benchmark::DoNotOptimize(image.bits());
  return seconds;
}

// The rounds: in each, every figure once, so that a change of the machine's load falls on all
// of them alike.
void BM_InterleavedRounds(benchmark::State& state) {
  TPlotForm form;
  form.Plot = plots[NoisySymbols];
  form.Drawing.AxisBox = kAxisBox;
  form.show();
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (int shape = 0; shape < kShapes; ++shape) {
        figures[shape].floor.push_back(floorPass(plots[shape].Lines[0].Points));
        figures[shape].draw.push_back(timedDraw(plots[shape]));
      }
      resizeRedraw.push_back(timedResize(form));
    }
  }
  state.counters["symbols_ms"] = benchsupport::Median(figures[NoisySymbols].draw) * 1e3;
  state.counters["resize_ms"] = benchsupport::Median(resizeRedraw) * 1e3;
}

// The smooth or the noisy curve from its result file to a PNG file, the workbench's process
// and gnuplot's in turn, which of them first alternating from round to round.
void BM_PngProcesses(benchmark::State& state) {
  const int shape = int(state.range(0));
  Figures& f = figures[shape];
  if (access("/usr/bin/gnuplot", X_OK) != 0) {
    processFault = "gnuplot is not installed (scripts/install-deps.sh --bench)";
    state.SkipWithError(processFault.c_str());
    return;
  }
  const std::string png = workDir->file("OUT.PNG");
  int round = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const bool gnuplot = (round + k) % 2 == 1;
      if (gnuplot && f.gnuplotStopped) continue;
      std::error_code ec;
      std::filesystem::remove(png, ec);
      const auto t = benchsupport::Run(
          workDir->file(""),
          gnuplot ? plotbench::GnuplotCommand("pngcairo", resultFiles[shape], png, "lines")
                  : plotbench::QorhubCommand(resultFiles[shape], png, 0),
          {}, nullptr, gnuplot ? kGnuplotLimit : 0);
      if (t && t->stopped) {
        f.gnuplotStopped = true;
        f.gnuplot.push_back(kGnuplotLimit);
        f.gnuplotCpu.push_back(kGnuplotLimit);
        continue;
      }
      if (!t || !plotbench::HoldsCurve(png)) {
        processFault = std::string(gnuplot ? "gnuplot" : "qorhub_plot_png") + " drew no " +
                       kShapeName[shape] + " curve in its plot area";
        state.SkipWithError(processFault.c_str());
        return;
      }
      (gnuplot ? f.gnuplot : f.qorhub).push_back(t->wall);
      (gnuplot ? f.gnuplotCpu : f.qorhubCpu).push_back(t->cpu);
    }
    ++round;
  }
  state.counters["qorhub_s"] = benchsupport::Median(f.qorhub);
  state.counters["gnuplot_s"] = benchsupport::Median(f.gnuplot);
}

BENCHMARK(BM_InterleavedRounds)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PngProcesses)->Arg(Smooth)->Arg(Noisy)->Unit(benchmark::kMillisecond)
    ->Iterations(kProcessRounds)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchsupport::TempDir dir;
  workDir = &dir;
  makePlots();
  benchmark::Initialize(&argc, argv);
  benchsupport::RunBenchmarks();
  benchmark::Shutdown();
  bool met = true;
  const std::string load = benchsupport::LoadAverage();
  for (int shape = 0; shape < kShapes; ++shape) {
    const Figures& f = figures[shape];
    if (f.draw.empty() && f.qorhub.empty()) continue; // filtered out
    std::printf("%s curve of %d points", kShapeName[shape], kPoints);
    if (!f.draw.empty()) {
      const double drawn = benchsupport::Median(f.draw), floor = benchsupport::Median(f.floor);
      const double overFloor = drawn / floor;
      std::printf(", median of %d interleaved rounds: drawing %.1f ms, floor %.2f ms: %.1f "
                  "times the floor (at most 5)",
                  kRounds, drawn * 1e3, floor * 1e3, overFloor);
      met &= overFloor <= 5;
    }
    if (!f.qorhub.empty() && !f.gnuplot.empty()) {
      const double qorhub = benchsupport::Median(f.qorhub), gnuplot = benchsupport::Median(f.gnuplot);
      const double ratio = gnuplot / qorhub;
      std::printf("; from the result file to a PNG file, whole processes, medians of %zu "
                  "interleaved rounds: QORHUB %.3f s (CPU %.3f s), gnuplot %s%.2f s (CPU "
                  "%.2f s), %s%.1f times as long (at least %.0f) %s",
                  f.qorhub.size(), qorhub, benchsupport::Median(f.qorhubCpu),
                  f.gnuplotStopped ? "stopped after " : "", gnuplot,
                  benchsupport::Median(f.gnuplotCpu), f.gnuplotStopped ? "more than " : "", ratio,
                  kGnuplotRatio, ratio >= kGnuplotRatio ? "met" : "MISSED");
      met &= ratio >= kGnuplotRatio;
    }
    std::printf("; load average %s\n", load.c_str());
  }
  if (!processFault.empty()) {
    std::printf("the pictures from the result files: not measured (%s); load average %s\n",
                processFault.c_str(), load.c_str());
    met = false;
  }
  if (!resizeRedraw.empty()) {
    const double resize = benchsupport::Median(resizeRedraw);
    std::printf("plot window of %d noisy points with symbol 1 grown to 1150 x 860, median of %d "
                "rounds: redrawn in %.1f ms (at most %.0f); load average %s\n",
                kPoints, kRounds, resize * 1e3, kResizeLimit * 1e3, load.c_str());
    met &= resize <= kResizeLimit;
  }
  return met ? 0 : 1;
}
