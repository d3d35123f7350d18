#include "runner/Qor32Paint.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace qor {

namespace {

QFont PixelFont(int pixels, bool bold) {
  QFont f("DejaVu Sans");
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setKerning(false);
  return f;
}

void XorFill(QPainter& p, int x, int y, int w, int h) {
  if (w > 0 && h > 0) p.fillRect(x, y, w, h, Qt::white);
}

} // namespace

QFont LabelFont() { return PixelFont(12, false); }
QFont TitleFont() { return PixelFont(14, true); }
QFont DefaultFont() { return PixelFont(13, true); }

int TextWidth(QPainter& p, const QString& text) {
  return QFontMetrics(p.font()).horizontalAdvance(text);
}

QRect TextOut(QPainter& p, int x, int y, const QString& text, const QColor& color,
              TextAlign align) {
  const QFontMetrics fm(p.font());
  const int w = fm.horizontalAdvance(text);
  const int left = align == TextAlign::Left ? x : align == TextAlign::Right ? x - w : x - w / 2;
  const QRect r(left, y, w, fm.height());
  p.fillRect(r, kTextBackground);
  p.setPen(color);
  p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
  return r;
}

void DottedLine(QPainter& p, int x0, int y0, int x1, int y1, const QColor& color) {
  QPen grey(kTextBackground, 1);
  grey.setCosmetic(true);
  p.setPen(grey);
  LineTo(p, x0, y0, x1, y1);
  QPen dots(color, 1);
  dots.setCosmetic(true);
  dots.setDashPattern({1.0, 1.0});
  dots.setCapStyle(Qt::FlatCap);
  p.setPen(dots);
  LineTo(p, x0, y0, x1, y1);
}

void FillPlotArea(QPainter& p, const TRect& r, bool black) {
  const QRect q(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  p.fillRect(q, black ? Qt::black : Qt::white);
  QPen frame(Qt::black, 1);
  frame.setCosmetic(true);
  p.setPen(frame);
  p.setBrush(Qt::NoBrush);
  p.drawRect(q.adjusted(0, 0, -1, -1));
}

const TLineStamps::Stamp& TLineStamps::stamp(int dx, int dy) {
  std::vector<Stamp>& row = stamps_[static_cast<std::size_t>(2 * (dx + kMaxColumns) + (dy < 0))];
  const auto at = static_cast<std::size_t>(std::abs(dy));
  if (row.size() <= at) row.resize(at + 1);
  Stamp& st = row[at];
  if (st.Made) return st;
  // Drawn with a margin of one pixel around the box of its end points.
  const int w = std::abs(dx) + 3, h = std::abs(dy) + 3;
  const int sx = 1 + std::max(0, -dx), sy = 1 + std::max(0, -dy);
  QImage scratch(w, h, QImage::Format_RGB32);
  scratch.fill(Qt::black);
  {
    QPainter p(&scratch);
    QPen pen(Qt::white, 1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    LineTo(p, sx, sy, sx + dx, sy + dy);
  }
  st.Made = true;
  st.Left = st.Top = INT32_MAX;
  st.Right = st.Bottom = INT32_MIN;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h;) {
      if ((scratch.pixel(x, y) & 0xFFFFFF) == 0) {
        ++y;
        continue;
      }
      const int top = y;
      while (y < h && (scratch.pixel(x, y) & 0xFFFFFF) != 0) ++y;
      st.Runs.push_back({static_cast<std::int16_t>(x - sx), static_cast<std::int16_t>(top - sy),
                         static_cast<std::int16_t>(y - top)});
      st.Left = std::min(st.Left, x - sx);
      st.Right = std::max(st.Right, x - sx);
      st.Top = std::min(st.Top, top - sy);
      st.Bottom = std::max(st.Bottom, y - 1 - sy);
    }
  return st;
}

bool TLineStamps::Add(TTopmostRuns& runs, const TRect& box, int x0, int y0, int x1, int y1,
                      QRgb color) {
  const int dx = x1 - x0, dy = y1 - y0;
  if (std::abs(dx) > kMaxColumns) return false;
  // First the end points (which keeps the stamps as tall as the box at most), then the pixels.
  if (std::min(x0, x1) < box.Left || std::max(x0, x1) >= box.Right || std::min(y0, y1) < box.Top ||
      std::max(y0, y1) >= box.Bottom || box.Bottom - box.Top > INT16_MAX - 3)
    return false;
  const Stamp& st = stamp(dx, dy);
  if (st.Runs.empty()) return true;
  if (x0 + st.Left < box.Left || x0 + st.Right >= box.Right || y0 + st.Top < box.Top ||
      y0 + st.Bottom >= box.Bottom)
    return false;
  for (const Run& r : st.Runs) runs.Add(x0 + r.X, y0 + r.Top, y0 + r.Top + r.Length, color);
  return true;
}

void XorFrame(QImage& image, int x0, int y0, int x1, int y1) {
  const int l = std::min(x0, x1), r = std::max(x0, x1);
  const int t = std::min(y0, y1), b = std::max(y0, y1);
  const int w = r - l, h = b - t;
  if (w <= 0 || h <= 0) return;
  QPainter p(&image);
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  XorFill(p, l, t, w, 1);                       // top row
  if (h > 1) XorFill(p, l, b - 1, w, 1);        // bottom row
  if (h > 2) {
    XorFill(p, l, t + 1, 1, h - 2);             // left column between the rows
    if (w > 1) XorFill(p, r - 1, t + 1, 1, h - 2);
  }
}

void XorVLine(QImage& image, int x, int top, int bottom) {
  QPainter p(&image);
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  XorFill(p, x, top, 1, bottom - top);
}

} // namespace qor
