/*
 * Draws one plot definition on a drawing surface, for the screen or, when given a print placement,
 * for a page. Display sets up the axis box, fills it white and then, for each line in order,
 * DrawPlotLine computes both axis scales and draws the axes, the curve, the symbols and the frame;
 * the legend comes last. All of this shares the TPlotDrawState held by reference. On a screen
 * display, every tracked move, line and text grows DrawnBox, and a later print is placed from that
 * box. A print display keeps DrawnBox as it is and restores AxisBox and PlotRect when it is done.
 */
#include "plots_tables/Plotf_Engine.h"

#include "platform/text/RealCodecs.h"
#include "plots_tables/logic/Plotf_Axis.h"
#include "plots_tables/logic/Plotf_Curve.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace qor {

namespace {

int rnd(long double x) { return static_cast<int>(Round(x)); }

} // namespace

// The pen is set before the check for no symbol, so a symbol kind without a shape still leaves the
// axis pen in the line's colour. A cross is two diagonals with no fill; a circle or polygon is
// filled with the line's colour when the symbol is filled, and with white otherwise.
void DrawSymbol(TPlotSurface& surface, int x, int y, int kind, int colorIndex,
                long double scale) {
  const TPenSpec pen = PlotPen(PenAxis, scale);
  surface.SetPen(pen.Dotted, pen.Width, PlotColor(colorIndex));
  const TSymbolSpec symbol = SymbolOf(kind);
  if (symbol.Shape == SymbolShape::None) return;
  const int r = SymbolHalfSize(scale);
  if (symbol.Shape == SymbolShape::Cross) {
    surface.Line(x - r, y - r, x + r, y + r);
    surface.Line(x + r, y - r, x - r, y + r);
    return;
  }
  surface.SetBrush(symbol.Filled ? PlotColor(colorIndex) : kWhite);
  if (symbol.Shape == SymbolShape::Circle) {
    surface.Ellipse({x - r, y - r, x + r, y + r});
    return;
  }
  const std::array<TPlotPt, 5> p = SymbolPolygon(symbol.Shape, x, y, r);
  surface.Polygon(p.data(), static_cast<int>(p.size()));
}

void TPlotSurface::Symbols(const TSymbolCentres& centres, int kind, int colorIndex,
                           long double scale) {
  for (const TPlotPt& c : centres.InOrder()) DrawSymbol(*this, c.X, c.Y, kind, colorIndex, scale);
}

TPlotEngine::TPlotEngine(TPlotDrawState& state, const TPlotDef& def, TPlotSurface& surface)
    : st_(state), def_(def), s_(surface) {}

const TPlotLine& TPlotEngine::line() const {
  return def_.Lines[static_cast<std::size_t>(st_.CurrentLine - 1)];
}

void TPlotEngine::SetPlotPen(int penKind, int colorIndex) {
  const TPenSpec pen = PlotPen(penKind, scale());
  s_.SetPen(pen.Dotted, pen.Width, PlotColor(colorIndex));
}

// The style is a sum of flags: 4 is underline, 2 is italic and 1 is bold, so style 7 gives all
// three and style 5 gives underline and bold. Style 8 only switches to face 8. The height is
// scaled only when printing, so size 10 at scale 4.2 becomes 42.
void TPlotEngine::SelectPlotFont(const TPlotFontSlot& slot, int size, bool vertical,
                                 int style) {
  TPlotFont f;
  f.Face = slot.Face;
  f.Height = st_.Printing ? rnd(size * scale()) : size;
  f.Vertical = vertical;
  f.Color = PlotColor(slot.Color);
  if (style == 8) {
    f.Face = 8;
  } else {
    if (style >= 4) {
      f.Underline = true;
      style -= 4;
    }
    if (style >= 2) {
      f.Italic = true;
      style -= 2;
    }
    f.Bold = style == 1;
  }
  s_.SetFont(f);
}

void TPlotEngine::SelectSlotFont(int slot) {
  const TPlotFontSlot& f = st_.Fonts[slot];
  SelectPlotFont(f, f.Size, false, f.Style);
}

// DrawAlignedText reads 1 as left or top, 2 as centre and 3 as right or bottom.
void TPlotEngine::SetLabelAlign(int h, int v) {
  st_.LabelAlignH = h;
  st_.LabelAlignV = v;
}

