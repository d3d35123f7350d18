#pragma once
// The main window of the workbench: an MDI frame with the program's menus, the recent-file
// list, and the commands that the document windows are opened, saved and dispatched by.
#include "workbench/Shared.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;

class TQORHUBFORM : public QMainWindow, public TMainWindowSeam {
  Q_OBJECT
public:
  TQORHUBFORM();
  ~TQORHUBFORM() override;

  // The creation step: settings, caption and menus of the mode, recent-file list, menu state,
  // project index. False when the program must end (the settings file is missing).
  bool FormCreate();

  // TMainWindowSeam
  void UpdateMenu() override;
  bool SaveWindowAs(TDocForm* window) override;
  QMdiArea* mdiArea() override { return MdiArea; }

  // An item of the menus by its name; null when the mode has removed it.
  QAction* Item(const char* name) const;
  QMenu* Menu(const char* name) const;

  // The recent-file entries of the File menu, rebuilt from FRecentFiles.
  void FixFileNameList();
  // A recent-file entry; tag is the index of its path in FRecentFiles.
  void OpenFileItem(int tag);
  void FindIndexFile();

  void Exit1Click();
  void Tile1Click();
  void Cascade1Click();
  void AboutQORHUB1Click();
  void Setup1Click();
  void Utilities1Click();
  void Plot1Click();
  void SIUnitsClick();
  void EngUnitsClick();

  bool FFindActive = false;
  bool FReplaceActive = false;
  std::vector<std::string> FRecentFiles; // full paths, oldest first
  std::string FPlotFileName;             // the result file of the current input, or empty
  std::string FInputFileName;            // the current input, or empty
  QAction* FAboutItem = nullptr;         // made in editor mode
  QAction* FSIUnitsItem = nullptr;
  QAction* FEnglishUnitsItem = nullptr;
  QAction* FUserCommandItem = nullptr;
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

  QMdiArea* MdiArea;
  QMenu* FileMenu = nullptr;
  QMenu* WindowsMenu = nullptr;
  std::vector<QAction*> FWindowListItems; // the open windows listed in the Windows menu
};

// The file of a text window (its name decides some menu states); empty for other windows.
std::string TextFileNameOf(TDocForm* window);

// The start-up of the program up to its event loop: start paths and mode, title, main window
// with its creation step, the start-up dialogs, the about box, and in editor mode the first
// Open. Returns the main window, or null when the program must end at once with exitCode.
std::unique_ptr<TQORHUBFORM> StartQORHUB(const std::string& exeName, int& exitCode);
// The dialogs made once at start-up, in their order of creation, owned by the main window.
void CreateStartupDialogs(TQORHUBFORM& form);

// The absolute path the program was started by: argv[0] made absolute without resolving
// links (a name without "/" is looked up in PATH).
std::string AbsoluteExePath(const char* argv0);
