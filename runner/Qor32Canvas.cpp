#include "runner/Qor32Canvas.h"

#include "runner/Qor32.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qor {

TOnlineCanvas::TOnlineCanvas(TOnlineWindow* window) : QWidget(window), window_(window) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TOnlineCanvas::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  for (const QRect& r : event->region()) p.drawImage(r, window_->FImage, r);
}

void TOnlineCanvas::resizeEvent(QResizeEvent*) { window_->FormResize(); }

void TOnlineCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  window_->WMMouseMove(at.x(), at.y(), event->modifiers(), event->buttons());
}

void TOnlineCanvas::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton)
    window_->WMLButtonDown(at.x(), at.y());
  else if (event->button() == Qt::RightButton)
    window_->WMRButtonDown(at.x(), at.y());
}

// Qt sends a double click in place of the second press; it is a press all the same.
void TOnlineCanvas::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TOnlineCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) window_->WMLButtonUp(at.x(), at.y());
}

void TOnlineCanvas::keyPressEvent(QKeyEvent* event) { window_->KeyEvent(*event); }

void TOnlineCanvas::keyReleaseEvent(QKeyEvent* event) { window_->KeyEvent(*event); }

} // namespace qor
