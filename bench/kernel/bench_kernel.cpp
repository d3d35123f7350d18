// Time per step of the kernel on the long demo deck: once through the driver program
// (a process that binds the library, as a run does), once with the library called in
// this process, which leaves out the start of a process.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr double kTimingSteps = 87601.0;  // SIMULATION 0 8760 0.1

// The timing deck copied into a directory of its own, so the run's files stay out of
// the demo installation.
const std::string& timingDeck() {
  static const std::string deck = [] {
    char tmpl[] = "/tmp/qorbench.XXXXXX";
    const fs::path dir = mkdtemp(tmpl) ? fs::path(tmpl) : fs::temp_directory_path();
    fs::copy_file(fs::path(QOR_DEMO_DIR) / "TIMING.DCK", dir / "TIMING.DCK", fs::copy_options::overwrite_existing);
    return (dir / "TIMING.DCK").string();
  }();
  return deck;
}

void BM_TimingDeckThroughDriver(benchmark::State& state) {
  const std::string exe = QOR_BINARY_DIR "/kernel/driver/QORDRIVE";
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid == 0) {
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
      execl(exe.c_str(), exe.c_str(), timingDeck().c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the driver did not finish the timing deck");
      break;
    }
  }
  state.counters["time_per_step"] =
      benchmark::Counter(kTimingSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TimingDeckThroughDriver)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TimingDeckInProcess(benchmark::State& state) {
  using Entry = void (*)(int32_t*, double*, double*, char*, char*, char*);
  void* h = dlopen(QOR_DEMO_DIR "/QORCORE32.so", RTLD_NOW | RTLD_LOCAL);
  auto entry = h ? reinterpret_cast<Entry>(dlsym(h, "QORSIM")) : nullptr;
  if (!entry) {
    state.SkipWithError("QORCORE32.so cannot be bound");
    return;
  }
  int32_t info = 0;
  double rp[20] = {}, pv[20] = {};
  char labels[160], titles[100], deck[80] = {};
  std::memcpy(deck, timingDeck().c_str(), std::min<std::size_t>(timingDeck().size(), 79));
  for (auto _ : state) {
    info = 0;
    entry(&info, rp, pv, labels, titles, deck);
    const auto total = static_cast<int32_t>(std::nearbyint((rp[1] - rp[0]) / rp[2])) + 1;
    for (int32_t i = 0; i < total && info == 0; ++i) {
      info = 1;
      entry(&info, rp, pv, labels, titles, deck);
    }
    if (info != 0) {
      state.SkipWithError("the kernel stopped the timing deck");
      break;
    }
  }
  state.counters["time_per_step"] =
      benchmark::Counter(kTimingSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TimingDeckInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
