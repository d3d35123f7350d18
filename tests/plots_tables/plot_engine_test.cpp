// The plot engine on a recording surface: where it puts labels, titles, curves, symbols, the
// frame and the legend, and the box its drawing reaches.
#include "RecordingSurface.h"

#include "platform/text/RealCodecs.h"
#include "plots_tables/Plotf_Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace qor;

namespace {

TPlotLine lineOf(std::vector<TPlotPoint> points, int kind, int symbol, int color,
                 std::string name = "Y") {
  TPlotLine l;
  l.Points = std::move(points);
  l.Kind = kind;
  l.Symbol = symbol;
  l.Color = color;
  l.YName = std::move(name);
  return l;
}

// Axes 0 to 10 in five intervals, one-decimal labels, one curve through three points.
TPlotDef basicPlot() {
  TPlotDef d;
  d.XMin = d.YMin = 0;
  d.XMax = d.YMax = 10;
  d.XTicks = d.YTicks = 5;
  d.XMinorTicks = d.YMinorTicks = 0;
  d.XFormat = d.YFormat = {1, 0, 1};
  d.XTitle = "Time";
  d.YTitle = "Level";
  d.Lines = {lineOf({{1, 1}, {5, 5}, {9, 2}}, LineThin, 0, 1)};
  return d;
}

struct Drawn {
  TPlotDrawState state;
  RecordingSurface surface;
};

void display(Drawn& d, const TPlotDef& def) { TPlotEngine(d.state, def, d.surface).Display("P"); }

int linesAt(const RecordingSurface& s, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (const auto& l : s.lines) n += l.x0 == x0 && l.y0 == y0 && l.x1 == x1 && l.y1 == y1;
  return n;
}

} // namespace

TEST(PlotEngine, TickLabelsAndTheDrawnBox) {
  Drawn d;
  display(d, basicPlot());
  const RecordingSurface& s = d.surface;
  // X labels centred on their ticks with their bottoms one and a half label heights below the
  // frame; the cell is 4 pixels wider than the text.
  const auto* x0 = s.find("0.0", 0);
  ASSERT_TRUE(x0);
  EXPECT_EQ(x0->x, 100 - 25 / 2);
  EXPECT_EQ(x0->y, 225 + 21 - 14);
  EXPECT_EQ(s.find("4.0", 0)->x, 220 - 12);
  // Y labels end 4 pixels left of left - 3, centred a pixel above their ticks.
  const auto* y10 = s.find("10.0", 1);
  ASSERT_TRUE(y10);
  EXPECT_EQ(y10->x, 97 - 32);
  EXPECT_EQ(y10->y, 19 - 7);
  EXPECT_EQ(d.state.YLabelWidth, 28);
  // Ticks point into the plot from both edges: 4 pixels on the screen.
  EXPECT_EQ(linesAt(s, 160, 225, 160, 221), 1);
  EXPECT_EQ(linesAt(s, 160, 20, 160, 24), 1);
  EXPECT_EQ(linesAt(s, 100, 184, 104, 184), 1);
  EXPECT_EQ(linesAt(s, 400, 184, 396, 184), 1);
  // The drawn box holds the frame and every label.
  EXPECT_EQ(d.state.DrawnBox, (TPlotRect{65, 12, 428, 246})); // 428: after "10.0" at 400
  EXPECT_TRUE(d.state.DrawnBoxValid);

  // Further lines draw no axes; the box still holds those of the first, which place the
  // printed plot on its page.
  TPlotDef two = basicPlot();
  two.Lines.push_back(lineOf({{2, 2}, {3, 3}}, LineThin, 0, 2));
  Drawn e;
  display(e, two);
  EXPECT_EQ(e.state.DrawnBox, d.state.DrawnBox);
}

