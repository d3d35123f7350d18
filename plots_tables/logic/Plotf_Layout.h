#pragma once
// The measures of a plot's drawing that need no surface: the colour table, the pens, the
// symbols, the places of the legend entries, the page-fit scale of a printed plot and the
// printer position of a point of the screen plot.
#include <array>
#include <cstdint>
#include <vector>

namespace qor {

struct TPlotPt {
  int X = 0, Y = 0;
  bool operator==(const TPlotPt&) const = default;
};

struct TPlotRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TPlotRect&) const = default;
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
};

// Colour index to 0xRRGGBB; 15 is yellow as 6, and any index outside 0 to 15 black.
std::uint32_t PlotColor(std::int32_t index);

// Pen kinds of the drawing.
enum : int { PenAxis = 1, PenDotted = 2, PenThick = 3, PenGrid = 6 };
struct TPenSpec {
  bool Dotted = false;
  int Width = 1;
};
// w = Trunc(s) - 1 but at least 1 for kinds 1 and 2; kind 3 Trunc(2 s), at most 5, but 2 w
// where that would not be wider than w; kind 6 one.
TPenSpec PlotPen(int penKind, long double scale);
// The pen kind of a curve by its line kind (1 thin, 2 thick, 3 dotted); 0 for no curve.
int PenKindOfLine(std::int32_t lineKind);

enum class SymbolShape {
  None, Circle, Square, TriangleUp, BowTie, TriangleDown, Hourglass, Diamond, Cross
};
struct TSymbolSpec {
  SymbolShape Shape = SymbolShape::None;
  bool Filled = false; // filled with the symbol's colour; else white inside
};
// Kinds above 15 count round again (16 a circle, 30 a cross); negative kinds draw nothing.
TSymbolSpec SymbolOf(std::int32_t kind);
int SymbolHalfSize(long double scale); // Round(3 s)
// The closed outline of a polygon symbol around (x, y): four corners and the first again.
std::array<TPlotPt, 5> SymbolPolygon(SymbolShape shape, int x, int y, int r);

// One entry of the legend: its symbol's centre, its sample line and its text's top left.
struct TLegendEntry {
  TPlotPt Symbol;
  int SampleLeft = 0, SampleRight = 0, SampleY = 0;
  TPlotPt Text;
};
// One entry per name (its width in the legend font) every 20 s pixels right of the axis box,
// from its top down, in a further column when the next would reach below its bottom. Every
// column's first entry stands at top - 20 + Round(20 s): at the top on the screen, lower when
// printed. A further column begins 55 s pixels right of the one before, or 35 s pixels more
// than that column's widest name where that is further, so that it clears the names.
std::vector<TLegendEntry> LegendEntries(const std::vector<int>& nameWidths,
                                        const TPlotRect& axisBox, long double scale);
// The white box behind a screen legend: one column wide, 20 pixels per line, whatever columns
// the entries take.
TPlotRect LegendBox(int lines, const TPlotRect& axisBox, int widestName);

// Printer pixels per screen pixel for a window of this client size on a page of W x H.
long double PageFitScale(int pageWidth, int pageHeight, bool landscape, int clientWidth,
                         int clientHeight);
// The height a printed plot takes: Round((axis box height + 100) s).
int PlotPrintHeight(const TPlotRect& axisBox, long double scale);
// A point of the screen plot on the page: relative to the drawn box of the last screen display,
// scaled, from twice the left margin and from top (the top margin of a page).
TPlotPt ToPrinterCoords(TPlotPt p, const TPlotRect& drawnBox, long double scale, int printLeft,
                        int top);

} // namespace qor
