/*
 * Runs the runner's start-up in a fixed order. Initialize takes the per-user lock, finds the home
 * directory, binds the kernel, gets the deck path from the first argument or a dialog, gives the
 * path to the kernel and makes the initialise call. EnterDeckDirectory makes the deck's directory
 * current, and RunDeck opens the live plot or the progress form. Initialize and EnterDeckDirectory
 * return false once the runner has ended, so the steps after them never run.
 */
#include "runner/Qor32Start.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/ProgramIcon.h"
#include "runner/Backdrop.h"
#include "runner/logic/InstanceLock.h"
#include "runner/logic/Prog32U.h"
#include "runner/Prog32UErrors.h"
#include "runner/Prog32UForm.h"
#include "runner/Qor32.h"

#include <QApplication>
#include <QDir>

#include <memory>
#include <string>

namespace qor {

namespace {

// Description and pattern alternate, separated by '|': one pair for each deck format, then all
// files.
const char* const kDeckFilter =
    "Standard File (*.DCK)|*.DCK|QORPAD File (*.QPD)|*.QPD|PLANIX File (*.DEK)|*.DEK|"
    "All files (*.*)|*.*";

void plainError(const QString& text) { tell(MsgType::Plain, text, "Error"); }

void RunProgressForm(TProg32& form) {
  form.show();
  form.raise();
  form.activateWindow();
  form.StartRun();
}

} // namespace

void SetUpApplication() {
  QApplication::setApplicationName(kRunnerName);
  QApplication::setWindowIcon(ProgramIcon(kRunnerName));
}

TRunnerStart::TRunnerStart(ExitMode exitMode) : Runner(exitMode) {}

// Here, where the windows' classes are known.
TRunnerStart::~TRunnerStart() = default;

bool TRunnerStart::Initialize(const QString& exePath, const QStringList& args) {
  const TResult<LockHolder> lock = AcquireInstanceLock();
  if (!lock) {
    // Without the lock a second runner could not be told apart, so none runs.
    tell(MsgType::Error,
         "The lock that allows only one QORSIM application cannot be made: " +
             pathToQ(lock.Error()) + ".",
         "ERROR");
    Runner.ExitRunner(1);
    return false;
  }
  if (*lock == LockHolder::AnotherRunner) {
    // The running runner's progress form stays on top; this box comes in front of it, or the
    // runner would wait unseen behind it for its OK.
    MessagePrompt onlyOne;
    onlyOne.type = MsgType::Error;
    onlyOne.caption = "ERROR";
    onlyOne.text = "Only one QORSIM application is allowed.";
    onlyOne.onTop = true;
    ui().message(onlyOne);
    Runner.ExitRunner(1);
    return false;
  }
  // BindKernel looks for the kernel library in this directory, so it is needed before the kernel
  // can be bound.
  const std::optional<QString> home = HomeDirOf(exePath);
  if (!home) {
    plainError("Did not find default directory.");
    Runner.ExitRunner(1);
    return false;
  }
  FHomeDir = *home;
  // Each BindResult case either breaks or returns, so past the switch the kernel is bound.
  switch (Runner.BindKernel(FHomeDir)) {
  case BindResult::Bound: break;
  case BindResult::NoLibrary:
    plainError(QString("Did not find ") + kKernelFileName + ".");
    Runner.ExitRunner(1);
    return false;
  case BindResult::NoEntry:
    plainError("Did not find QORSIM.");
    Runner.ExitRunner(1);
    return false;
  }

  auto backdrop = std::make_unique<TBackdrop>();
  backdrop->show();
  // args.value gives an empty string when the argument is missing, so a missing deck leads to the
  // dialog; the second argument is read only when a deck is given.
  const QString deckArg = args.value(0);
  if (!deckArg.isEmpty()) {
    DeckPath = deckArg;
    if (IsUnattendedOption(args.value(1))) Runner.Interactive = false;
  } else {
    FileDialogRequest request;
    request.fileName = "*.DCK";
    request.filter = kDeckFilter;
    const FileDialogResult chosen = fileDialog(request);
    // Cancelling the dialog ends the runner with code 0, not as an error.
    if (!chosen.accepted) {
      Runner.ExitRunner(0);
      return false;
    }
    DeckPath = chosen.fileName;
  }

  if (!Runner.SetDeckName(pathFromQ(DeckPath))) {
    plainError("The deck path " + DeckPath + " is longer than " + QString::number(kDeckNameMax) +
               " characters, so the kernel cannot be given it.");
    Runner.ExitRunner(1);
    return false;
  }
  Runner.KernelInit();
  if (!CheckKernelError(Runner, Runner.InitError)) return false;
  if (!Runner.RunParamsFault.empty()) {
    ReportRunParamsFault(Runner, Runner.RunParamsFault);
    return false;
  }
  return true;
}

bool TRunnerStart::EnterDeckDirectory() {
  const QString dir = DeckDirectoryOf(DeckPath);
  // An empty directory leaves the current directory as it is and counts as success.
  if (dir.isEmpty() || QDir::setCurrent(dir)) return true;
  plainError("Could not make the deck's directory " + dir +
             " current, so the run would not find its files.");
  Runner.ExitRunner(1);
  return false;
}

void TRunnerStart::RunDeck() {
  if (Runner.OnlinePlot) {
    OnlineWindow = std::make_unique<TOnlineWindow>(Runner);
    RunLivePlot(*OnlineWindow);
  } else {
    Prog32 = std::make_unique<TProg32>(Runner);
    RunProgressForm(*Prog32);
  }
}

int TRunnerStart::RunnerStart(const QString& exePath, const QStringList& args) {
  if (Initialize(exePath, args) && EnterDeckDirectory()) RunDeck();
  // Returns the recorded code when the runner ended under RecordCode, else kKeepRunning for the
  // event loop.
  return Runner.ExitCode().value_or(kKeepRunning);
}

} // namespace qor
