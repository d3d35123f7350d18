#include "plots_tables/Plotsetu_Axis.h"

#include "platform/Latin1.h"
#include "platform/Named.h"
#include "platform/text/NumberReading.h"
#include "plots_tables/logic/Plotf_Def.h"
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

std::string name(const char* before, char axis, const char* after = "") {
  return std::string(before) + axis + after;
}

// Kept in value only when it passes.
bool storeLimit(QLineEdit* field, long double& value, int kind, long double min) {
  long double v = 0;
  bool ok = false;
  CheckEditValue(field, v, ok, kind, min, 0);
  if (ok) value = v;
  return ok;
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
  f.Style = Named<QComboBox>(name("", axis, "Style").c_str());
  f.Style->addItems(styles);
  f.Digits = Named<QComboBox>(name("", axis, "Digits").c_str());
  for (int d = 0; d <= 9; ++d) f.Digits->addItem(QString::number(d));
  f.Min = Named<QLineEdit>(name("Min", axis, "V").c_str());
  f.Max = Named<QLineEdit>(name("Max", axis, "V").c_str());
  f.Linear = Named<QRadioButton>(name("Linear", axis).c_str(), "Linear");
  f.Log = Named<QRadioButton>(name("Log", axis).c_str(), "Log");
  f.Ticks = Named<QLineEdit>(name("TicksV", axis).c_str());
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

void ShowFormat(const TAxisFields& f, const TNumberFormat& format) {
  f.Style->setCurrentIndex(f.Style->findText(format.Fixed == 1 ? "F" : format.Fixed == 0 ? "E" : ""));
  f.Digits->setCurrentIndex(format.Digits >= 0 && format.Digits <= 9 ? format.Digits : -1);
}

void StoreFormat(const TAxisFields& f, TNumberFormat& format) {
  if (f.Style->currentIndex() >= 0) format.Fixed = f.Style->currentText() == "F" ? 1 : 0;
  if (f.Digits->currentIndex() >= 0) format.Digits = static_cast<std::int16_t>(f.Digits->currentIndex());
}

// A logarithmic axis has no place for 0 or below; its minimum, the lower limit, says so.
bool logLimitsAboveZero(const TAxisFields& f, char axis, long double min) {
  if (!f.Log->isChecked() || min > 0) return true;
  std::string text = "The X axis is logarithmic: its limits must be above 0.";
  text[4] = axis;
  MsgBox(text, 0, true);
  f.Min->setFocus();
  f.Min->selectAll();
  return false;
}

bool StoreLimits(const TAxisFields& x, const TAxisFields& y, TPlotDef& def) {
  return storeLimit(x.Min, def.XMin, 0, 0) && storeLimit(x.Max, def.XMax, 1, def.XMin) &&
         logLimitsAboveZero(x, 'X', def.XMin) && storeLimit(y.Min, def.YMin, 0, 0) &&
         storeLimit(y.Max, def.YMax, 1, def.YMin) && logLimitsAboveZero(y, 'Y', def.YMin);
}

void StoreScales(const TAxisFields& x, const TAxisFields& y, TPlotDef& def) {
  def.XLog = x.Log->isChecked() && def.XMin > 0;
  def.YLog = y.Log->isChecked() && def.YMin > 0;
}

bool StoreTicks(const TAxisFields& x, const TAxisFields& y, TPlotDef& def, bool refuse) {
  bool ok = true;
  for (auto [field, ticks] : {std::pair{x.Ticks, &def.XTicks}, std::pair{y.Ticks, &def.YTicks}}) {
    if (TextToInt(fromQ(field->text()), *ticks)) continue;
    if (ok && refuse) {
      SoundBeep();
      field->setFocus();
      field->selectAll();
    }
    ok = false;
  }
  return ok;
}

} // namespace qor
