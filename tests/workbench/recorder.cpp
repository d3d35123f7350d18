// Stands in for the runner and the outside programs in the workbench's tests.
//   QOR_RECORD_FILE     appends "prog=<name>", "cwd=<dir>", one "arg=<a>" per argument, "end"
//   QOR_RECORD_HOLD     waits (at most a minute) until this file exists before ending
//   QOR_RECORD_RESULTS  writes the listing and an output file of the deck (argument 1), as the
//                       kernel would
//   QOR_RECORD_FORWARD  then runs this program on the same arguments and "/N" in its place
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

} // namespace

int main(int argc, char** argv) {
  const std::string self = argv[0];
  std::string text = "prog=" + self.substr(self.rfind('/') + 1) + "\n";
  std::vector<char> cwd(4096);
  text += "cwd=" + std::string(getcwd(cwd.data(), cwd.size()) ? cwd.data() : "?") + "\n";
  for (int i = 1; i < argc; ++i) text += "arg=" + std::string(argv[i]) + "\n";
  text += "end\n";
  if (const std::string file = env("QOR_RECORD_FILE"); !file.empty()) {
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << text;
  }
  if (const std::string hold = env("QOR_RECORD_HOLD"); !hold.empty()) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!exists(hold) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!env("QOR_RECORD_RESULTS").empty() && argc > 1) {
    const std::string deck = argv[1];
    const auto slash = deck.rfind('/');
    const auto dot = deck.find('.', slash == std::string::npos ? 0 : slash + 1);
    const std::string base = dot == std::string::npos ? deck : deck.substr(0, dot);
    std::ofstream(base + ".LST", std::ios::binary) << "listing\r\n";
    std::ofstream(base + ".O7", std::ios::binary) << "output\r\n";
  }
  if (const std::string forward = env("QOR_RECORD_FORWARD"); !forward.empty() && argc > 1) {
    std::vector<char*> args{const_cast<char*>(forward.c_str()), argv[1],
                            const_cast<char*>("/N"), nullptr};
    execv(forward.c_str(), args.data());
    return 127;
  }
  return 0;
}
