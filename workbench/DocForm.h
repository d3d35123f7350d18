#pragma once
// The base of every document window of the workbench: an MDI child with a window kind in its
// Tag that sets ActiveChild and refreshes the main window's menus when it is activated, asks
// its close question before it closes, and frees itself once closed.
#include <QMdiSubWindow>

class TDocForm : public QMdiSubWindow {
  Q_OBJECT
public:
  explicit TDocForm(int tag, QWidget* parent = nullptr);
  int Tag;

  // The close question; false keeps the window open.
  virtual bool FormCloseQuery() { return true; }
  // Activation: ActiveChild := this, then the main window's UpdateMenu.
  virtual void FormActivate();

protected:
  void closeEvent(QCloseEvent* event) override;
};
