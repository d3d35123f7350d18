// Opening a 200 MB listing: the viewer (line index, visible lines drawn) against loading the
// same file into a plain text widget, to the first page on the screen. The viewer must be at
// least fifty times faster. And File > Open of the main window on the same listing, in rounds
// that alternate with the viewer's own opening: its first page must come in at most 1.2 times
// the viewer's time (best of the rounds each), with the process's peak memory during it under
// 100 MB. The program fails otherwise.
#include "platform/ScriptedInteraction.h"
#include "platform/text/TextFile.h"
#include "tests/workbench/HomeFixture.h"
#include "workbench/logic/SetupSettings.h"
#include "workbench/logic/StartPaths.h"
#include "qorhub/Qorhub.h"
#include "workbench/Viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

using namespace qor;

namespace {

QTemporaryDir* workDir = nullptr;
QString listing;
double bestViewer = std::numeric_limits<double>::max();
double bestTextWidget = std::numeric_limits<double>::max();
double bestOpenViewer = std::numeric_limits<double>::max();  // the viewer, beside File > Open
double bestFileOpen = std::numeric_limits<double>::max();
double peakFileOpenMiB = 0;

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

// The peak of the resident memory from now on (the kernel's high-water mark, reset).
void resetPeakMemory() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}
double peakMemoryMiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key)
    if (key == "VmHWM:") {
      double kib = 0;
      status >> kib;
      return kib / 1024;
    }
  return 0;
}

double viewerFirstPage() {
  QElapsedTimer timer;
  timer.start();
  TViewForm form;
  form.resize(800, 600);
  form.show();
  form.Open(listing);
  benchmark::DoNotOptimize(form.Viewer->viewport()->grab());
  return timer.nsecsElapsed() / 1e9;
}

void BM_ViewerFirstPage(benchmark::State& state) {
  for (auto _ : state) bestViewer = std::min(bestViewer, viewerFirstPage());
}

void BM_FileOpenFirstPage(benchmark::State& state) {
  // The workbench on a home of its own, started as the program starts, its about box answered.
  HomeFixture home;
  const std::string exe = home.exe("", "QORHUB");
  SetStartPaths(exe);
  QorsimDir = HomeDir;
  replaceFileAtomically(HomeDir + "/QORHUB.DFT", EncodeDFT());
  ScriptedInteraction ui;
  ui.expectModal([](QDialog&) { return int(mrOk); }, "AboutBox");
  int code = 0;
  auto form = StartQORHUB(exe, code);
  if (!form) {
    state.SkipWithError("the workbench did not start");
    return;
  }
  form->resize(1000, 800);
  form->show();
  for (auto _ : state) {
    bestOpenViewer = std::min(bestOpenViewer, viewerFirstPage());
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    if (!form->OpenFile(pathFromQ(listing))) {
      state.SkipWithError("File > Open failed");
      return;
    }
    TViewForm* view = nullptr;
    for (TDocForm* d : form->DocWindows())
      if (auto* v = qobject_cast<TViewForm*>(d)) view = v;
    if (!view) {
      state.SkipWithError("File > Open made no viewer");
      return;
    }
    benchmark::DoNotOptimize(view->Viewer->viewport()->grab());
    bestFileOpen = std::min(bestFileOpen, timer.nsecsElapsed() / 1e9);
    peakFileOpenMiB = std::max(peakFileOpenMiB, peakMemoryMiB());
    view->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  form.reset();
}

BENCHMARK(BM_ViewerFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FileOpenFirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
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
  bool met = true;
  if (bestFileOpen != std::numeric_limits<double>::max()) {
    const double ratio = bestFileOpen / bestOpenViewer;
    const bool fast = ratio <= 1.2, small = peakFileOpenMiB < 100;
    std::printf("File > Open of a 200 MB listing: first page in %.3f s, the viewer's own %.3f s: "
                "%.2f times (at most 1.2) %s; peak memory %.1f MiB (under 100) %s\n",
                bestFileOpen, bestOpenViewer, ratio, fast ? "met" : "MISSED", peakFileOpenMiB,
                small ? "met" : "MISSED");
    met = fast && small;
  }
  if (bestViewer == std::numeric_limits<double>::max() ||
      bestTextWidget == std::numeric_limits<double>::max())
    return met ? 0 : 1;  // a filter ran only one side
  const double ratio = bestTextWidget / bestViewer;
  std::printf("viewer %.3f s, text widget %.3f s: %.0f times faster (at least 50 required)\n",
              bestViewer, bestTextWidget, ratio);
  return ratio >= 50 && met ? 0 : 1;
}
