// The plot engine drawn into images: pixels at computed places.
#include "plots_tables/Plotf_Engine.h"
#include "plots_tables/Plotf_Painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>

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
  // X ticks every 60 pixels, 4 long, pointing in from both edges; Y ticks every 41.
  for (int x : {160, 220, 280, 340}) {
    EXPECT_TRUE(black(image, x, 222)) << x;
    EXPECT_TRUE(black(image, x, 22)) << x;
    EXPECT_TRUE(white(image, x, 219)) << x;
    EXPECT_TRUE(white(image, x + 1, 222)) << x;
  }
  for (int y : {184, 143, 102, 61}) {
    EXPECT_TRUE(black(image, 102, y)) << y;
    EXPECT_TRUE(black(image, 398, y)) << y;
    EXPECT_TRUE(white(image, 106, y)) << y;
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
