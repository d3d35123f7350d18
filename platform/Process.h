#pragma once
// Starting other programs. Commands never pass through a shell: a command line is split into
// program and arguments, and a file name handed on is one argument of its own.
#include <QString>
#include <QStringList>

#include <string>

namespace qor {

struct ProcessResult {
  bool started = false;  // false: the program could not be started
  int exitCode = 0;      // valid when started; -1 when the program crashed
  QString error;         // why it could not be started
  // The wait was given up while the program still ran (leaveProgramsRunning, or the event
  // loops were ended): it goes on to its own end, and exitCode says nothing.
  bool left = false;
};

// Splits a command line at blanks, without running a shell: double quotes group words and
// three double quotes stand for one; nothing else (', \, $) is special.
QStringList splitCommandLine(const QString& commandLine);

// Starts program with args and waits for its end while pending events are handled, so the
// windows repaint and menus answer. The wait never ends the program: when the wait is given up,
// the program goes on by itself. workDir empty: the current directory. workDir has no
// default: a call with two arguments would be ambiguous with the command-line form below, so
// two arguments always mean a command line; pass {} to start a program in the current directory.
ProcessResult startAndWait(const QString& program, const QStringList& args,
                           const QString& workDir);
// The same for a command line split with splitCommandLine, extra arguments appended.
ProcessResult startAndWait(const QString& commandLine, const QStringList& extraArgs = {});

// Whether a startAndWait is waiting for its program.
bool waitingForProgram();
// Gives up every wait under way: each startAndWait returns with `left` once the events being
// handled have been, and its program goes on to its own end.
void leaveProgramsRunning();

// Starts without waiting; false when the program could not be started.
bool startDetached(const QString& program, const QStringList& args, const QString& workDir);
bool startDetached(const QString& commandLine, const QStringList& extraArgs = {});

// The number the platform gives a failed start of a program (as errno does): ENOENT when it
// does not exist (an empty command too), EACCES when it is no executable file, ENOEXEC when it
// is one that could not be run.
int StartFailureCode(const std::string& program);

} // namespace qor