// The curve is clipped to the frame, and so is what it adds to the drawn box: a curve that
// runs past the limits, or lies wholly outside them, leaves the box as the axes and labels
// make it, and the printed plot stands where that of a curve inside the limits does.
TEST(PlotEngine, PointsPastTheLimitsDoNotGrowTheDrawnBox) {
  Drawn inside;
  display(inside, basicPlot());
  struct Case {
    const char* what;
    std::vector<TPlotPoint> points;
  };
  const Case cases[] = {
      {"running past", {{-50, 1}, {5, 5}, {60, -40}, {9, 2}, {5, 1e30}}},
      {"all outside", {{-50, -50}, {60, 60}, {-1e30, 1e30}, {20, 5}}},
  };
  for (const Case& c : cases) {
    TPlotDef def = basicPlot();
    def.Lines[0].Points = c.points;
    def.Lines[0].Symbol = 1;
    Drawn d;
    display(d, def);
    EXPECT_EQ(d.state.DrawnBox, inside.state.DrawnBox) << c.what;
    d.surface = RecordingSurface();
    inside.surface = RecordingSurface();
    for (Drawn* e : {&d, &inside}) {
      e->state.Printing = true;
      e->state.PrintScale = 2.5L;
      TPrintPlacement place;
      place.PageWidth = 2000;
      place.PrintLeft = 100;
      place.Top = 300;
      place.CaptionY = 350;
      TPlotEngine(e->state, e == &d ? def : basicPlot(), e->surface).Display("P", &place);
      e->state.Printing = false;
      e->state.PrintScale = 1.0L;
    }
    EXPECT_EQ(d.state.PrintedBox, inside.state.PrintedBox) << c.what;
  }
}

TEST(PlotEngine, LabelsThatCrowdAreLeftOut) {
  TPlotDef def = basicPlot();
  def.XTicks = 20; // ticks 15 pixels apart, labels 21 wide: every other one is drawn
  Drawn d;
  display(d, def);
  EXPECT_TRUE(d.surface.find("0.0"));
  EXPECT_FALSE(d.surface.find("0.5"));
  EXPECT_TRUE(d.surface.find("1.0"));
  EXPECT_FALSE(d.surface.find("1.5"));
  EXPECT_EQ(linesAt(d.surface, 115, 225, 115, 221), 1); // its tick is still there

  // Y labels: a tick 11 pixels above the last drawn label's is left out, 12 above is drawn.
  for (int spacing : {11, 12}) {
    TPlotDef y = basicPlot();
    y.YTicks = 10;
    y.YMax = 10;
    Drawn e;
    e.state.AxisBox = {100, 225 - 10 * spacing, 400, 225};
    e.state.PlotRect = e.state.AxisBox;
    display(e, y);
    int labels = 0;
    for (int k = 0; k <= 10; ++k)
      labels += e.surface.count(k == 10 ? "10.0" : std::to_string(k) + ".0");
    EXPECT_EQ(labels, (spacing == 11 ? 6 : 11) + 6) << spacing; // + the X labels
  }
}

TEST(PlotEngine, ExponentLabels) {
  TPlotDef def = basicPlot();
  def.XMax = 2000;
  def.XTicks = 2;
  def.XFormat = {0, 0, 1};
  def.Lines[0].Points = {{0, 0}};
  Drawn d;
  display(d, def);
  const RecordingSurface& s = d.surface;
  // 1.0E+03 at pixel 250: "1.0", a small "x", "10", a raised small "3"; total width 49.
  const auto* m = s.find("1.0");
  ASSERT_TRUE(m);
  const int left = 250 - 49 / 2;
  EXPECT_EQ(m->x, left);
  EXPECT_EQ(m->y, 246 - 14);
  const auto* times = s.find("x", 1);
  ASSERT_TRUE(times);
  EXPECT_EQ(times->x, left + 21);
  EXPECT_EQ(times->y, 245 - 12);
  EXPECT_EQ(times->font.Height, 10);
  const auto* ten = s.find("10", 1);
  ASSERT_TRUE(ten);
  EXPECT_EQ(ten->x, left + 28);
  EXPECT_EQ(ten->font.Height, 12);
  const auto* three = s.find("3");
  ASSERT_TRUE(three);
  EXPECT_EQ(three->x, left + 42);
  EXPECT_EQ(three->y, 246 - 5 + 1 - 12);
  EXPECT_EQ(three->font.Height, 10);
  EXPECT_EQ(s.count("0"), 1); // 0.0E+00 gives mantissa 0.0 and exponent 0

  // A mantissa of 1 draws no sign: 1E+03 is "10" and "3" only.
  def.XFormat = {0, 0, 0};
  Drawn e;
  display(e, def);
  EXPECT_FALSE(e.surface.find("1"));
  EXPECT_EQ(e.surface.count("x"), 2); // with 0E+00 and 2E+03
  EXPECT_EQ(e.surface.find("10", 1)->x, 250 - 21 / 2);
}

