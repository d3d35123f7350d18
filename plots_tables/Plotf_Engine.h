#pragma once
// The plot engine: draws a plot definition with its axes, ticks, labels, titles, curves,
// symbols, frame and legend on a surface, for the screen (scale 1) or the printer page (the
// page-fit scale, every length multiplied by it).
#include "plots_tables/Plotf_Surface.h"
#include "plots_tables/logic/Plotf_Def.h"
#include "plots_tables/logic/Plotf_Layout.h"

#include <cstdint>
#include <string>

namespace qor {

// A font slot of a plot window. Slot 1 serves the X labels, the titles, the legend and the
// printed caption, slot 2 the Y labels.
struct TPlotFontSlot {
  int Color = 0; // colour index
  int Style = 0; // 8 the symbol face; else a sum of 4 underlined, 2 italic, 1 bold
  int Face = 1;
  int Size = 12;
};

// The drawing state that a plot window keeps for the engine, in screen pixels.
struct TPlotDrawState {
  // The smallest box holding every point the tracked drawing reached in the last screen
  // display; it places the printed plot on the page and gives the scroll ranges.
  TPlotRect DrawnBox;
  bool DrawnBoxValid = false; // a screen display has set it
  std::int32_t Decades[2] = {0, 0};
  int YLabelWidth = 0;
  TPlotRect AxisBox{100, 20, 400, 225}; // the axis frame, moved and resized by the user
  TPlotRect PlotRect{100, 20, 400, 225}; // the axis frame of the running display
  TPlotRect PrintedBox; // the axis frame of the last print, on its page
  TPlotFontSlot Fonts[4];
  int AxisColor = 0;
  int MajorTickLength = 4;
  int MinorTickLength = 3;
  int GridColor = 9;
  int LabelAlignH = 1; // 1 left, 2 centre, 3 right
  int LabelAlignV = 1; // 1 top, 2 centre, 3 bottom
  int CurrentLine = 1; // from 1
  int AxisDigits[2] = {1, 1};
  bool AxisFixed[2] = {true, true};
  int LineKind = 0, LineSymbol = 0, LineColor = 0;
  int CurrentPlotColor = 0;
  long double PrintScale = 1.0; // device pixels per screen pixel
  bool Printing = false;        // the drawing goes to the printer: DrawnBox stays
};

// Where a printed plot goes on its page.
struct TPrintPlacement {
  int PageWidth = 0;
  int PrintLeft = 0; // the left margin
  int Top = 0;       // the page's top margin, or below what the page holds already
  int CaptionY = 0;  // the caption line
};

class TPlotEngine {
public:
  TPlotEngine(TPlotDrawState& state, const TPlotDef& def, TPlotSurface& surface);

  // The whole plot; with print, on the printer page with the caption above it (the axis box is
  // moved to the page for the display and back afterwards).
  void Display(const std::string& caption, const TPrintPlacement* print = nullptr);
  // One line, state.CurrentLine, with the axes, labels and titles when it is the first.
  void DrawPlotLine();
  void DrawLegend();

  // Runs of segments inside one pixel column drawn as one span (the same pixels); off only
  // to show that sameness.
  bool MergeColumns = true;

private:
  void SetPlotPen(int penKind, int colorIndex);
  void SelectPlotFont(const TPlotFontSlot& slot, int size, bool vertical, int style);
  void SelectSlotFont(int slot);
  void SetLabelAlign(int h, int v);
  void DrawAlignedText(int x, int y, const std::string& text);
  void TrackedMoveTo(int x, int y);
  void TrackedLineTo(int x, int y);
  void FillPlotMinMax(int x, int y);

  void DrawXAxis();
  void DrawYAxis();
  void DrawTitles();
  void DrawXMinorTicks(int fromPixel, int toPixel, int count, bool log, int line);
  void DrawYMinorTicks(int fromPixel, int toPixel, int count, bool firstLine, bool log,
                       int line);
  void DrawTickLabel(int kind, int x, int y, const std::string& label);
  void DrawExponentLabel(int kind, int x, int y, const std::string& label);
  // The current line's curve; with symbols, also the centres of its symbols, on the same walk
  // through its points.
  void DrawLineCurve(TSymbolCentres* symbols);
  void DrawLineSymbols(const TSymbolCentres& symbols);
  void DrawPlotFrame();

  const TPlotLine& line() const;
  long double scale() const { return st_.PrintScale; }

  TPlotDrawState& st_;
  const TPlotDef& def_;
  TPlotSurface& s_;
  TAxisScale axis_[2];
  TPlotPt pen_;       // the surface's current position
  TPlotPt lastLabel_; // right end (X axis) or height (Y axis) of the label drawn last
};

// One symbol centred on (x, y) in the colour of colorIndex: its outline in a kind-1 pen, white
// inside (kinds 1 to 7) or filled with its colour (8 to 14). The plot dialogs draw their
// samples with it at scale 1.
void DrawSymbol(TPlotSurface& surface, int x, int y, int kind, int colorIndex,
                long double scale);

} // namespace qor
