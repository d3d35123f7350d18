#include "runner/logic/InstanceLock.h"

#include "platform/text/ShortText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qor {

namespace {

int lockFd = -1;

std::string systemError(int error) { return std::strerror(error); }

// Why a directory is not one that only this user can write, or nothing when it is one.
std::string privateDirectoryProblem(const std::string& dir) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return dir + ": " + systemError(errno);
  if (S_ISLNK(st.st_mode)) return dir + " is a symbolic link";
  if (!S_ISDIR(st.st_mode)) return dir + " is not a directory";
  if (st.st_uid != ::geteuid()) return dir + " belongs to another user";
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return dir + " may be written by other users";
  return {};
}

std::string temporaryDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && tmp[0] == '/' ? std::string(tmp) : std::string("/tmp");
}

} // namespace

std::string InstanceLockDirectory(std::string& problem) {
  problem.clear();
  std::string runtimeProblem;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    runtimeProblem = privateDirectoryProblem(runtime);
    if (runtimeProblem.empty()) return runtime;
    runtimeProblem = "XDG_RUNTIME_DIR " + runtimeProblem + "; ";
  }
  // mkdir makes it with exactly these bits or fails, so a directory that was there before
  // (made by someone else, or a link) is judged by its checks.
  const std::string dir = temporaryDirectory() + "/qorsim32-" + IntToShortStr(::geteuid());
  if (::mkdir(dir.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
    problem = runtimeProblem + dir + " cannot be made: " + systemError(errno);
    return {};
  }
  problem = privateDirectoryProblem(dir);
  if (!problem.empty()) {
    problem = runtimeProblem + problem;
    return {};
  }
  return dir;
}

LockResult AcquireInstanceLock(std::string& problem) {
  problem.clear();
  if (lockFd >= 0) return LockResult::Acquired;
  const std::string dir = InstanceLockDirectory(problem);
  if (dir.empty()) return LockResult::Failed;
  const std::string path = dir + "/" + kInstanceLockName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    problem = path + " cannot be opened: " + systemError(errno);
    return LockResult::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return LockResult::Busy;
    problem = path + " cannot be locked: " + systemError(error);
    return LockResult::Failed;
  }
  lockFd = fd;
  return LockResult::Acquired;
}

void ReleaseInstanceLock() {
  if (lockFd < 0) return;
  ::close(lockFd);  // closing the only descriptor drops the flock
  lockFd = -1;
}

} // namespace qor
