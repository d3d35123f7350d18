#pragma once
// The runner against the kernel's driver program (QORDRIVE), which makes the same kernel calls
// without a window: both run the same deck in a private copy of the installation, in rounds
// that alternate the two programs, and the best of the rounds counts, since a shared machine
// only ever adds time. The time per step is the difference between the deck and a short copy
// of it divided by the difference of their step counts, so that neither the start of a process
// nor the reading of the deck is in it. The targets are judged on the CPU time (user + system,
// from wait4), which unlike the wall clock leaves out what other programs take. Beside it the
// instructions executed, counted once by valgrind (cachegrind without its cache model), which a
// loaded machine does not change; under valgrind a program runs many times slower, so whatever
// the runner does by the clock (events every few milliseconds) weighs more there than in a real
// run, and the count errs on the runner's side.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace benchpair {

namespace fs = std::filesystem;

struct Times {
  double cpu = 0, wall = 0;  // seconds
  long peakKiB = 0;          // resident memory at its highest
};

// A directory of its own under /tmp (deck paths stay within 79 characters), removed with it.
class TempDir {
public:
  TempDir() {
    char tmpl[] = "/tmp/qorbench.XXXXXX";
    if (mkdtemp(tmpl)) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  bool ok() const { return !path_.empty(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

private:
  fs::path path_;
};

// Runs a program to its end with its output discarded; none when it fails.
inline std::optional<Times> Run(const std::string& dir, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);  // the runner's single-instance lock stays here
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  Times t;
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const auto secs = [](const timeval& tv) { return tv.tv_sec + tv.tv_usec / 1e6; };
  t.cpu = secs(use.ru_utime) + secs(use.ru_stime);
  t.peakKiB = use.ru_maxrss;
  return t;
}

// The instructions a program executes to its end, counted by valgrind; none without valgrind.
inline std::optional<double> Instructions(const std::string& dir, std::vector<std::string> args) {
  static const bool haveValgrind = access("/usr/bin/valgrind", X_OK) == 0;
  if (!haveValgrind) return std::nullopt;
  const std::string out = dir + "/cachegrind.out";
  args.insert(args.begin(), {"/usr/bin/valgrind", "--tool=cachegrind", "--cache-sim=no",
                             "--cachegrind-out-file=" + out});
  if (!Run(dir, args)) return std::nullopt;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("summary:", 0) == 0) {
      std::remove(out.c_str());
      return std::stod(line.substr(8));
    }
  return std::nullopt;
}

inline std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one;
  in >> one;
  return one;
}

