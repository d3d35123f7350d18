/*
 * Draws and steps the line, symbol and colour pickers. A TPicker holds a sample box and a
 * TSpinButton, and the spin button's Tag is the value. The arrow clicks reach DownClick and
 * UpClick, which set a wrapped value through SetValue and repaint the box. The box then paints
 * that value through PaintPickerSample onto a plot surface.
 */
#include "plots_tables/Plotsetu_Picker.h"

#include "platform/Named.h"
#include "plots_tables/Plotf_Engine.h"
#include "plots_tables/Plotf_Painter.h"
#include "plots_tables/logic/Plotf_Layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace qor {

namespace {

class TSampleBox : public QWidget {
public:
  // The box holds a reference to the spin button, not its value, so each repaint shows the current
  // Tag. The spin button must therefore live as long as the box.
  TSampleBox(TPickerKind kind, const TSpinButton& spin) : kind_(kind), spin_(spin) {
    setFixedSize(57, 18);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    TPainterSurface surface(painter, rect());
    // The box given covers the whole widget, from 0,0 to its size.
    PaintPickerSample(surface, {0, 0, width(), height()}, kind_, spin_.Tag);
  }

private:
  TPickerKind kind_;
  const TSpinButton& spin_;
};

void sampleBackground(TPlotSurface& s, const TPlotRect& box, std::uint32_t fill) {
  s.FillRect(box, fill);
  s.FrameRect(box, kBlack);
}

void noneText(TPlotSurface& s) {
  TPlotFont font;
  font.Height = 11;
  font.Bold = true;
  s.SetFont(font);
  // The text is placed at 5,2 of the surface, not of the box, which fits because the sample box
  // passes a box at 0,0.
  s.Text(5, 2, "None");
}

} // namespace

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent) {
  UpButton = Named<QToolButton>("UpButton");
  DownButton = Named<QToolButton>("DownButton");
  for (QToolButton* b : {UpButton, DownButton}) {
    b->setFixedSize(16, 10);
    // With auto-repeat, holding an arrow down keeps stepping the value.
    b->setAutoRepeat(true);
  }
  UpButton->setArrowType(Qt::UpArrow);
  DownButton->setArrowType(Qt::DownArrow);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(UpButton);
  layout->addWidget(DownButton);
  connect(UpButton, &QToolButton::clicked, this, &TSpinButton::upClick);
  connect(DownButton, &QToolButton::clicked, this, &TSpinButton::downClick);
}

void PaintPickerSample(TPlotSurface& s, const TPlotRect& box, TPickerKind kind, int value) {
  // Line samples and symbols are drawn at this vertical middle.
  const int mid = (box.Top + box.Bottom) / 2;
  switch (kind) {
  case TPickerKind::Line:
    sampleBackground(s, box, kWhite);
    if (value == LineNone) {
      noneText(s);
    } else if (value == LineThin || value == LineThick) {
      s.SetPen(false, value == LineThin ? 1 : 2, kBlack);
      s.Line(box.Left + 5, mid, box.Right - 5, mid);
    } else if (value == LineDotted) {
      s.SetPen(false, 1, kBlack);
      // Dashes 5 long start every 10 pixels while x is at most Right - 5, so no dash passes the
      // right edge. A line value that is none of the four kinds gets only the background.
      for (int x = box.Left + 5; x <= box.Right - 5; x += 10) s.Line(x, mid, x + 5, mid);
    }
    break;
  case TPickerKind::Symbol:
    sampleBackground(s, box, kWhite);
    // Symbol 0 means none; any other value is drawn by DrawSymbol at the centre of the box.
    if (value == 0)
      noneText(s);
    else
      DrawSymbol(s, (box.Left + box.Right) / 2, mid, value, 0, 1.0L);
    break;
  case TPickerKind::Color:
    sampleBackground(s, box, PlotColor(value));
    break;
  }
}

TPicker::TPicker(TPickerKind kind, const char* sampleName, const char* spinName, QWidget* parent)
    : QWidget(parent), kind_(kind), last_(kind == TPickerKind::Line ? 3 : 15) {
  Spin = Named<TSpinButton>(spinName);
  Sample = new TSampleBox(kind, *Spin);
  Sample->setObjectName(sampleName);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(Sample);
  layout->addWidget(Spin);
  connect(Spin, &TSpinButton::downClick, this, &TPicker::DownClick);
  connect(Spin, &TSpinButton::upClick, this, &TPicker::UpClick);
}

void TPicker::SetValue(int value) {
  Spin->Tag = value;
  Sample->update();
}

// A down click counts up. From last_ or above it wraps to 0, so a line picker at 3 goes to 0.
void TPicker::DownClick() { SetValue(Value() >= last_ ? 0 : Value() + 1); }

// An up click counts down. From 0 or below it wraps to last_, so a colour picker at 0 goes to 15.
void TPicker::UpClick() { SetValue(Value() <= 0 ? last_ : Value() - 1); }

QGridLayout* PickerRows(TPicker* line, TPicker* symbol, TPicker* color) {
  auto* rows = new QGridLayout;
  rows->addWidget(new QLabel("Line"), 0, 0);
  rows->addWidget(line, 0, 1);
  rows->addWidget(new QLabel("Symbol"), 1, 0);
  rows->addWidget(symbol, 1, 1);
  rows->addWidget(new QLabel("Color"), 2, 0);
  rows->addWidget(color, 2, 1);
  return rows;
}

} // namespace qor
