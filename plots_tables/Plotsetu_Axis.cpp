/*
 * Builds the field group of one axis and moves values between it and a plot axis. MakeAxisGroup
 * fills a TAxisFields with named widgets in a grid. ShowScaleAndFormat and ShowLimits put an axis
 * into those fields. ReadLimits and ReadTicks read the fields into a TAxisEntry and stop at the
 * first field refused. Only after that does StoreAxis write the entry, the scale and the chosen
 * format into the axis.
 */
#include "plots_tables/Plotsetu_Axis.h"

#include "platform/Latin1.h"
#include "platform/Named.h"
#include "plots_tables/logic/Plotsetu_Axes.h"
#include "workbench/Utilu.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <string>

namespace qor {

namespace {

// Names are the axis letter between two parts: name("Min", 'X', "V") gives "MinXV".
std::string name(const char* before, char axis, const char* after = "") {
  return std::string(before) + axis + after;
}

bool readLimit(QLineEdit* field, long double& value, int kind, long double min) {
  bool ok = false;
  CheckEditValue(field, value, ok, kind, min, 0);
  return ok;
}

void focusAndSelect(QLineEdit* field) {
  field->setFocus();
  field->selectAll();
}

} // namespace

QFont PlotDialogFont() {
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  font.setBold(true);
  return font;
}

QGroupBox* MakeAxisGroup(char axis, QWidget* top, const QStringList& styles, TAxisFields& f) {
  auto* group = Named<QGroupBox>(name("", axis, "AxisGroup").c_str(), name("", axis, "-Axis").c_str());
  f.Name = axis;
  f.Style = Named<QComboBox>(name("", axis, "Style").c_str());
  f.Style->addItems(styles);
  f.Digits = Named<QComboBox>(name("", axis, "Digits").c_str());
  // Here the list index equals the digit count, and ShowScaleAndFormat and StoreAxis rely on that.
  for (int d = 0; d <= 9; ++d) f.Digits->addItem(QString::number(d));
  f.Min = Named<QLineEdit>(name("Min", axis, "V").c_str());
  f.Max = Named<QLineEdit>(name("Max", axis, "V").c_str());
  f.Linear = Named<QRadioButton>(name("Linear", axis).c_str(), "Linear");
  f.Log = Named<QRadioButton>(name("Log", axis).c_str(), "Log");
  f.Ticks = Named<QLineEdit>(name("TicksV", axis).c_str());
  // This fills rows 0 to 5. The layout is kept in the fields so that a dialog can add rows below
  // them.
  auto* g = f.Layout = new QGridLayout(group);
  g->addWidget(top, 0, 0, 1, 3);
  g->addWidget(new QLabel("Format"), 1, 0);
  g->addWidget(f.Style, 1, 1);
  g->addWidget(f.Digits, 1, 2);
  g->addWidget(new QLabel("Minimum"), 2, 0);
  g->addWidget(f.Min, 2, 1, 1, 2);
  g->addWidget(new QLabel("Maximum"), 3, 0);
  g->addWidget(f.Max, 3, 1, 1, 2);
  g->addWidget(f.Linear, 4, 1);
  g->addWidget(f.Log, 4, 2);
  g->addWidget(new QLabel("No. of Ticks"), 5, 0);
  g->addWidget(f.Ticks, 5, 1, 1, 2);
  return group;
}

void ShowScaleAndFormat(const TAxisFields& f, const TPlotAxis& axis) {
  (axis.Log ? f.Log : f.Linear)->setChecked(true);
  const TNumberFormat& format = axis.Format;
  // Fixed 1 looks for "F" and 0 for "E". Any other value looks for an empty text, and when the
  // list has none, index -1 clears the choice.
  f.Style->setCurrentIndex(f.Style->findText(format.Fixed == 1 ? "F" : format.Fixed == 0 ? "E" : ""));
  f.Digits->setCurrentIndex(format.Digits >= 0 && format.Digits <= 9 ? format.Digits : -1);
}

void ShowLimits(const TAxisFields& f, const TPlotAxis& axis) {
  f.Min->setText(toQ(RealToText(axis.Format, axis.Min)));
  f.Max->setText(toQ(RealToText(axis.Format, axis.Max)));
}

bool ReadLimits(const TAxisFields& f, TAxisEntry& entry) {
  // The minimum is read first because its value is the lower bound for the maximum. The || stops
  // at the first refusal.
  if (!readLimit(f.Min, entry.Min, 0, 0) || !readLimit(f.Max, entry.Max, 1, entry.Min)) return false;
  // Only the minimum is checked against the scale, because the maximum has already been read as
  // above it.
  const TResult<> scale = CheckScale(f.Name, f.Log->isChecked(), entry.Min);
  if (scale) return true;
  MsgBox(scale.Error(), 0, true);
  focusAndSelect(f.Min);
  return false;
}

bool ReadTicks(const TAxisFields& f, TAxisEntry& entry) {
  const TResult<std::int32_t> ticks = ReadTickCount(f.Name, fromQ(f.Ticks->text()));
  if (ticks) {
    entry.Ticks = *ticks;
    return true;
  }
  MsgBox(ticks.Error(), 0, true);
  focusAndSelect(f.Ticks);
  return false;
}

void StoreAxis(const TAxisFields& f, const TAxisEntry& entry, const TPlotAxis& axis) {
  axis.Min = entry.Min;
  axis.Max = entry.Max;
  axis.Ticks = entry.Ticks;
  axis.Log = f.Log->isChecked();
  // Any chosen text other than "F" stores 0.
  if (f.Style->currentIndex() >= 0) axis.Format.Fixed = f.Style->currentText() == "F" ? 1 : 0;
  if (f.Digits->currentIndex() >= 0) axis.Format.Digits = static_cast<std::int16_t>(f.Digits->currentIndex());
}

} // namespace qor