TEST(PlotEngine, TitlesStandBelowAndBesideTheAxes) {
  Drawn d;
  display(d, basicPlot());
  const auto* x = d.surface.find("Time");
  ASSERT_TRUE(x);
  EXPECT_EQ(x->x, (100 + 400 - 28) / 2);
  EXPECT_EQ(x->y, 225 + 2 * 16);
  EXPECT_TRUE(x->font.Bold);
  EXPECT_EQ(x->font.Height, 14);
  const auto* y = d.surface.find("Level");
  ASSERT_TRUE(y);
  EXPECT_TRUE(y->font.Vertical);
  EXPECT_EQ(y->x, 100 - 28 - 30);
  EXPECT_EQ(y->y, (225 + 20 + 35) / 2);
}

TEST(PlotEngine, CurvesSymbolsAndTheFrame) {
  TPlotDef def = basicPlot();
  def.Lines = {lineOf({{1, 1}, {5, 5}, {9, 2}}, LineThick, 2, 3),
               lineOf({{5, 5}}, LineThin, 8, 4), lineOf({{2, 2}, {3, 3}}, LineNone, 0, 5)};
  Drawn d;
  display(d, def);
  const RecordingSurface& s = d.surface;
  int curve = 0, other = 0;
  for (const auto& l : s.lines) {
    if (l.clipped && l.color == PlotColor(3)) {
      ++curve;
      EXPECT_EQ(l.width, 2);
    }
    if (l.clipped && (l.color == PlotColor(4) || l.color == PlotColor(5))) ++other;
  }
  EXPECT_EQ(curve, 2);   // n points, n - 1 segments
  EXPECT_EQ(other, 0);   // one point draws no segment, kind 0 no curve
  EXPECT_EQ(linesAt(s, 130, 205, 250, 123), 1);
  int squares = 0, filledCircles = 0;
  for (const auto& sh : s.shapes) {
    squares += sh.kind == RecordingSurface::DrawnShape::Polygon && sh.color == 0xFFFFFF;
    filledCircles += sh.kind == RecordingSurface::DrawnShape::Ellipse && sh.color == PlotColor(4);
  }
  EXPECT_EQ(squares, 3);
  EXPECT_EQ(filledCircles, 1);
  // The frame is drawn again over every line.
  EXPECT_EQ(linesAt(s, 100, 225, 400, 225), 3);
  EXPECT_EQ(linesAt(s, 400, 225, 400, 20), 3);
  EXPECT_EQ(linesAt(s, 100, 20, 400, 20), 3);
  // Axes and labels come with the first line only.
  EXPECT_EQ(s.count("Time"), 1);
  EXPECT_EQ(s.count("2.0"), 2); // one X and one Y label

  // An exposed area away from the plot rectangle gets the axes and labels but no curve.
  Drawn hidden;
  hidden.surface.visible = false;
  display(hidden, def);
  for (const auto& l : hidden.surface.lines) EXPECT_FALSE(l.clipped);
  EXPECT_EQ(hidden.surface.count("Time"), 1);
}

