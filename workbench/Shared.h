#pragma once
// What the workbench shares with the document windows of the other subsystems: the window kinds,
// the start paths, and the seam through which document windows and dialogs reach the main window
// (which lives above them and implements it) and what it holds.
#include "workbench/logic/StartPaths.h"
#include "workbench/logic/WindowKinds.h"

#include <string>
#include <vector>

namespace qor {

class TDocForm;

// How a document window is released: after its close question, or without one.
enum class TRelease { AfterCloseQuestion, WithoutQuestion };

// What document windows and the dialogs that make or free them need of the main window,
// which owns every document window: it alone adds a window to its MDI area and frees one.
class TMainWindowSeam {
public:
  virtual ~TMainWindowSeam() = default;
  // The paths the program was started by, fixed for the run.
  virtual const TStartPaths& StartPaths() const = 0;
  // The main window's ActiveChild: the document window activated last; null once it is freed.
  virtual TDocForm* ActiveDocument() const = 0;
  // A document window of the main window was activated: it becomes ActiveChild.
  virtual void DocumentActivated(TDocForm* window) = 0;
  // The main window's LastQorpadForm: the deck editor window opened last; null once it is freed.
  virtual TDocForm* LastDeckEditor() const = 0;
  // The workbench's version as the about box set it; empty until the box is first shown. The
  // print job puts it into the first page header.
  virtual std::string VersionText() const = 0;
  virtual void UpdateMenu() = 0;
  // Save as of the main window, applied to the given window (the close question of an
  // unnamed text or plot window). False when the user cancelled the dialog or the file could
  // not be written.
  virtual bool SaveWindowAs(TDocForm* window) = 0;
  // Takes a new document window into the MDI area; whoever made it shows it then. A window made
  // for a file joins only once it has read it; a deck editor, which reads its deck in the area,
  // joins first and shows itself once its form is built.
  virtual void AddDocument(TDocForm* window) = 0;
  // Frees a document window: its close question first unless told otherwise (or asked already
  // in the running command), then it leaves the MDI area at once and is deleted once control
  // returns to the event loop, so that a window may release itself from its own handlers.
  // False, and the window stays, when the question was answered with Cancel.
  virtual bool ReleaseDocument(TDocForm* window, TRelease how = TRelease::AfterCloseQuestion) = 0;
  // The document windows in the order of the MDI area's list.
  virtual std::vector<TDocForm*> DocWindows() const = 0;
  // Every deck editor window switches its number fields from one unit system to the other
  // (1 SI, 2 English) and is repainted. All or none: a value typed and not yet checked that
  // fails its check stops the switch of every window with its message. False then.
  virtual bool ConvertDeckEditorUnits(int oldSystem, int newSystem) = 0;
  // The modify plot dialog on this plot window (its double click).
  virtual void ModifyPlot(TDocForm* plot) = 0;
  // Opens a file by its kind after the close questions of the windows that opening it frees
  // (the project index's entries); false when a question was cancelled and nothing opened.
  virtual bool OpenFile(const std::string& name) = 0;
};

} // namespace qor
