#pragma once
// The dialog "Plot Setup": the columns of a run's result file offered for the X axis (one) and
// the Y axis (several), with proposed limits, tick counts and label digits; OK makes a plot
// window with one line per chosen Y column, or appends such lines to a plot (overlay).
#include "plots_tables/Plotsetu_Axis.h"
#include "plots_tables/logic/Plotsetu_Result.h"

#include <QDialog>
#include <QPointer>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qor {
class TMainWindowSeam;
class TPicker;
class TPlotForm;

class TPlotSetup : public QDialog {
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

  QListWidget* ListBoxX;
  QComboBox* XStyle;
  QComboBox* XDigits;
  QLineEdit* MinXV;
  QLineEdit* MaxXV;
  QRadioButton* LinearX;
  QRadioButton* LogX;
  QLineEdit* TicksVX;
  QListWidget* ListBoxY;
  QComboBox* YStyle;
  QComboBox* YDigits;
  QLineEdit* MinYV;
  QLineEdit* MaxYV;
  QRadioButton* LinearY;
  QRadioButton* LogY;
  QLineEdit* TicksVY;
  QLineEdit* FromRowV;
  QLineEdit* ToRowV;
  TPicker* LinePicker;
  TPicker* SymbolPicker;
  TPicker* ColorPicker;
  QCheckBox* SmoothingBox;
  QCheckBox* LegendBox;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  // FormActivate on the result file, then the modal show; the modal result. overlayTarget:
  // the plot that the lines chosen extend, null for a new plot window. A result file that
  // cannot be read gets its message and the dialog is not shown.
  int Execute(const std::string& resultFile, TPlotForm* overlayTarget);

  // Reads the result file and fills the dialog; false (after the message) when the file
  // cannot be read.
  bool FormActivate();
  void ReadPlt();
  void SetXList();
  void SetYList();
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
  std::vector<int> SelectedYColumns() const;
  bool NewPlotTemplate();
  // The field is focused with its text selected, after a beep; the dialog stays open.
  static void Refuse(QWidget* field);
  TAxisFields X_, Y_;
};

} // namespace qor
