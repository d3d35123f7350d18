#include "plots_tables/Plotf_Painter.h"

#include "platform/Latin1.h"
#include "platform/PixelLine.h"
#include "plots_tables/Plotf_Engine.h"
#include "plots_tables/logic/Plotf_Symbols.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <optional>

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

TPainterSurface::TPainterSurface(QPainter& painter, const QRect& whole)
    : p_(painter), whole_(whole), clip_(whole) {
  p_.setRenderHint(QPainter::Antialiasing, false);
  p_.setRenderHint(QPainter::TextAntialiasing, true);
  p_.setClipRect(whole_);
}

void TPainterSurface::SetPen(bool dotted, int width, std::uint32_t color) {
  writeSpans();
  QPen pen(rgb(color));
  pen.setWidth(width);
  pen.setCapStyle(Qt::FlatCap);
  if (dotted) pen.setDashPattern({3, 3});
  p_.setPen(pen);
  penWidth_ = width;
  dotted_ = dotted;
  penColor_ = 0xFF000000u | (color & 0xFFFFFFu);
}

void TPainterSurface::SetBrush(std::uint32_t color) { p_.setBrush(rgb(color)); }

void TPainterSurface::SetBrushClear() { p_.setBrush(Qt::NoBrush); }

void TPainterSurface::Line(int x0, int y0, int x1, int y1) {
  if (penWidth_ == 1) {
    LineTo(p_, x0, y0, x1, y1);
    return;
  }
  if (x0 == x1 && y0 == y1) return;
  p_.drawLine(x0, y0, x1, y1);
}

void TPainterSurface::Span(int x, int top, int bottom) {
  // Straight into an image's pixels: the platform's line takes a call per pixel row, which a
  // noisy curve of many rows per column spends most of its time on. The spans are written when
  // the pen or the clip changes or anything else is drawn; until then the order of pieces in
  // the one opaque pen does not change the picture.
  const std::optional<TImagePixels> at =
      penWidth_ == 1 && !dotted_ ? pixels() : std::optional<TImagePixels>();
  if (!at) {
    Line(x, top, x, bottom);
    return;
  }
  const long long column = static_cast<long long>(x) + at->Shift.X;
  if (column < at->Clip.Left || column >= at->Clip.Right) return;
  const long long from = std::max<long long>(top + at->Shift.Y, at->Clip.Top);
  const long long to = std::min<long long>(static_cast<long long>(bottom) + at->Shift.Y,
                                           at->Clip.Bottom);
  if (from >= to) return;
  spanPixels_ = *at;
  spanColor_ = penColor_;
  spans_.push_back({static_cast<int>(column), static_cast<int>(from), static_cast<int>(to)});
}

void TPainterSurface::Polygon(const TPlotPt* points, int count) {
  writeSpans();
  QPolygon polygon;
  for (int i = 0; i < count; ++i) polygon << QPoint(points[i].X, points[i].Y);
  if (penWidth_ != 1) {
    p_.drawPolygon(polygon, Qt::OddEvenFill);
    return;
  }
  // The outline as a chain of lines, each starting where the one before left out its end, so
  // that every corner is drawn; the platform's own outline leaves out a corner where both of
  // its sides end further along their main axes.
  const QPen pen = p_.pen();
  p_.setPen(Qt::NoPen);
  p_.drawPolygon(polygon, Qt::OddEvenFill);
  p_.setPen(pen);
  for (int i = 0; i < count; ++i) {
    const TPlotPt& to = points[(i + 1) % count]; // a repeated first corner closes with nothing
    LineTo(p_, points[i].X, points[i].Y, to.X, to.Y);
  }
}

void TPainterSurface::Ellipse(const TPlotRect& box) {
  writeSpans();
  p_.drawEllipse(rectOf(box));
}

void TPainterSurface::FillRect(const TPlotRect& r, std::uint32_t color) {
  writeSpans();
  p_.fillRect(rectOf(r), rgb(color));
}