// Only screen displays grow the box, because the print placement reads DrawnBox and must not see
// printer coordinates.
void TPlotEngine::FillPlotMinMax(int x, int y) {
  if (st_.Printing) return;
  TPlotRect& b = st_.DrawnBox;
  b.Left = std::min(b.Left, x);
  b.Right = std::max(b.Right, x);
  b.Top = std::min(b.Top, y);
  b.Bottom = std::max(b.Bottom, y);
}

void TPlotEngine::TrackedMoveTo(int x, int y) {
  pen_ = {x, y};
  FillPlotMinMax(x, y);
}

void TPlotEngine::TrackedLineTo(int x, int y) {
  s_.Line(pen_.X, pen_.Y, x, y);
  pen_ = {x, y};
  FillPlotMinMax(x, y);
}

// The width includes 4 extra pixels, so centring a text 40 wide (w = 44) puts its left edge at x -
// 22. The clip is reset so that labels outside the plot rectangle still show, and both corners of
// the text go into the drawn box.
void TPlotEngine::DrawAlignedText(int x, int y, const std::string& text) {
  const int w = s_.TextWidth(text) + 4;
  const int h = s_.TextHeight(text);
  const int left = st_.LabelAlignH == 2 ? x - w / 2 : st_.LabelAlignH == 3 ? x - w : x;
  const int top = st_.LabelAlignV == 2 ? y - h / 2 : st_.LabelAlignV == 3 ? y - h : y;
  s_.ClipReset();
  s_.Text(left, top, text);
  FillPlotMinMax(left, top);
  FillPlotMinMax(left + w, top + h);
}

void TPlotEngine::Display(const std::string& caption, const TPrintPlacement* print) {
  // The title is placed from the label widths of this display alone.
  st_.YLabelWidth = 0;
  const TPlotRect saved = st_.AxisBox;
  if (print) {
    const long double s = scale();
    TPlotRect& a = st_.AxisBox;
    const TPlotPt tl = ToPrinterCoords({a.Left, a.Top}, st_.DrawnBox, s, print->PrintLeft,
                                       print->Top);
    const TPlotPt br = ToPrinterCoords({a.Right, a.Bottom}, st_.DrawnBox, s, print->PrintLeft,
                                       print->Top);
    a = {tl.X, tl.Y, br.X, br.Y};
    // Centred on the page, with room above for the caption.
    const int d = (print->PageWidth - 2 * print->PrintLeft -
                   rnd((st_.DrawnBox.Right - st_.DrawnBox.Left) * s)) / 2;
    a.Left += d;
    a.Right += d;
    a.Top += rnd(20 * s);
    a.Bottom += rnd(20 * s);
    SelectSlotFont(1);
    const std::string text = caption.substr(0, 255);
    // The drawing's top edge (the drawn box's) stands 20 s below its layout top: on a page's
    // first line that is not always below the caption, which would then run through the top
    // label or the frame.
    const int overlap = print->CaptionY + s_.TextHeight(text) - (print->Top + rnd(20 * s));
    if (overlap > 0) {
      a.Top += overlap;
      a.Bottom += overlap;
    }
    s_.Text(a.Left + (a.Right - a.Left - s_.TextWidth(text)) / 2, print->CaptionY, text);
  }
  st_.PlotRect = st_.AxisBox;
  s_.FillRect(st_.PlotRect, kWhite);
  st_.AxisDigits[0] = def_.XFormat.Digits;
  st_.AxisDigits[1] = def_.YFormat.Digits;
  st_.AxisFixed[0] = def_.XFormat.Fixed == 1;
  st_.AxisFixed[1] = def_.YFormat.Fixed == 1;
  for (int i = 1; i <= def_.LineCount(); ++i) {
    st_.CurrentLine = i;
    const TPlotLine& l = line();
    st_.LineSymbol = l.Symbol;
    st_.LineKind = l.Kind;
    st_.LineColor = l.Color;
    DrawPlotLine();
  }
  // DrawLegend takes the widest name and the last entry, so it runs only when there is at least
  // one line.
  if (def_.Legend && def_.LineCount() > 0) DrawLegend();
  if (print) {
    // The window goes on with its screen frame: a drag starts from PlotRect whether or not a
    // screen display follows the print (the platform may serve the next repaint from its
    // buffer).
    st_.PrintedBox = st_.PlotRect;
    st_.AxisBox = st_.PlotRect = saved;
  } else {
    // Print calls measure first when this is still false, because the placement needs a drawn box.
    st_.DrawnBoxValid = true;
  }
}

