#pragma once
// The main window of the workbench: an MDI frame with the program's menus, the recent-file
// list, and the commands that the document windows are opened, saved and dispatched by.
#include "workbench/DocForm.h"
#include "workbench/Shared.h"
#include "workbench/logic/SetupSettings.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;

namespace qor {
class TAboutBox;
class TAddHelpDlg;
class TAlterValuesDlg;
class TCompiling;
class TEditForm;
class THelpDlg;
class TIndexDlg;
class TInsertRunsDlg;
class TModPlot;
class TNewTableDlg;
class TPlotSetup;
class TPrintDlg;
class TSetupDlg;
class TTableForm;

class TQORHUBFORM : public QMainWindow, public TMainWindowSeam {
  Q_OBJECT
public:
  // paths: the paths the program was started by.
  explicit TQORHUBFORM(const TStartPaths& paths);
  ~TQORHUBFORM() override;

  // The creation step: settings, caption and menus of the mode, recent-file list, menu state,
  // project index. False when the program must end (the settings file is missing).
  bool FormCreate();

  // TMainWindowSeam
  const TStartPaths& StartPaths() const override { return startPaths_; }
  TDocForm* ActiveDocument() const override { return ActiveChild.data(); }
  void DocumentActivated(TDocForm* window) override { ActiveChild = window; }
  TDocForm* LastDeckEditor() const override { return LastQorpadForm.data(); }
  std::string VersionText() const override;
  void UpdateMenu() override;
  bool SaveWindowAs(TDocForm* window) override;
  void AddDocument(TDocForm* window) override;
  bool ReleaseDocument(TDocForm* window, TRelease how = TRelease::AfterCloseQuestion) override;
  std::vector<TDocForm*> DocWindows() const override;
  bool ConvertDeckEditorUnits(int oldSystem, int newSystem) override;
  void ModifyPlot(TDocForm* plot) override;

  QMdiArea* mdiArea() const { return MdiArea; }

  // An item of the menus by its name; null when the mode has removed it.
  QAction* Item(const char* name) const;
  QMenu* Menu(const char* name) const;

  // The recent-file entries of the File menu, rebuilt from FRecentFiles.
  void FixFileNameList();
  // A recent-file entry; tag is the index of its path in FRecentFiles.
  void OpenFileItem(int tag);
  void FindIndexFile();

  void Exit1Click();
  void New1Click();
  void PrintSetup1Click();
  void Print1Click();
  void Tile1Click();
  void Cascade1Click();
  void AboutQORHUB1Click();
  void Setup1Click();
  void Utilities1Click();
  void Plot1Click();
  void SIUnitsClick();
  void EngUnitsClick();
  void QORHUBIndex1Click();
  void TypesIndex1Click();
  void QORSIMIndex2Click();
  void QORSIMErrorMessages1Click();

  // Opening files and the companion files of the input.
  void DisposeQORSIMWindows(int kind);
  // The diagram is shown, the listing, output, table and result files of the input are
  // looked up and entered in the menus.
  void LookUpCompanions(const std::string& name);
  void GetLSTFile(const std::string& name, bool show);
  // The listing or result file itself, after the windows of its kind are freed: shown when
  // asked, and entered in the menus when it exists.
  void ShowListing(const std::string& listing, bool show);
  void ShowResultFile(const std::string& result, bool show);
  void GetOUTFile(const std::string& name, bool show);
  void GetPLTFile(const std::string& name, bool show);
  void GetTBLFile(const std::string& name, bool show);
  // Opens this table file in a new table window in place of the table open before; nothing
  // changes when the file cannot be read.
  void OpenTableFile(const std::string& path);
  void GetDGMFile(const std::string& name);
  // Shows this picture in a new diagram window in place of the diagram open before; nothing
  // changes when the picture cannot be shown, and the message says why.
  void OpenDiagramFile(const std::string& picture);
  void OpenOutFile(QAction* item);
  void Open1Click();
  // Opens a file by its kind; the windows it frees are freed without a question of their own.
  void ReadaFile(const std::string& name);
  // Asks the close questions of the windows that opening the file frees, then opens it;
  // false when a question was cancelled (nothing is opened then).
  bool OpenFile(const std::string& name) override;
  void EditQORPADfile1Click();
  // QORPAD > Make QORPAD file: the generator dialog on the active deck text window's file as
  // it was last saved.
  void MakeQORPADfile1Click();
  void Input1Click();
  void Listing1Click();
  void Table1Click();
  void Diagram1Click();

