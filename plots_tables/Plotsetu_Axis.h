#pragma once
// The fields of one axis that both plot dialogs have: the label format, the limits, linear or
// logarithmic scale and the tick count, in a group box "X-Axis" or "Y-Axis"; and how their
// values go into a plot definition.
#include "platform/text/NumberText.h"

#include <QFont>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace qor {
struct TPlotDef;

// The face of both plot dialogs: bold, 11 pixels high.
QFont PlotDialogFont();

struct TAxisFields {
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

// The style and digit lists show a format; what the lists do not hold chooses nothing.
void ShowFormat(const TAxisFields& fields, const TNumberFormat& format);
// The chosen style and digits become the format's; a list without a choice leaves its part.
void StoreFormat(const TAxisFields& fields, TNumberFormat& format);

// The four limits in the order X minimum, X maximum, Y minimum, Y maximum, each checked as a
// number (a maximum above its minimum) and stored as soon as it passes; the first that does not
// is refused (beep, focus, selection) and ends them: false. The limits of a logarithmic axis
// must be above 0: else a message, the minimum refused in the same way, false.
bool StoreLimits(const TAxisFields& x, const TAxisFields& y, TPlotDef& def);
// The log switches as the fields show them, but only over limits above 0, so that the plot
// never holds a logarithmic axis that it cannot draw, whatever a refusal left stored.
void StoreScales(const TAxisFields& x, const TAxisFields& y, TPlotDef& def);
// The tick counts as whole numbers; one that is not keeps the plot's count and is refused, when
// refuse, like a limit: false.
bool StoreTicks(const TAxisFields& x, const TAxisFields& y, TPlotDef& def, bool refuse);

} // namespace qor