void TPlotEngine::DrawPlotLine() {
  const TPlotRect& a = st_.AxisBox;
  // The box starts anew with the display, not with each line: it must keep the axes and
  // labels that only the first line draws.
  if (!st_.Printing && st_.CurrentLine == 1) st_.DrawnBox = st_.PlotRect;
  st_.CurrentPlotColor = 0;
  axis_[0] = MakeAxisScale(def_.XMin, def_.XMax, def_.XLog, def_.XTicks, a.Left,
                           a.Right - a.Left);
  axis_[1] = MakeAxisScale(def_.YMin, def_.YMax, def_.YLog, def_.YTicks, a.Bottom,
                           a.Top - a.Bottom);
  for (int i = 0; i < 2; ++i)
    if (axis_[i].Log) st_.Decades[i] = axis_[i].Decades;
  if (st_.CurrentLine == 1) DrawXAxis();
  DrawYAxis();
  if (st_.CurrentLine == 1) DrawTitles();
  if (st_.Printing || s_.Visible(st_.PlotRect)) {
    // The symbols' centres are taken on the curve's one walk through the points.
    const TPlotRect& c = st_.PlotRect;
    // The symbols' rectangle is the plot rectangle grown by this much, so a symbol whose centre
    // lies just outside but reaches inside is still drawn.
    const int r = SymbolHalfSize(scale()) + 1; // a symbol centred further out reaches nothing
    std::optional<TSymbolCentres> symbols;
    if (st_.LineSymbol > 0)
      symbols.emplace(TPlotRect{c.Left - r, c.Top - r, c.Right + r, c.Bottom + r},
                      line().Points.size());
    DrawLineCurve(symbols ? &*symbols : nullptr);
    SetPlotPen(PenAxis, st_.CurrentPlotColor);
    if (symbols) DrawLineSymbols(*symbols);
    // The frame is drawn after the curve and the symbols, so it lies on top of both.
    DrawPlotFrame();
  }
  st_.CurrentPlotColor = 0;
}

void TPlotEngine::DrawXAxis() {
  const TPlotRect& a = st_.AxisBox;
  SelectSlotFont(1);
  SetLabelAlign(1, 3);
  SetPlotPen(PenAxis, st_.AxisColor);
  // DrawTickLabel suppresses only when lastLabel_.X is above 0, so the first label is always
  // drawn.
  lastLabel_.X = -1000;
  const int labelRow = rnd(1.5L * s_.TextHeight("TEST"));
  const int major = rnd(st_.MajorTickLength * scale());
  long double previous = def_.XMin;
  int previousPixel = a.Left;
  int index = 0;
  TTick t;
  do {
    ++index;
    t = NextTick(axis_[0], index, previous);
    previous = t.Value;
    // A tick on the pixel of the one before (a logarithmic axis's last mantissa a hair below
    // its maximum) is not drawn again.
    if (index > 1 && t.Pixel == previousPixel) continue;
    if (t.Labelled)
      DrawTickLabel(1, t.Pixel, a.Bottom + labelRow,
                    TickLabel(t.Value, st_.AxisFixed[0], st_.AxisDigits[0]));
    TrackedMoveTo(t.Pixel, a.Bottom);
    // Without a grid, major ticks point inward from the bottom and top edges. With a grid, a line
    // is drawn only for ticks strictly inside the box, and the pen then goes back to the axis pen.
    if (!def_.XGrid) {
      TrackedLineTo(t.Pixel, a.Bottom - major);
      TrackedMoveTo(t.Pixel, a.Top);
      TrackedLineTo(t.Pixel, a.Top + major);
    } else if (a.Left < t.Pixel && t.Pixel < a.Right) {
      SetPlotPen(PenGrid, st_.GridColor);
      TrackedMoveTo(t.Pixel, a.Top);
      TrackedLineTo(t.Pixel, a.Bottom - 1);
      SetPlotPen(PenAxis, st_.CurrentPlotColor);
    }
    // For the first tick, previousPixel is the box's left edge, so minor ticks also fill the space
    // before it.
    DrawXMinorTicks(previousPixel, t.Pixel, def_.XMinorTicks, axis_[0].Log, st_.CurrentLine);
    previousPixel = t.Pixel;
  } while (!t.Last);
}

