// QORDRIVE: runs a deck through the kernel library without a window, binding the
// library at run time and calling it as the runner does.
//   QORDRIVE [--lib library] deck
// Prints the result code; exit code 0 after a complete run, 1 after a kernel error,
// 2 when the library or its entry cannot be bound or the arguments are wrong.
#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Entry = void (*)(int32_t*, double*, double*, char*, char*, char*);

int usage() {
  std::fputs("usage: QORDRIVE [--lib library] deck\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string lib = QOR_DEMO_DIR "/QORCORE32.so";
  std::string deck;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--lib" && i + 1 < argc) lib = argv[++i];
    else if (deck.empty() && !a.empty() && a[0] != '-') deck = a;
    else return usage();
  }
  if (deck.empty()) return usage();
  if (deck.size() > 79) {
    std::fprintf(stderr, "QORDRIVE: the deck path is longer than 79 characters\n");
    return 2;
  }

  void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "QORDRIVE: cannot load %s: %s\n", lib.c_str(), dlerror());
    return 2;
  }
  auto entry = reinterpret_cast<Entry>(dlsym(handle, "QORSIM"));
  if (!entry) {
    std::fprintf(stderr, "QORDRIVE: %s has no entry QORSIM\n", lib.c_str());
    return 2;
  }

  int32_t info = 0;
  double runParams[20] = {};
  double plotValues[20] = {};
  char plotLabels[160];
  char axisTitles[100];
  char deckName[80] = {};
  std::memset(plotLabels, ' ', sizeof plotLabels);
  std::memset(axisTitles, ' ', sizeof axisTitles);
  std::memcpy(deckName, deck.c_str(), deck.size());

  entry(&info, runParams, plotValues, plotLabels, axisTitles, deckName);
  if (info != 0) {
    std::printf("QORDRIVE: initialise: result %d\n", static_cast<int>(info));
    return 1;
  }
  const double steps = std::nearbyint((runParams[1] - runParams[0]) / runParams[2]) + 1.0;
  if (!(steps >= 1.0 && steps <= 2147483647.0)) {
    std::printf("QORDRIVE: the kernel gave no usable step count\n");
    return 1;
  }
  const auto stepTotal = static_cast<int32_t>(steps);
  const bool plot = runParams[5] + runParams[6] >= 1.0 && runParams[18] >= 0.0;

  // Step calls run in the deck's directory, as under the runner.
  const std::size_t slash = deck.rfind('/');
  if (slash != std::string::npos && chdir(slash == 0 ? "/" : deck.substr(0, slash).c_str()) != 0) {
    std::fprintf(stderr, "QORDRIVE: cannot change to the deck's directory\n");
    return 2;
  }
  for (int32_t i = 1; i <= stepTotal; ++i) {
    info = 1;
    entry(&info, runParams, plotValues, plotLabels, axisTitles, deckName);
    if (info != 0) {
      std::printf("QORDRIVE: step %d of %d: result %d\n", static_cast<int>(i), static_cast<int>(stepTotal),
                  static_cast<int>(info));
      return 1;
    }
  }
  std::printf("QORDRIVE: %d steps, plot %s, result 0\n", static_cast<int>(stepTotal), plot ? "yes" : "no");
  return 0;
}
