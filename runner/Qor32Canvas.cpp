#include "runner/Qor32Canvas.h"

#include "runner/Qor32.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qor {

TPlotCanvas::TPlotCanvas(TOnlineWindow* window) : QWidget(window), window_(window) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPlotCanvas::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  for (const QRect& r : event->region()) p.drawImage(r, window_->FImage, r);
}

void TPlotCanvas::resizeEvent(QResizeEvent*) { window_->FormResize(); }

void TPlotCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  window_->WMMouseMove(at.x(), at.y(), event->modifiers(), event->buttons());
}

void TPlotCanvas::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton)
    window_->WMLButtonDown(at.x(), at.y());
  else if (event->button() == Qt::RightButton)
    window_->WMRButtonDown(at.x(), at.y());
}

// Qt sends a double click in place of the second press; it is a press all the same.
void TPlotCanvas::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TPlotCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) window_->WMLButtonUp(at.x(), at.y());
}

void TPlotCanvas::keyPressEvent(QKeyEvent* event) { window_->KeyEvent(*event); }

void TPlotCanvas::keyReleaseEvent(QKeyEvent* event) { window_->KeyEvent(*event); }

} // namespace qor
