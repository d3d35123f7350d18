#pragma once
// The zoom window: the part of the current page that a drag selected, drawn with its own axes
// and a list of the visible curves. Made once, before the first run; closing it only hides it.
#include "runner/logic/Qor32Plot.h"
#include "runner/Qor32Paint.h"

#include <QImage>
#include <QWidget>

class QPainter;

namespace qor {

class TZoomWindow : public QWidget {
public:
  explicit TZoomWindow(const TLivePlot& plot, QWidget* parent = nullptr);

  // The whole window as the paint handler shows it, with the current background, divisions and
  // curve visibility.
  QImage Render();
  void DrawAxeX(QPainter& p);
  void DrawAxeY(QPainter& p, int axis);  // 1 left, 2 right

  TRect FPlotRect;

protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  // The visible curves' labels in their colours, left axis first, at the window's left edge.
  void DrawCurveList(QPainter& p);

  const TLivePlot& plot_;
  TTextImages texts_;  // every paint draws the whole window anew
  int width_ = 1, height_ = 1;  // of the plot area
};

} // namespace qor
