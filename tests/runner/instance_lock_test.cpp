// Where the runner's single-instance lock lives: in the user's own runtime directory, else in a
// private directory of the user's under the temporary directory, and never in a place that
// another user could have made first.
#include "RunnerTestSupport.h"

#include "runner/logic/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace qor;
using runnertest::EnvVar;

namespace {

mode_t modeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// True when another open file description cannot take the lock file's lock.
bool heldByThisProcess(const std::string& lockFile) {
  const int fd = ::open(lockFile.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return busy;
}

// The three outcomes of taking the lock as one text, so that a case names the one it expects.
std::string heldBy(const TResult<LockHolder>& lock) {
  if (!lock) return "failed: " + lock.Error();
  return *lock == LockHolder::ThisProcess ? "this process" : "another runner";
}

class InstanceLockTest : public ::testing::Test {
protected:
  void TearDown() override { ReleaseInstanceLock(); }
  std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
  std::string fallback() const { return path("tmp") + "/qorsim32-" + std::to_string(::geteuid()); }
  void makeDir(const char* name, mode_t mode) const {
    ASSERT_EQ(::mkdir(path(name).c_str(), mode), 0);
    ASSERT_EQ(::chmod(path(name).c_str(), mode), 0);  // whatever the umask
  }

  QTemporaryDir dir;
};

TEST_F(InstanceLockTest, TheRuntimeDirectoryHoldsTheLock) {
  makeDir("run", 0700);
  makeDir("tmp", 0777);
  EnvVar runtime("XDG_RUNTIME_DIR", path("run"));
  EnvVar tmp("TMPDIR", path("tmp"));
  const TResult<std::string> lockDir = InstanceLockDirectory();
  ASSERT_TRUE(lockDir) << lockDir.Error();
  EXPECT_EQ(*lockDir, path("run"));

  // Another user could put a lock file under the old, predictable name of the shared temporary
  // directory and hold it; that no longer blocks a run.
  const std::string planted = path("tmp") + "/QORSIM32-" + std::to_string(::geteuid()) + ".lock";
  const int other = ::open(planted.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(heldBy(AcquireInstanceLock()), "this process");
  EXPECT_TRUE(heldByThisProcess(path("run") + "/" + kInstanceLockName));
  EXPECT_EQ(modeOf(path("run") + "/" + kInstanceLockName) & 0777, 0600u);
  EXPECT_EQ(heldBy(AcquireInstanceLock()), "this process");  // held already
  ::close(other);

  ReleaseInstanceLock();
  EXPECT_FALSE(heldByThisProcess(path("run") + "/" + kInstanceLockName));
}

// Another runner's lock is an answer, not a failure to make one; once it is gone the lock is
// this process's.
TEST_F(InstanceLockTest, ALockHeldElsewhereIsAnotherRunners) {
  makeDir("run", 0700);
  EnvVar runtime("XDG_RUNTIME_DIR", path("run"));
  const std::string lockFile = path("run") + "/" + kInstanceLockName;
  const int other = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(heldBy(AcquireInstanceLock()), "another runner");
  ::close(other);
  EXPECT_EQ(heldBy(AcquireInstanceLock()), "this process");
  EXPECT_TRUE(heldByThisProcess(lockFile));
}

TEST_F(InstanceLockTest, WithoutAPrivateRuntimeDirectoryAPrivateOneIsMade) {
  makeDir("open", 0777);
  makeDir("tmp", 0777);
  ASSERT_TRUE(QFile::link(dir.filePath("open"), dir.filePath("link")));
  const std::optional<std::string> runtimes[] = {std::nullopt, "", "relative/dir", path("missing"),
                                                 path("open"), path("link")};
  EnvVar tmp("TMPDIR", path("tmp"));
  for (const auto& runtime : runtimes) {
    SCOPED_TRACE(runtime.value_or("(unset)"));
    EnvVar xdg("XDG_RUNTIME_DIR", runtime);
    const TResult<std::string> lockDir = InstanceLockDirectory();
    ASSERT_TRUE(lockDir) << lockDir.Error();
    EXPECT_EQ(*lockDir, fallback());
    EXPECT_EQ(modeOf(fallback()), S_IFDIR | 0700);
    EXPECT_EQ(heldBy(AcquireInstanceLock()), "this process");
    EXPECT_TRUE(heldByThisProcess(fallback() + "/" + kInstanceLockName));
    ReleaseInstanceLock();
  }
}

TEST_F(InstanceLockTest, APrivateDirectoryThatCannotBeHadIsReportedNotSkipped) {
  EnvVar xdg("XDG_RUNTIME_DIR", std::nullopt);
  struct Case {
    const char* what;
    void (*prepare)(const std::string& tmp, const std::string& fallback);
    const char* problem;
  };
  const Case cases[] = {
      {"made by someone else, open to all",
       [](const std::string&, const std::string& f) {
         ::mkdir(f.c_str(), 0700);
         ::chmod(f.c_str(), 0777);
       },
       " may be written by other users"},
      {"a link to a directory",
       [](const std::string& t, const std::string& f) {
         ::mkdir((t + "/elsewhere").c_str(), 0700);
         ::symlink((t + "/elsewhere").c_str(), f.c_str());
       },
       " is a symbolic link"},
      {"a file", [](const std::string&, const std::string& f) { QFile(QString::fromStdString(f)).open(QIODevice::WriteOnly); },
       " is not a directory"},
      {"no temporary directory", [](const std::string& t, const std::string&) { ::rmdir(t.c_str()); },
       " cannot be made: No such file or directory"},
      {"the lock file is a directory",
       [](const std::string&, const std::string& f) {
         ::mkdir(f.c_str(), 0700);
         ::mkdir((f + "/" + kInstanceLockName).c_str(), 0700);
       },
       " cannot be opened: Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir each;
    const std::string tmp = each.filePath("tmp").toStdString();
    ASSERT_EQ(::mkdir(tmp.c_str(), 0700), 0);
    const std::string f = tmp + "/qorsim32-" + std::to_string(::geteuid());
    c.prepare(tmp, f);
    EnvVar tmpdir("TMPDIR", tmp);
    const std::string problem = heldBy(AcquireInstanceLock());
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_EQ(problem.rfind("failed: " + f, 0), 0u) << problem;  // it names the directory
  }
}

TEST_F(InstanceLockTest, ADirectoryOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a directory to another user";
  EnvVar xdg("XDG_RUNTIME_DIR", std::nullopt);
  makeDir("tmp", 0777);
  EnvVar tmp("TMPDIR", path("tmp"));
  ASSERT_EQ(::mkdir(fallback().c_str(), 0700), 0);
  ASSERT_EQ(::chown(fallback().c_str(), 65534, 65534), 0);
  EXPECT_EQ(heldBy(AcquireInstanceLock()), "failed: " + fallback() + " belongs to another user");

  // A runtime directory of another user (left behind by su) is not taken either.
  EnvVar runtime("XDG_RUNTIME_DIR", fallback());
  EXPECT_EQ(heldBy(AcquireInstanceLock()), "failed: XDG_RUNTIME_DIR " + fallback() +
                                               " belongs to another user; " + fallback() +
                                               " belongs to another user");
}

} // namespace
