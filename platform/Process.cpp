#include "platform/Process.h"

#include "platform/Latin1.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace qor {

namespace {

const QString kEmptyCommand = QStringLiteral("The command is empty.");
constexpr int kLookIntervalMs = 10;

// The loops of the waits under way, the innermost last.
std::vector<QEventLoop*> Waits;

QString errorText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

} // namespace

QStringList splitCommandLine(const QString& commandLine) {
  return QProcess::splitCommand(commandLine);
}

ProcessResult startAndWait(const QString& program, const QStringList& args,
                           const QString& workDir) {
  ProcessResult result;
  // Our own child rather than a QProcess: a QProcess that goes (with the wait, when the
  // workbench ends during a run) kills its program, and a run is never killed.
  const QString path = program.contains('/') ? program : QStandardPaths::findExecutable(program);
  if (path.isEmpty()) {
    result.error = errorText(ENOENT);
    return result;
  }
  std::vector<QByteArray> words{QFile::encodeName(path)};
  for (const QString& a : args) words.push_back(QFile::encodeName(a));
  std::vector<char*> argv;
  for (QByteArray& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  // The child writes to our terminal and reads nothing; it inherits no other descriptor of
  // ours, and none of our signal settings.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const QByteArray dir = QFile::encodeName(workDir);
  if (!workDir.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    result.error = errorText(failed);
    return result;
  }
  result.started = true;

  // A local loop, so the windows keep repainting and the menus keep answering meanwhile; the
  // child is looked at every few milliseconds.
  int status = 0;
  bool ended = false;
  const auto look = [&] {
    const pid_t got = waitpid(pid, &status, WNOHANG);
    // Reaped elsewhere (ECHILD): ended, with no status of its own.
    if (got == pid || (got < 0 && errno == ECHILD)) {
      ended = true;
      if (got != pid) status = -1;
    }
    return ended;
  };
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(kLookIntervalMs);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (look()) loop.quit();
  });
  poll.start();
  Waits.push_back(&loop);
  if (!look()) loop.exec();
  Waits.erase(std::find(Waits.begin(), Waits.end(), &loop));
  if (!ended && !look()) {
    result.left = true;
    return result;
  }
  // A crash has no exit code of its own; -1 can be no exit status of a program, so callers
  // that treat nonzero as failure see the crash as one and it stays distinguishable.
  if (status != -1 && WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else {
    result.exitCode = -1;
    result.error = status != -1 && WIFSIGNALED(status)
                       ? QStringLiteral("The program was ended by signal %1.").arg(WTERMSIG(status))
                       : QStringLiteral("The program's end could not be observed.");
  }
  return result;
}

bool waitingForProgram() { return !Waits.empty(); }

void leaveProgramsRunning() {
  for (QEventLoop* loop : Waits) loop->quit();
}

ProcessResult startAndWait(const QString& commandLine, const QStringList& extraArgs) {
  QStringList args = splitCommandLine(commandLine);
  if (args.isEmpty())
    return {false, 0, kEmptyCommand};
  const QString program = args.takeFirst();
  return startAndWait(program, args + extraArgs, QString());
}

bool startDetached(const QString& program, const QStringList& args, const QString& workDir) {
  return QProcess::startDetached(program, args, workDir);
}

bool startDetached(const QString& commandLine, const QStringList& extraArgs) {
  QStringList args = splitCommandLine(commandLine);
  if (args.isEmpty())
    return false;
  const QString program = args.takeFirst();
  return startDetached(program, args + extraArgs, QString());
}

int StartFailureCode(const std::string& program) {
  if (program.empty()) return ENOENT;
  const QString p = pathToQ(program);
  QString found = p;
  if (!p.contains('/')) found = QStandardPaths::findExecutable(p);
  const QFileInfo info(found);
  if (found.isEmpty() || !info.exists()) return ENOENT;
  if (!info.isFile() || !info.isExecutable()) return EACCES;
  return ENOEXEC;
}

} // namespace qor