TEST(PlotEngine, GridLinesReplaceTheMajorTicks) {
  TPlotDef def = basicPlot();
  def.XGrid = true;
  def.XMinorTicks = 1;
  Drawn d;
  display(d, def);
  const RecordingSurface& s = d.surface;
  for (int x : {160, 220, 280, 340}) {
    EXPECT_EQ(linesAt(s, x, 20, x, 224), 1) << x;
    EXPECT_EQ(linesAt(s, x, 225, x, 221), 0) << x;
  }
  EXPECT_EQ(linesAt(s, 100, 20, 100, 224), 0); // a tick on the frame draws no grid line
  EXPECT_EQ(linesAt(s, 130, 225, 130, 222), 1); // minor ticks remain
  EXPECT_EQ(linesAt(s, 130, 20, 130, 23), 1);
  for (const auto& l : s.lines) {
    if (l.y0 == 20 && l.y1 == 224) {
      EXPECT_EQ(l.color, PlotColor(9));
    }
  }
}

TEST(PlotEngine, LegendOnTheScreen) {
  TPlotDef def = basicPlot();
  def.Legend = true;
  def.Lines = {lineOf({{1, 1}, {2, 2}}, LineThin, 1, 1, "A"),
               lineOf({{1, 2}, {2, 3}}, LineDotted, 0, 2, "BB"),
               lineOf({{1, 3}, {2, 4}}, LineNone, 3, 3, "CCC")};
  Drawn d;
  display(d, def);
  const RecordingSurface& s = d.surface;
  for (int i = 0; i < 3; ++i) {
    const auto* t = s.find(std::string(i + 1, static_cast<char>('A' + i)));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->x, 435);
    EXPECT_EQ(t->y, 20 + 20 * i);
    EXPECT_TRUE(t->font.Bold);
  }
  EXPECT_EQ(linesAt(s, 414, 26, 426, 26), 1);
  EXPECT_EQ(linesAt(s, 414, 46, 426, 46), 1);
  EXPECT_EQ(linesAt(s, 414, 66, 426, 66), 0); // no curve, no sample line
  bool boxFilled = false, boxFramed = false;
  for (const auto& sh : s.shapes) {
    const bool box = sh.points[0] == TPlotPt{410, 20} && sh.points[1] == TPlotPt{466, 80};
    boxFilled |= box && sh.kind == RecordingSurface::DrawnShape::Fill;
    boxFramed |= box && sh.kind == RecordingSurface::DrawnShape::Frame;
  }
  EXPECT_TRUE(boxFilled);
  EXPECT_TRUE(boxFramed);
  EXPECT_EQ(d.state.DrawnBox.Right, 435 + 21); // the pen after the last name
}

TEST(PlotEngine, PrintedAtTheScaleAndPlacedOnThePage) {
  TPlotDef def = basicPlot();
  def.Legend = true;
  Drawn d;
  display(d, def);
  const TPlotRect screenBox = d.state.DrawnBox;
  d.surface = RecordingSurface();
  d.state.Printing = true;
  d.state.PrintScale = 2.5L;
  TPrintPlacement place;
  place.PageWidth = 2000;
  place.PrintLeft = 100;
  place.Top = 300;
  place.CaptionY = 350;
  TPlotEngine(d.state, def, d.surface).Display("The caption", &place);
  EXPECT_EQ(d.state.DrawnBox, screenBox); // printing does not grow it
  // The box goes back, and so does the frame that a drag starts from.
  EXPECT_EQ(d.state.AxisBox, (TPlotRect{100, 20, 400, 225}));
  EXPECT_EQ(d.state.PlotRect, (TPlotRect{100, 20, 400, 225}));
  // The frame on the page: from the drawn box's corner, scaled, centred, 20 s lower, and then
  // below the caption's line (30 + 2 high at 350, where the drawing's top would be).
  const TPlotRect& b = screenBox;
  const int shift = (2000 - 200 - static_cast<int>(std::nearbyint((b.Right - b.Left) * 2.5))) / 2;
  const auto px = [&](int x) { return static_cast<int>((x - b.Left) * 2.5) + 200 + shift; };
  const auto py = [&](int y) { return static_cast<int>((y - b.Top) * 2.5) + 300 + 50 + 32; };
  const int left = px(100), top = py(20), right = px(400), bottom = py(225);
  EXPECT_EQ(d.state.PrintedBox, (TPlotRect{left, top, right, bottom}));
  const auto* caption = d.surface.find("The caption");
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->y, 350);
  EXPECT_EQ(caption->x, left + (right - left - 77) / 2);
  EXPECT_EQ(caption->font.Height, 30);
  // No box behind a printed legend; its first entry Round(20 s) - 20 below the top.
  for (const auto& sh : d.surface.shapes) EXPECT_NE(sh.kind, RecordingSurface::DrawnShape::Frame);
  const auto* entry = d.surface.find("Y");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->y, top + 30);
  // Axis and thin pens of the page: Trunc(2.5) - 1 = 1 wide.
  for (const auto& l : d.surface.lines) EXPECT_EQ(l.width, 1);
}

