#pragma once
// What the two plot dialogs, "Plot Setup" and "Modify Plot", share: the fields of both axes, the
// three line pickers, the smoothing and legend boxes, OK and Cancel, their face and F1, and how
// the axis fields show a plot's axes and store them back.
#include "plots_tables/Plotsetu_Axis.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qor {
class TPicker;
struct TPlotDef;

class TPlotDialog : public QDialog {
  Q_OBJECT
public:
  QComboBox* XStyle;
  QComboBox* XDigits;
  QLineEdit* MinXV;
  QLineEdit* MaxXV;
  QRadioButton* LinearX;
  QRadioButton* LogX;
  QLineEdit* TicksVX;
  QComboBox* YStyle;
  QComboBox* YDigits;
  QLineEdit* MinYV;
  QLineEdit* MaxYV;
  QRadioButton* LinearY;
  QRadioButton* LogY;
  QLineEdit* TicksVY;
  TPicker* LinePicker;
  TPicker* SymbolPicker;
  TPicker* ColorPicker;
  QCheckBox* SmoothingBox;
  QCheckBox* LegendBox;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

protected:
  // legend: the caption of the legend box.
  TPlotDialog(const char* name, const char* caption, Qt::WindowFlags flags, const char* legend,
              QWidget* parent);

  // The groups "X-Axis" and "Y-Axis" side by side, with xTop and yTop above their fields; the
  // style lists hold styles in that order.
  QHBoxLayout* AxisGroups(QWidget* xTop, QWidget* yTop, const QStringList& styles);
  // The row under the groups: first (when given), the pickers, the two boxes, OK and Cancel.
  QHBoxLayout* LineRow(QLayout* first);

  // The scales and label formats of both axes as def holds them.
  void ShowScalesAndFormats(TPlotDef& def);
  // The limits of both axes, then their tick counts, read and checked as the axis fields do it;
  // when all pass they go into def with the scales and the formats: true. The first field
  // refused ends it, and def is as it was.
  bool StoreAxes(TPlotDef& def);

  TAxisFields X_, Y_;
};

} // namespace qor