void TPlotEngine::DrawYAxis() {
  const TPlotRect& a = st_.AxisBox;
  const bool first = st_.CurrentLine == 1;
  const int major = rnd(st_.MajorTickLength * scale());
  const int labelX = a.Left - rnd(3 * scale());
  // A start far above any pixel lets the first label pass the distance test.
  lastLabel_.Y = -100;
  int previousPixel = a.Bottom;
  long double previous = def_.YMin;
  int index = 0;
  TTick t;
  do {
    ++index;
    t = NextTick(axis_[1], index, previous);
    previous = t.Value;
    if (index > 1 && t.Pixel == previousPixel) continue;
    if (t.Labelled && first) {
      SelectSlotFont(2);
      SetLabelAlign(1, 2);
      TrackedMoveTo(labelX, t.Pixel);
      // A label at most 10 screen pixels from the one drawn last is left out, on the page as
      // on the screen (Round(10.5) is 10).
      if (std::abs(t.Pixel - lastLabel_.Y) > rnd(10.5L * scale())) {
        lastLabel_ = {labelX, t.Pixel};
        // DrawTickLabel then sets lastLabel_ to the point it ends at, so the next distance test
        // measures from that y.
        DrawTickLabel(2, labelX, rnd(t.Pixel - scale()),
                      TickLabel(t.Value, st_.AxisFixed[1], st_.AxisDigits[1]));
      }
    }
    TrackedMoveTo(a.Left, t.Pixel);
    if (first && !def_.YGrid) TrackedLineTo(a.Left + major, t.Pixel);
    TrackedMoveTo(a.Right, t.Pixel);
    if (first && !def_.YGrid) TrackedLineTo(a.Right - major, t.Pixel);
    if (first && def_.YGrid && a.Top < t.Pixel && t.Pixel < a.Bottom) {
      SetPlotPen(PenGrid, st_.GridColor);
      TrackedMoveTo(a.Right - 1, t.Pixel);
      TrackedLineTo(a.Left + 1, t.Pixel);
      SetPlotPen(PenAxis, st_.CurrentPlotColor);
    }
    DrawYMinorTicks(previousPixel, t.Pixel, def_.YMinorTicks, first, axis_[1].Log,
                    st_.CurrentLine);
    previousPixel = t.Pixel;
  } while (!t.Last);
}

void TPlotEngine::DrawXMinorTicks(int fromPixel, int toPixel, int count, bool log, int line) {
  SetPlotPen(PenAxis, st_.AxisColor);
  const int n = rnd(st_.MinorTickLength * scale());
  if (count <= 0 || line > 1 || log) return;
  count = std::min(count, kMaxMinorTicks);
  const TPlotRect& a = st_.AxisBox;
  for (int i = 1; i <= count; ++i) {
    const int x = MinorTickPixel(fromPixel, toPixel, i, count);
    TrackedMoveTo(x, a.Bottom);
    TrackedLineTo(x, a.Bottom - n);
    TrackedMoveTo(x, a.Top);
    TrackedLineTo(x, a.Top + n);
  }
}

void TPlotEngine::DrawYMinorTicks(int fromPixel, int toPixel, int count, bool firstLine,
                                  bool log, int line) {
  SetPlotPen(PenAxis, st_.AxisColor);
  const int n = rnd(st_.MinorTickLength * scale());
  if (count <= 0 || log || line > 1) return;
  count = std::min(count, kMaxMinorTicks);
  const TPlotRect& a = st_.AxisBox;
  for (int i = 1; i <= count; ++i) {
    const int y = MinorTickPixel(fromPixel, toPixel, i, count);
    TrackedMoveTo(a.Left, y);
    TrackedLineTo(a.Left + n, y);
    if (firstLine) {
      TrackedMoveTo(a.Right, y);
      TrackedLineTo(a.Right - n, y);
    }
  }
}

void TPlotEngine::DrawTickLabel(int kind, int x, int y, const std::string& label) {
  if (HasExponent(label)) {
    DrawExponentLabel(kind, x, y, label);
    return;
  }
  const int w = s_.TextWidth(label);
  bool draw = true;
  // An X label is centred on its tick. It is left out when its tick lies left of where the last
  // drawn label ended: with lastLabel_.X at 130, a tick at 125 is skipped and one at 140 is drawn.
  if (kind == 1) {
    SetLabelAlign(2, 3);
    if (lastLabel_.X > 0 && x - lastLabel_.X < 0) draw = false;
  } else {
    SetLabelAlign(3, 2);
    // A Y label is right-aligned against the axis, and the widest one sets how far left the Y
    // title goes.
    st_.YLabelWidth = std::max(st_.YLabelWidth, w);
  }
  TrackedMoveTo(x, y);
  if (draw) DrawAlignedText(x, y, label);
  // The pen moves past the label even when it is not drawn, so the drawn box grows either way.
  TrackedMoveTo(x + w, y);
  if (draw) lastLabel_ = pen_;
}

