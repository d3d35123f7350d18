/*
 * Pixel-level drawing helpers for the plot windows: fixed pixel-size fonts, text over a filled
 * background, a cache that replays the pixels of often drawn texts, dotted grid lines, the plot
 * area's fill and frame, line stamps that turn short segments into column runs, and XOR marks.
 * Several of them write 32-bit scan lines of a QImage directly. TTextImages draws a text through
 * the painter the first two times, captures its pixels on the third and copies them from then on,
 * checking what lies under any glyph that reaches past the text's rectangle.
 */
#include "runner/Qor32Paint.h"

#include <QFontMetrics>
#include <QTransform>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace qor {

namespace {

QFont PixelFont(int pixels, bool bold) {
  QFont f("DejaVu Sans");
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setKerning(false);
  return f;
}

// Under RasterOp_SourceXorDestination a white fill inverts each pixel's colour, and a second fill
// over the same place restores it.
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

// The background rectangle is the text's advance wide and the font's height tall; e.g. centred at
// x = 100 with a width of 41, it starts at 80.
QRect TextOut(QPainter& p, int x, int y, const QString& text, const QColor& color,
              TextAlign align) {
  const QFontMetrics fm(p.font());
  const int w = fm.horizontalAdvance(text);
  const int left = align == TextAlign::Left ? x : align == TextAlign::Right ? x - w : x - w / 2;
  const QRect r(left, y, w, fm.height());
  p.fillRect(r, kTextBackground);
  p.setPen(color);
  // TextDontClip lets glyphs reach past the filled rectangle; TTextImages::Reach measures how far.
  p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
  return r;
}

// A key exists only where copying pixels reproduces the draw: a 32-bit image, no clipping, full
// opacity, source-over, and a transform of whole-pixel shifts with quarter turns or mirrorings.
// The translation is not part of the key, so one entry serves any position, while each orientation
// gets its own entry.
std::optional<TTextImages::Key> TTextImages::KeyOf(QPainter& p, const QString& text,
                                                   const QColor& color) {
  const QTransform& t = p.transform();
  const auto unit = [](qreal v) { return v == 0 || v == 1 || v == -1; };
  // The pixels are copied as 32-bit words.
  if (p.device()->devType() != QInternal::Image || ImageOf(p).depth() != 32 ||
      p.hasClipping() || p.opacity() != 1 ||
      p.compositionMode() != QPainter::CompositionMode_SourceOver ||
      t.type() > QTransform::TxRotate || !unit(t.m11()) || !unit(t.m12()) || !unit(t.m21()) ||
      !unit(t.m22()) || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
    return std::nullopt;
  const auto turn = [](qreal v) { return static_cast<std::int8_t>(v); };
  return Key{text, p.font(), color.rgba(), {turn(t.m11()), turn(t.m12()), turn(t.m21()), turn(t.m22())}};
}

int TTextImages::KeptCount() const {
  int kept = 0;
  for (const Drawn& d : drawn_) kept += !d.pixels.isNull();
  return kept;
}

// Widths are keyed by text and font; a full cache is emptied at once.
int TTextImages::TextWidth(QPainter& p, const QString& text) {
  const Width key{text, p.font()};
  if (const auto found = widths_.constFind(key); found != widths_.constEnd()) return *found;
  if (widths_.size() >= kMostKept) widths_.clear();
  return widths_[key] = qor::TextWidth(p, text);
}

// Returns the pixels the text changes as a rectangle relative to onImage's top-left, or a null
// rectangle when a glyph may reach past the margin.
QRect TTextImages::Reach(QPainter& p, int x, int y, const QString& text, const QColor& color,
                         TextAlign align, const QRect& onImage) {
  // Drawn on two backgrounds, black and white, with a margin around it: a glyph that reaches
  // outside the text's rectangle changes at least one of them wherever it changes anything.
  constexpr int kMargin = 8;
  const QTransform shift =
      p.transform() * QTransform::fromTranslate(kMargin - onImage.left(), kMargin - onImage.top());
  QRect reach(kMargin, kMargin, onImage.width(), onImage.height());
  // A pixel the text paints black is missed on the black background but found on the white one,
  // and the other way round.
  for (const QRgb background : {qRgb(0, 0, 0), qRgb(255, 255, 255)}) {
    QImage scratch(onImage.size() + QSize(2 * kMargin, 2 * kMargin), ImageOf(p).format());
    scratch.fill(background);
    {
      QPainter q(&scratch);
      q.setFont(p.font());
      q.setTransform(shift);
      qor::TextOut(q, x, y, text, color, align);
    }
    for (int row = 0; row < scratch.height(); ++row) {
      const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(row));
      for (int col = 0; col < scratch.width(); ++col)
        if (line[col] != background) reach |= QRect(col, row, 1, 1);
    }
  }
  // A glyph as far out as the margin may reach further still.
  if (!QRect(1, 1, onImage.width() + 2 * kMargin - 2, onImage.height() + 2 * kMargin - 2)
           .contains(reach))
    return {};
  return reach.translated(-kMargin, -kMargin);
}

QRect TTextImages::TextOut(QPainter& p, int x, int y, const QString& text, const QColor& color,
                           TextAlign align) {
  const std::optional<Key> key = KeyOf(p, text, color);
  if (!key) return qor::TextOut(p, x, y, text, color, align);
  auto found = drawn_.find(*key);
  if (found == drawn_.end()) {
    if (drawn_.size() >= kMostKept) drawn_.clear();
    const QRect r = qor::TextOut(p, x, y, text, color, align);
    drawn_.insert(*key, Drawn{r.size(), 1, {}, {}, {}, true});
    return r;
  }
  Drawn& d = *found;
  // The first two draws go through the painter; the third falls through to capture the pixels.
  if (!d.keep || (d.pixels.isNull() && ++d.times < 3)) return qor::TextOut(p, x, y, text, color, align);
  const int left = align == TextAlign::Left    ? x
                   : align == TextAlign::Right ? x - d.size.width()
                                               : x - d.size.width() / 2;
  const QRect r(QPoint(left, y), d.size);
  QImage& image = ImageOf(p);
  // With a quarter turn the mapped rectangle has its width and height swapped.
  const QRect onImage = p.transform().mapRect(r);
  if (d.reach.isNull()) {
    d.reach = Reach(p, x, y, text, color, align, onImage);
    if (d.reach.isNull()) {
      d.keep = false;
      return qor::TextOut(p, x, y, text, color, align);
    }
  }
  // What a text changes depends on its rectangle alone, which it fills, and where its glyphs
  // reach beyond that, on what lay there: it is copied where that is what lay there before.
  const QRect target = d.reach.translated(onImage.topLeft());
  // Cached pixels are only copied where the whole reach lies inside the image.
  if (!image.rect().contains(target)) return qor::TextOut(p, x, y, text, color, align);
  // Compares, outside the text's own rectangle, the pixels now under the reach with those that
  // were there when the pixels were captured.
  const auto sameAround = [&] {
    for (int row = target.top(); row <= target.bottom(); ++row) {
      const auto* now = reinterpret_cast<const QRgb*>(image.constScanLine(row));
      const auto* then =
          reinterpret_cast<const QRgb*>(d.background.constScanLine(row - target.top()));
      for (int col = target.left(); col <= target.right(); ++col)
        if (!onImage.contains(col, row) && now[col] != then[col - target.left()]) return false;
    }
    return true;
  };
  const bool reachesOut = target != onImage;
  // When reachesOut is false the filled rectangle covers everything the text changes, so the
  // surroundings are not checked.
  if (d.pixels.isNull() || (reachesOut && !sameAround())) {
    if (reachesOut) d.background = image.copy(target);
    qor::TextOut(p, x, y, text, color, align);
    d.pixels = image.copy(target);
    return r;
  }
  // Replay: each row of the capture is copied over the target, four bytes a pixel.
  for (int row = target.top(); row <= target.bottom(); ++row)
    std::memcpy(reinterpret_cast<QRgb*>(image.scanLine(row)) + target.left(),
                d.pixels.constScanLine(row - target.top()),
                std::size_t(target.width()) * sizeof(QRgb));
  return r;
}

void DottedLine(QImage& image, int x0, int y0, int x1, int y1, const QColor& color) {
  // What a one-pixel pen dashed one on, one off over a grey line draws, its end pixel left out:
  // the pixels from the start alternate between the colour and grey. Written straight into the
  // image, as the painter's dashed pen cost more than the rest of a page together.
  const bool down = x1 == x0;
  // The line is vertical when x0 equals x1, else horizontal, and then y1 is unused; e.g. (10, 5)
  // to (10, 9) writes rows 5 to 8 of column 10 as colour, grey, colour, grey.
  const int across = down ? x0 : y0, start = down ? y0 : x0;
  if (across < 0 || across >= (down ? image.width() : image.height())) return;
  // k is clipped to the image but keeps its parity, so a line starting at -3 writes its first
  // pixel at 0 in grey, as k = 3.
  const int from = std::max(0, -start);
  const int to = std::min(down ? y1 - y0 : x1 - x0, (down ? image.height() : image.width()) - start);
  uchar* const bits = image.bits();
  const qsizetype line = image.bytesPerLine();
  const QRgb pixel[2] = {color.rgb(), kTextBackground.rgb()};
  for (int k = from; k < to; ++k) {
    const qsizetype x = down ? across : start + k, y = down ? start + k : across;
    reinterpret_cast<QRgb*>(bits + y * line)[x] = pixel[k & 1];
  }
}

QImage& ImageOf(QPainter& p) {
  Q_ASSERT(p.device()->devType() == QInternal::Image);
  return *static_cast<QImage*>(p.device());
}

void FillPlotArea(QPainter& p, const TRect& r, bool black) {
  const QRect q(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  p.fillRect(q, black ? Qt::black : Qt::white);
  QPen frame(Qt::black, 1);
  frame.setCosmetic(true);
  p.setPen(frame);
  p.setBrush(Qt::NoBrush);
  // Shrunk by one so the frame's right and bottom lines fall on the last pixels inside the area.
  p.drawRect(q.adjusted(0, 0, -1, -1));
}

const TLineStamps::Stamp& TLineStamps::stamp(int dx, int dy) {
  // Stamps are cached by dx and the sign of dy in a row, then by |dy| within it; e.g. dx = 2, dy =
  // -3 uses row 2 * (2 + kMaxColumns) + 1, entry 3.
  std::vector<Stamp>& row = stamps_[static_cast<std::size_t>(2 * (dx + kMaxColumns) + (dy < 0))];
  const auto at = static_cast<std::size_t>(std::abs(dy));
  if (row.size() <= at) row.resize(at + 1);
  Stamp& st = row[at];
  if (st.Made) return st;
  // Drawn with a margin of one pixel around the box of its end points.
  const int w = std::abs(dx) + 3, h = std::abs(dy) + 3;
  // The start is placed so both end points fall inside a one-pixel margin; e.g. dx = -2, dy = 3
  // gives a 5 by 6 scratch and a line from (3, 1) to (1, 4).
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
  // Each column's runs of lit pixels are stored relative to the start point, and the stamp's
  // bounds are gathered with them.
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
  // False tells the caller to draw the line with LineTo itself.
  if (std::abs(dx) > kMaxColumns) return false;
  // First the end points (which keeps the stamps as tall as the box at most), then the pixels.
  if (std::min(x0, x1) < box.Left || std::max(x0, x1) >= box.Right || std::min(y0, y1) < box.Top ||
      std::max(y0, y1) >= box.Bottom || box.Bottom - box.Top > INT16_MAX - 3)
    return false;
  const Stamp& st = stamp(dx, dy);
  // A line that lights no pixel is done with nothing added.
  if (st.Runs.empty()) return true;
  if (x0 + st.Left < box.Left || x0 + st.Right >= box.Right || y0 + st.Top < box.Top ||
      y0 + st.Bottom >= box.Bottom)
    return false;
  for (const Run& r : st.Runs) runs.Add(x0 + r.X, y0 + r.Top, y0 + r.Top + r.Length, color);
  return true;
}

// Each pixel of the outline is inverted once: the rows span the full width and the columns only
// the rows between them, so no corner is inverted twice and a second call restores the image.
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
