// A plot of 10^6 points drawn into a 1024 x 768 image and written as a PNG file, for a smooth
// curve and for noisy values, against (a) gnuplot (pngcairo, 1024 x 768) drawing the same points
// from a text file to a PNG file, when /usr/bin/gnuplot is installed, and (b) the floor: a bare
// loop that takes each pixel column's minimum and maximum of the points in memory. The drawing
// must take at most 5 times the floor and the whole (drawing and PNG) at most a twentieth of
// gnuplot's time; the program fails otherwise.
#include "bench/support/LoadAverage.h"
#include "plots_tables/Plotf_Engine.h"
#include "plots_tables/Plotf_Painter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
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

enum Shape { Smooth, Noisy };
const char* const kShapeName[] = {"smooth", "noisy"};

QTemporaryDir* workDir = nullptr;
TPlotDef plots[2];
QString textFiles[2];

struct Best {
  double draw = std::numeric_limits<double>::max();
  double whole = std::numeric_limits<double>::max();
  double floor = std::numeric_limits<double>::max();
  double gnuplot = 0;       // seconds; 0 when not measured
  bool gnuplotStopped = false;
} best[2];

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

void BM_Draw(benchmark::State& state) {
  const int shape = int(state.range(0));
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    QImage image = draw(plots[shape]);
    best[shape].draw = std::min(best[shape].draw, timer.nsecsElapsed() / 1e9);
    benchmark::DoNotOptimize(image.bits());
  }
}

void BM_DrawAndWritePng(benchmark::State& state) {
  const int shape = int(state.range(0));
  const QString out = workDir->filePath(QString("qorhub_%1.png").arg(kShapeName[shape]));
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const bool saved = draw(plots[shape]).save(out, "PNG");
    best[shape].whole = std::min(best[shape].whole, timer.nsecsElapsed() / 1e9);
    if (!saved) state.SkipWithError("the PNG file could not be written");
  }
}

// Every point touched once: its pixel column from X, the column's minimum and maximum of Y.
void BM_Floor(benchmark::State& state) {
  const int shape = int(state.range(0));
  const std::vector<TPlotPoint>& points = plots[shape].Lines[0].Points;
  const int columns = kAxisBox.Right - kAxisBox.Left + 1;
  const std::size_t n = std::size_t(columns);
  std::vector<double> lo(n), hi(n);
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    std::fill(lo.begin(), lo.end(), std::numeric_limits<double>::max());
    std::fill(hi.begin(), hi.end(), std::numeric_limits<double>::lowest());
    const double k = (columns - 1) / 100.0;
    for (const TPlotPoint& p : points) {
      const int c = std::clamp(int(p.X * k), 0, columns - 1);
      lo[std::size_t(c)] = std::min(lo[std::size_t(c)], p.Y);
      hi[std::size_t(c)] = std::max(hi[std::size_t(c)], p.Y);
    }
    best[shape].floor = std::min(best[shape].floor, timer.nsecsElapsed() / 1e9);
    benchmark::DoNotOptimize(lo.data());
    benchmark::DoNotOptimize(hi.data());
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
    best[shape].gnuplot = seconds;
    best[shape].gnuplotStopped = !ended;
    if (ended && gnuplot.exitCode() != 0) state.SkipWithError("gnuplot failed");
  }
}

BENCHMARK(BM_Draw)->Arg(Smooth)->Arg(Noisy)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DrawAndWritePng)->Arg(Smooth)->Arg(Noisy)->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_Floor)->Arg(Smooth)->Arg(Noisy)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Gnuplot)->Arg(Smooth)->Arg(Noisy)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  workDir = &dir;
  makePlots();
  benchmark::Initialize(&argc, argv);
  benchsupport::RunBenchmarks();
  benchmark::Shutdown();
  bool met = true;
  for (int shape : {Smooth, Noisy}) {
    const Best& b = best[shape];
    if (b.draw == std::numeric_limits<double>::max()) continue; // filtered out
    std::printf("%s curve of %d points: drawing %.1f ms, with the PNG file %.1f ms, floor %.1f ms",
                kShapeName[shape], kPoints, b.draw * 1e3, b.whole * 1e3, b.floor * 1e3);
    if (b.floor != std::numeric_limits<double>::max()) {
      const double overFloor = b.draw / b.floor;
      std::printf(": %.1f times the floor (at most 5)", overFloor);
      met &= overFloor <= 5;
    }
    if (b.gnuplot > 0 && b.whole != std::numeric_limits<double>::max()) {
      const double ratio = b.gnuplot / b.whole;
      std::printf("; gnuplot %s%.2f s, %s%.0f times as long (at least 20)",
                  b.gnuplotStopped ? "stopped after " : "", b.gnuplot,
                  b.gnuplotStopped ? "more than " : "", ratio);
      met &= ratio >= 20;
    }
    std::printf("; load average %s\n", benchsupport::LoadAverage().c_str());
  }
  return met ? 0 : 1;
}
