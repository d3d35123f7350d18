#pragma once
// Rights that root would pass: a step run in a child process as the user nobody, who owns none
// of the test's files. Only root can become that user; a test run by anyone else is skipped.
#include <functional>
#include <string>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qortest {

constexpr uid_t kNobody = 65534;

inline bool CanActAsAnotherUser() { return ::geteuid() == 0; }

// The text the step gives, or what kept the child from giving it.
inline std::string AsAnotherUser(const std::function<std::string()>& step) {
  int out[2];
  if (::pipe(out) != 0) return "<no pipe>";
  const pid_t child = ::fork();
  if (child < 0) return "<no child>";
  if (child == 0) {
    ::close(out[0]);
    const bool dropped = ::setgroups(0, nullptr) == 0 &&
                         ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                         ::setresuid(kNobody, kNobody, kNobody) == 0;
    const std::string text = dropped ? step() : "<not another user>";
    const bool written = ::write(out[1], text.data(), text.size()) == ssize_t(text.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<child failed>" + text;
  return text;
}

} // namespace qortest
