// A 100 000-step deck with 20 plotted variables, run once under the live plot (offscreen) and
// once through the kernel driver's plain loop of step calls, in the same process. The live
// plot's counters give both times, its overhead over the driver, and the resident memory before
// and after the run (it must not grow with the run's length).
#include "platform/Interaction.h"
#include "platform/ScriptedInteraction.h"
#include "runner/logic/Prog32U.h"
#include "runner/Qor32.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// SIMULATION 0 9999.9 0.1: 100 000 step calls; ten curves on each axis, five pages.
std::string WriteDeck() {
  static const std::string path = [] {
    char tmpl[] = "/tmp/qorlive.XXXXXX";
    const std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    std::ofstream out(dir + "/BENCH.DCK", std::ios::binary);
    out << "* Benchmark: twenty plotted variables over 100000 steps.\r\n";
    out << "EQUATIONS 20\r\n";
    for (int k = 1; k <= 20; ++k)
      out << "Y" << k << " = MOD(TIME*" << k << ", 100)\r\n";
    out << "SIMULATION 0 9999.9 0.1\r\n";
    out << "UNIT 20 TYPE 65 Online plotter\r\nPARAMETERS 10\r\n10 10 0 100 0 100 5 10 0 1\r\n";
    out << "INPUTS 20\r\n";
    for (int k = 1; k <= 20; ++k) out << "Y" << k << (k < 20 ? " " : "\r\n");
    for (int k = 1; k <= 20; ++k) out << "0" << (k < 20 ? " " : "\r\n");
    out << "LABELS 22\r\n";
    for (int k = 1; k <= 20; ++k) out << "Y" << k << "\r\n";
    out << "Left\r\nRight\r\nEND\r\n";
    return dir + "/BENCH.DCK";
  }();
  return path;
}

double RssMiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

bool StartRun() {
  if (qor::BindKernel(QOR_DEMO_DIR) != qor::BindResult::Bound) return false;
  const std::string deck = WriteDeck();
  QDir::setCurrent(QString::fromStdString(deck.substr(0, deck.rfind('/'))));
  qor::SetDeckName(deck);
  qor::KernelInit();
  return qor::InitError == 0 && qor::RunParamsFault.empty();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The driver: the initialise call, then every step call, nothing else.
double DriverRun() {
  if (!StartRun()) return -1;
  const auto t0 = std::chrono::steady_clock::now();
  for (std::int32_t i = 1; i <= qor::StepTotal; ++i)
    if (qor::CallKernel(qor::kInfoStep) != 0) return -1;
  const double s = Seconds(t0);
  qor::ExitRunner(0);
  return s;
}

double LivePlotRun(double& rssBefore, double& rssAfter, int& steps) {
  if (!StartRun()) return -1;
  qor::Interactive = false;
  steps = qor::StepTotal;
  auto* window = new qor::TOnlineWindow;
  window->InitQorsim();
  window->show();
  QCoreApplication::processEvents();
  rssBefore = RssMiB();
  const auto t0 = std::chrono::steady_clock::now();
  window->Resume1Click();  // ends through the exit hook after the last step
  const double s = Seconds(t0);
  rssAfter = RssMiB();
  delete window;
  return s;
}

void BM_LivePlotAgainstDriver(benchmark::State& state) {
  qor::SetExitHookForTests(true);
  for (auto _ : state) {
    const double driver = DriverRun();
    qor::SetExitHookForTests(true);
    double before = 0, after = 0;
    int steps = 0;
    const double live = LivePlotRun(before, after, steps);
    qor::SetExitHookForTests(true);
    if (driver <= 0 || live <= 0 || steps != 100000) {
      state.SkipWithError("the benchmark deck did not run");
      break;
    }
    state.SetIterationTime(live);
    state.counters["driver_s"] = driver;
    state.counters["liveplot_s"] = live;
    state.counters["overhead_pct"] = (live / driver - 1) * 100;
    state.counters["rss_before_MiB"] = before;
    state.counters["rss_after_MiB"] = after;
  }
}
BENCHMARK(BM_LivePlotAgainstDriver)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setFont(QFont("DejaVu Sans", 9));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
