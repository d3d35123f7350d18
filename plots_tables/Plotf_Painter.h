#pragma once
// The plot engine's surface on a QPainter: the plot window, an image, the printer page.
#include "plots_tables/Plotf_Surface.h"

#include <QFont>
#include <QPen>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace qor {

class TPainterSurface : public TPlotSurface {
public:
  // whole: the surface in the painter's coordinates, all of it painted.
  TPainterSurface(QPainter& painter, const QRect& whole);
  ~TPainterSurface() override;

  void SetPen(bool dotted, int width, std::uint32_t color) override;
  void SetBrush(std::uint32_t color) override;
  void SetBrushClear() override;
  void Line(int x0, int y0, int x1, int y1) override;
  void Span(int x, int top, int bottom) override;
  void Polygon(const TPlotPt* points, int count) override;
  void Ellipse(const TPlotRect& box) override;
  void FillRect(const TPlotRect& r, std::uint32_t color) override;
  void FrameRect(const TPlotRect& r, std::uint32_t color) override;
  void SetFont(const TPlotFont& font) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;
  void Text(int x, int y, const std::string& text) override;
  void ClipTo(const TPlotRect& r) override;
  void ClipReset() override;
  bool Visible(const TPlotRect& r) override;
  // On an image, symbols straight into its pixels (StampSymbols).
  void Symbols(const TSymbolCentres& centres, int kind, int colorIndex,
               long double scale) override;

  // Symbols and a curve's column spans straight into an image's pixels (the same picture);
  // off only to show that sameness.
  bool WritePixels = true;

private:
  // An image whose pixels can be written straight, with what the painter would write: 32-bit
  // opaque pixels, no scaling, antialiasing or blending.
  struct TImagePixels {
    std::uint32_t* Bits;
    std::ptrdiff_t Stride; // pixels per row
    TPlotPt Shift;         // the painter's translation
    TPlotRect Clip;        // the drawing's clip in the image's pixels
  };
  std::optional<TImagePixels> pixels() const;
  // Writes the column spans kept since the last drawing of anything else.
  void writeSpans();

  QPainter& p_;
  QRect whole_;
  QRect clip_; // the clip of the drawing, within whole_
  QFont font_;
  int penWidth_ = 1;
  bool dotted_ = false;
  std::uint32_t penColor_ = 0xFF000000u; // as a pixel
  struct TSpan {
    int X, Top, Bottom; // in the image's pixels, within the clip
  };
  std::vector<TSpan> spans_;
  TImagePixels spanPixels_{};
  std::uint32_t spanColor_ = 0;
  bool vertical_ = false;
  QColor textColor_;
};

// The family that stands in for a face code of the plot fonts.
QString PlotFontFamily(int face);

} // namespace qor
