// The plot engine's pixel map against the exact axis arithmetic; the curve reducer it draws
// with is tested with the shared span module.
#include "plots_tables/logic/Plotf_Curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace qor;

namespace {

const TAxisScale kAxes[] = {
    MakeAxisScale(0, 100, false, 5, 100, 300),
    MakeAxisScale(-1.2L, 1.2L, false, 5, 700, -680),
    MakeAxisScale(0, 4, false, 4, 0, 2),                  // every integer a half pixel
    MakeAxisScale(1E20L, 1E20L + 16, false, 5, 100, 300), // too close for doubles
    MakeAxisScale(1, 100, true, 5, 100, 300),
    MakeAxisScale(0.1L, 0.3L, false, 5, 0, 1000),         // limits that doubles do not hold
};

} // namespace

TEST(PlotCurve, PixelMapGivesValueToPixel) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> any(-50, 150);
  for (const TAxisScale& a : kAxes) {
    const TPixelMap map(a);
    for (int i = 0; i < 20000; ++i) {
      const double v = i < 200 ? i * 0.5 - 20 : any(random);
      ASSERT_EQ(map(v), ValueToPixel(a, v)) << v;
    }
    for (double v : {1e300, -1e300, 0.0, 1E20, 1E20 + 16, std::nan(""), HUGE_VAL})
      EXPECT_EQ(map(v), ValueToPixel(a, v)) << v;
  }
}


// Points mapped in batches, both values at once, give what the pixel map gives each value, also
// where a batch holds values that need the exact arithmetic (near a half pixel, far off, not a
// number) or an axis has no fast map at all.
TEST(PlotCurve, PointsMappedInBatchesGiveThePixelMapOfEachValue) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> any(-50, 150);
  for (const TAxisScale& ax : kAxes)
    for (const TAxisScale& ay : kAxes) {
      const TPixelMap px(ax), py(ay);
      std::vector<TPlotPoint> points;
      for (int i = 0; i < 3000; ++i) points.push_back({any(random), any(random)});
      // Whole half pixels and values beyond any pixel, in the middle of a batch.
      int at = 1500;
      for (double v : {0.5, 2.0, 1e300, -1e300, std::nan(""), 1E20}) points[at++] = {v, v};
      points[700] = {2.0, 0.5};
      std::vector<TPlotPt> out(points.size());
      for (std::size_t from = 0; from < points.size(); from += 512)
        MapPoints(px, py, &points[from], std::min<std::size_t>(512, points.size() - from),
                  &out[from]);
      for (std::size_t i = 0; i < points.size(); ++i) {
        ASSERT_EQ(out[i].X, px(points[i].X)) << points[i].X;
        ASSERT_EQ(out[i].Y, py(points[i].Y)) << points[i].Y;
      }
    }
}
