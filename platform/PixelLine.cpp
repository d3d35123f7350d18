#include "platform/PixelLine.h"

#include "platform/text/RealCodecs.h"

#include <QPainter>

#include <cstdlib>

namespace qor {

namespace {

void SelectCap(QPainter& p, Qt::PenCapStyle cap) {
  if (p.pen().capStyle() == cap) return;
  QPen pen = p.pen();
  pen.setCapStyle(cap);
  p.setPen(pen);
}

} // namespace

void LineTo(QPainter& p, int x0, int y0, int x1, int y1) {
  if (x0 == x1 && y0 == y1) return;
  const int dx = x1 - x0, dy = y1 - y0;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  // A flat-capped one-pixel line leaves out the end that lies further along its main axis
  // (right, or down on a line steeper than 45 degrees). Drawn that way it is the line without
  // its end pixel, and the next line of a curve starts on the pixel left out.
  if (xMajor ? dx > 0 : dy > 0) {
    SelectCap(p, Qt::FlatCap);
    p.drawLine(x0, y0, x1, y1);
    return;
  }
  // The other way round the flat cap would leave out the start instead: the line runs, both
  // ends drawn, from the start to its last pixel before the end.
  int xe = x1, ye = y1;
  if (xMajor) {
    xe = x1 + 1;
    ye = y0 + static_cast<int>(Round(static_cast<long double>(xe - x0) * dy / dx));
  } else {
    ye = y1 + 1;
    xe = x0 + static_cast<int>(Round(static_cast<long double>(ye - y0) * dx / dy));
  }
  SelectCap(p, Qt::SquareCap);
  if (xe == x0 && ye == y0)
    p.drawPoint(x0, y0);
  else
    p.drawLine(x0, y0, xe, ye);
}

} // namespace qor
