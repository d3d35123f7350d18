// The runner's cost per time step under the progress form, against the kernel's driver, which
// makes the same calls without a window. Both run the timing deck of the demo installation and
// a short copy of it; the difference of the two gives the time per step without the start-up,
// and the runner's overhead is its time per step beyond the driver's.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr double kLongSteps = 87601;  // SIMULATION 0 8760 0.1
constexpr double kShortSteps = 11;    // SIMULATION 0 1 0.1

double seconds(const QString& program, const QStringList& args, const QString& dir) {
  QProcess p;
  p.setWorkingDirectory(dir);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  QElapsedTimer t;
  t.start();
  p.start(program, args);
  if (!p.waitForFinished(600000) || p.exitCode() != 0) return -1;
  return t.nsecsElapsed() / 1e9;
}

void BM_RunnerOverheadPerStep(benchmark::State& state) {
  QTemporaryDir dir("/tmp/qbench-XXXXXX");  // deck paths stay within 79 characters
  QFile timing(QOR_DEMO_DIR "/TIMING.DCK");
  if (!timing.open(QIODevice::ReadOnly)) {
    state.SkipWithError("TIMING.DCK missing in the demo installation");
    return;
  }
  // The timing deck asks for the live plot; its plotter in mode 2 writes the result file only,
  // so the runner runs it under the progress form, which is what is measured here.
  QByteArray deck = timing.readAll();
  const QByteArray plotter = "2 2 -20 100 0 5 -1 12 0 1";
  if (!deck.contains(plotter)) {
    state.SkipWithError("the plotter line of TIMING.DCK has changed");
    return;
  }
  deck.replace(plotter, "2 2 -20 100 0 5 -1 12 0 2");
  QByteArray shortDeck = deck;
  shortDeck.replace("SIMULATION 0 8760 0.1", "SIMULATION 0 1 0.1");
  for (const auto& [name, bytes] : {std::pair{"LONG.DCK", deck}, std::pair{"SHORT.DCK", shortDeck}}) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  }
  QFile::link(RUNNER_EXE, dir.filePath("QORSIM32"));
  QFile::copy(QOR_DEMO_DIR "/QORCORE32.so", dir.filePath("QORCORE32.so"));
  const QString lib = dir.filePath("QORCORE32.so");
  const QString longDeck = dir.filePath("LONG.DCK"), shortDeck2 = dir.filePath("SHORT.DCK");

  // The fastest of the rounds of each kind: the machine is shared, and noise only adds time.
  const double inf = std::numeric_limits<double>::infinity();
  double dLong = inf, dShort = inf, rLong = inf, rShort = inf;
  for (auto _ : state) {
    const double a = seconds(QORDRIVE_EXE, {"--lib", lib, longDeck}, dir.path());
    const double b = seconds(dir.filePath("QORSIM32"), {longDeck, "/N"}, dir.path());
    const double c = seconds(QORDRIVE_EXE, {"--lib", lib, shortDeck2}, dir.path());
    const double d = seconds(dir.filePath("QORSIM32"), {shortDeck2, "/N"}, dir.path());
    if (a < 0 || b < 0 || c < 0 || d < 0) {
      state.SkipWithError("a run failed");
      return;
    }
    dLong = std::min(dLong, a);
    rLong = std::min(rLong, b);
    dShort = std::min(dShort, c);
    rShort = std::min(rShort, d);
  }
  const double driverPerStep = (dLong - dShort) / (kLongSteps - kShortSteps);
  const double runnerPerStep = (rLong - rShort) / (kLongSteps - kShortSteps);
  state.counters["driver_us_per_step"] = driverPerStep * 1e6;
  state.counters["runner_us_per_step"] = runnerPerStep * 1e6;
  state.counters["overhead_pct"] = (runnerPerStep - driverPerStep) / driverPerStep * 100;
  state.counters["runner_startup_ms"] = (rShort - dShort) * 1e3;
}
BENCHMARK(BM_RunnerOverheadPerStep)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
