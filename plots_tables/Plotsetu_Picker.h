#pragma once
// The pickers of the plot dialogs: a small sample box with a spin button beside it for the
// line kind, the symbol and the colour of plot lines. Each click steps the value by one and
// wraps round at the ends; the value is kept in the spin button's Tag.
#include "plots_tables/Plotf_Surface.h"

#include <QWidget>

class QGridLayout;
class QToolButton;

namespace qor {

// An up and a down arrow stacked, as the old spin button showed them.
class TSpinButton : public QWidget {
  Q_OBJECT
public:
  explicit TSpinButton(QWidget* parent = nullptr);
  int Tag = 0;
  QToolButton* UpButton;
  QToolButton* DownButton;

signals:
  void upClick();
  void downClick();
};

enum class TPickerKind { Line, Symbol, Color };

// Draws the sample of a picker's value over the box (its client rectangle).
void PaintPickerSample(TPlotSurface& surface, const TPlotRect& box, TPickerKind kind,
                       int value);

class TPicker : public QWidget {
  Q_OBJECT
public:
  // The sample box and the spin button get the names sampleName and spinName.
  TPicker(TPickerKind kind, const char* sampleName, const char* spinName,
          QWidget* parent = nullptr);

  int Value() const { return Spin->Tag; }
  // Sets the value and repaints the sample.
  void SetValue(int value);
  // A down click counts up and an up click down, as the old dialogs did.
  void DownClick();
  void UpClick();

  QWidget* Sample;
  TSpinButton* Spin;

private:
  TPickerKind kind_;
  int last_; // the highest value; the lowest is 0
};

// The three pickers of a plot line under their captions, as both plot dialogs show them.
QGridLayout* PickerRows(TPicker* line, TPicker* symbol, TPicker* color);

} // namespace qor
