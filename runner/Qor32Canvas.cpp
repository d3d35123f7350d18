#include "runner/Qor32Canvas.h"

#include "runner/Qor32.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace qor {

TOnlineCanvas::TOnlineCanvas(TOnlineWindow* window) : QWidget(window), window_(window) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TOnlineCanvas::paintEvent(QPaintEvent* event) {
  // The raster engine hands a copy of about a hundred rows or more to a pool of threads: during a
  // run the newest columns of the plot, as tall as the plot, would wake the pool at every refresh,
  // which costs more than the copy and takes processors from the kernel. Bands of fewer rows are
  // copied in this thread, the same pixels.
  constexpr int kBandRows = 64;
  QPainter p(this);
  for (const QRect& r : event->region())
    for (int top = r.top(); top <= r.bottom(); top += kBandRows) {
      const QRect band(r.left(), top, r.width(), std::min(kBandRows, r.bottom() + 1 - top));
      p.drawImage(band, window_->image_, band);
    }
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