// One deck run by both programs, long and short, in interleaved rounds.
class Pair {
public:
  // deck: the deck's text; shortDeck: the same with a short run; steps of each.
  Pair(const std::string& deck, double steps, const std::string& shortDeck, double shortSteps)
      : steps_(steps), shortSteps_(shortSteps) {
    if (!dir_.ok()) return;
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
      for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) cpus_.push_back(c);
    dir_.write("LONG.DCK", deck);
    dir_.write("SHORT.DCK", shortDeck);
    // The runner finds its kernel beside its own path.
    std::error_code ec;
    fs::create_symlink(RUNNER_EXE, dir_.file("QORSIM32"), ec);
    fs::copy_file(QOR_DEMO_DIR "/QORCORE32.so", dir_.file("QORCORE32.so"), ec);
    ready_ = !ec;
  }

  // One round: driver and runner on the long deck, then on the short one, all four on one
  // processor. False on a failure.
  bool Round() {
    if (!ready_) return false;
    PinToNextCpu();
    const bool ran = EachRun(Run, [this](int shortRun, const Times& d, const Times& r) {
      keepBest(driver_[shortRun], d);
      keepBest(runner_[shortRun], r);
    });
    if (!ran) return false;
    loads_.push_back(LoadAverage());
    return true;
  }

  // Counts the instructions of both programs on both decks once; false without valgrind.
  bool CountInstructions() {
    if (!ready_) return false;
    counted_ = EachRun(Instructions, [this](int shortRun, double d, double r) {
      driverInstr_[shortRun] = d;
      runnerInstr_[shortRun] = r;
    });
    return counted_;
  }

  // Per step, in instructions.
  double DriverInstr() const { return (driverInstr_[0] - driverInstr_[1]) / (steps_ - shortSteps_); }
  double RunnerInstr() const { return (runnerInstr_[0] - runnerInstr_[1]) / (steps_ - shortSteps_); }
  double InstrOverheadPct() const { return (RunnerInstr() / DriverInstr() - 1) * 100; }

  // Per step, in microseconds.
  double DriverCpu() const { return perStep(driver_, &Times::cpu); }
  double RunnerCpu() const { return perStep(runner_, &Times::cpu); }
  double DriverWall() const { return perStep(driver_, &Times::wall); }
  double RunnerWall() const { return perStep(runner_, &Times::wall); }
  double OverheadPct() const { return (RunnerCpu() / DriverCpu() - 1) * 100; }
  double WallOverheadPct() const { return (RunnerWall() / DriverWall() - 1) * 100; }
  long RunnerPeakKiB(bool shortRun) const { return runner_[shortRun ? 1 : 0].peakKiB; }
  std::string Loads() const {
    std::string s;
    for (const std::string& l : loads_) s += (s.empty() ? "" : " ") + l;
    return s;
  }

  void Report(benchmark::State& state) const {
    if (counted_) {
      state.counters["driver_instr_per_step"] = DriverInstr();
      state.counters["runner_instr_per_step"] = RunnerInstr();
      state.counters["instr_overhead_pct"] = InstrOverheadPct();
    }
    state.counters["driver_us_per_step"] = DriverCpu();
    state.counters["runner_us_per_step"] = RunnerCpu();
    state.counters["overhead_pct"] = OverheadPct();
    state.counters["wall_overhead_pct"] = WallOverheadPct();
  }

  // The summary lines; true when the CPU time per step stays within the target.
  bool Print(const char* what, double targetPct) const {
    const bool met = OverheadPct() <= targetPct;
    std::printf(
        "%s: driver %.4f, runner %.4f us/step (CPU time, best of %zu rounds): %+.1f %% (target at "
        "most %.0f %%) %s; wall clock %.4f against %.4f us/step, %+.1f %%; load average %s\n",
        what, DriverCpu(), RunnerCpu(), loads_.size(), OverheadPct(), targetPct,
        met ? "met" : "MISSED", DriverWall(), RunnerWall(), WallOverheadPct(), Loads().c_str());
    if (counted_)
      std::printf("%s: driver %.1f, runner %.1f instructions/step: %+.1f %%\n", what,
                  DriverInstr(), RunnerInstr(), InstrOverheadPct());
    return met;
  }

private:
  // Driver and runner on the long deck, then on the short one, each measured by
  // measure(dir, args); keep(shortRun, driver's, runner's). False when a run fails.
  template <class Measure, class Keep>
  bool EachRun(Measure measure, Keep keep) {
    const std::string lib = dir_.file("QORCORE32.so");
    const std::string runner = dir_.file("QORSIM32");
    for (int shortRun = 0; shortRun < 2; ++shortRun) {
      const std::string deck = dir_.file(shortRun ? "SHORT.DCK" : "LONG.DCK");
      const auto d = measure(dir_.file(""), {QORDRIVE_EXE, "--lib", lib, deck});
      const auto r = measure(dir_.file(""), {runner, deck, "/N"});
      if (!d || !r) return false;
      keep(shortRun, *d, *r);
    }
    return true;
  }
  // The processors of a virtual machine do not run equally fast, and each is slowed now and
  // then by what its host runs beside it: the programs of a round share one processor (the
  // children inherit it), and the rounds go round the processors, so that the best rounds of
  // both programs are those that nothing slowed.
  void PinToNextCpu() {
    if (cpus_.empty()) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpus_[loads_.size() % cpus_.size()], &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  static void keepBest(Times& best, const Times& t) {
    if (best.cpu == 0 || t.cpu < best.cpu) best.cpu = t.cpu;
    if (best.wall == 0 || t.wall < best.wall) best.wall = t.wall;
    best.peakKiB = std::max(best.peakKiB, t.peakKiB);
  }
  double perStep(const Times (&t)[2], double Times::*m) const {
    return (t[0].*m - t[1].*m) / (steps_ - shortSteps_) * 1e6;
  }

  TempDir dir_;
  double steps_, shortSteps_;
  bool ready_ = false;
  Times driver_[2], runner_[2];
  double driverInstr_[2] = {}, runnerInstr_[2] = {};
  bool counted_ = false;
  std::vector<std::string> loads_;
  std::vector<int> cpus_;  // the processors this program may run on
};

}  // namespace benchpair
