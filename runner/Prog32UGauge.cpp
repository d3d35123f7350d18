/*
 * Keeps a percentage clamped to 0 to 100 and paints it as a red bar with the number centred on it.
 */
#include "runner/Prog32UGauge.h"

#include <QPainter>

#include <algorithm>

namespace qor {

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
  // paintEvent fills every pixel, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGauge::setValue(int v) {
  v = std::clamp(v, 0, 100);
  if (v == value_) return;
  value_ = v;
  update();
  emit valueChanged(v);
}

void TGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect inner = rect().adjusted(1, 1, -1, -1);
  p.fillRect(rect(), palette().color(QPalette::Mid));
  p.fillRect(inner, Qt::white);
  // For example, an inner width of 215 at 40% gives 86 red pixels.
  const int done = inner.width() * value_ / 100;
  p.fillRect(QRect(inner.left(), inner.top(), done, inner.height()), Qt::red);
  p.setPen(Qt::black);
  p.drawText(inner, Qt::AlignCenter, QString::number(value_) + '%');
}

} // namespace qor
