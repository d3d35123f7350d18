#pragma once
// The runner's start-up and first run, done while its main window is being created: the checks,
// the binding of the kernel, the deck from the command line or a dialog, the initialise call,
// the deck's directory, and the run under the live plot or the progress form.
#include "runner/logic/Prog32U.h"
#include "runner/logic/Qor32StartPaths.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qor {

class TOnlineWindow;
class TProg32;

// The program's name: the application's title and the name of its icon.
inline constexpr const char* kRunnerName = "QORSIM32";

// RunnerStart's result when the runner stays in its event loop after the first run.
inline constexpr int kKeepRunning = -1;

// The application's title, and its icon, which every window of the runner shows.
void SetUpApplication();

// The start-up, and the owner of what the runner holds for the rest of its process: the runner
// with its kernel and run state, and the window that runs the deck.
class TRunnerStart {
public:
  explicit TRunnerStart(ExitMode exitMode);
  ~TRunnerStart();
  TRunnerStart(const TRunnerStart&) = delete;
  TRunnerStart& operator=(const TRunnerStart&) = delete;

  // The whole start-up and first run. args are the command-line arguments after the program.
  // Returns kKeepRunning when the runner waits in its event loop; otherwise the runner has ended
  // (the exit code is returned only when the runner records its end: normally it never returns
  // then).
  int RunnerStart(const QString& exePath, const QStringList& args);

  TRunner Runner;   // before the windows, which use it until they go
  QString FHomeDir;  // the directory of the runner's executable, no trailing "/"
  QString DeckPath;  // the deck's path as given or chosen, for the rest of the run
  std::unique_ptr<TOnlineWindow> OnlineWindow;  // the plot window, when the deck asks for one
  std::unique_ptr<TProg32> Prog32;              // else the progress form

private:
  // Start-up up to the initialise call and its check. False when the runner has ended.
  bool Initialize(const QString& exePath, const QStringList& args);
  // Makes the deck's directory current (after the initialise call). False when the runner ended.
  bool EnterDeckDirectory();
  // Runs the deck: the one place where the live plot or the progress form is chosen.
  void RunDeck();
};

} // namespace qor
