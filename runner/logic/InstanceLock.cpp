#include "runner/logic/InstanceLock.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qor {

namespace {
int lockFd = -1;
} // namespace

QString InstanceLockPath() {
  // One lock per user: a file of another user in a shared /tmp could not be opened.
  return QDir::tempPath() + "/QORSIM32-" + QString::number(::getuid()) + ".lock";
}

bool AcquireInstanceLock() {
  if (lockFd >= 0) return true;
  const QByteArray path = QFile::encodeName(InstanceLockPath());
  int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  lockFd = fd;
  return true;
}

void ReleaseInstanceLock() {
  if (lockFd < 0) return;
  ::close(lockFd);  // closing the only descriptor drops the flock
  lockFd = -1;
}

} // namespace qor
