/*
 * Pure functions that turn a scale factor, an index or a box into colours, pens, symbol outlines,
 * legend positions and page coordinates. Each result follows from its arguments alone, and no
 * state is shared between calls.
 */
#include "plots_tables/logic/Plotf_Layout.h"

#include "platform/text/RealCodecs.h"

#include <algorithm>

namespace qor {

std::uint32_t PlotColor(std::int32_t index) {
  static constexpr std::uint32_t table[16] = {
      0x000000, 0x0000FF, 0xFF0000, 0x008000, 0x800080, 0x800000, 0xFFFF00, 0x00FF00,
      0x808000, 0x00FFFF, 0x808080, 0xFF00FF, 0x000080, 0x008080, 0xC0C0C0, 0xFFFF00,
  };
  return index >= 0 && index < 16 ? table[index] : 0x000000;
}

TPenSpec PlotPen(int penKind, long double scale) {
  TPenSpec p;
  // The thin pen grows with the scale. Scale 1 gives Trunc(1) - 1 = 0, which is raised to 1, and
  // scale 4.7 gives 3.
  const int w = static_cast<int>(std::max<std::int64_t>(Trunc(scale) - 1, 1));
  switch (penKind) {
  case PenAxis:
    p.Width = w;
    break;
  case PenDotted:
    p.Dotted = true;
    p.Width = w;
    break;
  case PenThick:
    // Scale 1 gives 2, and scale 3 gives 6, which is clamped to 5. At scale 7 the thin pen is 6
    // and the clamped 5 is not wider, so the thick pen becomes 12.
    p.Width = static_cast<int>(std::clamp<std::int64_t>(Trunc(2 * scale), 0, 5));
    // On a page of more than about 400 dots per inch the cap of 5 would make a thick curve
    // thinner than a thin one; it is then twice the thin pen, as on the screen.
    if (p.Width <= w && w > 1) p.Width = 2 * w;
    break;
  // PenGrid and any unknown kind get a plain, solid pen one pixel wide.
  default:
    p.Width = 1;
    break;
  }
  return p;
}

int PenKindOfLine(std::int32_t lineKind) {
  switch (lineKind) {
  case 1:
    return PenAxis;
  case 2:
    return PenThick;
  case 3:
    return PenDotted;
  default:
    return 0;
  }
}

TSymbolSpec SymbolOf(std::int32_t kind) {
  TSymbolSpec s;
  if (kind <= 0) return s;
  kind = (kind - 1) % 15 + 1;
  if (kind == 15) {
    s.Shape = SymbolShape::Cross;
    return s;
  }
  // Kinds 1 to 7 are the outline shapes Circle to Diamond, and 8 to 14 are the same shapes filled.
  // For example 9 becomes a filled Square (9 - 7 = 2), and 8 a filled Circle.
  s.Filled = kind >= 8;
  s.Shape = static_cast<SymbolShape>(s.Filled ? kind - 7 : kind);
  return s;
}

int SymbolHalfSize(long double scale) { return static_cast<int>(Round(3 * scale)); }

// None, Circle and Cross have no polygon here and collapse to five copies of the centre point.
std::array<TPlotPt, 5> SymbolPolygon(SymbolShape shape, int x, int y, int r) {
  std::array<TPlotPt, 4> c{};
  switch (shape) {
  case SymbolShape::Square:
    c = {{{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}}};
    break;
  case SymbolShape::TriangleUp: // the third corner twice
    c = {{{x, y - r}, {x - r, y + r}, {x + r, y + r}, {x + r, y + r}}};
    break;
  case SymbolShape::BowTie:
    c = {{{x - r, y + r}, {x + r, y - r}, {x + r, y + r}, {x - r, y - r}}};
    break;
  case SymbolShape::TriangleDown:
    c = {{{x, y + r}, {x - r, y - r}, {x + r, y - r}, {x + r, y - r}}};
    break;
  case SymbolShape::Hourglass:
    c = {{{x - r, y - r}, {x + r, y + r}, {x - r, y + r}, {x + r, y - r}}};
    break;
  case SymbolShape::Diamond:
    c = {{{x, y + r}, {x - r, y}, {x, y - r}, {x + r, y}}};
    break;
  default:
    c = {{{x, y}, {x, y}, {x, y}, {x, y}}};
    break;
  }
  // Repeating the first corner closes the outline, so every shape yields exactly five points.
  return {c[0], c[1], c[2], c[3], c[0]};
}

std::vector<TLegendEntry> LegendEntries(const std::vector<int>& nameWidths,
                                        const TPlotRect& axisBox, long double scale) {
  std::vector<TLegendEntry> out;
  const int step = static_cast<int>(Round(20 * scale));
  const int six = static_cast<int>(Round(6 * scale));
  const int textOffset = static_cast<int>(Round(15 * scale));
  const int first = axisBox.Top - 20 + step;
  // Starting one step above first lets the loop's opening increment place the first entry exactly
  // at first.
  int y = first - step;
  int x = axisBox.Right + static_cast<int>(Round(20 * scale));
  int widest = 0; // of the names in the column so far
  for (const int width : nameWidths) {
    y += step;
    // At scale 1 with an axis box from 40 to 140, entries fall at 40, 60, 80, 100 and 120. The
    // sixth would end at 160, beyond 140, so it starts a new column back at 40.
    if (y + step > axisBox.Bottom) {
      // The next column clears the names of this one, and starts where the first did.
      y = first;
      x += std::max(static_cast<int>(Round(55 * scale)),
                    static_cast<int>(Round(35 * scale)) + widest);
      // widest is reset before the current entry's width is added below, so the new column
      // measures only its own names.
      widest = 0;
    }
    widest = std::max(widest, width);
    TLegendEntry e;
    e.Symbol = {x, y + six};
    e.SampleLeft = x - six;
    e.SampleRight = x + six;
    e.SampleY = y + six;
    e.Text = {x + textOffset, y};
    out.push_back(e);
  }
  return out;
}

// The measures are fixed pixels, not scaled. Three lines give a box 60 pixels high.
TPlotRect LegendBox(int lines, const TPlotRect& axisBox, int widestName) {
  return {axisBox.Right + 10, axisBox.Top, axisBox.Right + 45 + widestName,
          axisBox.Top + 20 * lines};
}

long double PageFitScale(int pageWidth, int pageHeight, bool landscape, int clientWidth,
                         int clientHeight) {
  // Clamping the client size to at least 1 keeps the divisions below from dividing by zero.
  const int w = std::max(clientWidth, 1);
  const int h = std::max(clientHeight, 1);
  if (!landscape) {
    // Upright pages fit the width only, less a margin of an eleventh of the height. A 4960 x 7015
    // page with an 800-pixel-wide client gives m = 637 and a scale of 4323 / 800 ≈ 5.40.
    const int m = pageHeight / 11;
    return static_cast<long double>(pageWidth - m) / w;
  }
  const int m = pageWidth / 11;
  // Landscape takes the smaller ratio, so the plot fits both the page's height and its width.
  return std::min(static_cast<long double>(pageHeight - m) / h,
                  static_cast<long double>(pageWidth - m) / w);
}

int PlotPrintHeight(const TPlotRect& axisBox, long double scale) {
  return static_cast<int>(Round((axisBox.Bottom - axisBox.Top + 100) * scale));
}

TPlotPt ToPrinterCoords(TPlotPt p, const TPlotRect& drawnBox, long double scale, int printLeft,
                        int top) {
  return {static_cast<int>(Trunc((p.X - drawnBox.Left) * scale)) + 2 * printLeft,
          static_cast<int>(Trunc((p.Y - drawnBox.Top) * scale)) + top};
}

} // namespace qor