  // Saving and the Edit commands.
  void Save1Click();
  void Saveas1Click();
  void Cut1Click();
  void Copy1Click();
  void Paste1Click();
  void Clear1Click();
  void Find1Click();
  void Replace1Click();
  void SearchAgain1Click();

  // Simulation runs.
  void Calculate1Click();
  void RunTable1Click();

  // The Parametrics menu: a new table from the active deck's constants, and the dialogs that
  // fill, reshape and change the columns of the current table.
  void NewTable1Click();
  void AlterTable1Click();
  void InsertDeleteRuns1Click();
  void InsertDeleteVars1Click();

  // The Plot menu: a plot of the current result file, more of its columns on the last plot
  // window, and the modify plot dialog on the active plot window.
  void NewPlot1Click();
  void OverlayPlot1Click();
  void ModifyPlot1Click();

  // The outside tools and commands, started without waiting.
  void PLANIX1Click();
  void MURAXO1Click();
  void ZEV1Click();
  void TIDEX1Click();
  void GRIDDER1Click();
  void CompileModule1Click();
  void RebuildQORSIM1Click();
  void ExecuteCommand1Click();

  // The settings of the run, read from QORHUB.DFT by FormCreate.
  TSetupSettings Settings;
  // The document window activated last, and the deck editor window opened last; null once
  // freed.
  QPointer<TDocForm> ActiveChild;
  QPointer<TDocForm> LastQorpadForm;
  bool FFindActive = false;
  bool FReplaceActive = false;
  std::vector<std::string> FRecentFiles; // full paths, oldest first
  std::string FPlotFileName;             // the result file of the current input, or empty
  std::string FInputFileName;            // the current input, or empty
  // The table window the Parametrics commands work on, handed to the table dialogs when they
  // are shown; null when there is none.
  QPointer<TTableForm> CurrentTable;
  QAction* FAboutItem = nullptr;         // made in editor mode
  QAction* FSIUnitsItem = nullptr;
  QAction* FEnglishUnitsItem = nullptr;
  QAction* FUserCommandItem = nullptr;
  // The dialogs made once at start-up (CreateStartupDialogs), in their order of creation:
  // children of this window, they live as long as it does and keep their state between uses.
  TSetupDlg* SetupDlg = nullptr;
  TAlterValuesDlg* AlterValuesDlg = nullptr;
  TPlotSetup* PlotSetup = nullptr;
  TModPlot* ModPlot = nullptr;
  TInsertRunsDlg* InsertRunsDlg = nullptr;
  TNewTableDlg* NewTableDlg = nullptr;
  TAboutBox* AboutBox = nullptr;
  TPrintDlg* PrintDlg = nullptr;
  TCompiling* Compiling = nullptr; // the progress window
  THelpDlg* HelpDlg = nullptr;     // field help
  TAddHelpDlg* AddHelpDlg = nullptr; // entry help
  TIndexDlg* IndexDlg = nullptr;
  bool FIndexFound = false;
  bool FFirstOpen = false;
  std::string FIndexFileName; // bare name of the project index in the home directory

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildMenus();
  void ReduceMenusForEditorMode();
  void FillWindowList();
  void ShowUnitChecks();
  // Asks the close question of every window of these kinds not asked yet in this command;
  // false at the first Cancel.
  bool AskCloseQuestions(const std::vector<int>& kinds);
  // AddDocument, and the window shown.
  void AddDocWindow(TDocForm* window);
  // The one way a document window opens on a file: the window reads it (read is its reading
  // operation, which shows its own message when it cannot), and only a window that read it
  // joins the MDI area and shows; one that did not is freed without ever having joined.
  // replaces: the kind of window that the new one takes the place of, freed only once the new
  // one has read its file, so that a file that cannot be read changes no window; one of them
  // that refuses to close stays, and the new one is freed. Null when the window was freed.
  template <class Window>
  Window* OpenDocument(std::unique_ptr<Window> window, bool (Window::*read)(const std::string&),
                       const std::string& fileName, int replaces = 0);
  TEditForm* OpenTextWindow(const std::string& name);
  // A read-only viewer of this kind (TagListing or TagOutput) on a file, under this caption.
  void OpenViewer(int kind, const std::string& path, const std::string& caption);
  // A deck editor window on an annotated deck, the one kind that reads its file in the MDI area;
  // one that could not read it is released without a question.
  void OpenQorpadForm(const std::string& name);
  // A Windows-menu item of a companion kind: the first window of the kind comes to the front;
  // without one, the input's companion file of the kind is opened. Then the menus.
  void BringForwardOrOpen(int kind, const std::function<void()>& openCompanion);
  // The runner's path in QorsimDir, after the directory choice when it is missing there;
  // false when that choice was cancelled.
  bool FindRunner(std::string& runner);
  // SaveWindowAs with how it ended: a cancelled dialog is Declined.
  TSaveOutcome SaveUnnamed(TDocForm* window);
  void StartTool(const char* item);
  void ResetItem(const char* name, const char* caption);
  void SetItem(const char* name, const std::string& caption);

