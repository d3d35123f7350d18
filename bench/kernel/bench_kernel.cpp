// Time per step of the kernel on the timing deck of the demo installation, without the start of
// a process and without the reading of the deck: once with the library called in this process,
// timing the step calls alone, and once through the driver program, as the difference between
// the deck and a short copy of it divided by the difference of their step counts.
#include "bench/support/LoadAverage.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr double kTimingSteps = 87601.0;  // SIMULATION 0 8760 0.1
constexpr double kShortSteps = 11.0;      // SIMULATION 0 1 0.1

// The timing deck and its short copy in a directory of their own, so the run's files stay out
// of the demo installation; the directory goes when the program ends.
class Decks {
public:
  Decks() {
    char tmpl[] = "/tmp/qorbench.XXXXXX";
    if (!mkdtemp(tmpl)) return;
    dir_ = tmpl;
    std::ifstream in(fs::path(QOR_DEMO_DIR) / "TIMING.DCK", std::ios::binary);
    std::string deck{std::istreambuf_iterator<char>(in), {}};
    std::ofstream(dir_ / "TIMING.DCK", std::ios::binary) << deck;
    const std::string from = "SIMULATION 0 8760 0.1";
    const std::size_t at = deck.find(from);
    if (at == std::string::npos) return;
    deck.replace(at, from.size(), "SIMULATION 0 1 0.1");
    std::ofstream(dir_ / "SHORT.DCK", std::ios::binary) << deck;
    ok_ = true;
  }
  ~Decks() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  bool ok() const { return ok_; }
  std::string timing() const { return (dir_ / "TIMING.DCK").string(); }
  std::string shortDeck() const { return (dir_ / "SHORT.DCK").string(); }

private:
  fs::path dir_;
  bool ok_ = false;
};

const Decks& decks() {
  static const Decks d;
  return d;
}

double driverSeconds(const std::string& deck) {
  const std::string exe = QOR_BINARY_DIR "/kernel/driver/QORDRIVE";
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    execl(exe.c_str(), exe.c_str(), deck.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_TimingDeckThroughDriver(benchmark::State& state) {
  if (!decks().ok()) {
    state.SkipWithError("the timing deck cannot be copied");
    return;
  }
  // The fastest of the rounds: a shared machine only adds time.
  double best = std::numeric_limits<double>::max(), bestShort = best;
  for (auto _ : state) {
    const double a = driverSeconds(decks().timing()), b = driverSeconds(decks().shortDeck());
    if (a < 0 || b < 0) {
      state.SkipWithError("the driver did not finish the timing deck");
      return;
    }
    best = std::min(best, a);
    bestShort = std::min(bestShort, b);
  }
  state.counters["us_per_step"] = (best - bestShort) / (kTimingSteps - kShortSteps) * 1e6;
}
BENCHMARK(BM_TimingDeckThroughDriver)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TimingDeckInProcess(benchmark::State& state) {
  using Entry = void (*)(int32_t*, double*, double*, char*, char*, char*);
  void* h = dlopen(QOR_DEMO_DIR "/QORCORE32.so", RTLD_NOW | RTLD_LOCAL);
  auto entry = h ? reinterpret_cast<Entry>(dlsym(h, "QORSIM")) : nullptr;
  if (!entry || !decks().ok()) {
    state.SkipWithError("QORCORE32.so cannot be bound or the deck cannot be copied");
    return;
  }
  int32_t info = 0;
  double rp[20] = {}, pv[20] = {};
  char labels[160], titles[100], deck[80] = {};
  const std::string path = decks().timing();
  std::memcpy(deck, path.c_str(), std::min<std::size_t>(path.size(), 79));
  double best = std::numeric_limits<double>::max();
  for (auto _ : state) {
    info = 0;
    entry(&info, rp, pv, labels, titles, deck);  // reads the deck: not timed
    const auto total = static_cast<int32_t>(std::nearbyint((rp[1] - rp[0]) / rp[2])) + 1;
    const auto t0 = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < total && info == 0; ++i) {
      info = 1;
      entry(&info, rp, pv, labels, titles, deck);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (info != 0 || total != static_cast<int32_t>(kTimingSteps)) {
      state.SkipWithError("the kernel stopped the timing deck");
      break;
    }
    state.SetIterationTime(s);
    best = std::min(best, s);
  }
  state.counters["us_per_step"] = best / kTimingSteps * 1e6;
}
BENCHMARK(BM_TimingDeckInProcess)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchsupport::RunBenchmarks();
  benchmark::Shutdown();
  return 0;
}