void TPainterSurface::FrameRect(const TPlotRect& r, std::uint32_t color) {
  writeSpans();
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
  writeSpans();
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

void TPainterSurface::ClipTo(const TPlotRect& r) {
  writeSpans();
  clip_ = rectOf(r) & whole_;
  p_.setClipRect(clip_);
}

void TPainterSurface::ClipReset() {
  writeSpans();
  clip_ = whole_;
  p_.setClipRect(whole_);
}

bool TPainterSurface::Visible(const TPlotRect&) { return true; }

namespace {

// The pixels of one symbol as DrawSymbol paints them on an image; none when it paints nothing
// or is too wide to stamp.
std::optional<TSymbolStamp> stampOf(int kind, int colorIndex, long double scale) {
  const TPenSpec pen = PlotPen(PenThick, scale); // as wide as any pen of a symbol
  const int half = SymbolHalfSize(scale) + pen.Width + 1;
  const int size = 2 * half + 1;
  QImage scratch(size, size, QImage::Format_ARGB32);
  scratch.fill(Qt::transparent);
  {
    QPainter painter(&scratch);
    TPainterSurface surface(painter, scratch.rect());
    DrawSymbol(surface, half, half, kind, colorIndex, scale);
  }
  TSymbolStamp st;
  int left = size, right = -1, top = size, bottom = -1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (qAlpha(scratch.pixel(x, y)) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0 || right - left + 1 > TSymbolStamp::kMaxWidth) return std::nullopt;
  st.Left = left - half;
  st.Top = top - half;
  st.Width = right - left + 1;
  for (int y = top; y <= bottom; ++y) {
    std::uint64_t bits = 0;
    std::vector<std::uint32_t> colors(static_cast<std::size_t>(st.Width), 0);
    for (int x = left; x <= right; ++x) {
      const QRgb c = scratch.pixel(x, y);
      if (qAlpha(c) == 0) continue;
      // Without antialiasing every painted pixel is opaque.
      if (qAlpha(c) != 255) return std::nullopt;
      bits |= std::uint64_t{1} << (x - left);
      colors[static_cast<std::size_t>(x - left)] = c;
    }
    st.Rows.push_back(bits);
    st.Colors.push_back(std::move(colors));
  }
  return st;
}

} // namespace

void TPainterSurface::Symbols(const TSymbolCentres& centres, int kind, int colorIndex,
                              long double scale) {
  writeSpans();
  std::optional<TSymbolStamp> stamp;
  const std::optional<TImagePixels> at = pixels();
  if (at) stamp = stampOf(kind, colorIndex, scale);
  if (!stamp) {
    TPlotSurface::Symbols(centres, kind, colorIndex, scale);
    return;
  }
  qor::StampSymbols(*stamp, centres, at->Shift, at->Clip, at->Bits, at->Stride);
}

TPainterSurface::~TPainterSurface() {
  // Only while the painter is on its image is the image sure to be there still.
  if (p_.isActive()) writeSpans();
}

void TPainterSurface::writeSpans() {
  if (spans_.empty()) return;
  // Row by row: down a column every pixel lies on another row, and rows as far apart as an
  // image's compete for the same few places in the processor's caches.
  int top = spans_.front().Top, bottom = spans_.front().Bottom;
  for (const TSpan& s : spans_) {
    top = std::min(top, s.Top);
    bottom = std::max(bottom, s.Bottom);
  }
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* row = spanPixels_.Bits + static_cast<std::ptrdiff_t>(y) * spanPixels_.Stride;
    for (const TSpan& s : spans_)
      if (s.Top <= y && y < s.Bottom) row[s.X] = spanColor_;
  }
  spans_.clear();
}

std::optional<TPainterSurface::TImagePixels> TPainterSurface::pixels() const {
  if (!WritePixels) return std::nullopt;
  QPaintDevice* device = p_.device();
  const QTransform& t = p_.transform();
  QImage* image = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device)
                                                                   : nullptr;
  if (!image ||
      (image->format() != QImage::Format_RGB32 &&
       image->format() != QImage::Format_ARGB32_Premultiplied) ||
      image->devicePixelRatio() != 1 || t.type() > QTransform::TxTranslate ||
      t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) ||
      p_.compositionMode() != QPainter::CompositionMode_SourceOver ||
      p_.testRenderHint(QPainter::Antialiasing))
    return std::nullopt;
  // In the image's pixels: the drawing's clip moved by the painter's translation.
  const int dx = static_cast<int>(t.dx()), dy = static_cast<int>(t.dy());
  const QRect clip = clip_.translated(dx, dy) & image->rect();
  return TImagePixels{reinterpret_cast<std::uint32_t*>(image->bits()), image->bytesPerLine() / 4,
                      {dx, dy},
                      {clip.left(), clip.top(), clip.left() + clip.width(),
                       clip.top() + clip.height()}};
}

} // namespace qor
