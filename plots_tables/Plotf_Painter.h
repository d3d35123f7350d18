#pragma once
// The plot engine's surface on a QPainter: the plot window, an image, the printer page.
#include "plots_tables/Plotf_Surface.h"

#include <QFont>
#include <QPen>
#include <QRect>

class QPainter;

namespace qor {

class TPainterSurface : public TPlotSurface {
public:
  // whole: the surface in the painter's coordinates, all of it painted.
  TPainterSurface(QPainter& painter, const QRect& whole);

  void SetPen(bool dotted, int width, std::uint32_t color) override;
  void SetBrush(std::uint32_t color) override;
  void SetBrushClear() override;
  void Line(int x0, int y0, int x1, int y1) override;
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
  // On an image, symbols straight into its pixels, each pixel once (StampSymbols).
  void Symbols(const std::vector<TPlotPt>& centres, int kind, int colorIndex,
               long double scale) override;

  // Symbols that later ones cover wholly are left out (the same picture); off only to show
  // that sameness.
  bool StampSymbols = true;

private:
  QPainter& p_;
  QRect whole_;
  QRect clip_; // the clip of the drawing, within whole_
  QFont font_;
  int penWidth_ = 1;
  bool vertical_ = false;
  QColor textColor_;
};

// The family that stands in for a face code of the plot fonts.
QString PlotFontFamily(int face);

} // namespace qor
