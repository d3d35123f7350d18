#include "plots_tables/logic/Plotf_Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

using namespace qor;

namespace {

struct Seg {
  int x0, y0, x1, y1;
  bool operator==(const Seg&) const = default;
};

class Recorder : public TLineSink {
public:
  void Line(int x0, int y0, int x1, int y1) override { segments.push_back({x0, y0, x1, y1}); }
  std::vector<Seg> segments;
};

// The pixels a set of lines covers under the sink's rule, for lines that are vertical or go
// from one column to the next.
std::set<std::pair<int, int>> pixelsOf(const std::vector<Seg>& segments) {
  std::set<std::pair<int, int>> out;
  for (const Seg& s : segments) {
    if (s.x0 == s.x1) {
      for (int y = std::min(s.y0, s.y1); y < std::max(s.y0, s.y1); ++y) out.insert({s.x0, y});
    } else {
      out.insert({s.x0, s.y0}); // whatever a slanted line covers, it is the same in both
      out.insert({s.x1 + 1000, s.y1});
    }
  }
  return out;
}

} // namespace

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

TEST(PlotCurve, RunsInOneColumnBecomeOneSpan) {
  Recorder r;
  {
    TCurveReducer c(r, true);
    for (auto [x, y] : {std::pair{10, 50}, {10, 40}, {10, 60}, {10, 55}, {11, 30}, {12, 31},
                        {12, 31}, {13, 20}})
      c.Add(x, y);
    c.Finish();
    EXPECT_EQ(c.MinY(), 20);
    EXPECT_EQ(c.MaxY(), 60);
  }
  EXPECT_EQ(r.segments, (std::vector<Seg>{{10, 40, 10, 60}, {10, 55, 11, 30}, {11, 30, 12, 31},
                                          {12, 31, 13, 20}}));
  // The same pixels as the segments one by one.
  Recorder all;
  {
    TCurveReducer c(all, false);
    for (auto [x, y] : {std::pair{10, 50}, {10, 40}, {10, 60}, {10, 55}, {11, 30}, {12, 31},
                        {12, 31}, {13, 20}})
      c.Add(x, y);
  }
  EXPECT_EQ(all.segments.size(), 7u);
  EXPECT_EQ(pixelsOf(all.segments), pixelsOf(r.segments));
}

TEST(PlotCurve, NoisyCurveKeepsItsPixels) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> y(0, 60);
  Recorder merged, single;
  TCurveReducer a(merged, true), b(single, false);
  for (int i = 0; i < 30000; ++i) {
    const int x = i / 97, yy = y(random);
    a.Add(x, yy);
    b.Add(x, yy);
  }
  a.Finish();
  b.Finish();
  EXPECT_LT(merged.segments.size(), 2u * 310);
  EXPECT_EQ(single.segments.size(), 29999u);
  EXPECT_EQ(pixelsOf(merged.segments), pixelsOf(single.segments));
}
