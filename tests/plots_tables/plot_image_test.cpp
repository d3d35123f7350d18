// The plot engine drawn into images: pixels at computed places.
#include "plots_tables/Plotf_Engine.h"
#include "plots_tables/Plotf_Painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>

using namespace qor;

namespace {

constexpr QRgb kGrey = 0xFFC0C0C0;

TPlotDef axesOnly() {
  TPlotDef d;
  d.XMin = d.YMin = 0;
  d.XMax = d.YMax = 10;
  d.XTicks = d.YTicks = 5;
  d.XMinorTicks = d.YMinorTicks = 0;
  TPlotLine l;
  l.Kind = LineThin;
  l.Color = 1;
  d.Lines = {l};
  return d;
}

QImage render(const TPlotDef& def, bool merge = true, TPlotDrawState* out = nullptr) {
  QImage image(500, 300, QImage::Format_RGB32);
  image.fill(kGrey);
  QPainter painter(&image);
  TPainterSurface surface(painter, image.rect());
  TPlotDrawState state;
  TPlotEngine engine(state, def, surface);
  engine.MergeColumns = merge;
  engine.Display("P");
  painter.end();
  if (out) *out = state;
  return image;
}

bool black(const QImage& i, int x, int y) { return (i.pixel(x, y) & 0xFFFFFF) == 0; }
bool white(const QImage& i, int x, int y) { return (i.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }

} // namespace

TEST(PlotImage, FrameTicksAndACurvePoint) {
  TPlotDef def = axesOnly();
  def.Lines[0].Points = {{2, 5}, {8, 5}};
  def.Lines[0].Symbol = 2;
  const QImage image = render(def);
  // The frame, left and bottom edges and the right edge up to the top.
  for (int y : {21, 120, 224}) EXPECT_TRUE(black(image, 100, y)) << y;
  for (int x : {101, 250, 399}) EXPECT_TRUE(black(image, x, 225)) << x;
  EXPECT_TRUE(black(image, 400, 100));
  EXPECT_TRUE(black(image, 250, 20));
  // Inside white, outside the form's grey.
  EXPECT_TRUE(white(image, 250, 60));
  EXPECT_EQ(image.pixel(50, 150), kGrey);
  // X ticks every 60 pixels, Y ticks every 41, pointing in from both edges.
  for (int x : {160, 220, 280, 340}) {
    EXPECT_TRUE(black(image, x, 222)) << x;
    EXPECT_TRUE(black(image, x, 22)) << x;
    EXPECT_TRUE(white(image, x + 1, 222)) << x;
  }
  for (int y : {184, 143, 102, 61}) {
    EXPECT_TRUE(black(image, 102, y)) << y;
    EXPECT_TRUE(black(image, 398, y)) << y;
  }
  // The curve from (160, 123) to (340, 123) in blue, with white squares of half size 3.
  EXPECT_EQ(image.pixel(250, 123) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(image.pixel(250, 124) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(image.pixel(157, 123) & 0xFFFFFF, 0x0000FFu); // the square's outline
  EXPECT_EQ(image.pixel(159, 122) & 0xFFFFFF, 0xFFFFFFu); // white inside, over the curve
  // Labels stand below the frame and left of it.
  bool ink = false;
  for (int x = 90; x < 110; ++x)
    for (int y = 232; y < 246; ++y) ink |= black(image, x, y);
  EXPECT_TRUE(ink);
}

TEST(PlotImage, NothingIsDrawnOutsideThePlotRectangle) {
  TPlotDef def = axesOnly();
  def.Lines[0].Points = {{-5, 20}, {15, -10}, {5, 30}, {20, 5}, {-1e30, -1e30}, {1e30, 1e30}};
  def.Lines[0].Kind = LineThick;
  def.Lines[0].Color = 2;
  def.Lines[0].Symbol = 9;
  const QImage image = render(def);
  int inside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) != 0xFF0000) continue;
      EXPECT_TRUE(x >= 100 && x < 400 && y >= 20 && y < 225) << x << "," << y;
      ++inside;
    }
  EXPECT_GT(inside, 100);
}

