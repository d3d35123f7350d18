// Opening a listing as a user meets it: the workbench started afresh on a virtual X display
// opens it through File > Open, and the time from the open to its first page on the screen is
// measured inside that process; against `less` started on the same file in a terminal (a
// pseudo-terminal of 80 by 24), to its first screen. Then the user goes to the end at once:
// Ctrl+End in the viewer, from the key to the last page on the screen, whose last line must be
// the file's last line, exactly where the viewer puts it once it knows every line's number;
// against less's G, from the key to the file's last line on the terminal. Rounds alternate the
// two on a listing of 200 MB and the workbench on one of 2 MB (the first page must not wait for
// the size); the medians are judged: the first page in at most 50 ms on either listing, the last
// page of the 200 MB listing in at most 50 ms, and the peak memory of the workbench process,
// once it has indexed every line of the 200 MB listing, under 80 MiB. Beside them, once, a plain
// text widget that loads the whole file: the viewer's first page must come at least fifty times
// sooner. The program fails when a target is missed.
#include "bench/support/LoadAverage.h"
#include "bench/support/WorkbenchProcess.h"
#include "workbench/Viewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace qor;

namespace {

std::string selfExe;
benchsupport::TempDir* workDir = nullptr;
std::string bigListing, smallListing;
std::string bigLastLine;  // the last line of the 200 MB listing, as less shows it

constexpr double kFirstPageTargetMs = 50;
constexpr double kLastPageTargetMs = 50;
constexpr double kPeakTargetMiB = 80;

// The listing's line number `line`, without its end.
std::string listingLine(long long line) {
  return "  " + std::to_string(line) +
         "   UNIT 12 TYPE 3   TEMPERATURE = 2.5000E+01   FLOW = 1.0000E+00";
}

// Writes the listing; gives its last line.
std::string makeListing(const std::string& name, long long size) {
  const std::string path = workDir->file(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::string block, last;
  for (long long line = 1, written = 0; f && written < size; ++line) {
    last = listingLine(line);
    block += last + "\r\n";
    if (block.size() > (1u << 20) || written + (long long)block.size() >= size) {
      std::fwrite(block.data(), 1, block.size(), f);
      written += (long long)block.size();
      block.clear();
    }
  }
  if (f) std::fclose(f);
  return last;
}

// ---- In the child processes

void printFigure(const char* name, qint64 ns) { std::printf("%s %.3f\n", name, ns / 1e6); }

// The workbench as it starts; then File > Open of the listing (none: the workbench alone), its
// first page, and Ctrl+End at once, to the widget that has the keyboard as the user's key does;
// then whether the last page was the exact one: the same picture as Ctrl+End gives once every
// line is indexed, with the caret at the end of the last line.
int childWorkbench(const char* listing) {
  const benchsupport::Workbench workbench;
  const auto& form = workbench.Form;
  if (!form) return 3;
  if (!listing) return 0;

  QElapsedTimer timer;
  timer.start();
  const double cpu0 = benchsupport::ProcessCpuMs();
  auto* view = workbench.Open<TViewForm>(listing);
  if (!view) return 4;
  if (!benchsupport::WaitForPaint(view->Viewer->viewport())) return 5;
  printFigure("first_page_ms", timer.nsecsElapsed());
  std::printf("first_page_cpu_ms %.3f\n", benchsupport::ProcessCpuMs() - cpu0);

  // The keys go where the window system puts them: the workbench's window has it (a display
  // without a window manager activates none by itself), and in it the viewer.
  TTextFileViewer& viewer = *view->Viewer;
  viewer.window()->activateWindow();
  QElapsedTimer focus;
  focus.start();
  while (QApplication::focusWidget() != &viewer && focus.elapsed() < 10000)
    QCoreApplication::processEvents();
  if (QApplication::focusWidget() != &viewer) return 6;
  timer.start();
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
  QApplication::sendEvent(QApplication::focusWidget(), &end);
  if (!benchsupport::WaitForPaint(viewer.viewport())) return 7;
  printFigure("last_page_ms", timer.nsecsElapsed());

  const QImage shown = viewer.viewport()->grab().toImage();
  const TLineFile& file = viewer.File();
  const qint64 lines = file.LineCount();
  // Once every line is indexed, Ctrl+End places the last page by the lines' numbers.
  QApplication::sendEvent(&viewer, &end);
  const TLineFile::Pos caret = viewer.Caret();
  const bool exact = lines > 0 && caret == TLineFile::Pos{lines - 1, file.LineLength(lines - 1)} &&
                     viewer.TopLine() + viewer.VisibleLines() == lines &&
                     viewer.viewport()->grab().toImage() == shown;
  std::printf("lines %lld\nlast_page_exact %d\n", static_cast<long long>(lines), exact ? 1 : 0);
  return 0;
}

// The obvious alternative: the whole file in a plain text widget.
int childTextWidget(const char* listing) {
  QPlainTextEdit edit;
  edit.resize(800, 600);
  edit.show();
  if (!benchsupport::WaitForPaint(edit.viewport())) return 3;
  QElapsedTimer timer;
  timer.start();
  QFile file(listing);
  if (!file.open(QIODevice::ReadOnly)) return 4;
  edit.setPlainText(QString::fromLatin1(file.readAll()));
  if (!benchsupport::WaitForPaint(edit.viewport())) return 5;
  printFigure("first_page_ms", timer.nsecsElapsed());
  return 0;
}

// ---- In the benchmark

using benchsupport::Figures;

Figures runChild(const std::string& mode, const std::string& listing) {
  std::vector<std::string> args{selfExe, mode};
  if (!listing.empty()) args.push_back(listing);
  return benchsupport::RunChild(workDir->file(""), args);
}

// less in a pseudo-terminal of 80 by 24: milliseconds from its start until its first screen
// (the listing's 23rd line, above the prompt) has been written, then from its G key to the
// listing's last line on the screen; negative on a failure.
struct LessScreens {
  double first = -1, last = -1;
};

LessScreens lessScreens(const std::string& listing, const std::string& lastLine) {
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  int master = -1;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return {};
  if (pid == 0) {
    setenv("TERM", "xterm", 1);
    unsetenv("LESS");
    unsetenv("LESSOPEN");
    execlp("less", "less", listing.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Milliseconds from `from` until the terminal has shown `text`; negative when it does not.
  const auto until = [master](const std::string& text, std::chrono::steady_clock::time_point from) {
    std::string screen;
    char buf[4096];
    for (;;) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0) return -1.0;
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return -1.0;
      screen.append(buf, std::size_t(n));
      if (screen.find(text) != std::string::npos)
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from)
            .count();
    }
  };
  LessScreens ms;
  ms.first = until("  23   UNIT", t0);
  if (ms.first >= 0) {
    const auto t1 = std::chrono::steady_clock::now();
    if (write(master, "G", 1) == 1) ms.last = until(lastLine, t1);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(master);
  return ms;
}

std::vector<double> bigFirst, bigFirstCpu, bigLast, smallFirst, lessFirst, lessLast, peak;
double emptyPeakMiB = 0, textWidgetMs = 0, bigLines = 0;
bool lastPageExact = true;

void BM_FirstPage(benchmark::State& state) {
  if (benchsupport::DisplayEnv().empty()) {
    state.SkipWithError(benchsupport::VirtualDisplay::kMissing);
    return;
  }
  const Figures empty = runChild("--workbench", "");
  emptyPeakMiB = empty.peakMiB;
  for (auto _ : state) {
    const Figures big = runChild("--workbench", bigListing);
    const LessScreens less = lessScreens(bigListing, bigLastLine);
    const Figures small = runChild("--workbench", smallListing);
    if (!big.ok || !small.ok || less.last < 0) {
      state.SkipWithError(less.last < 0 ? "less did not show its first and its last screen"
                                        : "the workbench failed");
      return;
    }
    bigFirst.push_back(big.values.at("first_page_ms"));
    bigFirstCpu.push_back(big.values.at("first_page_cpu_ms"));
    bigLast.push_back(big.values.at("last_page_ms"));
    lastPageExact = lastPageExact && big.values.at("last_page_exact") == 1;
    lessLast.push_back(less.last);
    bigLines = big.values.at("lines");
    peak.push_back(big.peakMiB);
    smallFirst.push_back(small.values.at("first_page_ms"));
    lessFirst.push_back(less.first);
  }
  state.counters["first_page_ms"] = benchsupport::Median(bigFirst);
  state.counters["less_ms"] = benchsupport::Median(lessFirst);
  state.counters["last_page_ms"] = benchsupport::Median(bigLast);
  state.counters["less_end_ms"] = benchsupport::Median(lessLast);
  state.counters["small_first_page_ms"] = benchsupport::Median(smallFirst);
  state.counters["peak_MiB"] = benchsupport::Median(peak);
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

void BM_TextWidgetFirstPage(benchmark::State& state) {
  if (benchsupport::DisplayEnv().empty()) {
    state.SkipWithError(benchsupport::VirtualDisplay::kMissing);
    return;
  }
  for (auto _ : state) {
    const Figures f = runChild("--text-widget", bigListing);
    if (!f.ok) {
      state.SkipWithError("the text widget failed");
      return;
    }
    textWidgetMs = f.values.at("first_page_ms");
  }
  state.counters["first_page_ms"] = textWidgetMs;
}
BENCHMARK(BM_TextWidgetFirstPage)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--workbench") == 0 ||
                    std::strcmp(argv[1], "--text-widget") == 0)) {
    QApplication app(argc, argv);
    const char* listing = argc >= 3 ? argv[2] : nullptr;
    const int code = std::strcmp(argv[1], "--workbench") == 0 ? childWorkbench(listing)
                                                               : childTextWidget(listing);
    std::fflush(stdout);
    return code;
  }
  selfExe = std::filesystem::read_symlink("/proc/self/exe").string();
  benchsupport::TempDir dir;
  workDir = &dir;
  bigListing = workDir->file("BIG.LST");
  bigLastLine = makeListing("BIG.LST", 200ll << 20);
  smallListing = workDir->file("SMALL.LST");
  makeListing("SMALL.LST", 2ll << 20);
  benchmark::Initialize(&argc, argv);
  benchsupport::RunBenchmarks();
  benchmark::Shutdown();
  bool met = true;
  if (!bigFirst.empty()) {
    const double first = benchsupport::Median(bigFirst), small = benchsupport::Median(smallFirst);
    const double less = benchsupport::Median(lessFirst), top = benchsupport::Median(peak);
    const double last = benchsupport::Median(bigLast);
    const bool fast = first <= kFirstPageTargetMs && small <= kFirstPageTargetMs;
    const bool end = last <= kLastPageTargetMs && lastPageExact;
    const bool lean = top < kPeakTargetMiB;
    std::printf(
        "File > Open of a 200 MB listing in a fresh workbench on a virtual X display: first page "
        "in %.1f ms (median of %zu rounds; %.1f ms of CPU time in the process), less %.1f ms to "
        "its first screen, a 2 MB listing "
        "%.1f ms (target at most %.0f ms each) %s; Ctrl+End at once to the last of its %.0f "
        "lines %.1f ms, %s, less's G %.1f ms (target at most %.0f ms) %s; peak memory of the "
        "process %.1f MiB (under %.0f) %s, the workbench alone %.1f MiB; load average %s\n",
        first, bigFirst.size(), benchsupport::Median(bigFirstCpu), less, small,
        kFirstPageTargetMs, fast ? "met" : "MISSED", bigLines, last,
        lastPageExact ? "the last line shown exactly" : "NOT the exact last page",
        benchsupport::Median(lessLast), kLastPageTargetMs, end ? "met" : "MISSED", top,
        kPeakTargetMiB, lean ? "met" : "MISSED", emptyPeakMiB, benchsupport::LoadAverage().c_str());
    met = fast && end && lean;
    if (textWidgetMs > 0) {
      const double ratio = textWidgetMs / first;
      std::printf("the viewer's first page %.1f ms, a plain text widget's %.0f ms: %.0f times "
                  "sooner (at least 50) %s; load average %s\n",
                  first, textWidgetMs, ratio, ratio >= 50 ? "met" : "MISSED",
                  benchsupport::LoadAverage().c_str());
      met = met && ratio >= 50;
    }
  }
  return met ? 0 : 1;
}
