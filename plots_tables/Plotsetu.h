#pragma once
// The dialog "Plot Setup": the columns of a run's result file offered for the X axis (one) and
// the Y axis (several), with proposed limits, tick counts and label digits; OK makes a plot
// window with one line per chosen Y column, or appends such lines to a plot (overlay).
#include "plots_tables/Plotsetu_Dialog.h"
#include "plots_tables/logic/Plotsetu_Result.h"

#include <QPointer>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

namespace qor {
class TMainWindowSeam;
class TPlotForm;

class TPlotSetup : public TPlotDialog {
  Q_OBJECT
public:
  // main: the main window that takes the plot windows made here.
  explicit TPlotSetup(TMainWindowSeam& main, QWidget* parent = nullptr);

  // The result file, and for an overlay the plot to extend: given by Execute.
  std::string FileName;
  bool Overlay = false;
  QPointer<TPlotForm> TargetPlot;

  // The column store, from the reading at the dialog's opening until OK or Cancel.
  TResultFile Store;

  // The axis fields, pickers, boxes and buttons are TPlotDialog's.
  QListWidget* ListBoxX;
  QListWidget* ListBoxY;
  QLineEdit* FromRowV;
  QLineEdit* ToRowV;
  // Shown, with OK disabled, while the result file has names but no rows.
  QLabel* NoRowsNote;

  // FormActivate on the result file, then the modal show; the modal result. overlayTarget:
  // the plot that the lines chosen extend, null for a new plot window. A result file that
  // cannot be read gets its message and the dialog is not shown.
  int Execute(const std::string& resultFile, TPlotForm* overlayTarget);

  // Reads the result file and fills the dialog; false (after the message) when the file
  // cannot be read or is empty.
  bool FormActivate();
  // The list (X or Y) offers the columns: list position p is column p + 1.
  void SetColumnList(QListWidget* list);
  void SetRows();
  // Fills the limit fields of one axis (1 X, 2 Y): proposed by the autoscale for a new plot,
  // the target's limits for an overlay.
  void MinMax(int axis);
  void ListBoxXClick();
  void ListBoxYClick();
  void OKBtnClick();
  void CancelBtnClick();

  // The closing, however it comes, frees the column store's values.
  void done(int result) override;

private:
  TMainWindowSeam& main_;
  // Overlay mode with a plot to extend.
  bool overlaying() const;
  // OK can make lines: the file has rows and a Y column is selected.
  bool canMakeLines() const;
  std::vector<int> SelectedYColumns() const;
  bool NewPlotTemplate();
  // The field is focused with its text selected, after a beep; the dialog stays open.
  static void Refuse(QWidget* field);
};

} // namespace qor
