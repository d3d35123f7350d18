#pragma once
// What the plot engine draws on: the window, an image or the printer page (a QPainter), or a
// recording in tests. Coordinates are device pixels; texts are Latin-1.
#include "plots_tables/logic/Plotf_Curve.h"
#include "plots_tables/logic/Plotf_Layout.h"
#include "plots_tables/logic/Plotf_Symbols.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

// The white of the plot's background and boxes and the black of their outlines.
inline constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

// A font as the engine asks for it: a face code (1 "Arial", 2 "Times", 3 fixed pitch, 4 and 8
// "Symbol", others the default face), a character height in device pixels, a style and a
// text colour; vertical text rises at 90 degrees.
struct TPlotFont {
  int Face = 1;
  int Height = 12;
  bool Bold = false, Italic = false, Underline = false;
  bool Vertical = false;
  std::uint32_t Color = 0; // 0xRRGGBB
  bool operator==(const TPlotFont&) const = default;
};

class TPlotSurface : public TLineSink {
public:
  // The pen of lines and outlines; a dotted pen starts its pattern anew with every line.
  virtual void SetPen(bool dotted, int width, std::uint32_t color) = 0;
  // The fill of polygons and ellipses: a colour, or none.
  virtual void SetBrush(std::uint32_t color) = 0;
  virtual void SetBrushClear() = 0;
  // Line (TLineSink): from (x0, y0) towards (x1, y1) in the pen. A one-pixel pen leaves out
  // the end pixel, the end drawn to, whatever the direction (TEndRule::WithoutEnd); a wider
  // pen is flat at both ends, its far end along the main axis left out (TEndRule::LowerRows).
  virtual void Polygon(const TPlotPt* points, int count) = 0; // closed, alternate fill rule
  virtual void Ellipse(const TPlotRect& box) = 0;
  // The pixels Left..Right-1, Top..Bottom-1: filled, or their outline one pixel wide.
  virtual void FillRect(const TPlotRect& r, std::uint32_t color) = 0;
  virtual void FrameRect(const TPlotRect& r, std::uint32_t color) = 0;
  virtual void SetFont(const TPlotFont& font) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;
  // Text with the top left of its cell at (x, y) on a transparent background; a vertical text
  // rises from (x, y) with its cell to the right.
  virtual void Text(int x, int y, const std::string& text) = 0;
  // Clips to r (its right and bottom edges outside), within the whole surface; ClipReset
  // draws on the whole surface again.
  virtual void ClipTo(const TPlotRect& r) = 0;
  virtual void ClipReset() = 0;
  // Whether any part of r lies in the area being painted.
  virtual bool Visible(const TPlotRect& r) = 0;
  // Symbols of one kind and colour centred on the points, drawn in their order with the
  // plot's DrawSymbol (which sets the pen and brush); a surface may leave out the symbols that
  // later ones cover wholly, as long as the picture stays the same.
  virtual void Symbols(const TSymbolCentres& centres, int kind, int colorIndex,
                       long double scale);
};

} // namespace qor