void TPlotEngine::DrawExponentLabel(int kind, int x, int y, const std::string& label) {
  const TExponentLabel parts = SplitExponentLabel(label);
  const TPlotFontSlot& slot = st_.Fonts[kind == 1 ? 1 : 2];
  const int h10 = s_.TextHeight("10");
  const int small = ExponentFontSize(slot.Size);
  // All widths are measured in the font the caller selected, the slot font at full size, before
  // the small font is chosen.
  const int wM = s_.TextWidth(parts.Mantissa);
  const int wE = s_.TextWidth(parts.Exponent);
  const int w10 = s_.TextWidth("10");
  const int wX = parts.Times ? s_.TextWidth("x") : 0;
  const int total = wM + w10 + wE + wX;
  bool draw = true;
  if (kind == 1) {
    SetLabelAlign(1, 3);
    x -= total / 2;
    // An X label is centred by half its total width and skipped when its left edge lies less than
    // half that width beyond the last label; a Y label ends at x.
    if (lastLabel_.X > 0 && x - lastLabel_.X < total / 2) draw = false;
  } else {
    SetLabelAlign(1, 2);
    x -= total;
  }
  TrackedMoveTo(x, y);
  if (!draw) return;
  const auto slotFont = [&] { SelectPlotFont(slot, slot.Size, false, slot.Style); };
  const auto smallFont = [&] { SelectPlotFont(slot, small, false, slot.Style); };
  if (!parts.Mantissa.empty()) {
    DrawAlignedText(x, y, parts.Mantissa);
    x += wM;
    TrackedMoveTo(x, y);
  }
  if (parts.Times) {
    smallFont();
    // The "x" is raised by a tenth of the height of "10" in the small font.
    const int d = s_.TextHeight("10") / 10;
    TrackedMoveTo(x, y - d);
    DrawAlignedText(x, y - d, "x");
    x += s_.TextWidth("x");
    TrackedMoveTo(x, y);
    slotFont();
  }
  DrawAlignedText(x, y, "10");
  x += w10;
  smallFont();
  // The exponent is raised by three eighths of the height of "10", less one scaled pixel.
  const int raised = y - (3 * h10) / 8 + rnd(scale());
  TrackedMoveTo(x, raised);
  DrawAlignedText(x, raised, parts.Exponent);
  if (kind == 2) st_.YLabelWidth = std::max(st_.YLabelWidth, total);
  slotFont();
  // pen_ still stands where the exponent begins, because DrawAlignedText does not move it, so
  // lastLabel_ is that point.
  lastLabel_ = pen_;
}

void TPlotEngine::DrawTitles() {
  const TPlotRect& a = st_.AxisBox;
  const TPlotFontSlot& slot = st_.Fonts[1];
  // Both titles use slot 1 two sizes larger with style + 1. They are drawn with plain Text and do
  // not grow the drawn box.
  SelectPlotFont(slot, slot.Size + 2, false, slot.Style + 1);
  const int w = s_.TextWidth(def_.XTitle);
  const int h9 = s_.TextHeight("9");
  s_.Text((a.Left + a.Right - w) / 2, a.Bottom + 2 * h9, def_.XTitle);
  SelectPlotFont(slot, slot.Size + 2, true, slot.Style + 1);
  const int wy = s_.TextWidth(def_.YTitle);
  // The vertical title sits 30 scaled pixels left of the widest Y label, and its start is half its
  // width below the middle of the box.
  s_.Text(a.Left - st_.YLabelWidth - rnd(30 * scale()), (a.Bottom + a.Top + wy) / 2,
          def_.YTitle);
}

