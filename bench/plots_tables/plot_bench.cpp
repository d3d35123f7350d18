// A plot of 10^6 points drawn into a 1024 x 768 image: a smooth curve, noisy values, and noisy
// values with the plot setup's default symbol (1, a circle) on every point, each against the
// floor, a bare loop that takes each pixel column's minimum and maximum of the points in
// memory; and the redraw of a plot window of the noisy symbols when it grows. These are
// measured in interleaved rounds and the median of each is judged: every drawing at most 5
// times the floor, the redraw after a resize at most 50 ms. Besides, the drawing written as a
// PNG file against gnuplot (pngcairo, 1024 x 768) drawing the same points from a text file,
// when /usr/bin/gnuplot is installed: at most a twentieth of gnuplot's time. The program fails
// when a target is missed.
#include "bench/support/LoadAverage.h"
#include "bench/support/Processes.h"
#include "plots_tables/Plotf.h"
#include "plots_tables/Plotf_Engine.h"
#include "plots_tables/Plotf_Painter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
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
#include <vector>

using namespace qor;

namespace {

constexpr int kPoints = 1000000;
constexpr int kWidth = 1024, kHeight = 768;
const TPlotRect kAxisBox{100, 20, 980, 700};
constexpr double kGnuplotLimit = 30; // seconds; a slower gnuplot run is stopped and counted so

constexpr int kRounds = 11;
constexpr double kResizeLimit = 0.050; // seconds

enum Shape { Smooth, Noisy, NoisySymbols };
const char* const kShapeName[] = {"smooth", "noisy", "noisy with symbol 1"};
constexpr int kShapes = 3;

QTemporaryDir* workDir = nullptr;
TPlotDef plots[kShapes];
QString textFiles[2]; // the points of the smooth and the noisy curve as gnuplot reads them

struct Figures {
  std::vector<double> draw, floor; // seconds, one per round
  double whole = std::numeric_limits<double>::max();
  double gnuplot = 0;       // seconds; 0 when not measured
  bool gnuplotStopped = false;
} figures[kShapes];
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
    std::string text;
    text.reserve(std::size_t(kPoints) * 40);
    char buffer[64];
    for (int i = 0; i < kPoints; ++i) {
      TPlotPoint& p = l.Points[std::size_t(i)];
      Real6Value(100.0 * i / kPoints, p.X);
      Real6Value(shape == Smooth ? std::sin(p.X * 0.2) * std::cos(p.X * 0.05) : noise(random),
                 p.Y);
      // The points as gnuplot reads them, shortest exact texts, whatever the locale.
      char* end = std::to_chars(buffer, buffer + 30, p.X).ptr;
      *end++ = ' ';
      end = std::to_chars(end, buffer + 62, p.Y).ptr;
      *end++ = '\n';
      text.append(buffer, end);
    }
    d.Lines = {l};
    if (shape == Noisy) {
      plots[NoisySymbols] = d;
      plots[NoisySymbols].Lines[0].Symbol = 1;
    }
    textFiles[shape] = workDir->filePath(QString("points_%1.txt").arg(kShapeName[shape]));
    QFile file(textFiles[shape]);
    file.open(QIODevice::WriteOnly);
    file.write(text.data(), qint64(text.size()));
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

void BM_DrawAndWritePng(benchmark::State& state) {
  const int shape = int(state.range(0));
  const QString out = workDir->filePath(QString("qorhub_%1.png").arg(kShapeName[shape]));
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const bool saved = draw(plots[shape]).save(out, "PNG");
    figures[shape].whole = std::min(figures[shape].whole, timer.nsecsElapsed() / 1e9);
    if (!saved) state.SkipWithError("the PNG file could not be written");
  }
}

void BM_Gnuplot(benchmark::State& state) {
  const int shape = int(state.range(0));
  if (!QFile::exists("/usr/bin/gnuplot")) {
    state.SkipWithError("gnuplot is not installed (Debian's gnuplot-nox)");
    for (auto _ : state) {
    }
    return;
  }
  const QString out = workDir->filePath(QString("gnuplot_%1.png").arg(kShapeName[shape]));
  const QString script = QString("set terminal pngcairo size %1,%2; set output '%3'; "
                                 "plot '%4' using 1:2 with lines notitle")
                             .arg(kWidth)
                             .arg(kHeight)
                             .arg(out, textFiles[shape]);
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    QProcess gnuplot;
    gnuplot.start("/usr/bin/gnuplot", {"-e", script});
    const bool ended = gnuplot.waitForFinished(int(kGnuplotLimit * 1000));
    if (!ended) {
      gnuplot.kill();
      gnuplot.waitForFinished();
    }
    const double seconds = ended ? timer.nsecsElapsed() / 1e9 : kGnuplotLimit;
    state.SetIterationTime(seconds);
    figures[shape].gnuplot = seconds;
    figures[shape].gnuplotStopped = !ended;
    if (ended && gnuplot.exitCode() != 0) state.SkipWithError("gnuplot failed");
  }
}

BENCHMARK(BM_InterleavedRounds)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrawAndWritePng)->Arg(Smooth)->Arg(Noisy)->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_Gnuplot)->Arg(Smooth)->Arg(Noisy)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  workDir = &dir;
  makePlots();
  benchmark::Initialize(&argc, argv);
  benchsupport::RunBenchmarks();
  benchmark::Shutdown();
  bool met = true;
  const std::string load = benchsupport::LoadAverage();
  for (int shape = 0; shape < kShapes; ++shape) {
    const Figures& f = figures[shape];
    if (f.draw.empty()) continue; // filtered out
    const double drawn = benchsupport::Median(f.draw), floor = benchsupport::Median(f.floor);
    const double overFloor = drawn / floor;
    std::printf("%s curve of %d points, median of %d interleaved rounds: drawing %.1f ms, "
                "floor %.2f ms: %.1f times the floor (at most 5)",
                kShapeName[shape], kPoints, kRounds, drawn * 1e3, floor * 1e3, overFloor);
    met &= overFloor <= 5;
    if (f.whole != std::numeric_limits<double>::max()) {
      std::printf("; with the PNG file %.1f ms (best)", f.whole * 1e3);
      if (f.gnuplot > 0) {
        const double ratio = f.gnuplot / f.whole;
        std::printf("; gnuplot %s%.2f s, %s%.0f times as long (at least 20)",
                    f.gnuplotStopped ? "stopped after " : "", f.gnuplot,
                    f.gnuplotStopped ? "more than " : "", ratio);
        met &= ratio >= 20;
      }
    }
    std::printf("; load average %s\n", load.c_str());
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
