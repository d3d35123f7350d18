// The plot engine's pixel map against the exact axis arithmetic; the curve reducer it draws
// with is tested with the shared span module.
#include "plots_tables/logic/Plotf_Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace qor;

TEST(PlotCurve, PixelMapGivesValueToPixel) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> any(-50, 150);
  const TAxisScale axes[] = {
      MakeAxisScale(0, 100, false, 5, 100, 300),
      MakeAxisScale(-1.2L, 1.2L, false, 5, 700, -680),
      MakeAxisScale(0, 4, false, 4, 0, 2),            // every integer a half pixel
      MakeAxisScale(1E20L, 1E20L + 16, false, 5, 100, 300), // too close for doubles
      MakeAxisScale(1, 100, true, 5, 100, 300),
      MakeAxisScale(0.1L, 0.3L, false, 5, 0, 1000),   // limits that doubles do not hold
  };
  for (const TAxisScale& a : axes) {
    const TPixelMap map(a);
    for (int i = 0; i < 20000; ++i) {
      const double v = i < 200 ? i * 0.5 - 20 : any(random);
      ASSERT_EQ(map(v), ValueToPixel(a, v)) << v;
    }
    for (double v : {1e300, -1e300, 0.0, 1E20, 1E20 + 16, std::nan(""), HUGE_VAL})
      EXPECT_EQ(map(v), ValueToPixel(a, v)) << v;
  }
}

