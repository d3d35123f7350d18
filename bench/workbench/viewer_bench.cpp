// Opening a 200 MB listing: the viewer (line index, visible lines drawn) against loading the
// same file into a plain text widget, to the first page on the screen. The viewer must be at
// least fifty times faster; the program fails otherwise.
#include "workbench/Viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

using namespace qor;

namespace {

QTemporaryDir* workDir = nullptr;
QString listing;
double bestViewer = std::numeric_limits<double>::max();
double bestTextWidget = std::numeric_limits<double>::max();

void makeListing() {
  listing = workDir->filePath("BIG.LST");
  QFile file(listing);
  file.open(QIODevice::WriteOnly);
  std::string block;
  constexpr qint64 kSize = qint64(200) << 20;
  for (qint64 line = 1, written = 0; written < kSize; ++line) {
    std::string text = "  " + std::to_string(line) +
                       "   UNIT 12 TYPE 3   TEMPERATURE = 2.5000E+01   FLOW = 1.0000E+00\r\n";
    block += text;
    if (block.size() > (1u << 20)) {
      file.write(block.data(), qint64(block.size()));
      written += qint64(block.size());
      block.clear();
    }
  }
  file.write(block.data(), qint64(block.size()));
}

void BM_ViewerFirstPage(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    TViewForm form;
    form.resize(800, 600);
    form.show();
    form.Open(listing);
    benchmark::DoNotOptimize(form.Viewer->viewport()->grab());
    bestViewer = std::min(bestViewer, timer.nsecsElapsed() / 1e9);
  }
}

void BM_PlainTextEditFirstPage(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    QPlainTextEdit edit;
    edit.resize(800, 600);
    edit.show();
    QFile file(listing);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    edit.setPlainText(QString::fromLatin1(bytes));
    benchmark::DoNotOptimize(edit.viewport()->grab());
    bestTextWidget = std::min(bestTextWidget, timer.nsecsElapsed() / 1e9);
  }
}

BENCHMARK(BM_ViewerFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainTextEditFirstPage)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  workDir = &dir;
  makeListing();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (bestViewer == std::numeric_limits<double>::max() ||
      bestTextWidget == std::numeric_limits<double>::max())
    return 0;  // a filter ran only one side
  const double ratio = bestTextWidget / bestViewer;
  std::printf("viewer %.3f s, text widget %.3f s: %.0f times faster (at least 50 required)\n",
              bestViewer, bestTextWidget, ratio);
  return ratio >= 50 ? 0 : 1;
}
