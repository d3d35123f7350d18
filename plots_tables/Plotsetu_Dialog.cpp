/*
 * Builds the parts that both plot dialogs share and moves both axes between the fields and a plot
 * definition. The constructor makes the pickers, boxes and buttons, and a derived dialog lays them
 * out through AxisGroups and LineRow. The public axis pointers are set only by AxisGroups, so they
 * must not be used before it runs. StoreAxes reads every field before it writes any.
 */
#include "plots_tables/Plotsetu_Dialog.h"

#include "platform/Named.h"
#include "plots_tables/Plotsetu_Picker.h"
#include "plots_tables/logic/Plotsetu_Axes.h"
#include "workbench/HelpFile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace qor {

TPlotDialog::TPlotDialog(const char* name, const char* caption, Qt::WindowFlags flags,
                         const char* legend, QWidget* parent)
    : QDialog(parent) {
  setObjectName(name);
  setWindowTitle(caption);
  setWindowFlags(flags);
  setFont(PlotDialogFont());
  LinePicker = new TPicker(TPickerKind::Line, "PaintLine", "SpinLine");
  SymbolPicker = new TPicker(TPickerKind::Symbol, "PaintSymbol", "SpinSymbol");
  ColorPicker = new TPicker(TPickerKind::Color, "PaintColor", "SpinColor");
  SmoothingBox = Named<QCheckBox>("SmoothingBox", "Smoothing");
  LegendBox = Named<QCheckBox>("LegendBox", legend);
  OKBtn = Named<QPushButton>("OKBtn", "OK");
  // As the default button, OK is pressed by Enter in any field of the dialog.
  OKBtn->setDefault(true);
  CancelBtn = Named<QPushButton>("CancelBtn", "Cancel");
  AddHelpKey(*this);
}

QHBoxLayout* TPlotDialog::AxisGroups(QWidget* xTop, QWidget* yTop, const QStringList& styles) {
  auto* groups = new QHBoxLayout;
  groups->addWidget(MakeAxisGroup('X', xTop, styles, X_));
  groups->addWidget(MakeAxisGroup('Y', yTop, styles, Y_));
  // The pointers are copied from X_ and Y_ only once MakeAxisGroup has filled them.
  std::tie(XStyle, XDigits, MinXV, MaxXV, LinearX, LogX, TicksVX) =
      std::tie(X_.Style, X_.Digits, X_.Min, X_.Max, X_.Linear, X_.Log, X_.Ticks);
  std::tie(YStyle, YDigits, MinYV, MaxYV, LinearY, LogY, TicksVY) =
      std::tie(Y_.Style, Y_.Digits, Y_.Min, Y_.Max, Y_.Linear, Y_.Log, Y_.Ticks);
  return groups;
}

QHBoxLayout* TPlotDialog::LineRow(QLayout* first) {
  auto* boxes = new QVBoxLayout;
  boxes->addWidget(SmoothingBox);
  boxes->addWidget(LegendBox);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* row = new QHBoxLayout;
  // Without first, the row begins with the pickers and no spacing before them.
  if (first) {
    row->addLayout(first);
    row->addSpacing(12);
  }
  row->addLayout(PickerRows(LinePicker, SymbolPicker, ColorPicker));
  row->addSpacing(12);
  row->addLayout(boxes);
  // The stretch keeps OK and Cancel at the right end, however wide the row gets.
  row->addStretch();
  row->addLayout(buttons);
  return row;
}

void TPlotDialog::ShowScalesAndFormats(TPlotDef& def) {
  ShowScaleAndFormat(X_, PlotAxis(def, 'X'));
  ShowScaleAndFormat(Y_, PlotAxis(def, 'Y'));
}

bool TPlotDialog::StoreAxes(TPlotDef& def) {
  TAxisEntry x, y;
  // The order is X limits, Y limits, X ticks, then Y ticks. The first field refused stops the
  // rest, and since both StoreAxis calls come after all four reads, a refusal leaves def as it
  // was.
  if (!ReadLimits(X_, x) || !ReadLimits(Y_, y) || !ReadTicks(X_, x) || !ReadTicks(Y_, y))
    return false;
  StoreAxis(X_, x, PlotAxis(def, 'X'));
  StoreAxis(Y_, y, PlotAxis(def, 'Y'));
  return true;
}

} // namespace qor
