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

const char* const kDeckFilter =
    "Standard File (*.DCK)|*.DCK|QORPAD File (*.QPD)|*.QPD|PLANIX File (*.DEK)|*.DEK|"
    "All files (*.*)|*.*";

void plainError(const QString& text) { tell(MsgType::Plain, text, "Error"); }

void RunProgressForm() {
  Prog32 = new TProg32;
  Prog32->show();
  Prog32->raise();
  Prog32->activateWindow();
  Prog32->StartRun();
}

} // namespace

void SetUpApplication() {
  QApplication::setApplicationName(kRunnerName);
  QApplication::setWindowIcon(ProgramIcon(kRunnerName));
}

bool Initialize(const QString& exePath, const QStringList& args) {
  const TResult<LockHolder> lock = AcquireInstanceLock();
  if (!lock) {
    // Without the lock a second runner could not be told apart, so none runs.
    tell(MsgType::Error,
         "The lock that allows only one QORSIM application cannot be made: " +
             pathToQ(lock.Error()) + ".",
         "ERROR");
    ExitRunner(1);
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
    ExitRunner(1);
    return false;
  }
  const std::optional<QString> home = HomeDirOf(exePath);
  if (!home) {
    plainError("Did not find default directory.");
    ExitRunner(1);
    return false;
  }
  FHomeDir = *home;
  switch (BindKernel(FHomeDir)) {
  case BindResult::Bound: break;
  case BindResult::NoLibrary:
    plainError(QString("Did not find ") + kKernelFileName + ".");
    ExitRunner(1);
    return false;
  case BindResult::NoEntry:
    plainError("Did not find QORSIM.");
    ExitRunner(1);
    return false;
  }

  auto backdrop = std::make_unique<TBackdrop>();
  backdrop->show();
  Interactive = true;
  const QString deckArg = args.value(0);
  if (!deckArg.isEmpty()) {
    DeckPath = deckArg;
    if (IsUnattendedOption(args.value(1))) Interactive = false;
  } else {
    FileDialogRequest request;
    request.fileName = "*.DCK";
    request.filter = kDeckFilter;
    const FileDialogResult chosen = fileDialog(request);
    if (!chosen.accepted) {
      ExitRunner(0);
      return false;
    }
    DeckPath = chosen.fileName;
  }

  if (!SetDeckName(pathFromQ(DeckPath))) {
    plainError("The deck path " + DeckPath + " is longer than " + QString::number(kDeckNameMax) +
               " characters, so the kernel cannot be given it.");
    ExitRunner(1);
    return false;
  }
  KernelInit();
  if (!CheckKernelError(InitError)) return false;
  if (!RunParamsFault.empty()) {
    ReportRunParamsFault(RunParamsFault);
    return false;
  }
  return true;
}

bool EnterDeckDirectory() {
  const QString dir = DeckDirectoryOf(DeckPath);
  if (dir.isEmpty() || QDir::setCurrent(dir)) return true;
  plainError("Could not make the deck's directory " + dir +
             " current, so the run would not find its files.");
  ExitRunner(1);
  return false;
}

void RunDeck() {
  if (OnlinePlot)
    RunLivePlot();
  else
    RunProgressForm();
}

int RunnerStart(const QString& exePath, const QStringList& args) {
  if (Initialize(exePath, args) && EnterDeckDirectory()) RunDeck();
  return RunnerExitCode().value_or(kKeepRunning);
}

} // namespace qor