void TPlotEngine::DrawLineCurve(TSymbolCentres* symbols) {
  s_.ClipTo(st_.PlotRect);
  const int penKind = PenKindOfLine(st_.LineKind);
  const std::vector<TPlotPoint>& points = line().Points;
  // Pen kind 0 draws no curve, only symbols.
  const bool drawn = penKind != 0 && !points.empty();
  if (drawn) {
    SetPlotPen(penKind, st_.LineColor);
    st_.CurrentPlotColor = st_.LineColor;
  }
  const TEndRule rule =
      PlotPen(penKind, scale()).Width == 1 ? TEndRule::WithoutEnd : TEndRule::LowerRows;
  // Columns are merged only when MergeColumns is set and the pen is not dotted. Pens of width 1
  // use WithoutEnd and wider pens use LowerRows.
  TCurveReducer curve(s_, MergeColumns && penKind != PenDotted, rule);
  if (drawn || symbols) {
    const TPixelMap px(axis_[0]), py(axis_[1]);
    constexpr std::size_t kBatch = 512;
    TPlotPt at[kBatch];
    // The points are mapped to pixels in batches of 512 (1300 points give 512, 512 and 276), and
    // each batch feeds both the curve and the symbol centres, so the points are walked once.
    for (std::size_t from = 0; from < points.size(); from += kBatch) {
      const std::size_t n = std::min(kBatch, points.size() - from);
      MapPoints(px, py, &points[from], n, at);
      if (drawn) curve.AddAll(at, n);
      if (symbols) symbols->AddAll(at, n);
    }
  }
  // The curve is clipped to the plot rectangle, which the drawn box holds already: points
  // beyond the limits do not grow it, so that the printed plot is placed by what is drawn.
  curve.Finish();
  // The clip is reset so that later axes and labels are not clipped to the plot rectangle.
  s_.ClipReset();
}

void TPlotEngine::DrawLineSymbols(const TSymbolCentres& symbols) {
  s_.ClipTo(st_.PlotRect);
  s_.Symbols(symbols, st_.LineSymbol, st_.LineColor, scale());
  st_.CurrentPlotColor = st_.LineColor;
  s_.ClipReset();
}

// The frame is two paths from the bottom left: along the bottom and up the right side, then up the
// left side and along the top.
void TPlotEngine::DrawPlotFrame() {
  const TPlotRect& a = st_.AxisBox;
  SetPlotPen(PenAxis, st_.AxisColor);
  TrackedMoveTo(a.Left, a.Bottom);
  TrackedLineTo(a.Right, a.Bottom);
  TrackedLineTo(a.Right, a.Top);
  TrackedMoveTo(a.Left, a.Bottom);
  TrackedLineTo(a.Left, a.Top);
  TrackedLineTo(a.Right, a.Top);
}

void TPlotEngine::DrawLegend() {
  const TPlotRect& a = st_.AxisBox;
  const TPlotFontSlot& slot = st_.Fonts[1];
  SelectPlotFont(slot, slot.Size, false, slot.Style + 1);
  const int n = def_.LineCount();
  std::vector<int> widths;
  widths.reserve(def_.Lines.size());
  for (const TPlotLine& l : def_.Lines) widths.push_back(s_.TextWidth(l.YName));
  // The white background and black frame are drawn only on screen; a printed legend has neither.
  if (!st_.Printing) {
    const TPlotRect box = LegendBox(n, a, *std::max_element(widths.begin(), widths.end()));
    s_.FillRect(box, kWhite);
    s_.FrameRect(box, kBlack);
  }
  const std::vector<TLegendEntry> entries = LegendEntries(widths, a, scale());
  for (int i = 0; i < n; ++i) {
    const TPlotLine& l = def_.Lines[static_cast<std::size_t>(i)];
    const TLegendEntry& e = entries[static_cast<std::size_t>(i)];
    SetPlotPen(PenAxis, l.Color);
    st_.CurrentPlotColor = l.Color;
    DrawSymbol(s_, e.Symbol.X, e.Symbol.Y, l.Symbol, l.Color, scale());
    if (const int kind = PenKindOfLine(l.Kind); kind != 0) {
      SetPlotPen(kind, l.Color);
      s_.Line(e.SampleLeft, e.SampleY, e.SampleRight, e.SampleY);
    }
    // The text is drawn with a clear brush.
    s_.SetBrushClear();
    s_.Text(e.Text.X, e.Text.Y, l.YName);
  }
  const TLegendEntry& last = entries.back();
  // Only the end of the last entry's name grows the drawn box.
  FillPlotMinMax(last.Text.X + widths.back(), last.Text.Y);
}

} // namespace qor