TEST(PlotImage, ColumnSpansDrawTheSamePixelsAsEverySegment) {
  std::mt19937 random(11);
  std::normal_distribution<double> noise(0, 2);
  TPlotDef def = axesOnly();
  std::vector<TPlotPoint> points;
  for (int i = 0; i < 200000; ++i) {
    const double x = i * 10.0 / 200000;
    points.push_back({x, 5 + 3 * std::sin(x) + (i % 5000 < 2500 ? noise(random) : 0.0)});
  }
  for (int kind : {LineThin, LineThick}) {
    def.Lines[0].Points = points;
    def.Lines[0].Kind = kind;
    TPlotDrawState merged, single;
    const QImage a = render(def, true, &merged);
    const QImage b = render(def, false, &single);
    EXPECT_TRUE(a == b) << "line kind " << kind;
    EXPECT_EQ(merged.DrawnBox, single.DrawnBox);
  }
  // Going back and forth over the columns as well.
  std::vector<TPlotPoint> zigzag;
  for (int i = 0; i < 20000; ++i) zigzag.push_back({5 + 4 * std::sin(i * 0.01), noise(random) + 5});
  def.Lines[0].Points = zigzag;
  def.Lines[0].Kind = LineThin;
  EXPECT_TRUE(render(def, true) == render(def, false));
}

namespace {

// The black pixels from (x, y) on in steps of (dx, dy), up to the first that is not.
int blackRun(const QImage& image, int x, int y, int dx, int dy) {
  int n = 0;
  while (black(image, x + n * dx, y + n * dy)) ++n;
  return n;
}

} // namespace

// Every line leaves out the end it is drawn to, in every direction: each tick is 4 pixels from
// the frame's edge on all four sides (the edge's pixel and 3 inside), each minor tick 3, and the
// frame is closed at the corners that the ticks reach.
TEST(PlotImage, TicksAndFrameHaveTheSameLengthsOnEverySide) {
  TPlotDef def = axesOnly();
  def.XMinorTicks = def.YMinorTicks = 1;
  const QImage image = render(def);
  for (const auto& [x, y] : {std::pair{100, 225}, {400, 225}, {100, 20}, {400, 20}})
    EXPECT_TRUE(black(image, x, y)) << x << "," << y;
  EXPECT_EQ(blackRun(image, 99, 225, -1, 0), 0);  // nothing past the corners
  EXPECT_EQ(blackRun(image, 401, 225, 1, 0), 0);
  EXPECT_EQ(blackRun(image, 400, 226, 0, 1), 0);
  EXPECT_EQ(blackRun(image, 400, 19, 0, -1), 0);
  for (int x : {160, 220, 280, 340}) {
    EXPECT_EQ(blackRun(image, x, 225, 0, -1), 4) << "bottom " << x;
    EXPECT_EQ(blackRun(image, x, 20, 0, 1), 4) << "top " << x;
  }
  for (int y : {184, 143, 102, 61}) {
    EXPECT_EQ(blackRun(image, 100, y, 1, 0), 4) << "left " << y;
    EXPECT_EQ(blackRun(image, 400, y, -1, 0), 4) << "right " << y;
  }
  // The minor ticks halfway: X at 130, Y at 225 + (184 - 225) div 2 = 205.
  EXPECT_EQ(blackRun(image, 130, 225, 0, -1), 3);
  EXPECT_EQ(blackRun(image, 130, 20, 0, 1), 3);
  EXPECT_EQ(blackRun(image, 100, 205, 1, 0), 3);
  EXPECT_EQ(blackRun(image, 400, 205, -1, 0), 3);

  // With grid lines there are no major ticks: the frame's two paths both end at the top right
  // corner, which stays out as the lines leave it; the other three corners are drawn.
  def.XGrid = def.YGrid = true;
  def.XMinorTicks = def.YMinorTicks = 0;
  const QImage grid = render(def);
  for (const auto& [x, y] : {std::pair{100, 225}, {400, 225}, {100, 20}})
    EXPECT_TRUE(black(grid, x, y)) << x << "," << y;
  EXPECT_EQ(grid.pixel(400, 20), kGrey);
  EXPECT_TRUE(black(grid, 399, 20));
  EXPECT_TRUE(black(grid, 400, 21));
}

