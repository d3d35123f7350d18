#pragma once
// The runner's start-up and first run, done while its main window is being created: the checks,
// the binding of the kernel, the deck from the command line or a dialog, the initialise call,
// the deck's directory, and the run under the live plot or the progress form.
#include "runner/logic/Qor32StartPaths.h"

#include <QString>
#include <QStringList>

namespace qor {

// The program's name: the application's title and the name of its icon.
inline constexpr const char* kRunnerName = "QORSIM32";

// RunnerStart's result when the runner stays in its event loop after the first run.
inline constexpr int kKeepRunning = -1;

inline QString FHomeDir;  // the directory of the runner's executable, no trailing "/"
inline QString DeckPath;  // the deck's path as given or chosen, for the rest of the run

// Start-up up to the initialise call and its check. False when the runner has ended.
bool Initialize(const QString& exePath, const QStringList& args);
// Makes the deck's directory current (after the initialise call). False when the runner ended.
bool EnterDeckDirectory();
// Runs the deck: the one place where the live plot or the progress form is chosen.
void RunDeck();

// The application's title, and its icon, which every window of the runner shows.
void SetUpApplication();

// The whole start-up and first run. args are the command-line arguments after the program.
// Returns kKeepRunning when the runner waits in its event loop; otherwise the runner has ended
// (the exit code is returned only under the tests' exit hook: normally it never returns then).
int RunnerStart(const QString& exePath, const QStringList& args);

} // namespace qor
