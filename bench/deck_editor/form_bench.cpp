// Opening an annotated deck as a form, as a user meets it: the workbench started afresh on a
// virtual X display opens a generated deck of 300 and of 3 000 units (four rows each: a heading,
// two number fields and a list) through File > Open, and the time from the open to the form's
// first paint is measured inside that process; the workbench alone, started the same way, is the
// anchor of the start-up and of the peak memory. Rounds alternate the three; the medians are
// judged: the form of 3 000 units opens in at most 12 times the time of 300 units (time linear
// in the deck), in at most 1 s, and with a peak memory at most 150 MiB above the workbench
// alone. The program fails when a target is missed.
#include "bench/support/LoadAverage.h"
#include "bench/support/WorkbenchProcess.h"
#include "deck_editor/Qorpad.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace qor;

namespace {

constexpr int kSmallUnits = 300;
constexpr int kLargeUnits = 3000;
constexpr double kRatioTarget = 12;
constexpr double kOpenTargetMs = 1000;
constexpr double kPeakTargetMiB = 150;

std::string selfExe;
benchsupport::TempDir* workDir = nullptr;
std::string smallDeck, largeDeck;

// A deck as the generator writes one: per unit a heading, the unit's time constant and gain as
// number fields and its mode as a list of a choice file, the values in a CONSTANTS block, then
// the units themselves.
std::string makeDeck(int units) {
  std::string text = "*QORPAD\r\n* A generated form of " + std::to_string(units) + " units\r\n";
  text += "CONSTANTS " + std::to_string(3 * units) + "\r\n";
  for (int u = 1; u <= units; ++u) {
    const std::string n = std::to_string(u);
    text += "*|*          UNIT " + n + "  LAG\r\n";
    text += "TAU" + n + "=  1.0000E+0000\r\n";
    text += "*|Time constant                              |h|h|0|1|0.001|1000.000|1\r\n";
    text += "GAIN" + n + "=  2.0000E+0000\r\n";
    text += "*|Gain                                       |||0|1|-1000|1000.0|2\r\n";
    text += "MODE" + n + "=2\r\n";
    text += "*|<Mode                                      |MODES.CHO|2|1|3\r\n";
  }
  text += "SIMULATION 0 24 1\r\n";
  for (int u = 1; u <= units; ++u) {
    const std::string n = std::to_string(u);
    text += "UNIT " + n + " TYPE 31 Lag\r\nPARAMETERS 2\r\nTAU" + n + " GAIN" + n +
            "\r\nINPUTS 1\r\n0,0\r\n20\r\nDERIVATIVES 1\r\n0\r\n";
  }
  text += "END\r\n";
  const std::string name = "FORM" + std::to_string(units) + ".QPD";
  workDir->write(name, text);
  return workDir->file(name);
}

// ---- In the child processes

// The workbench as it starts; then File > Open of the deck (none: the workbench alone) and the
// form's first paint.
int childWorkbench(const char* deck) {
  QElapsedTimer start;
  start.start();
  const benchsupport::Workbench workbench;
  const auto& form = workbench.Form;
  if (!form) return 3;
  std::printf("start_ms %.3f\n", start.nsecsElapsed() / 1e6);
  if (!deck) return 0;

  QElapsedTimer timer;
  timer.start();
  const double cpu0 = benchsupport::ProcessCpuMs();
  auto* qorpad = workbench.Open<TQORPADForm>(deck);
  if (!qorpad) return 4;
  auto* content = qorpad->findChild<QWidget*>("ScrollBoxContent");
  if (!content || !benchsupport::WaitForPaint(content, 600000)) return 6;
  std::printf("open_ms %.3f\n", timer.nsecsElapsed() / 1e6);
  std::printf("open_cpu_ms %.3f\n", benchsupport::ProcessCpuMs() - cpu0);
  std::printf("rows %zu\n", qorpad->Model().Rows().size());
  return 0;
}

// ---- In the benchmark

using benchsupport::Figures;

Figures runChild(const std::string& deck) {
  std::vector<std::string> args{selfExe, "--workbench"};
  if (!deck.empty()) args.push_back(deck);
  return benchsupport::RunChild(workDir->file(""), args);
}

struct Series {
  std::vector<double> open, cpu, peak, start;
  double rows = 0;
  void add(const Figures& f) {
    open.push_back(f.values.count("open_ms") ? f.values.at("open_ms") : 0);
    cpu.push_back(f.values.count("open_cpu_ms") ? f.values.at("open_cpu_ms") : 0);
    peak.push_back(f.peakMiB);
    start.push_back(f.values.at("start_ms"));
    if (f.values.count("rows")) rows = f.values.at("rows");
  }
};
Series emptyRuns, smallRuns, largeRuns;

void BM_OpenForm(benchmark::State& state) {
  if (benchsupport::DisplayEnv().empty()) {
    state.SkipWithError(benchsupport::VirtualDisplay::kMissing);
    return;
  }
  for (auto _ : state) {
    const Figures empty = runChild("");
    const Figures small = runChild(smallDeck);
    const Figures large = runChild(largeDeck);
    if (!empty.ok || !small.ok || !large.ok) {
      state.SkipWithError("the workbench failed");
      return;
    }
    emptyRuns.add(empty);
    smallRuns.add(small);
    largeRuns.add(large);
  }
  using benchsupport::Median;
  state.counters["small_open_ms"] = Median(smallRuns.open);
  state.counters["large_open_ms"] = Median(largeRuns.open);
  state.counters["large_above_MiB"] = Median(largeRuns.peak) - Median(emptyRuns.peak);
}
BENCHMARK(BM_OpenForm)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--workbench") == 0) {
    QApplication app(argc, argv);
    const int code = childWorkbench(argc >= 3 ? argv[2] : nullptr);
    std::fflush(stdout);
    return code;
  }
  selfExe = std::filesystem::read_symlink("/proc/self/exe").string();
  benchsupport::TempDir dir;
  workDir = &dir;
  dir.write("MODES.CHO", "3\r\n1,Off\r\n2,Lag\r\n3,Lead\r\n");
  smallDeck = makeDeck(kSmallUnits);
  largeDeck = makeDeck(kLargeUnits);
  benchmark::Initialize(&argc, argv);
  benchsupport::RunBenchmarks();
  benchmark::Shutdown();
  if (largeRuns.open.empty()) return 1;
  using benchsupport::Median;
  const double small = Median(smallRuns.open), large = Median(largeRuns.open);
  const double emptyPeak = Median(emptyRuns.peak);
  const double smallAbove = Median(smallRuns.peak) - emptyPeak;
  const double largeAbove = Median(largeRuns.peak) - emptyPeak;
  const double ratio = small > 0 ? large / small : 0;
  const bool linear = ratio <= kRatioTarget;
  const bool fast = large <= kOpenTargetMs;
  const bool lean = largeAbove <= kPeakTargetMiB;
  std::printf(
      "File > Open of an annotated deck as a form in a fresh workbench on a virtual X display, "
      "medians of %zu rounds: %d units (%.0f rows) %.1f ms (%.1f ms CPU), %.1f MiB above the "
      "workbench alone; %d units (%.0f rows) %.1f ms (%.1f ms CPU; at most %.0f ms) %s, %.1f MiB "
      "above the workbench alone (at most %.0f) %s; %.1f times the smaller deck's time (at most "
      "%.0f) %s; the workbench alone starts in %.1f ms with a peak of %.1f MiB; load average %s\n",
      largeRuns.open.size(), kSmallUnits, smallRuns.rows, small, Median(smallRuns.cpu), smallAbove,
      kLargeUnits, largeRuns.rows, large, Median(largeRuns.cpu), kOpenTargetMs,
      fast ? "met" : "MISSED", largeAbove, kPeakTargetMiB, lean ? "met" : "MISSED", ratio,
      kRatioTarget, linear ? "met" : "MISSED", Median(emptyRuns.start), emptyPeak,
      benchsupport::LoadAverage().c_str());
  return linear && fast && lean ? 0 : 1;
}
