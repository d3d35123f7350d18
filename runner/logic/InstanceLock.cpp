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

TResult<std::string> InstanceLockDirectory() {
  using TDirectory = TResult<std::string>;
  std::string runtimeProblem;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    runtimeProblem = privateDirectoryProblem(runtime);
    if (runtimeProblem.empty()) return std::string(runtime);
    runtimeProblem = "XDG_RUNTIME_DIR " + runtimeProblem + "; ";
  }
  // mkdir makes it with exactly these bits or fails, so a directory that was there before
  // (made by someone else, or a link) is judged by its checks.
  const std::string dir = temporaryDirectory() + "/qorsim32-" + IntToShortStr(::geteuid());
  if (::mkdir(dir.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
    const int error = errno;
    return TDirectory::Failure(runtimeProblem + dir + " cannot be made: " + systemError(error));
  }
  const std::string problem = privateDirectoryProblem(dir);
  if (!problem.empty()) return TDirectory::Failure(runtimeProblem + problem);
  return dir;
}

TResult<LockHolder> AcquireInstanceLock() {
  using TLock = TResult<LockHolder>;
  if (lockFd >= 0) return LockHolder::ThisProcess;
  const TResult<std::string> dir = InstanceLockDirectory();
  if (!dir) return TLock::Failure(dir.Error());
  const std::string path = *dir + "/" + kInstanceLockName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    const int error = errno;
    return TLock::Failure(path + " cannot be opened: " + systemError(error));
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return LockHolder::AnotherRunner;
    return TLock::Failure(path + " cannot be locked: " + systemError(error));
  }
  lockFd = fd;
  return LockHolder::ThisProcess;
}

void ReleaseInstanceLock() {
  if (lockFd < 0) return;
  ::close(lockFd);  // closing the only descriptor drops the flock
  lockFd = -1;
}

} // namespace qor
