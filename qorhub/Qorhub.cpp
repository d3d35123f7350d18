// The main window's creation, the program's start-up, the recent-file list and the plain
// window commands.
#include "qorhub/Qorhub.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/Process.h"
#include "platform/ProgramIcon.h"
#include "platform/WaitCursor.h"
#include "platform/text/TextFile.h"
#include "plots_tables/Alterval.h"
#include "plots_tables/Insertru.h"
#include "plots_tables/Modplotu.h"
#include "plots_tables/Newtable.h"
#include "plots_tables/Plotsetu.h"
#include "plots_tables/Table.h"
#include "workbench/About.h"
#include "workbench/Addhelp.h"
#include "workbench/Compilin.h"
#include "workbench/DocForm.h"
#include "workbench/Helpu.h"
#include "workbench/Indexu.h"
#include "workbench/PrintuDlg.h"
#include "workbench/logic/QorhubRules.h"
#include "workbench/Setup.h"
#include "workbench/Utilu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStandardPaths>

namespace qor {

namespace {
// The home directory as a directory to make current ("" stands for the root).
QString homeDirectory(const std::string& homeDir) {
  // An empty home directory becomes "/", so QDir::setCurrent always gets a path; any other path
  // goes through pathToQ unchanged in meaning.
  return homeDir.empty() ? QString("/") : pathToQ(homeDir);
}

// Asked by closeEvent as MsgBox kind 2 while a run is waited for; any answer other than mrOk
// cancels the close.
const char* const kLeaveRunQuestion =
    "QORSIM is still running. OK ends QORHUB and leaves the run going on by itself to its "
    "end: its results are not looked up, and the runs of a table that have not started are "
    "not started. Cancel keeps QORHUB waiting for the run.";
} // namespace

TQORHUBFORM::TQORHUBFORM(const TStartPaths& paths) : startPaths_(paths) {
  setObjectName("QORHUBFORM");
  MdiArea = new QMdiArea(this);
  MdiArea->setObjectName("MdiArea");
  setCentralWidget(MdiArea);
  // The menus are built here, before FormCreate, because in editor mode FormCreate only removes
  // items from the menus that already exist.
  BuildMenus();
}

TQORHUBFORM::~TQORHUBFORM() = default;

bool TQORHUBFORM::FormCreate() {
  // Only a Missing status ends start-up; any other status carries on with whatever ReadDFT left in
  // Settings.
  if (ReadDFT(startPaths_.HomeDir, Settings) == DftStatus::Missing) return false;
  if (startPaths_.EditorMode) {
    // This overrides the "QORHUB32" that StartQORHUB set before constructing the window.
    QApplication::setApplicationName("QORPAD");
    setWindowTitle("QORPAD");
    ReduceMenusForEditorMode();
  } else {
    setWindowTitle("QORHUB 32");
  }
  FRecentFiles.clear();
  const std::string list = startPaths_.HomeDir + "/QORHUB.FNL";
  // Without a readable list, FRecentFiles stays empty and FixFileNameList is not called; a failed
  // read still rebuilds the entries from the empty list.
  if (FileReadable(list)) {
    if (auto lines = ReadRecentFileList(list)) FRecentFiles = std::move(*lines);
    FixFileNameList();
  }
  FFindActive = FReplaceActive = false;
  CurrentTable = nullptr;
  FPlotFileName.clear();
  // UpdateMenu runs after CurrentTable and FPlotFileName are reset, so the menu states see no
  // table and no result file.
  UpdateMenu();
  FInputFileName.clear();
  FindIndexFile();
  return true;
}

void TQORHUBFORM::FindIndexFile() {
  FIndexFound = false;
  // The home directory is made current so that the relative QDir() below lists it; on failure
  // FIndexFound stays false.
  if (!QDir::setCurrent(homeDirectory(startPaths_.HomeDir))) {
    MsgBox("The directory " + startPaths_.HomeDir + " cannot be made current.", 0, true);
    return;
  }
  // Sorted by name, so that of several index files the same one is taken every time.
  const auto found = QDir().entryList({"*.IDX"}, QDir::Files, QDir::Name);
  // Each match overwrites the name, so the last in name order is kept: A.IDX and B.IDX give B.IDX.
  for (const QString& name : found) {
    FIndexFound = true;
    FIndexFileName = pathFromQ(name);
  }
}

void TQORHUBFORM::Exit1Click() {
  close();
  const std::string list = startPaths_.HomeDir + "/QORHUB.FNL";
  // The || skips writeTextLines when setCurrent fails, and the same message is shown in both
  // cases.
  if (!QDir::setCurrent(homeDirectory(startPaths_.HomeDir)) || !writeTextLines(list, FRecentFiles))
    MsgBox("The recent-file list " + list + " could not be written: " + WriteFailureReason() + ".",
           0, true);
}

void TQORHUBFORM::closeEvent(QCloseEvent* event) {
  // A run is never killed: while one is waited for, the workbench ends only by leaving it.
  const bool running = waitingForProgram();
  if (running && MsgBox(kLeaveRunQuestion, 2, false) != mrOk) {
    event->ignore();
    return;
  }
  // Close questions are asked in window-list order; at the first refusal the event is ignored, and
  // windows asked before it stay open.
  for (QMdiSubWindow* w : MdiArea->subWindowList()) {
    auto* doc = qobject_cast<TDocForm*>(w);
    if (doc && !doc->FormCloseQuery()) {
      event->ignore();
      return;
    }
  }
  event->accept();
  // The run is left only once the event is accepted, so a Cancel in a document's question keeps
  // the wait going.
  if (running) leaveProgramsRunning();
}

void TQORHUBFORM::Tile1Click() { MdiArea->tileSubWindows(); }

void TQORHUBFORM::Cascade1Click() { MdiArea->cascadeSubWindows(); }

void TQORHUBFORM::AboutQORHUB1Click() { AboutBox->Execute(); }

std::string TQORHUBFORM::VersionText() const {
  // AboutBox is null until CreateStartupDialogs runs, and the text is empty then.
  return AboutBox ? AboutBox->VersionText : std::string();
}

void TQORHUBFORM::Setup1Click() {
  SetupDlg->Execute();
  UpdateMenu();
}

void CreateStartupDialogs(TQORHUBFORM& form) {
  form.SetupDlg = new TSetupDlg(form, form.Settings, &form);
  form.AlterValuesDlg = new TAlterValuesDlg(&form);
  form.PlotSetup = new TPlotSetup(form, &form);
  form.ModPlot = new TModPlot(form, &form);
  form.InsertRunsDlg = new TInsertRunsDlg(&form);
  form.NewTableDlg = new TNewTableDlg(form, &form);
  form.AboutBox = new TAboutBox(form.StartPaths().EditorMode, &form);
  form.PrintDlg = new TPrintDlg(form, &form);
  form.Compiling = new TCompiling(&form);
  form.HelpDlg = new THelpDlg(form, &form);
  form.AddHelpDlg = new TAddHelpDlg(&form);
  // IndexDlg is handed *AddHelpDlg, so AddHelpDlg must be created before it.
  form.IndexDlg = new TIndexDlg(form, *form.AddHelpDlg, &form);
}

std::unique_ptr<TQORHUBFORM> StartQORHUB(const TStartPaths& paths, int& exitCode) {
  exitCode = 0;
  // Every window of the program, the document windows inside the main one too, shows it.
  QApplication::setWindowIcon(ProgramIcon(ProgramIconName(paths.EditorMode)));
  std::unique_ptr<TQORHUBFORM> form;
  {
    // The wait cursor lasts only within these braces, so it is gone before the window and the
    // about box show; it is also undone on the early return.
    const TWaitCursor wait;
    QApplication::setApplicationName("QORHUB32");
    form = std::make_unique<TQORHUBFORM>(paths);
    if (!form->FormCreate()) {
      exitCode = 1;
      // The returned null lets the unique_ptr destroy the half-made window.
      return nullptr;
    }
    CreateStartupDialogs(*form);
  }
  form->showMaximized();
  form->AboutBox->Execute();
  form->FFirstOpen = true;
  if (paths.EditorMode) form->Open1Click();
  return form;
}

std::string AbsoluteExePath(const char* argv0) {
  QString path = QFile::decodeName(argv0);
  // A path containing "/" is taken as given; a bare name is looked up in PATH, and if it is not
  // found there, Qt's own executable path is used.
  if (!path.contains('/')) {
    const QString found = QStandardPaths::findExecutable(path);
    path = found.isEmpty() ? QCoreApplication::applicationFilePath() : found;
  }
  // For example, "./bin/../qorhub" run from /home is made "/home/./bin/../qorhub" and then cleaned
  // to "/home/qorhub"; links are not resolved.
  return pathFromQ(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

} // namespace qor