// A legend of 48 lines runs into five columns; each column clears the names of the one
// before and starts at the height of the first, on the screen and on the page.
TEST(PlotEngine, LegendColumnsClearTheNamesBefore) {
  TPlotDef def = basicPlot();
  def.Legend = true;
  def.Lines.clear();
  for (int i = 1; i <= 48; ++i)
    def.Lines.push_back(lineOf({{1, 1}, {2, 2}}, LineThin, 1, i % 16,
                               "TEMPERATURE " + std::to_string(i)));
  for (const long double scale : {1.0L, 2.5L}) {
    Drawn d;
    display(d, def);
    if (scale != 1.0L) {
      d.surface = RecordingSurface();
      d.state.Printing = true;
      d.state.PrintScale = scale;
      TPrintPlacement place;
      place.PageWidth = 6000;
      place.PrintLeft = 100;
      place.Top = 300;
      place.CaptionY = 350;
      TPlotEngine(d.state, def, d.surface).Display("P", &place);
    }
    std::vector<const RecordingSurface::DrawnText*> names;
    for (const auto& t : d.surface.texts)
      if (t.text.rfind("TEMPERATURE", 0) == 0) names.push_back(&t);
    ASSERT_EQ(names.size(), 48u) << scale;
    std::vector<int> columnTops;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto* t = names[i];
      if (i == 0 || t->x != names[i - 1]->x) columnTops.push_back(t->y);
      // The sample line of this entry starts right of every name of the columns before.
      const int sampleLeft =
          t->x - static_cast<int>(Round(15 * scale)) - static_cast<int>(Round(6 * scale));
      for (std::size_t j = 0; j < i; ++j) {
        if (names[j]->x < t->x) {
          EXPECT_LT(names[j]->x + 7 * static_cast<int>(names[j]->text.size()), sampleLeft)
              << scale << ": " << t->text << " over " << names[j]->text;
        }
      }
    }
    EXPECT_GE(columnTops.size(), 5u) << scale; // ten a column on the screen
    for (const int top : columnTops) EXPECT_EQ(top, columnTops[0]) << scale;
  }
}

namespace {

// The Y labels drawn, top to bottom: horizontal texts that end left of the frame.
std::vector<std::string> yLabels(const RecordingSurface& s, const TPlotRect& frame) {
  std::vector<const RecordingSurface::DrawnText*> found;
  for (const auto& t : s.texts)
    if (!t.font.Vertical && t.x + 7 * static_cast<int>(t.text.size()) < frame.Left)
      found.push_back(&t);
  std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->y < b->y; });
  std::vector<std::string> out;
  for (auto* t : found) out.push_back(t->text);
  return out;
}

} // namespace

