#pragma once
// The runner's start-up and first run, done while its main window is being created: the checks,
// the binding of the kernel, the deck from the command line or a dialog, the initialise call,
// the deck's directory, and the run under the live plot or the progress form.
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// RunnerStart's result when the runner stays in its event loop after the first run.
inline constexpr int kKeepRunning = -1;

inline QString FHomeDir;  // the directory of the runner's executable, no trailing "/"
inline QString DeckPath;  // the deck's path as given or chosen, for the rest of the run

// The path the runner was started by: argv[0] made absolute without resolving links, so a link
// in another directory runs the kernel beside the link; the real executable when argv[0] holds
// no "/" (found through PATH).
QString RunnerPath(const char* argv0);
// The part of an executable path before its final "/QORSIM32" (letter case aside); none when
// the path does not end so.
std::optional<QString> HomeDirOf(const QString& exePath);
// Argument 2 asks for an unattended run when it holds "/N" anywhere, in either case.
bool IsUnattendedOption(const QString& argument);
// The directory part of a deck path, without the last "/"; "/" for a deck in the root; empty
// when the path has no directory part.
QString DeckDirectoryOf(const QString& deckPath);

// Start-up up to the initialise call and its check. False when the runner has ended.
bool Initialize(const QString& exePath, const QStringList& args);
// Makes the deck's directory current (after the initialise call). False when the runner ended.
bool EnterDeckDirectory();
// Runs the deck: the one place where the live plot or the progress form is chosen.
void RunDeck();

// The whole start-up and first run. args are the command-line arguments after the program.
// Returns kKeepRunning when the runner waits in its event loop; otherwise the runner has ended
// (the exit code is returned only under the tests' exit hook: normally it never returns then).
int RunnerStart(const QString& exePath, const QStringList& args);

} // namespace qor