// Each symbol on the screen fills the square of its half size 3 around its centre, corners
// included; the cross, two lines that leave out their lower ends, is 7 wide and 6 high.
TEST(PlotImage, EverySymbolCoversItsWholeSquare) {
  constexpr int cx = 20, cy = 20;
  for (int kind = 1; kind <= 15; ++kind) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(kGrey);
    {
      QPainter painter(&image);
      TPainterSurface surface(painter, image.rect());
      DrawSymbol(surface, cx, cy, kind, 1, 1.0L);
    }
    int left = 99, right = -1, top = 99, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == 0x0000FF) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    const std::string name = "symbol " + std::to_string(kind);
    EXPECT_EQ(left, cx - 3) << name;
    EXPECT_EQ(right, cx + 3) << name;
    EXPECT_EQ(top, cy - 3) << name;
    EXPECT_EQ(bottom, kind == 15 ? cy + 2 : cy + 3) << name;
    const int shape = kind >= 8 && kind <= 14 ? kind - 7 : kind;
    // The circle, the square, the bow tie, the hourglass and the diamond are drawn alike on
    // either side of their centre, across and down; the outlined ones are white inside.
    if (shape == 1 || shape == 2 || shape == 4 || shape == 6 || shape == 7) {
      for (int y = cy - 3; y <= cy + 3; ++y)
        for (int x = cx - 3; x <= cx + 3; ++x) {
          EXPECT_EQ(image.pixel(x, y), image.pixel(2 * cx - x, y)) << name << " " << x << "," << y;
          EXPECT_EQ(image.pixel(x, y), image.pixel(x, 2 * cy - y)) << name << " " << x << "," << y;
        }
    }
    if (shape == 1 || shape == 2 || shape == 3 || shape == 5 || shape == 7) {
      EXPECT_EQ(image.pixel(cx, cy) & 0xFFFFFF, kind <= 7 ? 0xFFFFFFu : 0x0000FFu) << name;
    }
  }
}

// Symbols and the curve's column spans written straight into the pixels give the picture of
// drawing them through the painter: for every kind, outlined or filled, few symbols or a crowd,
// over a curve, cut at the frame, also with the picture moved by the painter.
TEST(PlotImage, StampedSymbolsDrawTheSamePixelsAsEverySymbol) {
  for (const int count : {1500, 20000}) {
    std::mt19937 random(5);
    std::normal_distribution<double> noise(5, 3);
    TPlotDef def = axesOnly();
    std::vector<TPlotPoint> points;
    for (int i = 0; i < count; ++i) {
      double y = 0;
      Real6Value(noise(random), y);
      points.push_back({i * 10.0 / count, y});
    }
    def.Lines[0].Points = points;
    TPlotLine second = def.Lines[0];
    second.Color = 2;
    second.Kind = LineNone;
    std::reverse(second.Points.begin(), second.Points.end());
    def.Lines.push_back(second);
    const auto draw = [&](bool direct, QPoint shift) {
      QImage image(520, 320, QImage::Format_RGB32);
      image.fill(kGrey);
      QPainter painter(&image);
      painter.translate(shift);
      TPainterSurface surface(painter, QRect(-shift, image.size()));
      surface.WritePixels = direct;
      TPlotDrawState state;
      TPlotEngine(state, def, surface).Display("P");
      painter.end();
      return image;
    };
    for (int kind = 1; kind <= 16; ++kind) {
      def.Lines[0].Symbol = kind;
      def.Lines[1].Symbol = 16 - kind + 1;
      for (const QPoint shift : {QPoint(0, 0), QPoint(13, -7)})
        EXPECT_TRUE(draw(true, shift) == draw(false, shift))
            << count << " points, symbol " << kind;
    }
  }
}
