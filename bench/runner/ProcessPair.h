#pragma once
// The runner against the kernel's driver program (QORDRIVE), which makes the same kernel calls
// without a window: both run the same deck in a private copy of the installation, in rounds
// that alternate the two programs, the runner on a virtual X display of the benchmark's own, as
// a user's runner runs on a window system (its toolkit then has threads of its own, which the
// offscreen platform has not). The time per step is the difference between the deck and a short
// copy of it divided by the difference of their step counts, so that neither the start of a
// process nor the reading of the deck is in it; the start itself is the short copy's time, printed
// beside the driver's and beside the floor of the toolkit, a program that shows the runner's first
// window and nothing else (toolkit_floor), started in every round as the runner is. Each round
// runs the programs twice: once all on one processor, once where the system puts them, as a
// user's programs run (the toolkit's threads then spread over the processors, and a process moved
// between them starts cold). The targets are judged on the CPU time (user + system, from wait4),
// which unlike the wall clock leaves out what other programs take, each run's figure the median
// of its rounds: the start of the runner on a display varies by tens of milliseconds from round to
// round, and the median of the long and of the short runs each is not moved by a few slow starts,
// where the difference within one round is. Beside it the instructions executed, counted once by
// valgrind (cachegrind without its cache model), which a loaded machine does not change; under
// valgrind a program runs many times slower, so whatever the runner does by the clock (events
// every few milliseconds, the screen's refreshes) weighs more there than in a real run, and the
// count errs on the runner's side.
#include "bench/support/LoadAverage.h"
#include "bench/support/Processes.h"
#include "bench/support/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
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
using benchsupport::Median;
using benchsupport::TempDir;
using benchsupport::Times;

// The instructions a program executes to its end, counted by valgrind; none without valgrind.
inline std::optional<double> Instructions(const std::string& dir, std::vector<std::string> args,
                                          const std::vector<std::string>& env) {
  static const bool haveValgrind = access("/usr/bin/valgrind", X_OK) == 0;
  if (!haveValgrind) return std::nullopt;
  const std::string out = dir + "/cachegrind.out";
  args.insert(args.begin(), {"/usr/bin/valgrind", "--tool=cachegrind", "--cache-sim=no",
                             "--cachegrind-out-file=" + out});
  if (!benchsupport::Run(dir, args, env)) return std::nullopt;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("summary:", 0) == 0) {
      std::remove(out.c_str());
      double count = 0;
      const char* digits = line.c_str() + 8;
      while (*digits == ' ') ++digits;
      std::from_chars(digits, line.c_str() + line.size(), count);
      return count;
    }
  return std::nullopt;
}

// The display that every runner of the program runs on, started with the first use.
inline const benchsupport::VirtualDisplay& Display() {
  static const benchsupport::VirtualDisplay display;
  return display;
}

