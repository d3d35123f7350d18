#pragma once
// State shared by the workbench and the document windows of the other subsystems: the window
// kinds, the references to particular windows, and the seam through which document windows
// call back into the main window (which lives above them and implements it).
#include <QPointer>

#include <string>

class TDocForm;

// Window kinds: the Tag of every document window.
enum : int {
  TagDeckText = 1000,   // a ".DCK" deck as text (TEditForm)
  TagQorpadForm = 2000, // deck editor window
  TagQorpadText = 2100, // an annotated deck as plain text (TEditForm)
  TagListing = 3000,    // viewer on a listing or result file
  TagPlot = 4000,
  TagTable = 5000,
  TagOutput = 6000,     // viewer on an output file
  TagTextEditor = 7000, // any other text (TEditForm)
  TagDiagram = 8000,
};
// Tags of the controls inside a deck editor window.
enum : int { TagEditField = 21, TagChoiceField = 22 };

// The document window activated last; null once it is freed.
extern QPointer<TDocForm> ActiveChild;
// The one parametric table window, or null.
extern QPointer<TDocForm> CurrentTable;
// The deck editor window created last, or null once it is freed.
extern QPointer<TDocForm> LastQorpadForm;
// Runs and columns of the next table window.
extern int TableRuns;
extern int TableParams;
// 0, or 100 after a failed field check, a missing file while a deck editor form is built, or
// a type-information file that does not open.
extern int ErrorCode;

// The workbench's version, "1.80"; empty until the about box is first shown. The print job
// puts it into the first page header.
extern std::string VersionText;

// What document windows need of the main window.
class TMainWindowSeam {
public:
  virtual ~TMainWindowSeam() = default;
  virtual void UpdateMenu() = 0;
  // Save as of the main window, applied to the given window (the close question of an
  // unnamed text or plot window). Returns false when the user cancelled the dialog.
  virtual bool SaveWindowAs(TDocForm* window) = 0;
  // The MDI area in which document windows live.
  virtual class QMdiArea* mdiArea() = 0;
};

// The main window, once it exists (null in tests that run a document window alone).
extern TMainWindowSeam* QORHUBFORM;

// Fixed at start-up from the path the program was started by (SetStartPaths).
extern std::string ExeName;  // absolute path of the executable, links not resolved, real case
extern bool EditorMode;      // the upper-cased ExeName contains "QORPAD", directories included
extern std::string HomeDir;  // the directory of ExeName without its trailing "/" ("" for "/")
void SetStartPaths(const std::string& exeName);