// The page leaves out the Y labels that the screen leaves out (a tick 11 screen pixels above
// the last label's), whatever the scale, and the caption stands above the drawing, also when
// the top label was left out and the frame is the drawing's top.
TEST(PlotEngine, PrintedLabelsAndCaptionAsOnTheScreen) {
  for (const int spacing : {11, 12})
    for (const long double scale : {2.5L, 4.7L, 9.0L}) {
      TPlotDef def = basicPlot();
      def.YTicks = 19; // the top tick lies 11 pixels above the one below it: left out
      Drawn d;
      d.state.AxisBox = d.state.PlotRect = {100, 225 - 19 * spacing, 400, 225};
      display(d, def);
      const std::vector<std::string> screen = yLabels(d.surface, d.state.PlotRect);
      ASSERT_EQ(screen.size(), spacing == 11 ? 10u : 20u);
      d.surface = RecordingSurface();
      d.state.Printing = true;
      d.state.PrintScale = scale;
      TPrintPlacement place;
      place.PageWidth = 6000;
      place.PrintLeft = 100;
      place.CaptionY = 400;
      place.Top = 400 - 40; // a page's first line
      TPlotEngine(d.state, def, d.surface).Display("Caption", &place);
      const std::string name = std::to_string(spacing) + " at " + std::to_string(double(scale));
      EXPECT_EQ(yLabels(d.surface, d.state.PrintedBox), screen) << name;
      const auto* caption = d.surface.find("Caption");
      ASSERT_TRUE(caption);
      const int captionBottom = caption->y + caption->font.Height + 2;
      for (const auto& l : d.surface.lines)
        EXPECT_GE(std::min(l.y0, l.y1), captionBottom) << name;
      for (const auto& t : d.surface.texts) {
        if (&t == caption) continue;
        EXPECT_GE(t.y, captionBottom) << name << " " << t.text;
      }
    }
}

TEST(PlotEngine, SymbolSamplesOfTheDialogs) {
  RecordingSurface s;
  DrawSymbol(s, 50, 60, 15, 2, 1.0L);
  ASSERT_EQ(s.lines.size(), 2u);
  EXPECT_EQ(s.lines[0].x0, 47);
  EXPECT_EQ(s.lines[0].y1, 63);
  EXPECT_EQ(s.lines[1].x0, 53);
  EXPECT_EQ(s.lines[0].color, PlotColor(2));
  DrawSymbol(s, 50, 60, 13, 2, 2.5L); // a filled hourglass, r = 8
  ASSERT_EQ(s.shapes.size(), 1u);
  EXPECT_EQ(s.shapes[0].color, PlotColor(2));
  EXPECT_EQ(s.shapes[0].points[1], (TPlotPt{58, 68}));
  DrawSymbol(s, 50, 60, -1, 2, 1.0L);
  DrawSymbol(s, 50, 60, 0, 2, 1.0L);
  EXPECT_EQ(s.shapes.size(), 1u);
  EXPECT_EQ(s.lines.size(), 2u);
}

// A logarithmic axis whose last mantissa comes out a hair below the maximum reaches the
// maximum's pixel twice (5 to 5000: ... 4000, 4999.99..., 5000): each tick is drawn once, and
// so is each label.
TEST(PlotEngine, ATickOnThePixelOfTheOneBeforeIsNotDrawnAgain) {
  for (const long double max : {5000.0L, 500.0L, 1000.0L, 100000.0L}) {
    TPlotDef def = basicPlot();
    def.XLog = def.YLog = true;
    def.XMin = def.YMin = 5;
    def.XMax = def.YMax = max;
    def.XFormat = def.YFormat = {1, 0, 0};
    Drawn d;
    display(d, def);
    const std::string name = std::to_string(double(max));
    std::vector<int> bottom, left;
    for (const auto& l : d.surface.lines) {
      if (l.x0 == l.x1 && l.y0 == 225 && l.y1 == 221) bottom.push_back(l.x0);
      if (l.y0 == l.y1 && l.x0 == 100 && l.x1 == 104) left.push_back(l.y0);
    }
    for (const std::vector<int>* ticks : {&bottom, &left}) {
      std::vector<int> unique = *ticks;
      std::sort(unique.begin(), unique.end());
      unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
      EXPECT_EQ(unique.size(), ticks->size()) << name;
    }
    EXPECT_EQ(std::count(bottom.begin(), bottom.end(), 400), 1) << name;
    EXPECT_EQ(std::count(left.begin(), left.end(), 20), 1) << name;
    for (const auto& t : d.surface.texts)
      EXPECT_LE(d.surface.count(t.text), 2) << name << " " << t.text; // once per axis
  }
}
