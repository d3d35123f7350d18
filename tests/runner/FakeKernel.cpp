// A kernel for the runner's tests, driven by the environment variable QOR_FAKE_KERNEL, read at
// every initialise call: "key=value;key=value". Keys:
//   init=C        result code of the initialise call (default 0)
//   t0= t1= dt=   start, stop and step written to the run parameters (default 0, 10, 1)
//   left= right=  numbers of plotted variables; noplot= slot 18 (default 0, 0, 0)
//   fail=N:C      step call N returns code C
//   log=PATH      one line per call ("init CWD DECK", "step N CWD"), kept in a buffer of its own
//                 (not stdio, which a flush of all streams would write) that goes to the file
//                 only when the library is unloaded, so a runner that ends without unloading the
//                 kernel loses it
//   hold=1        the first step call writes "ready" to stdout and waits for a byte on stdin
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Config {
  std::int32_t init = 0;
  double t0 = 0, t1 = 10, dt = 1, left = 0, right = 0, noplot = 0;
  std::int32_t failStep = -1, failCode = 0;
  std::string log;
  bool hold = false;
};

Config config;
std::int32_t steps = 0;
char logPath[4096] = {};  // no destructor: it must outlive the unload below
char logBuffer[1 << 20];
std::size_t logSize = 0;

void logLine(const std::string& line) {
  if (!logPath[0] || logSize + line.size() + 1 > sizeof logBuffer) return;
  std::memcpy(logBuffer + logSize, line.data(), line.size());
  logSize += line.size();
  logBuffer[logSize++] = '\n';
}

double number(const std::string& s) {
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

Config parse(const char* text) {
  Config c;
  std::string all = text ? text : "";
  std::size_t pos = 0;
  while (pos <= all.size()) {
    std::size_t end = all.find(';', pos);
    if (end == std::string::npos) end = all.size();
    const std::string item = all.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t eq = item.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
    if (key == "init") c.init = static_cast<std::int32_t>(number(value));
    else if (key == "t0") c.t0 = number(value);
    else if (key == "t1") c.t1 = number(value);
    else if (key == "dt") c.dt = number(value);
    else if (key == "left") c.left = number(value);
    else if (key == "right") c.right = number(value);
    else if (key == "noplot") c.noplot = number(value);
    else if (key == "log") c.log = value;
    else if (key == "hold") c.hold = value == "1";
    else if (key == "fail") {
      const std::size_t colon = value.find(':');
      c.failStep = static_cast<std::int32_t>(number(value.substr(0, colon)));
      c.failCode = static_cast<std::int32_t>(number(value.substr(colon + 1)));
    }
  }
  return c;
}

std::string cwd() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : "?";
}

void writeLog() {
  if (!logPath[0]) return;
  const int fd = open(logPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    if (write(fd, logBuffer, logSize) != static_cast<ssize_t>(logSize)) std::abort();
    close(fd);
  }
}

__attribute__((destructor)) void unloaded() { writeLog(); }

} // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t FakeKernelSteps() { return steps; }

extern "C" __attribute__((visibility("default"))) void QORSIM(std::int32_t* info, double* runParams,
                                                               double* plotValues, char* plotLabels,
                                                               char* axisTitles, char* deckName) {
  if (*info == 0) {
    config = parse(std::getenv("QOR_FAKE_KERNEL"));
    steps = 0;
    std::snprintf(logPath, sizeof logPath, "%s", config.log.c_str());
    logSize = 0;
    logLine("init " + cwd() + " " + deckName);
    runParams[0] = config.t0;
    runParams[1] = config.t1;
    runParams[2] = config.dt;
    runParams[5] = config.left;
    runParams[6] = config.right;
    runParams[18] = config.noplot;
    std::memcpy(plotLabels, "VALUE   ", 8);
    std::memset(axisTitles, ' ', 100);
    *info = config.init;
    return;
  }
  ++steps;
  plotValues[0] = steps;
  char number[16];  // not std::to_string: its digit table would make the library unloadable
  std::snprintf(number, sizeof number, "%d", steps);
  logLine(std::string("step ") + number + " " + cwd());
  if (config.hold && steps == 1) {
    if (write(1, "ready\n", 6) != 6) std::abort();
    char c;
    if (read(0, &c, 1) < 0) std::abort();
  }
  *info = steps == config.failStep ? config.failCode : 0;
}
