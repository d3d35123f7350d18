#pragma once
// The dialog "Modify Plot": the titles, limits, ticks, scales, label formats and grid lines of
// a plot window's axes, its legend, and the drawing of one chosen line, changed in place; the
// chosen line can also be deleted.
#include "plots_tables/Plotsetu_Dialog.h"

#include <QPointer>

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qor {
class TMainWindowSeam;
class TPlotForm;
struct TPlotLine;

class TModPlot : public TPlotDialog {
  Q_OBJECT
public:
  // main: the main window that frees the plot whose last line is deleted.
  explicit TModPlot(TMainWindowSeam& main, QWidget* parent = nullptr);

  // The plot being modified: given by Execute.
  QPointer<TPlotForm> TargetPlot;
  // The line (from 1) whose settings the pickers show.
  std::int32_t ChosenLine = 1;

  // The axis fields, pickers, boxes and buttons are TPlotDialog's.
  QComboBox* PlotLineBox;
  QPushButton* Delete;
  QLineEdit* XAxisLabel;
  QCheckBox* XGridlines;
  QLineEdit* YAxisLabel;
  QCheckBox* YGridLines;

  // FormActivate on the target, then the modal show; the modal result. Nothing for a plot
  // without lines.
  int Execute(TPlotForm& target);

  void FormActivate();
  void SetPlotLineInfo();
  void PlotLineBoxClick();
  void OKBtnClick();
  void DeleteClick();

private:
  TMainWindowSeam& main_;
};

// The entry of a line in the dialog's list: "T1 vs. TIME".
std::string PlotLineEntry(const TPlotLine& line);

} // namespace qor
