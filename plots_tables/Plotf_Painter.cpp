#include "plots_tables/Plotf_Painter.h"

#include "platform/Latin1.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace qor {

namespace {

QColor rgb(std::uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// The pixels Left..Right-1, Top..Bottom-1; a box whose corners were dragged past each other
// covers the same pixels as the box with its corners the right way round.
QRect rectOf(const TPlotRect& r) {
  const int left = std::min(r.Left, r.Right), top = std::min(r.Top, r.Bottom);
  return QRect(left, top, std::max(r.Left, r.Right) - left, std::max(r.Top, r.Bottom) - top);
}

} // namespace

QString PlotFontFamily(int face) {
  switch (face) {
  case 2:
    return "DejaVu Serif";
  case 3:
    return "DejaVu Sans Mono";
  default: // "Arial", the symbol face (not to be had here) and the default face
    return "DejaVu Sans";
  }
}

TPainterSurface::TPainterSurface(QPainter& painter, const QRect& whole, const QRegion& exposed)
    : p_(painter), whole_(whole), exposed_(exposed) {
  p_.setRenderHint(QPainter::Antialiasing, false);
  p_.setRenderHint(QPainter::TextAntialiasing, true);
  p_.setClipRect(whole_);
}

void TPainterSurface::SetPen(bool dotted, int width, std::uint32_t color) {
  // Flat caps leave out a line's far end, as the old drawing left out its end point.
  QPen pen(rgb(color));
  pen.setWidth(width);
  pen.setCapStyle(Qt::FlatCap);
  if (dotted) pen.setDashPattern({3, 3});
  p_.setPen(pen);
}

void TPainterSurface::SetBrush(std::uint32_t color) { p_.setBrush(rgb(color)); }

void TPainterSurface::SetBrushClear() { p_.setBrush(Qt::NoBrush); }

void TPainterSurface::Line(int x0, int y0, int x1, int y1) {
  if (x0 == x1 && y0 == y1) return;
  p_.drawLine(x0, y0, x1, y1);
}

void TPainterSurface::Polygon(const TPlotPt* points, int count) {
  QPolygon polygon;
  for (int i = 0; i < count; ++i) polygon << QPoint(points[i].X, points[i].Y);
  p_.drawPolygon(polygon, Qt::OddEvenFill);
}

void TPainterSurface::Ellipse(const TPlotRect& box) { p_.drawEllipse(rectOf(box)); }

void TPainterSurface::FillRect(const TPlotRect& r, std::uint32_t color) {
  p_.fillRect(rectOf(r), rgb(color));
}

void TPainterSurface::FrameRect(const TPlotRect& r, std::uint32_t color) {
  const QRect q = rectOf(r);
  p_.save();
  p_.setPen(QPen(rgb(color), 1));
  p_.setBrush(Qt::NoBrush);
  p_.drawRect(q.adjusted(0, 0, -1, -1));
  p_.restore();
}

void TPainterSurface::SetFont(const TPlotFont& f) {
  font_ = QFont(PlotFontFamily(f.Face));
  font_.setPixelSize(std::max(f.Height, 1));
  font_.setBold(f.Bold);
  font_.setItalic(f.Italic);
  font_.setUnderline(f.Underline);
  if (f.Face == 3) font_.setFixedPitch(true);
  vertical_ = f.Vertical;
  textColor_ = rgb(f.Color);
}

int TPainterSurface::TextWidth(const std::string& text) {
  return QFontMetrics(font_, p_.device()).horizontalAdvance(toQ(text));
}

int TPainterSurface::TextHeight(const std::string& /*text*/) {
  return QFontMetrics(font_, p_.device()).height();
}

void TPainterSurface::Text(int x, int y, const std::string& text) {
  const int ascent = QFontMetrics(font_, p_.device()).ascent();
  p_.save();
  p_.setFont(font_);
  p_.setPen(textColor_);
  if (vertical_) {
    p_.translate(x, y);
    p_.rotate(-90);
    p_.drawText(0, ascent, toQ(text));
  } else {
    p_.drawText(x, y + ascent, toQ(text));
  }
  p_.restore();
}

void TPainterSurface::ClipTo(const TPlotRect& r) { p_.setClipRect(rectOf(r) & whole_); }

void TPainterSurface::ClipReset() { p_.setClipRect(whole_); }

bool TPainterSurface::Visible(const TPlotRect& r) {
  return exposed_.isEmpty() || exposed_.intersects(rectOf(r));
}

} // namespace qor
