/*
 * Draws the zoom window into a fresh image on every paint. Render takes the plot area from the
 * window's size, fills the background and the plot area, and draws the time axis with the curve
 * list and both value axes. It then clips to the plot area and joins each visible curve's points
 * from ZoomFirst to ZoomLast. Everything is read from the shared live plot at paint time, and
 * texts_ keeps the texts that each paint draws again.
 */
#include "runner/Zoomu.h"

#include "platform/Latin1.h"
#include "runner/Qor32Axes.h"
#include "runner/Qor32Paint.h"

#include <QCloseEvent>
#include <QPainter>

#include <algorithm>

namespace qor {

namespace {

// A cosmetic pen stays one pixel wide whatever transform the painter holds.
QPen Pen(const QColor& c) {
  QPen pen(c, 1);
  pen.setCosmetic(true);
  return pen;
}

} // namespace

TZoomWindow::TZoomWindow(const TLivePlot& plot, QWidget* parent)
    : QWidget(parent, Qt::Window), plot_(plot) {
  setObjectName("ZoomWindow");
  setWindowTitle("ZoomWindow");
  QFont font = DefaultFont();
  setFont(font);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(200, 99, 435, 300);
}

void TZoomWindow::paintEvent(QPaintEvent* event) {
  // The whole window is rendered even when only a small rectangle is exposed; only that rectangle
  // is copied to the screen.
  const QImage image = Render();
  QPainter p(this);
  p.drawImage(event->rect(), image, event->rect());
}

void TZoomWindow::closeEvent(QCloseEvent* event) {
  event->accept();  // closing only hides the window, which lives until the runner ends
  hide();
}

QImage TZoomWindow::Render() {
  QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  const int W = image.width(), H = image.height();
  // At 435x300 the plot area runs from (130,50) to (365,250). The max calls keep Right and Bottom
  // at least one past Left and Top, so width_ and height_ are never below 1.
  FPlotRect = {130, 50, std::max(W - 70, 131), std::max(H - 50, 51)};
  width_ = FPlotRect.Right - FPlotRect.Left;
  height_ = FPlotRect.Bottom - FPlotRect.Top;
  QPainter p(&image);
  p.fillRect(image.rect(), kTextBackground);
  FillPlotArea(p, FPlotRect, plot_.BlackBackground);
  DrawAxeX(p);
  DrawAxeY(p, 1);
  DrawAxeY(p, 2);
  p.setClipRect(FPlotRect.Left, FPlotRect.Top, width_, height_);
  // The curves begin at the selection's first point, where its time axis begins.
  const std::int32_t first = plot_.ZoomFirst;
  const std::int32_t last = std::min(plot_.ZoomLast, PointCapacity);
  // At least 1, so a selection of a single point divides by no zero.
  const long double intervals = std::max(1, last - first);
  for (const TAxis& axis : plot_.Axes)
    for (int j = 0; j < axis.CurveCount; ++j) {
      if (!axis.Visible[static_cast<std::size_t>(j)]) continue;
      p.setPen(Pen(axis.Pens[static_cast<std::size_t>(j)]));
      const auto at = [&](std::int32_t i) {
        // Point i lies (i - first) / intervals of the width right of Left. With first 10, last 30
        // and width 235, point 20 is at Left + 117 (117.5 truncated).
        return QPoint(FPlotRect.Left + static_cast<int>(Trunc((i - first) / intervals * width_)),
                      ValueY(FPlotRect.Bottom, height_, axis.Point(j, i), axis.ZoomMin,
                             axis.ZoomMax));
      };
      for (std::int32_t i = first + 1; i <= last; ++i) {
        const QPoint a = at(i - 1), b = at(i);
        LineTo(p, a.x(), a.y(), b.x(), b.y());
      }
    }
  return image;
}

void TZoomWindow::DrawAxeX(QPainter& p) {
  const double tmin = plot_.ZoomTimeMin, tmax = plot_.ZoomTimeMax;
  DrawTimeAxis(p, texts_, FPlotRect, plot_.TimeDivisions, tmin, tmax - tmin, tmax, plot_.BlackBackground,
               kZoomAxisStyle);
  DrawCurveList(p);
}

void TZoomWindow::DrawCurveList(QPainter& p) {
  p.setFont(LabelFont());
  texts_.TextOut(p, 1, 1, "<--Axis", Qt::black);
  int y = 20;
  for (int a = 0; a < 2; ++a) {
    const TAxis& axis = plot_.Axes[static_cast<std::size_t>(a)];
    if (a == 1) {
      texts_.TextOut(p, 1, y, "Axis-->", Qt::black);
      y += 15;
    }
    for (int j = 0; j < axis.CurveCount; ++j) {
      if (!axis.Visible[static_cast<std::size_t>(j)]) continue;
      texts_.TextOut(p, 1, y, toQ(axis.Labels[static_cast<std::size_t>(j)]),
              axis.Pens[static_cast<std::size_t>(j)]);
      y += 15;
    }
  }
}

void TZoomWindow::DrawAxeY(QPainter& p, int axisNo) {
  const TAxis& axis = plot_.Axes[static_cast<std::size_t>(axisNo - 1)];
  DrawValueAxis(p, texts_, FPlotRect, axisNo == 1, std::max(1, axis.Divisions), axis.ZoomMin,
                axis.ZoomMax, plot_.BlackBackground, kZoomAxisStyle);
}

} // namespace qor