  // The Open and Save dialogs keep their file name, filter and index between uses.
  std::string openFileName_ = "*.DCK";
  std::string openDefaultExt_ = "DCK";
  QString openFilter_ =
      "QORSIM files|*.DCK|QORPAD files|*.QPD|PLANIX files|*.DEK|Index files|*.IDX|"
      "FORTRAN files|*.FOR|QORHUB Plot files|*.HPL|Diagram Bitmap files|*.BMP|"
      "Diagram Meta files|*.WMF|QORHUB table files|*.TBL|All files|*.*";
  int openFilterIndex_ = 1;
  std::string saveDefaultExt_ = "dck";
  // Windows whose close question the running command has asked already.
  std::vector<QPointer<TDocForm>> answered_;
  // Runners being waited for. While one runs, a further runner is only started: it refuses to
  // run beside the first and says so itself, and a wait for it inside the first one's wait
  // would hold back the first run's steps until the second had ended.
  int runnerWaits_ = 0;
  const TStartPaths startPaths_;

  QMdiArea* MdiArea;
  QMenu* FileMenu = nullptr;
  QMenu* WindowsMenu = nullptr;
  std::vector<QAction*> windowListItems_; // the open windows listed in the Windows menu
};

// Starts a program with its arguments and returns once it has ended; the windows repaint and
// the menus answer meanwhile. A failure to start is reported, and the caller goes on. workDir
// empty: the current directory. False when the workbench is ending and left the program
// running by itself: the caller then starts nothing further.
bool RunAndWait(const std::string& program, const std::vector<std::string>& args,
                const std::string& workDir = {});
// The same for a command line of the settings or of a deck, split into program and arguments.
bool RunCommandAndWait(const std::string& commandLine);

// The file of a text window (its name decides some menu states); empty for other windows.
std::string TextFileNameOf(TDocForm* window);

// The start-up of the program up to its event loop, from the paths it was started by: title,
// main window with its creation step, the start-up dialogs, the about box, and in editor mode
// the first Open. Returns the main window, or null when the program must end at once with
// exitCode.
std::unique_ptr<TQORHUBFORM> StartQORHUB(const TStartPaths& paths, int& exitCode);
// The dialogs made once at start-up, in their order of creation, owned by the main window.
void CreateStartupDialogs(TQORHUBFORM& form);

// The absolute path the program was started by: argv[0] made absolute without resolving
// links (a name without "/" is looked up in PATH).
std::string AbsoluteExePath(const char* argv0);

} // namespace qor
