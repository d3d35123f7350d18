#pragma once
// The dialog "Modify Plot": the titles, limits, ticks, scales, label formats and grid lines of
// a plot window's axes, its legend, and the drawing of one chosen line, changed in place; the
// chosen line can also be deleted.
#include "plots_tables/Plotsetu_Axis.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qor {
class TPicker;
class TPlotForm;
struct TPlotLine;

class TModPlot : public QDialog {
  Q_OBJECT
public:
  explicit TModPlot(QWidget* parent = nullptr);

  // Set by the caller before the dialog is shown.
  QPointer<TPlotForm> TargetPlot;
  // The line (from 1) whose settings the pickers show.
  std::int32_t ChosenLine = 1;

  QComboBox* PlotLineBox;
  QPushButton* Delete;
  QLineEdit* XAxisLabel;
  QComboBox* XStyle;
  QComboBox* XDigits;
  QLineEdit* MinXV;
  QLineEdit* MaxXV;
  QRadioButton* LinearX;
  QRadioButton* LogX;
  QLineEdit* TicksVX;
  QCheckBox* XGridlines;
  QLineEdit* YAxisLabel;
  QComboBox* YStyle;
  QComboBox* YDigits;
  QLineEdit* MinYV;
  QLineEdit* MaxYV;
  QRadioButton* LinearY;
  QRadioButton* LogY;
  QLineEdit* TicksVY;
  QCheckBox* YGridLines;
  TPicker* LinePicker;
  TPicker* SymbolPicker;
  TPicker* ColorPicker;
  QCheckBox* SmoothingBox;
  QCheckBox* LegendBox;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  // FormActivate, then the modal show; the modal result. Nothing without a target.
  int Execute();

  void FormActivate();
  void SetPlotLineInfo();
  void PlotLineBoxClick();
  void OKBtnClick();
  void DeleteClick();

private:
  TAxisFields X_, Y_;
};

// The entry of a line in the dialog's list: "T1 vs. TIME".
std::string PlotLineEntry(const TPlotLine& line);

extern TModPlot* ModPlot;

} // namespace qor
