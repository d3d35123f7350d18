#include "platform/Process.h"

#include "platform/Latin1.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>

namespace qor {

namespace {

const QString kEmptyCommand = QStringLiteral("The command is empty.");

} // namespace

QStringList splitCommandLine(const QString& commandLine) {
  return QProcess::splitCommand(commandLine);
}

ProcessResult startAndWait(const QString& program, const QStringList& args,
                           const QString& workDir) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(args);
  if (!workDir.isEmpty())
    process.setWorkingDirectory(workDir);
  // The child writes to our terminal and reads nothing: unread pipes would fill and stall it.
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setStandardInputFile(QProcess::nullDevice());

  // A local loop, so the windows keep repainting and the menus keep answering meanwhile.
  // A failed start may be reported inside start(), before the loop could be quit.
  QEventLoop loop;
  bool ended = false;
  const auto end = [&] { ended = true; loop.quit(); };
  QObject::connect(&process, &QProcess::finished, &loop, end);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart)
      end();
  });
  process.start();
  if (!ended)
    loop.exec();

  ProcessResult result;
  if (process.error() == QProcess::FailedToStart) {
    result.error = process.errorString();
    return result;
  }
  result.started = true;
  // A crash has no exit code of its own; -1 can be no exit status of a program, so callers
  // that treat nonzero as failure see the crash as one and it stays distinguishable.
  if (process.exitStatus() == QProcess::CrashExit) {
    result.exitCode = -1;
    result.error = process.errorString();
  } else {
    result.exitCode = process.exitCode();
  }
  return result;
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