// One deck run by both programs, long and short, in interleaved rounds.
class Pair {
public:
  // deck: the deck's text; shortDeck: the same with a short run; steps of each.
  Pair(const std::string& deck, double steps, const std::string& shortDeck, double shortSteps)
      : steps_(steps), shortSteps_(shortSteps) {
    if (!dir_.ok() || !Display().ok()) return;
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
    // The runner's single-instance lock stays in the benchmark's directory.
    env_ = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + Display().name(), "XDG_RUNTIME_DIR=" + dir_.file("")};
    ready_ = !ec;
  }

  // A pair that cannot run, for the reason given.
  explicit Pair(std::string fault) : steps_(0), shortSteps_(0), fault_(std::move(fault)) {}

  // Why the pair cannot run; empty when it can.
  std::string Fault() const {
    if (!fault_.empty()) return fault_;
    if (!Display().ok()) return benchsupport::VirtualDisplay::kMissing;
    return ready_ ? std::string() : "the benchmark's installation could not be made";
  }

  // One round: driver and runner on the long deck, then on the short one, all four on one
  // processor; then the same four where the system puts them. False on a failure.
  bool Round() {
    if (!ready_) return false;
    for (Placement& placed : placements_) {
      if (&placed == &pinned()) PinToNextCpu();
      else AllowAllCpus();
      Times d[2], r[2];
      const bool ran = EachRun(
          [this](const std::string& dir, const std::vector<std::string>& args) {
            return benchsupport::Run(dir, args, env_);
          },
          [&](int shortRun, const Times& dt, const Times& rt) {
            d[shortRun] = dt;
            r[shortRun] = rt;
          });
      if (!ran) return false;
      const std::optional<Times> floor = benchsupport::Run(dir_.file(""), {TOOLKIT_FLOOR_EXE}, env_);
      if (!floor) return false;
      placed.floor.push_back(*floor);
      for (int k = 0; k < 2; ++k) {
        placed.driver[k].push_back(d[k]);
        placed.runner[k].push_back(r[k]);
        runnerPeakKiB_[k] = std::max(runnerPeakKiB_[k], r[k].peakKiB);
      }
      placed.roundOverhead.push_back((perStep(r, &Times::cpu) / perStep(d, &Times::cpu) - 1) * 100);
    }
    AllowAllCpus();
    loads_.push_back(benchsupport::LoadAverage());
    return true;
  }

  // Counts the instructions of both programs on both decks once; false without valgrind.
  bool CountInstructions() {
    if (!ready_) return false;
    counted_ = EachRun(
        [this](const std::string& dir, const std::vector<std::string>& args) {
          return Instructions(dir, args, env_);
        },
        [this](int shortRun, double d, double r) {
          driverInstr_[shortRun] = d;
          runnerInstr_[shortRun] = r;
        });
    return counted_;
  }

  // Per step, in instructions.
  double DriverInstr() const { return (driverInstr_[0] - driverInstr_[1]) / (steps_ - shortSteps_); }
  double RunnerInstr() const { return (runnerInstr_[0] - runnerInstr_[1]) / (steps_ - shortSteps_); }
  double InstrOverheadPct() const { return (RunnerInstr() / DriverInstr() - 1) * 100; }

  // From the medians of the pinned rounds; per step in microseconds, overheads in percent.
  double DriverCpu() const { return pinned().DriverCpu(); }
  double RunnerCpu() const { return pinned().RunnerCpu(); }
  double OverheadPct() const { return pinned().OverheadPct(); }
  double WallOverheadPct() const { return pinned().WallOverheadPct(); }
  long RunnerPeakKiB(bool shortRun) const { return runnerPeakKiB_[shortRun ? 1 : 0]; }
  std::string Loads() const {
    std::string s;
    for (const std::string& l : loads_) s += (s.empty() ? "" : ", ") + l.substr(0, l.find(' '));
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
    state.counters["unpinned_overhead_pct"] = placements_[1].OverheadPct();
    state.counters["wall_overhead_pct"] = WallOverheadPct();
  }

  // The summary lines; true when the CPU time per step stays within the target both pinned and
  // unpinned.
  bool Print(const char* what, double targetPct) const {
    if (pinned().roundOverhead.empty()) {
      const std::string fault = Fault();
      std::printf("%s: no round ran (%s); load average %s\n", what,
                  fault.empty() ? "a run failed" : fault.c_str(), benchsupport::LoadAverage().c_str());
      return false;
    }
    bool met = true;
    for (const Placement& placed : placements_) {
      const bool placedMet = placed.OverheadPct() <= targetPct;
      met = met && placedMet;
      std::printf(
          "%s, %s: runner %.4f against the driver's %.4f us/step (CPU time, medians of %zu "
          "rounds on a virtual X display): %+.1f %% (target at most %.0f %%) %s; single rounds "
          "from %+.1f to %+.1f %%; wall clock %.4f against %.4f us/step, %+.1f %%; start-up "
          "(the %g-step copy) %.1f against the driver's %.1f ms CPU time, the toolkit's floor "
          "(its window alone) %.1f ms; load average %s (1 minute, each round), now %s\n",
          what, placed.name, placed.RunnerCpu(), placed.DriverCpu(), placed.roundOverhead.size(),
          placed.OverheadPct(), targetPct, placedMet ? "met" : "MISSED",
          Lowest(placed.roundOverhead), Highest(placed.roundOverhead), placed.RunnerWall(),
          placed.DriverWall(), placed.WallOverheadPct(), shortSteps_, placed.StartMs(placed.runner),
          placed.StartMs(placed.driver), placed.FloorMs(), Loads().c_str(),
          benchsupport::LoadAverage().c_str());
    }
    if (counted_)
      std::printf("%s: runner %.1f against the driver's %.1f instructions/step: %+.1f %%\n", what,
                  RunnerInstr(), DriverInstr(), InstrOverheadPct());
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
  // One way of placing the programs on the processors, and its rounds.
  struct Placement {
    const char* name;
    const Pair* pair;
    std::vector<Times> driver[2], runner[2];  // each round's long and short run
    std::vector<Times> floor;                   // each round's toolkit floor
    std::vector<double> roundOverhead;          // within each round, for the spread
    double DriverCpu() const { return pair->perStep(driver, &Times::cpu); }
    double RunnerCpu() const { return pair->perStep(runner, &Times::cpu); }
    double DriverWall() const { return pair->perStep(driver, &Times::wall); }
    double RunnerWall() const { return pair->perStep(runner, &Times::wall); }
    double OverheadPct() const { return (RunnerCpu() / DriverCpu() - 1) * 100; }
    double WallOverheadPct() const { return (RunnerWall() / DriverWall() - 1) * 100; }
    // The median CPU time of the short run, in milliseconds.
    static double StartMs(const std::vector<Times> (&rounds)[2]) { return MedianCpuMs(rounds[1]); }
    double FloorMs() const { return MedianCpuMs(floor); }
    static double MedianCpuMs(const std::vector<Times>& runs) {
      std::vector<double> v;
      for (const Times& t : runs) v.push_back(t.cpu);
      return Median(v) * 1e3;
    }
  };
  const Placement& pinned() const { return placements_[0]; }
  Placement& pinned() { return placements_[0]; }

  // The processors of a virtual machine do not run equally fast, and each is slowed now and
  // then by what its host runs beside it: the programs of a round share one processor (the
  // children inherit it), and the rounds go round the processors, so that each round compares
  // the two programs on the same processor at nearly the same moment.
  void PinToNextCpu() {
    if (cpus_.empty()) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpus_[loads_.size() % cpus_.size()], &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  void AllowAllCpus() {
    if (cpus_.empty()) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cpus_) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  double perStep(const Times (&t)[2], double Times::*m) const {
    return (t[0].*m - t[1].*m) / (steps_ - shortSteps_) * 1e6;
  }
  // The same from the medians of each run's rounds.
  double perStep(const std::vector<Times> (&rounds)[2], double Times::*m) const {
    Times median[2];
    for (int k = 0; k < 2; ++k) {
      std::vector<double> v;
      for (const Times& t : rounds[k]) v.push_back(t.*m);
      median[k].*m = Median(v);
    }
    return perStep(median, m);
  }
  static double Lowest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
  }
  static double Highest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
  }

  TempDir dir_;
  double steps_, shortSteps_;
  std::string fault_;
  bool ready_ = false;
  std::vector<std::string> env_;
  Placement placements_[2] = {{"pinned", this, {}, {}, {}, {}}, {"unpinned", this, {}, {}, {}, {}}};
  long runnerPeakKiB_[2] = {};
  double driverInstr_[2] = {}, runnerInstr_[2] = {};
  bool counted_ = false;
  std::vector<std::string> loads_;
  std::vector<int> cpus_;  // the processors this program may run on
};

}  // namespace benchpair
