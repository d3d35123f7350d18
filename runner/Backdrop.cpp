#include "runner/Backdrop.h"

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
}

void TBackdrop::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) hide();
}

} // namespace qor
