#pragma once
// The base of every document window of the workbench: an MDI child with a window kind in its
// Tag that becomes the main window's ActiveChild and refreshes its menus when it is activated, and
// that the main window, which owns it, releases when the user closes it.
#include <QMdiSubWindow>
#include <QString>

#include <string>

namespace qor {

class TMainWindowSeam;
class TPrintJob;

// How a save ended: written; not written because the user chose so (a No to a question about
// what the file would lose, a cancelled dialog); or not written because the writing failed.
enum class TSaveOutcome { Written, Declined, Failed };

class TDocForm : public QMdiSubWindow {
  Q_OBJECT
public:
  explicit TDocForm(int tag, QWidget* parent = nullptr);
  int Tag;

  // The main window that owns the window: set by its AddDocument; null for a window that no
  // main window has taken (it then answers no activation and no close).
  TMainWindowSeam* MainWindow() const { return main_; }
  // A kind of window that takes something of the main window as it joins it extends this.
  virtual void SetMainWindow(TMainWindowSeam& main) { main_ = &main; }

  // The size a new window opens at, unless it sizes itself: 680 x 440 pixels, about 80 columns
  // and 25 lines of the text windows' fixed-pitch font, within the MDI area's room.
  QSize sizeHint() const override;

  // The close question; false keeps the window open.
  virtual bool FormCloseQuery() { return true; }
  // Activation: the main window's ActiveChild := this, then its UpdateMenu.
  virtual void FormActivate();
  // The commands the main window dispatches by window kind; a kind that has no such command
  // keeps the default, which does nothing.
  // File > Save of a named window: writes its file; false when writing failed.
  virtual bool Save() { return true; }
  // Prints the window into the running print job from (job.Left, job.Y) downwards.
  virtual void Print(TPrintJob& /*job*/) {}
  // The Edit menu.
  virtual void Cut() {}
  virtual void Copy() {}
  virtual void Paste() {}
  virtual void Clear() {}
  virtual void ShowFindDialog() {}
  virtual void ShowReplaceDialog() {}
  // Search Again: repeats the last find and/or replacement of the window's own dialogs.
  virtual void SearchAgain(bool /*findActive*/, bool /*replaceActive*/) {}

protected:
  // A close of the user is a release by the main window, after the close question.
  void closeEvent(QCloseEvent* event) override;
  // The question of a close about unsaved changes: name (the file, or "This file" and the like)
  // + " has been changed.  Save it?" with Yes, No and Cancel; the modal result. caption names
  // the kind of window that asks where two kinds may show one file (empty: the program's name).
  static int AskToSaveChanges(const QString& name, const QString& caption = {});

private:
  TMainWindowSeam* main_ = nullptr;
};

} // namespace qor
