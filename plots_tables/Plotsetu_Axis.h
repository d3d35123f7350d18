#pragma once
// The fields of one axis that both plot dialogs have: the label format, the limits, linear or
// logarithmic scale and the tick count, in a group box "X-Axis" or "Y-Axis"; and how they show
// and store that axis of a plot definition.
#include <QFont>
#include <QStringList>

#include <cstdint>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace qor {
struct TPlotAxis;

// The face of both plot dialogs: bold, 11 pixels high.
QFont PlotDialogFont();

struct TAxisFields {
  char Name = 'X';
  QComboBox* Style = nullptr;  // "F" fixed-point or "E" exponent labels
  QComboBox* Digits = nullptr; // "0" to "9"
  QLineEdit* Min = nullptr;
  QLineEdit* Max = nullptr;
  QRadioButton* Linear = nullptr;
  QRadioButton* Log = nullptr;
  QLineEdit* Ticks = nullptr;
  QGridLayout* Layout = nullptr; // free from row 6 on, for what a dialog adds
};

// The group of axis 'X' or 'Y' with `top` above the fields; the style list holds `styles` in
// that order. The fields are named XStyle, XDigits, MinXV, MaxXV, LinearX, LogX, TicksVX (and
// the same with Y).
QGroupBox* MakeAxisGroup(char axis, QWidget* top, const QStringList& styles, TAxisFields& fields);

// Linear or Log as the axis is, and its label format in the style and digit lists; what the
// lists do not hold chooses nothing.
void ShowScaleAndFormat(const TAxisFields& fields, const TPlotAxis& axis);
// The axis's limits in its label format.
void ShowLimits(const TAxisFields& fields, const TPlotAxis& axis);

// What the limit and tick fields of an axis hold, read and checked, before anything is stored.
struct TAxisEntry {
  long double Min = 0, Max = 0;
  std::int32_t Ticks = 0;
};

// The minimum, then the maximum (above the minimum), each checked as a number; the first that
// does not pass is refused (beep, focus, selection): false. With Log chosen the limits must be
// above 0: else a message, the minimum refused, false.
bool ReadLimits(const TAxisFields& fields, TAxisEntry& entry);
// The tick count as a whole number; one that is not gets its message and is refused: false.
bool ReadTicks(const TAxisFields& fields, TAxisEntry& entry);
// The limits and tick count read, the scale and the label format chosen, into the axis; a
// style or digit list without a choice leaves its part of the format.
void StoreAxis(const TAxisFields& fields, const TAxisEntry& entry, const TPlotAxis& axis);

} // namespace qor
