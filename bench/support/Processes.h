#pragma once
// Programs measured as processes of their own, as a user starts them: the CPU time and peak
// memory the system counted for each, in a directory of the benchmark's own.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace benchsupport {

namespace fs = std::filesystem;

struct Times {
  double cpu = 0, wall = 0;  // seconds
  long peakKiB = 0;          // resident memory at its highest
  bool stopped = false;      // at its limit of CPU time, before its end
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

// Runs a program to its end in dir, with the variables env ("NAME=value") set and its standard
// error discarded; its standard output goes to out, or is discarded without it. With a
// cpuLimit (whole seconds) the system stops it once it has used that much CPU time: its Times
// then say so. None when it cannot start or does not end with exit code 0 (or at its limit).
inline std::optional<Times> Run(const std::string& dir, const std::vector<std::string>& args,
                                const std::vector<std::string>& env = {},
                                std::string* out = nullptr, int cpuLimit = 0) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipeFds[2] = {-1, -1};
  if (out && pipe(pipeFds) != 0) return std::nullopt;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(out ? pipeFds[1] : devnull, 1);
    dup2(devnull, 2);
    if (out) {
      close(pipeFds[0]);
      close(pipeFds[1]);
    }
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (cpuLimit > 0) {
      const rlimit limit{rlim_t(cpuLimit), rlim_t(cpuLimit)};
      setrlimit(RLIMIT_CPU, &limit);
    }
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (out) {
    close(pipeFds[1]);
    out->clear();
    char buf[4096];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) out->append(buf, std::size_t(n));
    close(pipeFds[0]);
  }
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid) return std::nullopt;
  Times t;
  // At the soft limit the system sends SIGXCPU, at the hard one SIGKILL.
  t.stopped = cpuLimit > 0 && WIFSIGNALED(status) &&
              (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL);
  if (!t.stopped && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) return std::nullopt;
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const auto secs = [](const timeval& tv) { return tv.tv_sec + tv.tv_usec / 1e6; };
  t.cpu = secs(use.ru_utime) + secs(use.ru_stime);
  t.peakKiB = use.ru_maxrss;
  return t;
}

// The median of the rounds' figures: the figure that a round at an ordinary moment gives,
// which neither one disturbed round nor one lucky round moves.
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  const std::size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + mid, v.end());
  const double upper = v[mid];
  if (v.size() % 2) return upper;
  return (*std::max_element(v.begin(), v.begin() + mid) + upper) / 2;
}

}  // namespace benchsupport
