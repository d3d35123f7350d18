// Simulation runs from the workbench: Calculate on the current deck and the runs of a table,
// each started as a child process of the runner and waited for with the windows kept alive.
#include "qorhub/Qorhub.h"

#include "deck_editor/Qorpad.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/Process.h"
#include "workbench/Compilin.h"
#include "workbench/DocForm.h"
#include "workbench/EditorU.h"
#include "workbench/logic/QorhubRules.h"
#include "workbench/Setup.h"
#include "workbench/Utilu.h"
#include "platform/text/TextFile.h"
#include "plots_tables/Table.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>

namespace qor {

namespace {

QStringList toArgs(const std::vector<std::string>& args) {
  QStringList out;
  for (const std::string& a : args) out << pathToQ(a);
  return out;
}

// How a start of the runner ended for the workbench.
enum class TRunnerEnd {
  Ended,   // waited for (or it could not be started)
  Started, // only started, as another run is under way
  Left,    // left running by itself: the workbench is ending
};

// Starts the runner on a deck (none: the runner asks for one), with "/N" for an unattended run;
// runnerWaits counts the runners being waited for.
TRunnerEnd RunRunner(const std::string& runner, const std::string& deck, bool unattended,
                     int& runnerWaits) {
  const TRunnerDeck given = RunnerDeckArgument(deck);
  std::vector<std::string> args;
  if (!deck.empty()) args.push_back(given.Argument);
  if (unattended) args.push_back("/N");
  if (runnerWaits == 0) {
    ++runnerWaits;
    const bool ended = RunAndWait(runner, args, given.WorkingDir);
    --runnerWaits;
    return ended ? TRunnerEnd::Ended : TRunnerEnd::Left;
  }
  if (!startDetached(pathToQ(runner), toArgs(args), pathToQ(given.WorkingDir)))
    MsgBox(RunFailureText(runner, StartFailureCode(runner)), 0, true);
  return TRunnerEnd::Started;
}

} // namespace

bool RunAndWait(const std::string& program, const std::vector<std::string>& args,
                const std::string& workDir) {
  const ProcessResult result = startAndWait(pathToQ(program), toArgs(args), pathToQ(workDir));
  if (!result.started) MsgBox(RunFailureText(program, StartFailureCode(program)), 0, true);
  return !result.left;
}

bool RunCommandAndWait(const std::string& commandLine) {
  QStringList parts = splitCommandLine(pathToQ(commandLine));
  const std::string program = parts.isEmpty() ? std::string() : pathFromQ(parts.takeFirst());
  std::vector<std::string> args;
  for (const QString& p : parts) args.push_back(pathFromQ(p));
  return RunAndWait(program, args);
}

bool TQORHUBFORM::FindRunner(std::string& runner) {
  runner = RunnerPathIn(Settings.QorsimDir);
  if (FileReadable(runner)) return true;
  QString chosen;
  if (!ui().selectDirectory("Directory of QORSIM32", QString(), chosen)) return false;
  Settings.QorsimDir = pathFromQ(chosen);
  runner = RunnerPathIn(Settings.QorsimDir);
  return true;
}

void TQORHUBFORM::Calculate1Click() {
  TDocForm* active = MdiArea->subWindowList().isEmpty() ? nullptr : ActiveChild.data();
  const int kind = active ? active->Tag : 0;
  auto* edit = qobject_cast<TEditForm*>(active);
  auto* qorpad = qobject_cast<TQORPADForm*>(active);
  std::string deck;
  bool modified = false;
  if ((kind == TagDeckText || kind == TagQorpadText) && edit) {
    deck = edit->FileName;
    modified = edit->Modified();
  } else if (qorpad) {
    deck = qorpad->FileName;
    modified = qorpad->DCKChanged();
  }
  // The window may be freed while the runner runs.
  const QPointer<TQORPADForm> window = qorpad;

  if (modified &&
      MsgBox("Do you wish to save file " + deck + " before calling QORSIM?", 5, true) ==
          mrYes) {
    // A deck that could not be written is not run in its old state behind the user's back.
    const bool saved = edit ? edit->Save() : qorpad->WriteDeck(deck);
    if (!saved) {
      UpdateMenu();
      return;
    }
  }
  // The run frees every plot window afterwards; each is asked first, and one Cancel keeps
  // them all and ends the command before anything has run.
  std::vector<QPointer<TDocForm>> answered;
  for (TDocForm* doc : DocWindows()) {
    if (doc->Tag != TagPlot) continue;
    if (!doc->FormCloseQuery()) {
      UpdateMenu();
      return;
    }
    answered.emplace_back(doc);
  }

  const QString remembered = QDir::currentPath();
  Settings.UseHomeDirForMissingQorsimDir(startPaths_.HomeDir);
  if (window) {
    const std::string before = window->BeforeCommand;
    // The workbench is ending: nothing further is started, and nothing is looked up.
    if (before.size() > 4 && !RunCommandAndWait(before)) return;
  }
  std::string runner;
  if (!FindRunner(runner)) return;
  const TRunnerEnd end = RunRunner(runner, deck, false, runnerWaits_);
  if (end == TRunnerEnd::Left) return;
  if (end == TRunnerEnd::Ended) {
    // The plot windows answered above are not asked again when the lookups free them.
    const auto outer = answered_;
    answered_.insert(answered_.end(), answered.begin(), answered.end());
    GetLSTFile(deck, false);
    GetOUTFile(deck, false);
    GetPLTFile(deck, false);
    answered_ = outer;
    if (window) {
      const std::string after = window->AfterCommand;
      if (after.size() > 4) RunCommandAndWait(after);
    }
  }
  UpdateMenu();
  QDir::setCurrent(remembered);
}

void TQORHUBFORM::RunTable1Click() {
  // The table window may be closed while its runs go on.
  const QPointer<TTableForm> table = CurrentTable;
  if (!table || !table->WriteTableDeck()) {
    UpdateMenu();
    return;
  }
  // Only the decks this command wrote are run and deleted: the table's name slots may hold any
  // file (a table file from elsewhere, runs inserted since), and the table stays editable
  // while the runs go on.
  const std::vector<std::string> decks = table->WrittenRunDecks();

  const QString remembered = QDir::currentPath();
  Settings.UseHomeDirForMissingQorsimDir(startPaths_.HomeDir);
  std::string runner;
  if (!FindRunner(runner)) return;
  if (Compiling) {
    Compiling->show();
    Compiling->move(Compiling->x(), 120);
  }
  TRunnerEnd end = TRunnerEnd::Ended;
  std::size_t r = 0;
  // Closing the table stops its runs.
  for (; end == TRunnerEnd::Ended && table && r < decks.size(); ++r) {
    if (Compiling) Compiling->Update(-static_cast<int>(r + 1));
    end = RunRunner(runner, decks[r], true, runnerWaits_);
  }
  if (Compiling) Compiling->hide();
  // A runner that was only started may still read its deck; the decks then stay. A runner left
  // running keeps its own deck, and the decks after it are never run.
  if (end != TRunnerEnd::Started)
    for (std::size_t d = 0; d < decks.size(); ++d)
      if (end == TRunnerEnd::Ended || d != r - 1) QFile::remove(pathToQ(decks[d]));
  if (end == TRunnerEnd::Left) return;
  UpdateMenu();
  QDir::setCurrent(remembered);
}

} // namespace qor
