#include "runner/Backdrop.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace qor {

TBackdrop::TBackdrop(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Form1");
  setWindowTitle("QORSIM");
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    setGeometry(0, 0, area.width(), area.height() - 40);
  }
  // The backdrop lives only while the runner starts, so watching every window is cheap.
  qApp->installEventFilter(this);
}

void TBackdrop::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) hide();
}

bool TBackdrop::eventFilter(QObject* watched, QEvent* event) {
  // Under a window manager activation comes late, and the dialog or error box that follows the
  // backdrop at once may take the focus before the backdrop ever had it: it would then never
  // lose it. Any other window of the runner that shows takes the focus from it all the same.
  if (event->type() == QEvent::Show && watched != this && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->isWindow())
    hide();
  return false;
}

} // namespace qor
